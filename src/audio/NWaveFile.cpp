#include "audio/NWaveFile.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NStreamingAudio_File.h"
#include "core/NLog.h"
#include "data/NStreamMgr.h"

namespace
{

constexpr uint32_t kFmtId = 0x20746D66;  // "fmt "
constexpr uint32_t kDataId = 0x61746164; // "data"

constexpr uint16_t kFormatPCM = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Skips the rest of a chunk whose body began at bodyStart. RIFF pads a chunk of odd size with one
// byte that its size does not count; a file whose last chunk lacks that byte still reads.
bool SkipChunkBody(NBinaryReader& file, int64_t bodyStart, uint32_t size)
{
	int64_t end = bodyStart + static_cast<int64_t>(size);
	if ((size & 1u) != 0 && end < file.GetSize())
		++end;
	return end >= file.Tell() && end <= file.GetSize() && file.Seek(end);
}

// Skips chunks until one with the wanted id; the reader is then just behind its id. A chunk that
// claims more bytes than the file holds ends the search instead of running on.
bool FindChunk(NBinaryReader& file, uint32_t wanted, uint32_t& id)
{
	for (;;)
	{
		if (!file.ReadU32LE(id))
			return false;
		if (id == wanted)
			return true;
		uint32_t size = 0;
		if (!file.ReadU32LE(size) || !SkipChunkBody(file, file.Tell(), size))
			return false;
	}
}

// The sample coding of a format chunk: its audio format, or for the extensible form the code its
// sub-format names (0 when the chunk is too short to name one).
uint16_t SampleCoding(const NWaveFileHeader& header)
{
	if (header.audioFormat != kFormatExtensible)
		return header.audioFormat;
	return header.fmtChunkSize >= 40 ? header.subFormat : 0;
}

} // namespace

bool NWaveFileHeader::LoadWAVHeaderFromFile(NBinaryReader& file)
{
	if (!file.ReadU32LE(chunkId) || !file.ReadU32LE(chunkSize) || !file.ReadU32LE(format))
		return false;
	if (!FindChunk(file, kFmtId, fmtChunkId))
		return false;
	if (!file.ReadU32LE(fmtChunkSize))
		return false;
	const int64_t fieldsStart = file.Tell();
	if (!file.ReadU16LE(audioFormat) || !file.ReadU16LE(numChannels) || !file.ReadU32LE(sampleRate) ||
	    !file.ReadU32LE(byteRate) || !file.ReadU16LE(blockAlign) || !file.ReadU16LE(bitsPerSample))
		return false;
	// The extensible form names its coding in the first two bytes of its sub-format, behind the
	// extension size, the valid bits and the channel mask.
	if (audioFormat == kFormatExtensible && fmtChunkSize >= 40)
	{
		if (!file.Skip(8) || !file.ReadU16LE(subFormat))
			return false;
	}
	// A longer format chunk is skipped by its size.
	if (fmtChunkSize > 16 && !SkipChunkBody(file, fieldsStart, fmtChunkSize))
		return false;
	if (!FindChunk(file, kDataId, dataChunkId))
		return false;
	return file.ReadU32LE(dataChunkSize);
}

bool NWaveFileHeader::LoadWAVHeader(const char* name, NBinaryReader& out)
{
	if (!out.Open(name, NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS))
		return false;
	if (!LoadWAVHeaderFromFile(out))
	{
		out.Close();
		return false;
	}
	return true;
}

NWaveFile::~NWaveFile() = default;

bool NWaveFile::LoadWAV(const char* name, bool /*unused*/, NBinaryReader& out)
{
	return header.LoadWAVHeader(name, out);
}

