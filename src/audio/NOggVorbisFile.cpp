#include "audio/NOggVorbisFile.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_File.h"
#include "core/NCore.h"
#include "core/NLogger.h"
#include "core/NStringMgr.h"

namespace
{

// The decoder sees only the sound's window of the file: a pack file runs on past the entry, and
// the decoder seeks to the start and to the end of its stream.
size_t OggRead(void* ptr, size_t size, size_t count, void* datasource)
{
	NOggSource* source = static_cast<NOggSource*>(datasource);
	if (source == nullptr || source->file == nullptr || size == 0)
		return 0;
	size_t bytes = size * count;
	if (source->size >= 0)
	{
		const int64_t position = std::ftell(source->file) - source->start;
		const int64_t left = source->size - position;
		if (left <= 0)
			return 0;
		if (static_cast<int64_t>(bytes) > left)
			bytes = static_cast<size_t>(left);
	}
	return std::fread(ptr, 1, bytes, source->file) / size;
}

int OggSeek(void* datasource, ogg_int64_t offset, int whence)
{
	NOggSource* source = static_cast<NOggSource*>(datasource);
	if (source == nullptr || source->file == nullptr)
		return -1;
	int64_t target = 0;
	if (whence == SEEK_SET)
		target = source->start + offset;
	else if (whence == SEEK_CUR)
		target = std::ftell(source->file) + offset;
	else if (whence == SEEK_END)
	{
		if (source->size >= 0)
			target = source->start + source->size + offset;
		else
			return std::fseek(source->file, static_cast<long>(offset), SEEK_END);
	}
	else
		return -1;
	if (target < source->start)
		return -1;
	return std::fseek(source->file, static_cast<long>(target), SEEK_SET);
}

long OggTell(void* datasource)
{
	NOggSource* source = static_cast<NOggSource*>(datasource);
	if (source == nullptr || source->file == nullptr)
		return -1;
	return static_cast<long>(std::ftell(source->file) - source->start);
}

void LogBoth(const char* text)
{
	NLogger* logger = NLogger::GetInstance();
	logger->SafeWrite(text);
	logger->OutWrite(text);
}

} // namespace

NOggVorbisFile::~NOggVorbisFile()
{
	ClearBuffer();
}

bool NOggVorbisFile::InitFromFile(const char* name)
{
	bool bOk = NSoundAsset::InitFromFile(name);
	if (bOk)
		bOk = StreamFromFile();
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
		LogDevError(Text("Dev Error: could not load the Ogg Vorbis sound \"%s\"; it plays as silence",
		                 name != nullptr ? name : "(null)"));
		ClearBuffer();
		if (source.file != nullptr)
			std::fclose(source.file);
		source.file = nullptr;
		bLoadFailed = true;
		channels = 1;
		bitsPerSample = 16;
		sampleRate = 44100;
	}
	return bOk;
}

bool NOggVorbisFile::StreamFromFile()
{
	if (path == nullptr)
		return false;
	FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
		return false;
	std::fseek(file, sourceOffset, SEEK_SET);
	source.file = file;
	if (!StreamFromFileLocation(file))
	{
		std::fclose(file);
		source.file = nullptr;
		return false;
	}
	return true;
}

bool NOggVorbisFile::StreamFromFileLocation(FILE* file)
{
	ClearBuffer();
	source.file = file;
	source.start = file != nullptr ? std::ftell(file) : 0;
	source.size = sourceSize;
	ov_callbacks callbacks;
	callbacks.read_func = OggRead;
	callbacks.seek_func = OggSeek;
	callbacks.close_func = nullptr;
	callbacks.tell_func = OggTell;
	if (file == nullptr || ov_open_callbacks(&source, &decoder, nullptr, 0, callbacks) != 0)
		return false;
	bDecoderOpen = true;
	info = ov_info(&decoder, -1);

	NCore* core = NCore::GetInstance();
	if (core != nullptr && core->DoLogging())
	{
		vorbis_comment* comment = ov_comment(&decoder, -1);
		if (comment != nullptr)
		{
			for (int i = 0; i < comment->comments; ++i)
				LogBoth(Text("%s\n", comment->user_comments[i]));
		}
		if (info != nullptr)
			LogBoth(Text("\nBitstream is %d channel, %ldHz\n", info->channels, info->rate));
		LogBoth(Text("\nDecoded length: %ld samples\n", static_cast<long>(ov_pcm_total(&decoder, -1))));
		LogBoth(Text("Encoded by: %s\n\n", comment != nullptr && comment->vendor != nullptr ? comment->vendor : ""));
	}
	return true;
}

void NOggVorbisFile::ClearBuffer()
{
	if (bDecoderOpen)
		ov_clear(&decoder);
	bDecoderOpen = false;
	info = nullptr;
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
	while (wanted > 0)
	{
		int section = 0;
		const long n = ov_read(&decoder, dest, wanted, 0, 2, 1, &section);
		if (n == 0)
		{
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
			char probe[4];
			int section = 0;
			bPreFillHitEnd = ov_read(&decoder, probe, sizeof(probe), 0, 2, 1, &section) == 0;
		}
	}
	ClearBuffer();
	if (source.file != nullptr)
		std::fclose(source.file);
	source.file = nullptr;
}

NAudioInterface* NOggVorbisFile::GetAudioInterface()
{
	NStreamingAudio_Ogg* voice = new NStreamingAudio_Ogg();
	voice->asset = this;
	NAudioMgr::GetInstance()->RegisterStream(voice);
	return voice;
}
