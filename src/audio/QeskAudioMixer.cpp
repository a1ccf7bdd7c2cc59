/*
 * Mixes the registered sound buffers into a stereo 16-bit output stream. MixerFunc first moves the
 * cursors of the playing buffers on by one chunk, then sums their samples frame by frame; callers
 * read the cursors to know where to refill. One mutex guards the buffer list and the playback
 * state, and the callback holds it throughout. Init has to run first, since without the mutex the
 * lock calls do nothing.
 */
#include "audio/QeskAudioMixer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

SDL_mutex* QeskAudioMixer::hMixerMutex = nullptr;
NUtilVector<QeskAudioBuffer*> QeskAudioMixer::ActiveBuffers;

namespace
{

// Holds the mixer mutex for a scope.
struct MixerLock
{
	MixerLock() { QeskAudioMixer::LockMixer(); }
	~MixerLock() { QeskAudioMixer::UnlockMixer(); }
};

constexpr uint64_t kOutputRateHz = 44100;

int16_t ReadS16(const uint8_t* at)
{
	return static_cast<int16_t>(static_cast<uint16_t>(at[0]) | (static_cast<uint16_t>(at[1]) << 8));
}

// The range is checked before the cast, as converting an out-of-range floating value to an integer
// is undefined. A sum of 40000 becomes 32767 and does not wrap.
int16_t ClampToS16(long double value)
{
	if (value <= -32768.0L)
		return -32768;
	if (value >= 32767.0L)
		return 32767;
	return static_cast<int16_t>(value);
}

} // namespace

void QeskAudioMixer::Init()
{
	if (hMixerMutex == nullptr)
		hMixerMutex = SDL_CreateMutex();
}

void QeskAudioMixer::Deinit() {}

void QeskAudioMixer::LockMixer()
{
	if (hMixerMutex != nullptr)
		SDL_LockMutex(hMixerMutex);
}

void QeskAudioMixer::UnlockMixer()
{
	if (hMixerMutex != nullptr)
		SDL_UnlockMutex(hMixerMutex);
}

