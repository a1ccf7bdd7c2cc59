/*
 * Decodes one Ogg Vorbis stream through vorbisfile, whose callbacks read from the asset's own file
 * reader. While loading, the stream is opened and its format checked, the first buffer region is
 * filled, and decoder and file are closed again. Later decoding therefore needs StreamFromFile
 * first, which starts over at the first byte. Any load failure switches the asset to a mono 16-bit
 * 44100 Hz format with no decoder, and filling then writes zeros.
 */
#include "audio/NOggVorbisFile.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_File.h"
#include "core/NLog.h"

namespace
{

size_t OggRead(void* ptr, size_t size, size_t count, void* datasource)
{
	NBinaryReader* file = static_cast<NBinaryReader*>(datasource);
	if (file == nullptr || size == 0 || count == 0)
		return 0;
	const int64_t bytes = static_cast<int64_t>(size) * static_cast<int64_t>(count);
	// Follows the fread contract, which counts whole items rather than bytes: 22 bytes read with a
	// size of 4 return 5.
	return static_cast<size_t>(file->ReadSome(ptr, bytes)) / size;
}

int OggSeek(void* datasource, ogg_int64_t offset, int whence)
{
	NBinaryReader* file = static_cast<NBinaryReader*>(datasource);
	if (file == nullptr || !file->IsOpen())
		return -1;
	int64_t target = 0;
	if (whence == SEEK_SET)
		target = offset;
	else if (whence == SEEK_CUR)
		target = file->Tell() + offset;
	else if (whence == SEEK_END)
		target = file->GetSize() + offset;
	else
		return -1;
	// A non-zero result tells vorbisfile that the source cannot seek there.
	return file->Seek(target) ? 0 : -1;
}

long OggTell(void* datasource)
{
	NBinaryReader* file = static_cast<NBinaryReader*>(datasource);
	if (file == nullptr || !file->IsOpen())
		return -1;
	return static_cast<long>(file->Tell());
}

} // namespace

NOggVorbisFile::~NOggVorbisFile()
{
	ClearBuffer();
}

bool NOggVorbisFile::InitFromFile(const char* name)
{
	soundName = NString(name != nullptr ? name : "(null)");
	bool bOk = NSoundAsset::InitFromFile(name);
	if (bOk)
		bOk = StreamFromFile();
	// The ranges are checked before the casts below narrow the values to 16 and 32 bits.
	if (bOk && info != nullptr && info->channels > 0 && info->channels <= kMaxSoundChannels && info->rate > 0 &&
	    info->rate <= kMaxSoundSampleRate)
	{
		channels = static_cast<int16_t>(info->channels);
		bitsPerSample = 16;
		sampleRate = static_cast<int32_t>(info->rate);
	}
	else
		bOk = false;
	if (!bOk)
	{
		NLogDevErrorf("could not load the Ogg Vorbis sound \"%s\"; it plays as silence",
		              name != nullptr ? name : "(null)");
		CloseFile();
		bLoadFailed = true;
		channels = 1;
		bitsPerSample = 16;
		sampleRate = 44100;
	}
	return bOk;
}

bool NOggVorbisFile::StreamFromFile()
{
	// The decoder holds a pointer to the file member, so it is cleared before that file is
	// reopened.
	ClearBuffer();
	if (path == nullptr || !file.OpenRange(path, sourceOffset, sourceSize) || !StreamFromFileLocation())
	{
		file.Close();
		return false;
	}
	return true;
}

bool NOggVorbisFile::StreamFromFileLocation()
{
	ClearBuffer();
	ov_callbacks callbacks;
	callbacks.read_func = OggRead;
	callbacks.seek_func = OggSeek;
	callbacks.close_func = nullptr;
	callbacks.tell_func = OggTell;
	if (!file.IsOpen() || ov_open_callbacks(&file, &decoder, nullptr, 0, callbacks) != 0)
		return false;
	bDecoderOpen = true;
	info = ov_info(&decoder, -1);

	vorbis_comment* comment = ov_comment(&decoder, -1);
	if (comment != nullptr)
	{
		for (int i = 0; i < comment->comments; ++i)
			NLogf("%s\n", comment->user_comments[i]);
	}
	if (info != nullptr)
		NLogf("\nBitstream is %d channel, %ldHz\n", info->channels, info->rate);
	NLogf("\nDecoded length: %ld samples\n", static_cast<long>(ov_pcm_total(&decoder, -1)));
	NLogf("Encoded by: %s\n\n", comment != nullptr && comment->vendor != nullptr ? comment->vendor : "");
	return true;
}

