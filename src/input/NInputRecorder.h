#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "input/RecChannel.h"

class NBinaryReader;

// One recorded change: the channel's control took value at tick.
struct RecEvent
{
	int32_t channel = 0;
	float value = 0.0f;
	int32_t tick = 0;
};

// Records the values of the named controls step by step as change events, saves and loads them as
// ".nir" files and plays them back by imposing the recorded values in every fixed game step.
// Main thread only.
class NInputRecorder : public NTickableGameFixed
{
public:
	enum EMode : int32_t
	{
		Mode_Idle = 0,
		Mode_Recording = 1,
		Mode_Playing = 2,
	};

	static NInputRecorder* GetInstance();
	static void DestroyInstance();

	// Idle or playing -> recording (new events are appended to those held); recording -> idle.
	void ToggleRecording();
	// Idle or recording -> playing after a lead-in of 60 steps; playing -> idle.
	void TogglePlayback();
	// Any mode -> idle; the events stay.
	void StopRecordingPlayback();
	// Any mode -> idle with no channels, no events and no fixed step.
	void Clear();
	// Rebuilds the channels from the control configuration, leaving out the unrecorded groups.
	void PopulateRecChannels();
	// False during the lead-in or while the game is paused.
	bool CanAdvance(float, uint8_t) const;
	// 0 during the lead-in, else the fixed step.
	float GetFixedDeltaTime() const { return LeadIn > 0 ? 0.0f : FixedStep; }
	void FakeAdvanceToEnd() { bEventsPending = false; }

	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Writes the events as a ".nir" file; false when the file cannot be created or a write fails.
	[[nodiscard]] bool SaveToDisk(const char* path) const;
	// Clears, rebuilds the channels and reads the events of the file; a missing file leaves none.
	void LoadFromDisk(const char* path);
	// The same through the stream sources (packs and folders).
	void LoadFromPackage(const NString& path);
	// Whether the file at path opens and its header (magic, versions, the fixed step of a version past
	// 1.0, the event count) reads whole; its events are not read, and no recorder is touched.
	[[nodiscard]] static bool HasRecordingHeader(const char* path);

	int32_t Mode = Mode_Idle;
	int32_t CurrentTick = 0;
	NUtilVector<RecChannel> Channels;
	NUtilVector<RecEvent> Events;
	int32_t LeadIn = 0;
	float FixedStep = 0.0f;
	// Playback: set when it starts, cleared by the step that applies the last event (no event is left
	// to come) or by FakeAdvanceToEnd.
	bool bEventsPending = false;

	static NInputRecorder* Instance;

private:
	NInputRecorder();
	~NInputRecorder() override = default;
	// Reads the header and events of an open file; never past the file's end.
	void ReadEvents(NBinaryReader& reader);
	// Reads the header of an open file: fixedStep takes the recorded step once it is read (0 for one that
	// is no finite length of time; a version 1.0 header has none and leaves it), count the announced
	// number of events. False when the header is cut.
	static bool ReadHeader(NBinaryReader& reader, float& fixedStep, int32_t& count);
};
