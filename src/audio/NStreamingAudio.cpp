/*
 * Carries commands for a streamed voice from the main thread to the music thread. Calls such as
 * Play and SetVolume only append to messageQueue, under one mutex shared by all voices;
 * MsT_UpdateStream later drains the queue in order and hands each message to its MsT_ method,
 * which works on the asset's buffer. A command therefore takes effect at the next pass, not at the
 * call. The MsT_ methods lock again while the pass already holds the mutex, which works because
 * SDL mutexes are recursive. Derived voices supply the samples.
 */
#include "audio/NStreamingAudio.h"

#include <cstring>

#include <SDL.h>

#include "audio/NSoundAsset.h"
#include "audio/QeskAudioMixer.h"

SDL_mutex* NStreamingAudio::hStreamingAssetMutex = nullptr;

namespace
{

// Lets a float travel in a message's integer value with its bits unchanged: 1.0 becomes
// 0x3F800000, and BitsFloat turns it back. A plain conversion would lose the fraction.
uint32_t FloatBits(float value)
{
	uint32_t bits = 0;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

float BitsFloat(uint32_t bits)
{
	float value = 0.0f;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

} // namespace

// With a length of 1000, moving from 900 to 100 gives 1000 - 900 + 100 = 200. Both positions must
// lie below the length. A full lap looks the same as no movement, so the cursor has to be sampled
// more often than once per lap.
uint32_t RingDistance(uint32_t from, uint32_t to, uint32_t length)
{
	if (to > from)
		return to - from;
	if (to < from)
		return length - from + to;
	return 0;
}

NStreamingAssetLock::NStreamingAssetLock()
{
	// The mutex does not exist until the first voice is constructed. That construction must not
	// happen inside a lock scope, or the destructor would unlock a mutex this constructor never
	// locked.
	if (NStreamingAudio::hStreamingAssetMutex != nullptr)
		SDL_LockMutex(NStreamingAudio::hStreamingAssetMutex);
}

NStreamingAssetLock::~NStreamingAssetLock()
{
	if (NStreamingAudio::hStreamingAssetMutex != nullptr)
		SDL_UnlockMutex(NStreamingAudio::hStreamingAssetMutex);
}

NStreamingAudio::NStreamingAudio()
{
	if (hStreamingAssetMutex == nullptr)
		hStreamingAssetMutex = SDL_CreateMutex();
	messageQueue.setNoShrink(true);
}

NStreamingAudio::~NStreamingAudio() = default;

QeskAudioBuffer* NStreamingAudio::GetBuffer() const
{
	return asset != nullptr ? asset->buffer : nullptr;
}

void NStreamingAudio::QueueMessage(uint32_t kind, uint32_t value)
{
	// A push may move the queue's storage, so it must not run while the music thread is reading
	// it.
	NStreamingAssetLock lock;
	MusicMsgWrapper message;
	message.kind = kind;
	message.value = value;
	messageQueue.push(message);
}

NAudioInterface* NStreamingAudio::Play(bool loop)
{
	// Each of the three messages takes the lock by itself, so a pass can fall between them. A
	// caller that needs them applied together holds the mutex through OptGetMutex and
	// OptReleaseMutex.
	QueueMessage(MusicMsgWrapper::Kind_Play, loop ? 1u : 0u);
	TouchVolume();
	TouchPan();
	return this;
}

void NStreamingAudio::Pause()
{
	QueueMessage(MusicMsgWrapper::Kind_Pause, 0);
}

void NStreamingAudio::Stop()
{
	QueueMessage(MusicMsgWrapper::Kind_Stop, 0);
}

void NStreamingAudio::Update() {}

void NStreamingAudio::SetVolume(float newVolume)
{
	volume = newVolume;
	TouchVolume();
}

void NStreamingAudio::TouchVolume()
{
	// The product is fixed when it is queued, so a later change to the modifier needs another
	// touch.
	QueueMessage(MusicMsgWrapper::Kind_Volume, FloatBits(GetVolumeMod() * volume));
}

void NStreamingAudio::SetPan(float newPan)
{
	pan = newPan;
	TouchPan();
}

void NStreamingAudio::TouchPan()
{
	QueueMessage(MusicMsgWrapper::Kind_Pan, FloatBits(pan));
}

void NStreamingAudio::PassMsg(uint32_t message)
{
	QueueMessage(MusicMsgWrapper::Kind_Message, message);
}

NStreamingAudio* NStreamingAudio::GetStreamingSound()
{
	return this;
}

void NStreamingAudio::OptGetMutex()
{
	if (hStreamingAssetMutex != nullptr)
		SDL_LockMutex(hStreamingAssetMutex);
}

void NStreamingAudio::OptReleaseMutex()
{
	if (hStreamingAssetMutex != nullptr)
		SDL_UnlockMutex(hStreamingAssetMutex);
}

void NStreamingAudio::MsT_InitStream() {}

void NStreamingAudio::MsT_DeinitStream() {}

void NStreamingAudio::MsT_UpdateStream(NStreamHealth& /*health*/)
{
	// Held for the whole drain: a main-thread call that queues a command waits until these are
	// applied.
	NStreamingAssetLock lock;
	for (uint32_t i = 0; i < messageQueue.Count; ++i)
	{
		// Copied out, so the message stays intact even if a handler queues another and the storage
		// moves.
		const MusicMsgWrapper message = messageQueue.Data[i];
		switch (message.kind)
		{
		case MusicMsgWrapper::Kind_Play:
			MsT_Play(message.value != 0, false);
			break;
		case MusicMsgWrapper::Kind_Pause:
			MsT_Pause();
			break;
		case MusicMsgWrapper::Kind_Stop:
			MsT_Stop();
			break;
		case MusicMsgWrapper::Kind_Volume:
			MsT_SetVolume(BitsFloat(message.value));
			break;
		case MusicMsgWrapper::Kind_Pan:
			MsT_SetPan(BitsFloat(message.value));
			break;
		case MusicMsgWrapper::Kind_Message:
			MsT_PassMsg(message.value);
			break;
		default:
			break;
		}
	}
	// The storage stays for the next pass's messages.
	messageQueue.Count = 0;
}

bool NStreamingAudio::Stopped()
{
	// This looks at the buffer itself, not at the queue, so a voice whose Play is still queued
	// reports stopped.
	NStreamingAssetLock lock;
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr)
		return true;
	uint32_t status = 0;
	buffer->GetStatus(&status);
	return (status & 1u) == 0;
}

bool NStreamingAudio::CanPlay()
{
	return true;
}

void NStreamingAudio::MsT_Play(bool loop, bool once)
{
	// The buffer is a ring that keeps looping even when the sound is to be heard once; stopAtEnd
	// only records that wish for the code that refills it.
	stopAtEnd = !loop;
	NStreamingAssetLock lock;
	if (QeskAudioBuffer* buffer = GetBuffer())
		buffer->Play(!once);
}

void NStreamingAudio::MsT_Pause()
{
	NStreamingAssetLock lock;
	if (QeskAudioBuffer* buffer = GetBuffer())
		buffer->Stop();
}

void NStreamingAudio::MsT_Stop()
{
	// The end-tracking values describe the old ring contents, so they are reset before the refill,
	// even when there is no buffer.
	ending = false;
	endRemaining = 0;
	endTrackPosition = 0;
	bEndReset = false;
	NStreamingAssetLock lock;
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr)
		return;
	buffer->SetCurrentPosition(0);
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0;
	uint32_t secondLength = 0;
	// The lock starts at offset 0 and covers the whole buffer, so the data is expected in the
	// first region and only that one is filled.
	buffer->Lock(0, 0, &first, &firstLength, &second, &secondLength, QESKLOCK_ENTIREBUFFER);
	if (first != nullptr && firstLength > 0)
		MsT_InitialBufferFill(first, firstLength);
	buffer->Unlock(first, firstLength, second, secondLength);
	// Matches the rewind above, so movement of the play cursor is measured from the start again.
	lastPlayPosition = 0;
}

