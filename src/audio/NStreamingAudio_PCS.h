#pragma once

#include <cstdint>

#include "audio/NPCSParser.h"
#include "audio/NStreamingAudio.h"
#include "core/NUtilVector.h"

// One tune playing on the PC-speaker voice.
struct NPCSTune_Playing
{
	NPCSTune tune;
	// Oscillator phase in radians, kept at most 2 pi.
	float phase = 0.0f;
	int32_t note = 0;
	// Seconds spent in the current note.
	float time = 0.0f;
	// Byte offset in the ring where rendering continues; -1 before the first refill.
	int32_t writePosition = -1;
	// Byte offset up to which the first refill writes nothing; -1 for none.
	int32_t holdPosition = -1;
	bool finished = false;
};

// The PC-speaker voice: one square-wave channel; of the tunes writing a sample, the one with the
// highest priority is heard.
class NStreamingAudio_PCS : public NStreamingAudio
{
public:
	// Computes the step table and starts the idle tune ("1R", looping, priority 0).
	NStreamingAudio_PCS();
	// Frees the ring and the tunes.
	~NStreamingAudio_PCS() override;

	// Main thread (under the shared voice mutex). A tune without notes is not played.
	virtual void PlayTune(const NPCSTune& tune);
	// Removes every tune, then starts a new idle tune.
	virtual void ClearTunes();

	void MsT_InitStream() override;
	void MsT_DeinitStream() override;
	void MsT_UpdateStream(NStreamHealth& health) override;
	void MsT_InitialBufferFill(void* data, uint32_t length) override;

	// Renders one tune from its write position up to start + length (or the play cursor).
	void FillPCSBuffer(NPCSTune_Playing& tune, uint32_t play, uint32_t start, uint32_t length);
	// Priority of a minus priority of b.
	static int SortTunes(const NPCSTune_Playing* a, const NPCSTune_Playing* b, void* userData);

	NUtilVector<NPCSTune_Playing> playingTunes;
	float stepTable[108] = {};
	int16_t* sampleRing = nullptr;
};