void QeskAudioMixer::MixerFunc(void* /*userData*/, uint8_t* stream, int length)
{
	MixerLock lock;
	if (length < 0)
		length = 0;
	const uint32_t frames = static_cast<uint32_t>(length) / 4;
	const uint32_t count = ActiveBuffers.Count;

	// Phase 1: move every playing buffer on to the chunk mixed in this callback.
	for (uint32_t i = 0; i < count; ++i)
	{
		QeskAudioBuffer* buffer = ActiveBuffers.Data[i];
		// A size of 0 is skipped because positions are taken modulo the size.
		if (buffer->status != 1 || buffer->size == 0)
			continue;
		uint32_t next = buffer->writePosition;
		uint32_t nextPhase = buffer->writePhase;
		// The write cursor marks the end of the previous chunk. If it lies before the play cursor
		// it has wrapped past the buffer's end, so a sound that does not loop is over.
		if (next < buffer->playPosition && !buffer->loop)
		{
			buffer->status = 0;
			next = 0;
			nextPhase = 0;
		}
		buffer->playPosition = next;
		buffer->playPhase = nextPhase;
		// Advance by the frames phase 2 reads from this buffer, counted from the fraction of a
		// frame the previous chunk left over, so that output frame n of a sound plays its source
		// frame floor(n x rate / 44100) however the chunks fall (at 44100 Hz: frames and 0).
		const uint32_t rate = buffer->samplesPerSecond > 0 ? static_cast<uint32_t>(buffer->samplesPerSecond) : 0;
		// At 22050 Hz with 3 output frames, the first call has 66150 ticks: 1 source frame, 22050
		// left over. The next has 88200: 2 frames, 0 left, so 6 output frames used 3 source
		// frames.
		const uint64_t sourceTicks = buffer->playPhase + static_cast<uint64_t>(frames) * rate;
		const uint64_t framesRead = sourceTicks / kOutputRateHz;
		buffer->writePhase = static_cast<uint32_t>(sourceTicks % kOutputRateHz);
		uint64_t bytesPerFrame = buffer->channels != 1 ? 4 : 2;
		if (buffer->bitsPerSample == 8)
			bytesPerFrame /= 2;
		const uint64_t advance = framesRead * bytesPerFrame;
		// A chunk as long as the buffer would wrap back to its own start. From position 0 the
		// cursor is set to the size itself, so a non-looping sound that fits the chunk exactly
		// stops at the next callback's first frame.
		if (advance < buffer->size)
			buffer->writePosition = static_cast<uint32_t>((buffer->playPosition + advance) % buffer->size);
		else
			buffer->writePosition = buffer->playPosition == 0 ? buffer->size : buffer->playPosition;
	}

	// Phase 2: sum every playing buffer into each output frame.
	int16_t* out = reinterpret_cast<int16_t*>(stream);
	for (uint32_t j = 0; j < frames; ++j)
	{
		long double left = 0.0L;
		long double right = 0.0L;
		for (uint32_t i = 0; i < count; ++i)
		{
			QeskAudioBuffer* buffer = ActiveBuffers.Data[i];
			if (buffer->status != 1 || buffer->size == 0)
				continue;
			const uint64_t rate = buffer->samplesPerSecond > 0 ? static_cast<uint64_t>(buffer->samplesPerSecond) : 0;
			// Rounds down without interpolating: at 22050 Hz each source frame serves two output
			// frames.
			const uint64_t t = (buffer->playPhase + static_cast<uint64_t>(j) * rate) / kOutputRateHz;
			uint64_t offset =
			    static_cast<uint64_t>(buffer->channels) * t * static_cast<uint64_t>(buffer->bitsPerSample / 8) +
			    buffer->playPosition;
			if (offset >= buffer->size)
			{
				if (buffer->loop)
					offset %= buffer->size;
				else
				{
					buffer->playPosition = 0;
					buffer->playPhase = 0;
					buffer->writePhase = 0;
					buffer->status = 0;
					continue;
				}
			}
			const uint8_t* at = buffer->data + offset;
			// A frame cut off by the buffer's end matches no case below and adds silence. 8-bit
			// samples are scaled to the 16-bit range: 127 becomes 32512 and -128 becomes -32768.
			const uint64_t remaining = buffer->size - offset;
			long double a = 0.0L;
			long double b = 0.0L;
			if (buffer->channels == 1 && buffer->bitsPerSample == 16 && remaining >= 2)
				a = b = ReadS16(at);
			else if (buffer->channels == 1 && buffer->bitsPerSample == 8)
				a = b = static_cast<long double>(static_cast<int8_t>(at[0])) * 256.0L;
			else if (buffer->channels == 2 && buffer->bitsPerSample == 16 && remaining >= 4)
			{
				a = ReadS16(at);
				b = ReadS16(at + 2);
			}
			else if (buffer->channels == 2 && buffer->bitsPerSample == 8 && remaining >= 2)
			{
				a = static_cast<long double>(static_cast<int8_t>(at[0])) * 256.0L;
				b = static_cast<long double>(static_cast<int8_t>(at[1])) * 256.0L;
			}
			a *= buffer->volume;
			b *= buffer->volume;
			// The near side is never raised; the far side is lowered.
			if (buffer->pan < 0.0f)
				b *= 1.0L + buffer->pan;
			else if (buffer->pan > 0.0f)
				a *= 1.0L - buffer->pan;
			left += a;
			right += b;
		}
		int16_t l = ClampToS16(left);
		int16_t r = ClampToS16(right);
		std::memcpy(out + j * 2, &l, 2);
		std::memcpy(out + j * 2 + 1, &r, 2);
	}
	// Whatever is left of an odd-length request is silence.
	for (uint32_t k = frames * 4; k < static_cast<uint32_t>(length); ++k)
		stream[k] = 0;
}

QeskAudioBuffer::QeskAudioBuffer() = default;

QeskAudioBuffer::QeskAudioBuffer(uint32_t byteSize) : size(byteSize)
{
	if (byteSize > 0)
		data = static_cast<uint8_t*>(std::calloc(byteSize, 1));
}

QeskAudioBuffer::~QeskAudioBuffer()
{
	std::free(data);
	data = nullptr;
}

// The format is set before the push, because the callback can visit the buffer as soon as it is in
// the list.
QeskAudioBuffer* QeskAudioBuffer::CreateFromDesc(const QeskAudioBufferDesc& desc)
{
	QeskAudioBuffer* buffer = new QeskAudioBuffer(desc.size);
	if (desc.format != nullptr)
	{
		buffer->channels = desc.format[0];
		buffer->bitsPerSample = desc.format[1];
		buffer->samplesPerSecond = desc.format[2];
	}
	MixerLock lock;
	QeskAudioMixer::ActiveBuffers.push(buffer);
	return buffer;
}

