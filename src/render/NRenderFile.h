#pragma once

#include <cstdint>
#include <cstdio>

// A little-endian reader over one data file opened through the stream manager (packs and
// folders). Inside a pack the handle runs on into the following entries, so every read is
// bounded by the file's own size: reading past it fails instead of returning foreign bytes.
class NRenderFileReader
{
public:
	NRenderFileReader() = default;
	~NRenderFileReader();
	NRenderFileReader(const NRenderFileReader&) = delete;
	NRenderFileReader& operator=(const NRenderFileReader&) = delete;

	// Opens a name through the stream manager with sources 3; false when no source holds it.
	[[nodiscard]] bool Open(const char* name);
	// Opens a plain file path (used by tests and tools for files outside every source).
	[[nodiscard]] bool OpenPath(const char* path);
	void Close();

	bool IsOpen() const { return File != nullptr; }
	// Bytes of the file not yet read.
	int64_t Remaining() const { return Size - Position; }
	int64_t GetSize() const { return Size; }
	int64_t Tell() const { return Position; }

	// Each read fails (false, output untouched or partly written for ReadBytes) when the
	// file has fewer bytes left than asked.
	[[nodiscard]] bool ReadBytes(void* out, int64_t count);
	[[nodiscard]] bool ReadU8(uint8_t& out);
	[[nodiscard]] bool ReadU16(uint16_t& out);
	[[nodiscard]] bool ReadU32(uint32_t& out);
	[[nodiscard]] bool ReadI32(int32_t& out);
	[[nodiscard]] bool ReadF32(float& out);
	// Reads up to count bytes; returns how many were read (short at the end of the file).
	int64_t ReadSome(void* out, int64_t count);
	// Skips count bytes; false when fewer remain (the position then stands at the end).
	[[nodiscard]] bool Skip(int64_t count);
	// Moves back count bytes within the file; false when that would pass its start.
	[[nodiscard]] bool Back(int64_t count);

private:
	FILE* File = nullptr;
	int64_t Size = 0;
	int64_t Position = 0;
};

// Little-endian writers for files written directly to a path.
void WriteU8(FILE* file, uint8_t value);
void WriteU16(FILE* file, uint16_t value);
void WriteU32(FILE* file, uint32_t value);
void WriteI32(FILE* file, int32_t value);
void WriteF32(FILE* file, float value);

// Writes one log line (to the log file and standard output) when the core's logging is on.
void RenderLog(const char* text);
