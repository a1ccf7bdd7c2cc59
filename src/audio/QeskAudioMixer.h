#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

struct SDL_mutex;

// What a voice buffer is created from: its byte size and a pointer to three 32-bit values,
// channel count (1 or 2), bits per sample (8 or 16) and samples per second.
struct QeskAudioBufferDesc
{
	uint32_t size = 0;
	int32_t* format = nullptr;
};

// Lock flags: 1 locks the whole buffer, 2 starts the range at the write position.
enum : uint32_t
{
	QESKLOCK_ENTIREBUFFER = 1,
	QESKLOCK_FROMWRITECURSOR = 2,
};

// One voice of PCM data mixed in software. Every field but the sample bytes is guarded by the
// mixer mutex; producers write sample bytes in place between Lock and Unlock, only where the
// mixer will not read before they are done (from the write position on).
class QeskAudioBuffer
{
public:
	QeskAudioBuffer();
	explicit QeskAudioBuffer(uint32_t byteSize);
	~QeskAudioBuffer();
	QeskAudioBuffer(const QeskAudioBuffer&) = delete;
	QeskAudioBuffer& operator=(const QeskAudioBuffer&) = delete;

	// A new silent, stopped buffer of the description's size and format, listed with the mixer.
	static QeskAudioBuffer* CreateFromDesc(const QeskAudioBufferDesc& desc);
	// A new stopped buffer holding its own copy of the source's bytes; the source's data must
	// not be changing. Null for a null source.
	static QeskAudioBuffer* CreateDuplicate(QeskAudioBuffer* source);
	// Unlists and frees a buffer made by the two above; null frees nothing.
	static void Release(QeskAudioBuffer* buffer);

	// Both positions in bytes, read together.
	void GetCurrentPosition(uint32_t* play, uint32_t* write);
	// Sets both the play and the write position.
	void SetCurrentPosition(uint32_t position);
	// Hands out the byte range as at most two regions (the second when it wraps past the end).
	// Does nothing, leaving the out-values untouched, while the buffer is already locked.
	void Lock(uint32_t offset, uint32_t count, void** first, uint32_t* firstLength, void** second,
	          uint32_t* secondLength, uint32_t flags);
	// Ends a Lock; the data was written in place.
	void Unlock(void* first, uint32_t firstLength, void* second, uint32_t secondLength);
	// 1 while playing, 0 when stopped.
	void GetStatus(uint32_t* status);
	// Starts or resumes from the current position.
	void Play(bool loop);
	// Halts, keeping the position.
	void Stop();
	// Stored clamped into 0..1; NaN gives 0.
	void SetVolume(float volume);
	// Stored clamped into -1..1; NaN gives -1.
	void SetPan(float pan);

	uint32_t size = 0;
	uint8_t* data = nullptr;
	bool locked = false;
	float volume = 1.0f;
	float pan = 0.0f;
	uint32_t playPosition = 0;
	uint32_t writePosition = 0;
	uint8_t status = 0;
	bool loop = false;
	// The fraction of a source frame the mixer had reached at the play and at the write position,
	// in 1/44100 of a frame: a rate other than the output's advances by whole frames per chunk and
	// carries the rest into the next chunk. Both become 0 wherever the position is set.
	uint32_t playPhase = 0;
	uint32_t writePhase = 0;
	int32_t channels = 0;
	int32_t bitsPerSample = 0;
	int32_t samplesPerSecond = 0;
};

// The software mixer: the list of every voice buffer and the mutex that guards them.
class QeskAudioMixer
{
public:
	// Creates the mixer mutex (once).
	static void Init();
	// Leaves the mutex and the list as they are.
	static void Deinit();
	// The device callback: mixes every playing buffer into length bytes of 16-bit stereo at 44100 Hz.
	static void MixerFunc(void* userData, uint8_t* stream, int length);

	// Takes and releases the mixer mutex; nothing happens before Init.
	static void LockMixer();
	static void UnlockMixer();

	static SDL_mutex* hMixerMutex;
	static NUtilVector<QeskAudioBuffer*> ActiveBuffers;
};
