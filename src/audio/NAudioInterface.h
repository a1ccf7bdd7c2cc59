#pragma once

#include <cstdint>

class NSoundAsset;
class NSoundGroup;
class NStreamingAudio;

// The base of every loaded sound, of its playing instances and of the streamed voices.
// A loaded sound owns its asset (and through it the voice buffer); instances have none.
class NAudioInterface
{
public:
	NAudioInterface() = default;
	// Leaves the group (when still in one), then deletes the asset.
	virtual ~NAudioInterface();
	NAudioInterface(const NAudioInterface&) = delete;
	NAudioInterface& operator=(const NAudioInterface&) = delete;

	// Starts playing; returns what plays (an instance, the voice itself) or null. Base: null.
	virtual NAudioInterface* Play(bool loop);
	virtual void Pause();
	virtual void Stop();
	// Once per frame on the main thread.
	virtual void Update();
	virtual void SetVolume(float volume);
	// Recomputes the buffer volume after the main, group or own volume changed.
	virtual void TouchVolume();
	virtual void SetPan(float pan);
	virtual void TouchPan();
	// A word for the sound's voice (the multi-synth reads its reverb settings from it).
	virtual void PassMsg(uint32_t message);
	// The streamed voice behind this sound, or null for sounds held in memory.
	virtual NStreamingAudio* GetStreamingSound();
	// The main volume times the group's volume (times 1 outside any group).
	virtual float GetVolumeMod();
	// Lock and release the shared voice mutex of streamed voices; nothing for others.
	virtual void OptGetMutex();
	virtual void OptReleaseMutex();

	// Raise and lower the load count kept in the asset; both need an asset. DecRefCt returns the new count.
	void IncRefCt();
	int32_t DecRefCt();

	NSoundGroup* group = nullptr;
	NSoundAsset* asset = nullptr;
};
