/*
 * Provides the base steps for loading a sound: finding its source, sizing its voice buffer from
 * the format, and locking and unlocking that buffer around the first fill. The format fields must
 * be filled before PostInit, which computes the buffer length once; GetDesc and the length queries
 * then use the stored value. Derived kinds can override the fill, the sizes and the interface.
 */
#include "audio/NSoundAsset.h"

#include <cstdlib>
#include <cstring>

#include "audio/NAudioMgr.h"
#include "data/NStreamMgr.h"

NSoundAsset::~NSoundAsset()
{
	QeskAudioBuffer::Release(buffer);
	buffer = nullptr;
	std::free(path);
	path = nullptr;
}

bool NSoundAsset::InitFromFile(const char* name)
{
	if (name == nullptr)
		return true;
	// Minus one marks "not found" and is stored in the asset even when the search fails.
	int size = -1;
	int offset = -1;
	char* found = nullptr;
	NStreamMgr::GetInstance()->GetFileInfo(name, size, offset, found,
	                                       NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS);
	sourceSize = size;
	sourceOffset = offset;
	// Freeing the old path first lets the asset be initialised again without a leak, and leaves
	// the path null after a failure.
	std::free(path);
	path = nullptr;
	if (size < 0 || offset < 0 || found == nullptr)
		return false;
	path = strdup(found);
	return path != nullptr;
}

void NSoundAsset::PostInit(bool bStreaming)
{
	// The flag has to be stored first, because GetBufferSize chooses the streamed or in-memory
	// size by it.
	streaming = bStreaming;
	bufferLength = GetBufferSize();
	format = formatFields;
}

QeskAudioBufferDesc NSoundAsset::GetDesc()
{
	QeskAudioBufferDesc desc;
	desc.size = bufferLength;
	desc.format = format != nullptr ? format : formatFields;
	return desc;
}

void NSoundAsset::InitBuffer(void*& first, uint32_t& firstLength, void*& second, uint32_t& secondLength)
{
	if (buffer != nullptr)
	{
		void* a = first;
		void* b = second;
		// PostInitBuffer needs these same pointers and lengths for its Unlock, so the caller must
		// keep them unchanged.
		buffer->Lock(0, 0, &a, &firstLength, &b, &secondLength, QESKLOCK_ENTIREBUFFER);
		first = a;
		second = b;
	}
}

void NSoundAsset::PreFillBuffer(void* /*first*/, uint32_t /*firstLength*/, void* /*second*/, uint32_t /*secondLength*/)
{
}

void NSoundAsset::PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength)
{
	if (buffer != nullptr)
	{
		buffer->Unlock(first, firstLength, second, secondLength);
		buffer->SetCurrentPosition(0);
	}
}

NAudioInterface* NSoundAsset::GetAudioInterface()
{
	return nullptr;
}

uint32_t NSoundAsset::GetBufferSize()
{
	return streaming ? GetBufferSize_Stream() : GetBufferSize_Memory();
}

uint32_t NSoundAsset::GetBufferSize_Stream()
{
	const double size = static_cast<double>(BytesPerSecond()) * NAudioMgr::GetInstance()->streamLength;
	// Written as a negation so that a NaN length also gives 0.
	if (!(size > 0.0))
		return 0;
	// Whole frames only, so the ring never splits a sample.
	uint32_t bytes = size < 4294967295.0 ? static_cast<uint32_t>(size) : 0xFFFFFFFFu;
	const uint32_t frame = static_cast<uint32_t>((bitsPerSample / 8) * channels);
	// With 16-bit stereo a frame is 4 bytes, so a computed 88201.5 is truncated to 88201 and then
	// cut to 88200. The test also avoids a remainder by zero.
	if (frame > 1)
		bytes -= bytes % frame;
	return bytes;
}

uint32_t NSoundAsset::GetBufferSize_Memory()
{
	return 0;
}

uint32_t NSoundAsset::BufferLen_Bytes() const
{
	return bufferLength;
}

uint32_t NSoundAsset::BytesPerSecond() const
{
	// An unset format yields 0 here, which becomes an empty stream buffer and a length of 0
	// seconds. For 16-bit stereo at 44100 Hz the result is 4 x 44100 = 176400.
	if (bitsPerSample <= 0 || channels <= 0 || sampleRate <= 0)
		return 0;
	// Widened: fields a caller set beyond any file's format must not overflow; the rate saturates.
	const int64_t rate = (static_cast<int64_t>(bitsPerSample) * channels) / 8 * sampleRate;
	return rate < 0xFFFFFFFFll ? static_cast<uint32_t>(rate) : 0xFFFFFFFFu;
}

float NSoundAsset::BufferLen_Seconds() const
{
	const uint32_t bps = BytesPerSecond();
	return bps > 0 ? static_cast<float>(bufferLength) / static_cast<float>(bps) : 0.0f;
}

uint32_t NSoundAsset::BufferLen_Samples() const
{
	// A sample here spans all channels: 88200 bytes of 16-bit stereo are 22050 samples. Fewer than
	// 8 bits make the frame 0, hence the guard.
	const int32_t frame = (bitsPerSample / 8) * channels;
	return frame > 0 ? bufferLength / static_cast<uint32_t>(frame) : 0;
}
