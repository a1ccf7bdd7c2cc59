#pragma once

#include <cstdint>

#include <vorbis/vorbisfile.h>

#include "audio/NSoundAsset.h"
#include "core/NString.h"
#include "data/NBinaryReader.h"

// An Ogg Vorbis sound, always played by a streamed NStreamingAudio_Ogg that reuses this asset's
// decoder on the music thread.
class NOggVorbisFile : public NSoundAsset
{
public:
	NOggVorbisFile() = default;
	// Clears the decoder when open.
	~NOggVorbisFile() override;

	// Also logs a "Dev Error: " line when the file does not load; the sound then plays a short silence.
	[[nodiscard]] bool InitFromFile(const char* name) override;
	// The decoder runs only on a streamed voice: loaded as a memory sound, the sound fails to load
	// (a "Dev Error: " line) and plays the short silence of the other failures.
	void PostInit(bool bStreaming) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;
	// The failed sound's short silence; 0 otherwise (the sound only streams).
	uint32_t GetBufferSize_Memory() override;

	// Opens the sound file (the pack entry in place, or the loose file) and the decoder on it;
	// false, with both closed, when either fails.
	[[nodiscard]] bool StreamFromFile();
	// Opens the decoder on the open file (its first byte is the sound's first byte) and logs the
	// stream description when logging is on. The decoder never closes the file. False on failure.
	[[nodiscard]] bool StreamFromFileLocation();
	// Clears the decoder.
	void ClearBuffer();
	// Clears the decoder and closes the file.
	void CloseFile();
	// Decodes count bytes of 16-bit little-endian samples, rewinding at the end of the stream.
	// With stopAtEnd it stops there, zeroes the rest and returns true. The stream ends at the
	// first chained link whose rate or channel count differs from the sound's. A read error ends
	// the fill early and keeps the rest of the region. Without a decoder the region becomes silence.
	bool FillBuffer(char* dest, int32_t count, bool stopAtEnd);

	OggVorbis_File decoder{};
	vorbis_info* info = nullptr;
	bool bDecoderOpen = false;
	// ov_read of 16-bit little-endian samples; 0 (the end) at a link whose format differs.
	long ReadSameFormat(char* dest, int32_t count);

	// The sound file the decoder reads, within its own bounds: a pack handle runs on past the
	// entry, and the decoder seeks to the start and to the end of its stream.
	NBinaryReader file;
	// The name the sound was loaded by, for messages.
	NString soundName;
};
