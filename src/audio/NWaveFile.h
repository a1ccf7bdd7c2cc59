#pragma once

#include <cstdint>
#include <cstdio>

#include "audio/NSoundAsset.h"

// The RIFF/WAVE header fields the reader fills, in file order.
struct NWaveFileHeader
{
	uint32_t chunkId = 0;
	uint32_t chunkSize = 0;
	uint32_t format = 0;
	uint32_t fmtChunkId = 0;
	uint32_t fmtChunkSize = 0;
	uint16_t audioFormat = 0;
	uint16_t numChannels = 0;
	uint32_t sampleRate = 0;
	uint32_t byteRate = 0;
	uint16_t blockAlign = 0;
	uint16_t bitsPerSample = 0;
	uint32_t dataChunkId = 0;
	uint32_t dataChunkSize = 0;

	// Opens the name through the stream manager and reads the header; the open file, positioned
	// at the first sample byte, goes to *out (closed when out is null). False, with *out left
	// untouched, when the file does not open or its chunks are not found before limit.
	bool LoadWAVHeader(const char* name, FILE** out, int64_t limit);
	// Reads the header from the file's position; the chunk searches stop at limit (an absolute
	// position; below 0: the end of the file). False when "fmt " or "data" is not found.
	bool LoadWAVHeaderFromFile(FILE* file, int64_t limit);
};

// A RIFF/WAVE sound: held whole in memory, or streamed by an NStreamingAudio_Wave.
class NWaveFile : public NSoundAsset
{
public:
	NWaveFile() = default;
	~NWaveFile() override;

	bool InitFromFile(const char* name) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	void PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;
	// The sample data's length.
	uint32_t GetBufferSize_Memory() override;

	// Reads the header into this asset; the bool is not used.
	bool LoadWAV(const char* name, bool unused, FILE** out);
	// Fills count bytes from file's position, wrapping to the data start at the data end. With
	// stopAtEnd it stops there, zeroes the rest and returns true: the sound ended in this fill
	// (also when it ended exactly at the region's end). A null file or no data gives silence.
	// 8-bit samples (unsigned in the file) are written signed, as the mixer reads them.
	bool FillBuffer(char* dest, int32_t count, bool stopAtEnd, FILE* file);
	void SaveWAV();
	void ClearBuffer();
	void StreamFromFileLocation(FILE* file);
	// Opens the path into the kept file at the data start; null when it does not open.
	FILE* StreamFromFile();

	FILE* keptFile = nullptr;
	NWaveFileHeader header;
};
