#pragma once

#include <cstdint>
#include <cstdio>

#include <vorbis/vorbisfile.h>

#include "audio/NSoundAsset.h"

// Where the decoder reads: a window of an open file (the whole loose file, or one pack entry).
struct NOggSource
{
	FILE* file = nullptr;
	int64_t start = 0;
	// Bytes in the window; below 0: up to the end of the file.
	int64_t size = -1;
};

// An Ogg Vorbis sound, always played by a streamed NStreamingAudio_Ogg that reuses this asset's
// decoder on the music thread.
class NOggVorbisFile : public NSoundAsset
{
public:
	NOggVorbisFile() = default;
	// Clears the decoder when open.
	~NOggVorbisFile() override;

	bool InitFromFile(const char* name) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;

	// Opens the path at the source offset and the decoder on it; false when either fails.
	bool StreamFromFile();
	// Opens the decoder on the file (positioned at the sound's first byte) and logs the stream
	// description when logging is on. The decoder never closes the file. False on failure.
	bool StreamFromFileLocation(FILE* file);
	// Clears the decoder.
	void ClearBuffer();
	// Decodes count bytes of 16-bit little-endian samples, rewinding at the end of the stream.
	// With stopAtEnd it stops there, zeroes the rest and returns true. A read error ends the fill
	// early and keeps the rest of the region. Without a decoder the region becomes silence.
	bool FillBuffer(char* dest, int32_t count, bool stopAtEnd);

	OggVorbis_File decoder{};
	vorbis_info* info = nullptr;
	bool bDecoderOpen = false;
	NOggSource source;
};
