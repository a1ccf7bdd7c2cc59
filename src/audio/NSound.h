#pragma once

#include "audio/NAudioInterface.h"
#include "core/NUtilVector.h"

class NSound;
class QeskAudioBuffer;

// One playing copy of an in-memory sound. It is in no group, so its volume modifier is the main
// volume alone.
class NSoundInst : public NAudioInterface
{
public:
	NSoundInst() = default;
	// Releases its buffer.
	~NSoundInst() override;

	// Starts the buffer, then applies volume and pan; returns this instance.
	NAudioInterface* Play(bool loop) override;
	// Halts the buffer; the owning sound deletes the instance at its next Update.
	void Pause() override;
	// Releases the buffer; the instance then reports Finished.
	void Stop() override;
	void Update() override;
	void SetVolume(float newVolume) override;
	// Buffer volume = main volume x instance volume x the sound's volume.
	void TouchVolume() override;
	void SetPan(float newPan) override;
	void TouchPan() override;
	void PassMsg(uint32_t message) override;
	virtual bool CanPlay();

	// True when the buffer is stopped or gone.
	bool Finished();

	NSound* sound = nullptr;
	QeskAudioBuffer* buffer = nullptr;
	float volume = 1.0f;
	float pan = 0.0f;
};

// A sound held whole in its asset's buffer. Every Play makes an instance with its own copy;
// finished instances are deleted by Update.
class NSound : public NAudioInterface
{
public:
	NSound() = default;
	// Stops (deletes) every instance.
	~NSound() override;

	// A new playing instance, or null within 0.05 s of frame time of the last accepted play.
	// The caller may keep the pointer only while the instance plays.
	NAudioInterface* Play(bool loop) override;
	void Pause() override;
	void Stop() override;
	// Deletes every finished instance.
	void Update() override;
	void SetVolume(float newVolume) override;
	void TouchVolume() override;
	void SetPan(float newPan) override;
	void TouchPan() override;
	void PassMsg(uint32_t message) override;
	// True (and records the time) when the frame timer has passed the last play by more than 0.05 s.
	virtual bool CanPlay();

	// Whether the instance is one of this sound's live instances.
	bool OwnsInstance(const NAudioInterface* instance) const;

	float lastPlayTime = -1.0f;
	NUtilVector<NSoundInst*> instances;
	float volume = 1.0f;
	float pan = 0.0f;
};