bool NWaveFile::InitFromFile(const char* name)
{
	bool bOk = NSoundAsset::InitFromFile(name);
	bool bUnplayable = false;
	keptFile.Close();
	if (bOk)
		bOk = LoadWAV(name, true, keptFile);
	if (bOk)
	{
		dataStart = static_cast<int32_t>(keptFile.Tell());
		channels = header.numChannels;
		bitsPerSample = header.bitsPerSample;
		sampleRate = static_cast<int32_t>(header.sampleRate);
		// The data chunk's own size, cut to the end of the sound file: trailing chunks are not sound.
		const int64_t available = keptFile.Remaining();
		int64_t length = header.dataChunkSize;
		if (length > available)
			length = available;
		bOk = channels > 0 && channels <= kMaxSoundChannels && bitsPerSample > 0 &&
		      bitsPerSample <= kMaxSoundBitsPerSample && sampleRate > 0 && sampleRate <= kMaxSoundSampleRate;
		// The mixer plays 8- and 16-bit PCM; anything else would play as noise or silence, with a
		// frame size the mixer does not count in.
		const uint16_t coding = SampleCoding(header);
		if (bOk && (coding != kFormatPCM || (bitsPerSample != 8 && bitsPerSample != 16)))
		{
			NLogDevErrorf("the wave sound \"%s\" is in format %u with %d bits per sample; only 8- and 16-bit PCM "
			              "plays; it plays as silence",
			              name, static_cast<unsigned>(header.audioFormat), bitsPerSample);
			bUnplayable = true;
			bOk = false;
		}
		// Whole frames only: a stray byte after the last one is not a sample.
		const int64_t frame = static_cast<int64_t>(bitsPerSample / 8) * channels;
		if (frame > 1)
			length -= length % frame;
		dataLength = static_cast<int32_t>(length);
	}
	if (!bOk)
	{
		if (!bUnplayable)
			NLogDevErrorf("could not load the wave sound \"%s\"; it plays as silence",
			              name != nullptr ? name : "(null)");
		keptFile.Close();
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

bool NWaveFile::FillBuffer(char* dest, int32_t count, bool stopAtEnd, NBinaryReader& file)
{
	if (dest == nullptr || count <= 0)
		return false;
	if (!file.IsOpen() || dataLength <= 0)
	{
		std::memset(dest, 0, static_cast<size_t>(count));
		return stopAtEnd;
	}
	const int64_t dataEnd = static_cast<int64_t>(dataStart) + dataLength;
	int64_t wanted = count;
	bool bEnded = false;
	while (wanted > 0)
	{
		if (file.Tell() < dataStart && !file.Seek(dataStart))
			break;
		// Past the data end (a stream shorter than its buffer) counts as being at the end.
		int64_t remaining = dataEnd - file.Tell();
		if (remaining < 0)
			remaining = 0;
		const int64_t n = wanted < remaining ? wanted : remaining;
		if (n > 0)
		{
			const int64_t position = file.Tell();
			const int64_t got = file.ReadSome(dest, n);
			// 8-bit wave samples are stored unsigned; the mixer takes 8-bit samples as signed.
			if (bitsPerSample == 8)
			{
				for (int64_t k = 0; k < got; ++k)
					dest[k] = static_cast<char>(static_cast<uint8_t>(dest[k]) ^ 0x80u);
			}
			if (got < n)
			{
				std::memset(dest + got, 0, static_cast<size_t>(n - got));
				if (!file.Seek(position + n))
					break;
			}
			dest += n;
			wanted -= n;
		}
		if (n == remaining)
		{
			if (!file.Seek(dataStart))
				break;
			if (stopAtEnd)
			{
				bEnded = true;
				break;
			}
		}
	}
	// Bytes still wanted after the end (or after a file that could not be positioned) are silence.
	if (wanted > 0)
		std::memset(dest, 0, static_cast<size_t>(wanted));
	return bEnded;
}

void NWaveFile::PreFillBuffer(void* first, uint32_t firstLength, void* /*second*/, uint32_t /*secondLength*/)
{
	if (first != nullptr && firstLength > 0)
		bPreFillHitEnd = FillBuffer(static_cast<char*>(first), static_cast<int32_t>(firstLength), true, keptFile);
}

void NWaveFile::PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength)
{
	NSoundAsset::PostInitBuffer(first, firstLength, second, secondLength);
	keptFile.Close();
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

void NWaveFile::StreamFromFileLocation(NBinaryReader& /*file*/) {}

NBinaryReader* NWaveFile::StreamFromFile()
{
	keptFile.Close();
	if (bLoadFailed || path == nullptr)
		return nullptr;
	if (!keptFile.OpenRange(path, sourceOffset, sourceSize) || !keptFile.Seek(dataStart))
	{
		keptFile.Close();
		return nullptr;
	}
	return &keptFile;
}