void NOggVorbisFile::ClearBuffer()
{
	if (bDecoderOpen)
		ov_clear(&decoder);
	bDecoderOpen = false;
	// The info belongs to the decoder and dangles once that is cleared.
	info = nullptr;
}

void NOggVorbisFile::CloseFile()
{
	ClearBuffer();
	file.Close();
}

void NOggVorbisFile::PostInit(bool bStreaming)
{
	if (!bStreaming && !bLoadFailed)
	{
		NLogDevErrorf("the Ogg Vorbis sound \"%s\" can only be streamed, not held in memory; it plays as silence",
		              soundName.getString());
		CloseFile();
		bLoadFailed = true;
		channels = 1;
		bitsPerSample = 16;
		sampleRate = 44100;
	}
	// The base step runs last, so it works with the replacement format when the sound has just
	// been marked as failed.
	NSoundAsset::PostInit(bStreaming);
}

uint32_t NOggVorbisFile::GetBufferSize_Memory()
{
	return bLoadFailed ? static_cast<uint32_t>(kFailedSoundBytes) : 0;
}

long NOggVorbisFile::ReadSameFormat(char* dest, int32_t count)
{
	int section = 0;
	// Asks for signed 16-bit little-endian samples; one call may return far fewer bytes than
	// count, hence the loop in FillBuffer.
	const long n = ov_read(&decoder, dest, count, 0, 2, 1, &section);
	if (n <= 0)
		return n;
	// A chained link in another format would play as noise in this one: the stream ends there.
	const vorbis_info* link = ov_info(&decoder, section);
	if (link == nullptr || link->channels != channels || link->rate != sampleRate)
		return 0;
	return n;
}

bool NOggVorbisFile::FillBuffer(char* dest, int32_t count, bool stopAtEnd)
{
	if (dest == nullptr || count <= 0)
		return false;
	if (!bDecoderOpen)
	{
		std::memset(dest, 0, static_cast<size_t>(count));
		return stopAtEnd;
	}
	int32_t wanted = count;
	bool bEnded = false;
	bool bRewoundEmpty = false;
	// With 1000 bytes left in the stream and a count of 4096, stopAtEnd zeroes the last 3096 bytes
	// and returns true; without it they are filled from the start of the stream and the result is
	// false.
	while (wanted > 0)
	{
		const long n = ReadSameFormat(dest, wanted);
		if (n == 0)
		{
			// Rewinds even when stopping, so the next fill begins at the start.
			ov_raw_seek(&decoder, 0);
			bEnded = stopAtEnd;
			// A stream that yields nothing even from its start would loop here for ever.
			if (bEnded || bRewoundEmpty)
			{
				bEnded = true;
				break;
			}
			bRewoundEmpty = true;
			continue;
		}
		if (n < 0 || n == 1)
			break;
		// Data since the last rewind proves the stream is not empty, so a short one may repeat
		// many times within one fill.
		bRewoundEmpty = false;
		dest += n;
		wanted -= static_cast<int32_t>(n);
	}
	if (!bEnded || wanted <= 0)
		return false;
	std::memset(dest, 0, static_cast<size_t>(wanted));
	return true;
}

void NOggVorbisFile::PreFillBuffer(void* first, uint32_t firstLength, void* /*second*/, uint32_t /*secondLength*/)
{
	if (first != nullptr && firstLength > 0)
	{
		bPreFillHitEnd = FillBuffer(static_cast<char*>(first), static_cast<int32_t>(firstLength), true);
		// A stream that ends exactly with the buffer reports its end only on the next read.
		if (!bPreFillHitEnd && bDecoderOpen)
		{
			// The probed bytes can be thrown away because the decoder is closed right after.
			char probe[4];
			bPreFillHitEnd = ReadSameFormat(probe, sizeof(probe)) == 0;
		}
	}
	CloseFile();
}

NAudioInterface* NOggVorbisFile::GetAudioInterface()
{
	NStreamingAudio_Ogg* voice = new NStreamingAudio_Ogg();
	// Set before registering, since the music thread may use the voice from then on; the voice's
	// destructor deletes this asset.
	voice->asset = this;
	NAudioMgr::GetInstance()->RegisterStream(voice);
	return voice;
}
