#pragma once

#include <cstdint>

#include "audio/QeskAudioMixer.h"

class NAudioInterface;

// One loaded sound's format, voice buffer and source. The audio manager drives a new asset
// through InitFromFile, PostInit, buffer creation, InitBuffer, PreFillBuffer, PostInitBuffer and
// GetAudioInterface, once each; the interface handed out then owns the asset.
class NSoundAsset
{
public:
	NSoundAsset() = default;
	// Releases the voice buffer and the copied path.
	virtual ~NSoundAsset();
	NSoundAsset(const NSoundAsset&) = delete;
	NSoundAsset& operator=(const NSoundAsset&) = delete;

	// Finds the named file through the stream manager: its size, offset and the path to reopen.
	// False (size and offset -1) when no source holds it; a null name is no failure.
	[[nodiscard]] virtual bool InitFromFile(const char* name);
	// Stores the streaming flag, sizes the buffer and points the format at the format fields.
	virtual void PostInit(bool bStreaming);
	// Locks the whole voice buffer from offset 0; the out-values are the two regions.
	virtual void InitBuffer(void*& first, uint32_t& firstLength, void*& second, uint32_t& secondLength);
	// Fills the first region. Base: nothing.
	virtual void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength);
	// Unlocks the buffer and rewinds it.
	virtual void PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength);
	// The playable interface for this asset, linked to it; streamed voices are registered with
	// the streaming manager. Base: null.
	virtual NAudioInterface* GetAudioInterface();
	// GetBufferSize_Stream when streaming, else GetBufferSize_Memory.
	virtual uint32_t GetBufferSize();
	// BytesPerSecond x StreamLength, truncated.
	virtual uint32_t GetBufferSize_Stream();
	// Bytes of a buffer holding the whole sound; 0 for kinds that only stream.
	virtual uint32_t GetBufferSize_Memory();

	uint32_t BufferLen_Bytes() const;
	float BufferLen_Seconds() const;
	uint32_t BufferLen_Samples() const;
	// (bits x channels) / 8 x rate.
	uint32_t BytesPerSecond() const;
	// The buffer description: the buffer length and the format fields.
	QeskAudioBufferDesc GetDesc();

	// The three format values the mixer reads through the format pointer, in this order; the
	// named fields below are these array elements.
	int32_t formatFields[3] = {};
	int32_t& channels = formatFields[0];
	int32_t& bitsPerSample = formatFields[1];
	int32_t& sampleRate = formatFields[2];
	uint32_t bufferLength = 0;
	// Set by PostInit to formatFields.
	int32_t* format = nullptr;
	QeskAudioBuffer* buffer = nullptr;
	int32_t sourceSize = 0;
	int32_t sourceOffset = 0;
	// The file to reopen: a pack file or a loose file's full path; an owned copy.
	char* path = nullptr;
	// Wave only: the first sample byte's position within the sound file (its pack entry or the
	// loose file), and the bytes of sample data from there.
	int32_t dataStart = 0;
	int32_t dataLength = 0;
	bool streaming = false;
	uint32_t useCount = 0;
	// Set when the file could not be found or read; the asset then plays a short silence.
	bool bLoadFailed = false;
	// Set when the pre-fill reached the end of the sound (a sound shorter than its buffer).
	bool bPreFillHitEnd = false;
};

// Byte length of the silence a sound that failed to load plays (0.1 s of 16-bit mono at 44100 Hz).
constexpr int32_t kFailedSoundBytes = 8820;

// The widest format a sound file may declare. Beyond these a header is damaged: its streamed ring
// of StreamLength seconds would take gigabytes, and its byte rate would not fit 32 bits.
constexpr int32_t kMaxSoundChannels = 8;
constexpr int32_t kMaxSoundBitsPerSample = 32;
constexpr int32_t kMaxSoundSampleRate = 384000;