void NStreamingAudio::MsT_SetVolume(float value)
{
	NStreamingAssetLock lock;
	if (QeskAudioBuffer* buffer = GetBuffer())
		buffer->SetVolume(value);
}

void NStreamingAudio::MsT_SetPan(float value)
{
	NStreamingAssetLock lock;
	if (QeskAudioBuffer* buffer = GetBuffer())
		buffer->SetPan(value);
}

void NStreamingAudio::MsT_PassMsg(uint32_t /*message*/) {}

void NStreamingAudio::MsT_InitialBufferFill(void* /*data*/, uint32_t /*length*/) {}

// Does not take the voice mutex itself, unlike MsT_Play or MsT_Stop. In a ring of 1000 bytes,
// start 900 and count 200 copy 100 bytes from offset 900 into the first region and 100 from offset
// 0 into the second.
void NStreamingAudio::CopyRingToBuffer(const int16_t* ring, uint32_t start, uint32_t count)
{
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr || ring == nullptr)
		return;
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0;
	uint32_t secondLength = 0;
	buffer->Lock(start, count, &first, &firstLength, &second, &secondLength, 0);
	// The start is a byte offset, so the 16-bit ring is addressed as bytes; indexing by samples
	// would land at twice the distance.
	const uint8_t* bytes = reinterpret_cast<const uint8_t*>(ring);
	if (first != nullptr && firstLength > 0)
		std::memcpy(first, bytes + start, firstLength);
	if (second != nullptr && secondLength > 0)
		std::memcpy(second, bytes, secondLength);
	uint32_t play = 0;
	uint32_t write = 0;
	buffer->GetCurrentPosition(&play, &write);
	buffer->Unlock(first, firstLength, second, secondLength);
	lastPlayPosition = play;
}
