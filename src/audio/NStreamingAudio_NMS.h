#pragma once

#include <cstdint>

#include "audio/NAudioEffect.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudio.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"

// How a playing tune's output is scaled: as rendered, by the music volume or by the sound volume.
enum NMSTuneUsage : int32_t
{
	NMSTuneUsage_None = 0,
	NMSTuneUsage_Music = 1,
	NMSTuneUsage_Sound = 2,
};

// One tune playing on the multi-synth voice.
struct NM2Tune_Playing
{
	NM2Tune tune;
	// Seconds: one row period per row advanced; never reset.
	float elapsed = 0.0f;
	// Seconds spent in the current row.
	float rowTime = 0.0f;
	int32_t row = 0;
	// Byte offset in the ring where rendering continues; -1 before the first refill.
	int32_t writePosition = -1;
	bool finished = false;
	NHashedString name;
	NMSTuneUsage usage = NMSTuneUsage_None;
	float phase[4] = {};
	float volume[4] = {};
};

// The multi-synth voice: renders any number of tunes into one mono 16-bit ring through an effects
// chain, writing ahead of the mixer and re-converting the part the mixer has not yet taken.
class NStreamingAudio_NMS : public NStreamingAudio
{
public:
	// Starts the silent, looping, anonymous idle tune.
	NStreamingAudio_NMS();
	// Frees the rings, the tunes and the effects.
	~NStreamingAudio_NMS() override;

	// Main thread (under the shared voice mutex): the tune list.
	virtual void GetTunesPlaying(NUtilVector<NM2Tune_Playing>& out);
	// Appends a playing copy of the tune, unless a tune of that (non-empty) name is playing.
	virtual void PlayTune(const NM2Tune& tune, const NHashedString& name, const NMSTuneUsage& usage);
	// Removes every tune, then starts a new idle tune.
	virtual void ClearTunes();
	virtual bool IsTunePlaying(const NHashedString& name);
	// Removes every tune of the name (anonymous ones for gNullStr).
	virtual void StopTune(const NHashedString& name);

	void MsT_InitStream() override;
	void MsT_DeinitStream() override;
	void MsT_UpdateStream(NStreamHealth& health) override;
	// A word with bits 30-31 clear rebuilds the effects chain from its reverb settings.
	void MsT_PassMsg(uint32_t word) override;
	void MsT_InitialBufferFill(void* data, uint32_t length) override;

	// DC removal, low-pass 14000 Hz, high-pass 90 Hz, then reverb links from highDelay falling by
	// the golden ratio while at least lowDelay (and at least one sample long).
	void InitEffectsChain(float highDelay, float lowDelay, float dryMix, float wetMix, float attenSpeed);
	void DeinitEffectsChain();
	// Renders every tune from its write position up to write + length (or the play cursor).
	void FillNMSBuffer(uint32_t play, uint32_t write, uint32_t length);
	// Passes count ring slots from first on through the effects chain in the chosen state; in the
	// look-ahead state the results are written to the sample ring, in the committed state only the
	// chain's state moves. The float ring is left as it is.
	void ApplyEffectsToRing(uint32_t first, uint32_t count, AudioEffectState state);
	// Adds one sample of the tune to *out.
	void GetNMSBufferValueForTune(NM2Tune_Playing& tune, float* out);
	// Adds count samples of the tune to out[0] to out[count - 1]: the same bits and the same tune and
	// noise state as count calls of GetNMSBufferValueForTune, with rows where every channel is silent
	// rendered without mixing.
	void RenderTune(NM2Tune_Playing& tune, float* out, uint32_t count);

	// Mixes the current row's four channels for one sample into *out, moving the tune's oscillators and
	// volumes and the noise register.
	void MixVoice(NM2Tune_Playing& tune, const NM2Datum& datum, float* out);
	// Sets the noise channel's mode and clocks the noise register cycles times.
	void AdvanceNoise(uint32_t cycles, bool shortMode);
	// value scaled by the music or sound volume the tune's usage names.
	static float UsageScale(float value, NMSTuneUsage usage);

	NUtilVector<NM2Tune_Playing> playingTunes;
	uint32_t previousRefillSize = 0;
	uint16_t noiseRegister = 1;
	bool noiseMode = false;
	float* floatRing = nullptr;
	int16_t* sampleRing = nullptr;
	uint32_t commitPosition = 0;
	NUtilVector<NAudioEffect*> effects;
};
