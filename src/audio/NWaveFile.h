#pragma once

#include <cstdint>

#include "audio/NSoundAsset.h"
#include "data/NBinaryReader.h"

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
	// Of the extensible format (audio format 0xFFFE) only: the sample coding its sub-format names.
	uint16_t subFormat = 0;

	// Opens the name through the stream manager into out and reads the header; out is left
	// positioned at the first sample byte. False, with out closed, when the file does not open or
	// its chunks are not found before the file's end.
	[[nodiscard]] bool LoadWAVHeader(const char* name, NBinaryReader& out);
	// Reads the header from the reader's position; the chunk searches stop at the file's end.
	// False when "fmt " or "data" is not found.
	[[nodiscard]] bool LoadWAVHeaderFromFile(NBinaryReader& file);
};

// A RIFF/WAVE sound: held whole in memory, or streamed by an NStreamingAudio_Wave.
class NWaveFile : public NSoundAsset
{
public:
	NWaveFile() = default;
	~NWaveFile() override;

	// Also logs a "Dev Error: " line when the file does not load; the sound then plays a short silence.
	[[nodiscard]] bool InitFromFile(const char* name) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	void PostInitBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;
	// The sample data's length.
	uint32_t GetBufferSize_Memory() override;

	// Reads the header into this asset, leaving out at the first sample byte; the bool is not used.
	[[nodiscard]] bool LoadWAV(const char* name, bool unused, NBinaryReader& out);
	// Fills count bytes from file's position, wrapping to the data start at the data end. With
	// stopAtEnd it stops there, zeroes the rest and returns true: the sound ended in this fill
	// (also when it ended exactly at the region's end). A closed file or no data gives silence.
	// 8-bit samples (unsigned in the file) are written signed, as the mixer reads them.
	bool FillBuffer(char* dest, int32_t count, bool stopAtEnd, NBinaryReader& file);
	void SaveWAV();
	void ClearBuffer();
	void StreamFromFileLocation(NBinaryReader& file);
	// Opens the sound file (the pack entry in place, or the loose file) into the kept file at the
	// data start; null when it does not open.
	NBinaryReader* StreamFromFile();

	// The sound file, read within its own bounds; open from header reading until the pre-fill is
	// done, and again for a streamed voice from StreamFromFile on.
	NBinaryReader keptFile;
	NWaveFileHeader header;
};
