#include "audio/NWaveFile.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NStreamingAudio_File.h"
#include "core/NStringMgr.h"
#include "data/NStreamMgr.h"

namespace
{

constexpr uint32_t kFmtId = 0x20746D66;  // "fmt "
constexpr uint32_t kDataId = 0x61746164; // "data"

bool ReadU32(FILE* file, uint32_t& value)
{
	uint8_t bytes[4];
	if (std::fread(bytes, 1, 4, file) != 4)
		return false;
	value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
	        (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
	return true;
}

bool ReadU16(FILE* file, uint16_t& value)
{
	uint8_t bytes[2];
	if (std::fread(bytes, 1, 2, file) != 2)
		return false;
	value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
	return true;
}

int64_t FileEnd(FILE* file)
{
	const long here = std::ftell(file);
	std::fseek(file, 0, SEEK_END);
	const long end = std::ftell(file);
	std::fseek(file, here, SEEK_SET);
	return end;
}

// Skips chunks until one with the wanted id; the stream is then just behind its id. Every chunk
// header must lie before limit, so a file without the chunk ends the search instead of running on.
bool FindChunk(FILE* file, uint32_t wanted, uint32_t& id, int64_t limit)
{
	for (;;)
	{
		if (std::ftell(file) + 4 > limit)
			return false;
		if (!ReadU32(file, id))
			return false;
		if (id == wanted)
			return true;
		uint32_t size = 0;
		if (std::ftell(file) + 4 > limit || !ReadU32(file, size))
			return false;
		if (std::ftell(file) + static_cast<int64_t>(size) > limit)
			return false;
		if (std::fseek(file, static_cast<long>(size), SEEK_CUR) != 0)
			return false;
	}
}

} // namespace

bool NWaveFileHeader::LoadWAVHeaderFromFile(FILE* file, int64_t limit)
{
	if (file == nullptr)
		return false;
	if (limit < 0)
		limit = FileEnd(file);
	if (!ReadU32(file, chunkId) || !ReadU32(file, chunkSize) || !ReadU32(file, format))
		return false;
	if (!FindChunk(file, kFmtId, fmtChunkId, limit))
		return false;
	if (!ReadU32(file, fmtChunkSize))
		return false;
	const long fieldsStart = std::ftell(file);
	if (!ReadU16(file, audioFormat) || !ReadU16(file, numChannels) || !ReadU32(file, sampleRate) ||
	    !ReadU32(file, byteRate) || !ReadU16(file, blockAlign) || !ReadU16(file, bitsPerSample))
		return false;
	// A longer format chunk (extensible formats) is skipped by its size.
	if (fmtChunkSize > 16)
	{
		if (fieldsStart + static_cast<int64_t>(fmtChunkSize) > limit)
			return false;
		std::fseek(file, fieldsStart + static_cast<long>(fmtChunkSize), SEEK_SET);
	}
	if (!FindChunk(file, kDataId, dataChunkId, limit))
		return false;
	return ReadU32(file, dataChunkSize);
}

bool NWaveFileHeader::LoadWAVHeader(const char* name, FILE** out, int64_t limit)
{
	FILE* file = nullptr;
	if (NStreamMgr::GetInstance()->sopen(&file, name, NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS) != 0 ||
	    file == nullptr)
		return false;
	if (!LoadWAVHeaderFromFile(file, limit))
	{
		std::fclose(file);
		return false;
	}
	if (out != nullptr)
		*out = file;
	else
		std::fclose(file);
	return true;
}

NWaveFile::~NWaveFile()
{
	if (keptFile != nullptr)
		std::fclose(keptFile);
	keptFile = nullptr;
}

bool NWaveFile::LoadWAV(const char* name, bool /*unused*/, FILE** out)
{
	const int64_t limit = sourceSize >= 0 && sourceOffset >= 0 ? static_cast<int64_t>(sourceOffset) + sourceSize : -1;
	return header.LoadWAVHeader(name, out, limit);
}

bool NWaveFile::InitFromFile(const char* name)
{
	bool bOk = NSoundAsset::InitFromFile(name);
	if (keptFile != nullptr)
		std::fclose(keptFile);
	keptFile = nullptr;
	if (bOk)
		bOk = LoadWAV(name, true, &keptFile);
	if (bOk)
	{
		dataStart = static_cast<int32_t>(std::ftell(keptFile));
		channels = header.numChannels;
		bitsPerSample = header.bitsPerSample;
		sampleRate = static_cast<int32_t>(header.sampleRate);
		// The data chunk's own size, cut to the end of the sound file: trailing chunks are not sound.
		int64_t available = static_cast<int64_t>(sourceOffset) + sourceSize - dataStart;
		if (available < 0)
			available = 0;
		int64_t length = header.dataChunkSize;
		if (length > available)
			length = available;
		dataLength = static_cast<int32_t>(length);
		bOk = channels > 0 && channels <= kMaxSoundChannels && bitsPerSample > 0 &&
		      bitsPerSample <= kMaxSoundBitsPerSample && sampleRate > 0 && sampleRate <= kMaxSoundSampleRate;
	}
	if (!bOk)
	{
		LogDevError(Text("Dev Error: could not load the wave sound \"%s\"; it plays as silence",
		                 name != nullptr ? name : "(null)"));
		if (keptFile != nullptr)
			std::fclose(keptFile);
		keptFile = nullptr;
		bLoadFailed = true;
		channels = 1;
		bitsPerSample = 16;
		sampleRate = 44100;
		dataStart = 0;
		dataLength = kFailedSoundBytes;
	}
	return bOk;
}

uint32_t NWaveFile::GetBufferSize_Memory()
{
	return dataLength > 0 ? static_cast<uint32_t>(dataLength) : 0;
}

bool NWaveFile::FillBuffer(char* dest, int32_t count, bool stopAtEnd, FILE* file)
{
	if (dest == nullptr || count <= 0)
		return false;
	if (file == nullptr || dataLength <= 0)
	{
		std::memset(dest, 0, static_cast<size_t>(count));
		return stopAtEnd;
	}
	const int64_t dataEnd = static_cast<int64_t>(dataStart) + dataLength;
	int64_t wanted = count;
	bool bEnded = false;
	while (wanted > 0)
	{
		int64_t position = std::ftell(file);
		if (position < dataStart)
		{
			std::fseek(file, dataStart, SEEK_SET);
			position = dataStart;
		}
		// Past the data end (a stream shorter than its buffer) counts as being at the end.
		int64_t remaining = dataEnd - position;
		if (remaining < 0)
			remaining = 0;
		const int64_t n = wanted < remaining ? wanted : remaining;
		if (n > 0)
		{
			const size_t got = std::fread(dest, 1, static_cast<size_t>(n), file);
			// 8-bit wave samples are stored unsigned; the mixer takes 8-bit samples as signed.
			if (bitsPerSample == 8)
			{
				for (size_t k = 0; k < got; ++k)
					dest[k] = static_cast<char>(static_cast<uint8_t>(dest[k]) ^ 0x80u);
			}
			if (got < static_cast<size_t>(n))
			{
				std::memset(dest + got, 0, static_cast<size_t>(n) - got);
				std::fseek(file, static_cast<long>(position + n), SEEK_SET);
			}
			dest += n;
			wanted -= n;
		}
		if (n == remaining)
		{
			std::fseek(file, dataStart, SEEK_SET);
			if (stopAtEnd)
			{
				bEnded = true;
				break;
			}
		}
	}
	if (!bEnded)
		return false;
	if (wanted > 0)
		std::memset(dest, 0, static_cast<size_t>(wanted));
	return true;
}

void NWaveFile::PreFillBuffer(void* first, uint32_t firstLength, void* /*second*/, uint32_t /*secondLength*/)
{
	if (first != nullptr && firstLength > 0)
		bPreFillHitEnd = FillBuffer(static_cast<char*>(first), static_cast<int32_t>(firstLength), true, keptFile);
}

void NWaveFile::PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength)
{
	NSoundAsset::PostInitBuffer(first, firstLength, second, secondLength);
	if (keptFile != nullptr)
		std::fclose(keptFile);
	keptFile = nullptr;
}

NAudioInterface* NWaveFile::GetAudioInterface()
{
	if (!streaming)
	{
		NSound* sound = new NSound();
		sound->asset = this;
		return sound;
	}
	NStreamingAudio_Wave* voice = new NStreamingAudio_Wave();
	voice->asset = this;
	NAudioMgr::GetInstance()->RegisterStream(voice);
	return voice;
}

void NWaveFile::SaveWAV() {}

void NWaveFile::ClearBuffer() {}

void NWaveFile::StreamFromFileLocation(FILE* /*file*/) {}

FILE* NWaveFile::StreamFromFile()
{
	if (keptFile != nullptr)
		std::fclose(keptFile);
	keptFile = nullptr;
	if (bLoadFailed || path == nullptr)
		return nullptr;
	keptFile = std::fopen(path, "rb");
	if (keptFile != nullptr)
		std::fseek(keptFile, dataStart, SEEK_SET);
	return keptFile;
}