// Copies the samples and format into storage of its own. Volume, pan, cursors, looping and status
// are not taken over.
QeskAudioBuffer* QeskAudioBuffer::CreateDuplicate(QeskAudioBuffer* source)
{
	if (source == nullptr)
		return nullptr;
	QeskAudioBuffer* buffer = new QeskAudioBuffer(source->size);
	if (source->size > 0 && source->data != nullptr && buffer->data != nullptr)
		std::memcpy(buffer->data, source->data, source->size);
	buffer->channels = source->channels;
	buffer->bitsPerSample = source->bitsPerSample;
	buffer->samplesPerSecond = source->samplesPerSecond;
	MixerLock lock;
	QeskAudioMixer::ActiveBuffers.push(buffer);
	return buffer;
}

void QeskAudioBuffer::Release(QeskAudioBuffer* buffer)
{
	if (buffer == nullptr)
		return;
	{
		// Once the buffer is out of the list and the mutex is free, the callback cannot reach it,
		// so the delete needs no lock.
		MixerLock lock;
		QeskAudioMixer::ActiveBuffers.eraseElement(buffer);
	}
	delete buffer;
}

void QeskAudioBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
	MixerLock lock;
	if (play != nullptr)
		*play = playPosition;
	if (write != nullptr)
		*write = writePosition;
}

// The callback starts its next chunk at the write cursor, so moving the play cursor alone would
// not move the sound.
void QeskAudioBuffer::SetCurrentPosition(uint32_t position)
{
	MixerLock lock;
	playPosition = position;
	writePosition = position;
	playPhase = 0;
	writePhase = 0;
}

// The mixer mutex is held just for this call, not until Unlock, so mixing goes on while the caller
// writes to the regions.
void QeskAudioBuffer::Lock(uint32_t offset, uint32_t count, void** first, uint32_t* firstLength, void** second,
                           uint32_t* secondLength, uint32_t flags)
{
	MixerLock lock;
	if (flags & QESKLOCK_ENTIREBUFFER)
		count = size;
	if (flags & QESKLOCK_FROMWRITECURSOR)
		offset = writePosition;
	// A second Lock before Unlock leaves the output arguments untouched, so callers should
	// initialise them.
	if (locked)
		return;
	locked = true;
	void* a = nullptr;
	void* b = nullptr;
	uint32_t aLength = 0;
	uint32_t bLength = 0;
	// A range is never longer than the buffer and never starts past its end, so the second
	// region cannot run beyond the data.
	if (size > 0)
	{
		if (offset >= size)
			offset %= size;
		if (count > size)
			count = size;
		// With size 1000, offset 900 and count 300, the first region is 100 bytes at 900 and the
		// second 200 bytes at 0. The 64-bit sum cannot overflow.
		if (static_cast<uint64_t>(offset) + count > size)
		{
			a = data + offset;
			aLength = size - offset;
			b = data;
			bLength = offset + count - size;
		}
		else
		{
			a = data + offset;
			aLength = count;
		}
	}
	if (first != nullptr)
		*first = a;
	if (firstLength != nullptr)
		*firstLength = aLength;
	if (second != nullptr)
		*second = b;
	if (secondLength != nullptr)
		*secondLength = bLength;
}

// The regions point straight into the data, so there is nothing to copy back.
void QeskAudioBuffer::Unlock(void* /*first*/, uint32_t /*firstLength*/, void* /*second*/, uint32_t /*secondLength*/)
{
	MixerLock lock;
	locked = false;
}

void QeskAudioBuffer::GetStatus(uint32_t* outStatus)
{
	MixerLock lock;
	if (outStatus != nullptr)
		*outStatus = status;
}

// Leaves the cursors where they are; rewinding takes SetCurrentPosition.
void QeskAudioBuffer::Play(bool bLoop)
{
	MixerLock lock;
	loop = bLoop;
	status = 1;
}

void QeskAudioBuffer::Stop()
{
	MixerLock lock;
	status = 0;
}

void QeskAudioBuffer::SetVolume(float newVolume)
{
	MixerLock lock;
	// NaN fails both range comparisons and would be stored as it is, so it is tested for and
	// becomes silence.
	if (std::isnan(newVolume) || newVolume <= 0.0f)
		volume = 0.0f;
	else if (newVolume > 1.0f)
		volume = 1.0f;
	else
		volume = newVolume;
}

void QeskAudioBuffer::SetPan(float newPan)
{
	MixerLock lock;
	if (std::isnan(newPan) || newPan < -1.0f)
		pan = -1.0f;
	else if (newPan > 1.0f)
		pan = 1.0f;
	else
		pan = newPan;
}
