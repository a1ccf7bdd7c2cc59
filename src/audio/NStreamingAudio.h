#pragma once

#include <cstdint>

#include "audio/NAudioInterface.h"
#include "core/NUtilVector.h"

struct SDL_mutex;
class QeskAudioBuffer;

// One command queued by the main thread for a streamed voice.
struct MusicMsgWrapper
{
	enum : uint32_t
	{
		Kind_Play = 1,
		Kind_Pause = 2,
		Kind_Stop = 3,
		Kind_Volume = 4,
		Kind_Pan = 5,
		Kind_Message = 6,
	};
	uint32_t kind = 0;
	// A bool, a float's bits or a message word.
	uint32_t value = 0;
};

// What one voice wrote in one pass of the music thread.
struct NStreamHealth
{
	uint32_t bytesWritten = 0;
	float writeDuration = 0.0f;
	float lockStepRatio = 0.0f;
	uint32_t unsafeBytes = 0;
};

// The base of every streamed voice. The main thread only queues commands (under the shared
// voice mutex); the music thread applies them at its next pass, in order, and refills the buffer.
class NStreamingAudio : public NAudioInterface
{
public:
	// Creates the shared voice mutex on first use.
	NStreamingAudio();
	~NStreamingAudio() override;

	// Main thread: queue a command. Play is followed by the current volume and pan; returns this.
	NAudioInterface* Play(bool loop) override;
	void Pause() override;
	void Stop() override;
	void Update() override;
	void SetVolume(float newVolume) override;
	// Queues the effective volume: GetVolumeMod() x own volume.
	void TouchVolume() override;
	void SetPan(float newPan) override;
	void TouchPan() override;
	void PassMsg(uint32_t message) override;
	NStreamingAudio* GetStreamingSound() override;
	// Lock and release the shared voice mutex, so callers can group several operations.
	void OptGetMutex() override;
	void OptReleaseMutex() override;

	// Music thread: once when adopted, once before deletion.
	virtual void MsT_InitStream();
	virtual void MsT_DeinitStream();
	// Music thread, every pass: applies the queued commands; overrides refill afterwards.
	virtual void MsT_UpdateStream(NStreamHealth& health);
	// True when the buffer is not playing.
	virtual bool Stopped();
	virtual bool CanPlay();
	// stop at end = !loop; the buffer loops unless once is set.
	virtual void MsT_Play(bool loop, bool once);
	// Halts the buffer, keeping its position.
	virtual void MsT_Pause();
	// Rewinds and refills the whole buffer without halting it; clears the ending flag.
	virtual void MsT_Stop();
	virtual void MsT_SetVolume(float value);
	virtual void MsT_SetPan(float value);
	virtual void MsT_PassMsg(uint32_t message);
	// Fills a freshly rewound buffer (the whole of it). Base: nothing.
	virtual void MsT_InitialBufferFill(void* data, uint32_t length);

	// The asset's voice buffer, or null.
	QeskAudioBuffer* GetBuffer() const;

	uint32_t lastPlayPosition = 0;
	bool stopAtEnd = false;
	bool ending = false;
	// While ending: ring bytes still to be played before the sound's last sample has been heard,
	// counted from endTrackPosition (the play cursor at the previous pass).
	uint32_t endRemaining = 0;
	uint32_t endTrackPosition = 0;
	// Set while a halted, ended voice already holds the start of its sound again; cleared by a play.
	bool bEndReset = false;
	float volume = 1.0f;
	float pan = 0.0f;
	NUtilVector<MusicMsgWrapper> messageQueue;

	static SDL_mutex* hStreamingAssetMutex;

protected:
	void QueueMessage(uint32_t kind, uint32_t value);
	// Copies count bytes of a synthesised voice's 16-bit sample ring, from byte start, into the
	// same span of the voice buffer (wrapping at the ring's end), then moves lastPlayPosition to
	// the play cursor as it stands after the copy. The ring is as long as the buffer.
	void CopyRingToBuffer(const int16_t* ring, uint32_t start, uint32_t count);
};

// Holds the shared voice mutex for a scope.
class NStreamingAssetLock
{
public:
	NStreamingAssetLock();
	~NStreamingAssetLock();
	NStreamingAssetLock(const NStreamingAssetLock&) = delete;
	NStreamingAssetLock& operator=(const NStreamingAssetLock&) = delete;
};

// The bytes a ring cursor moved from 'from' to 'to', wrapping at length (0 when equal).
uint32_t RingDistance(uint32_t from, uint32_t to, uint32_t length);
