#pragma once

#include <cstdint>
#include <cstdio>

class NString;

// Reads one binary file field by field, never past the file's own end. The file comes by name
// through the stream manager (packs and folders), from a plain path, from a byte range of a
// file (a pack entry streamed in place), or from memory the caller keeps alive. A handle opened
// inside a pack runs on into the following entries; the reader knows the entry's size, so every
// read stops at it instead of returning foreign bytes. Every number is read with an explicit
// width and byte order. Main thread only when opened by name (the stream manager is).
class NBinaryReader
{
public:
	NBinaryReader() = default;
	~NBinaryReader();
	NBinaryReader(const NBinaryReader&) = delete;
	NBinaryReader& operator=(const NBinaryReader&) = delete;

	// Opens a name through the stream manager with the given source flags (packs and folders by
	// default); false when no selected source holds it. The size is the entry's, cut at the end of
	// the file when a damaged pack claims more.
	[[nodiscard]] bool Open(const char* name, unsigned char sourceFlags = 3);
	// Opens a plain file path; false when it does not open or cannot be measured.
	[[nodiscard]] bool OpenPath(const char* path);
	// Opens size bytes of the file at path starting at offset (as NStreamMgr::GetFileInfo gives a
	// pack entry); false when the file does not open or holds fewer bytes than the range.
	[[nodiscard]] bool OpenRange(const char* path, int64_t offset, int64_t size);
	// Reads size bytes of memory owned by the caller, who keeps it alive while the reader is open.
	[[nodiscard]] bool OpenMemory(const void* data, int64_t size);
	// Reads an open file the caller owns, from its position to its end (or to limit bytes, when
	// limit is not negative and smaller). Close leaves the file open, its position after the bytes
	// read. False when the file is null or cannot be measured.
	[[nodiscard]] bool OpenBorrowed(FILE* file, int64_t limit = -1);
	// Closes the file (if any); the reader is empty afterwards. Safe to call twice.
	void Close();

	bool IsOpen() const { return File != nullptr || Memory != nullptr; }
	// The file's size in bytes, its read position, and the bytes left between them.
	int64_t GetSize() const { return Size; }
	int64_t Tell() const { return Position; }
	int64_t Remaining() const { return Size - Position; }

	// Each read fails (false) when fewer bytes than asked are left; then the position is left at
	// the end of the file and the output is untouched (ReadBytes may have written part of it).
	[[nodiscard]] bool ReadBytes(void* out, int64_t count);
	[[nodiscard]] bool ReadU8(uint8_t& out);
	[[nodiscard]] bool ReadI8(int8_t& out);
	[[nodiscard]] bool ReadU16LE(uint16_t& out);
	[[nodiscard]] bool ReadI16LE(int16_t& out);
	[[nodiscard]] bool ReadU32LE(uint32_t& out);
	[[nodiscard]] bool ReadI32LE(int32_t& out);
	[[nodiscard]] bool ReadF32LE(float& out);
	[[nodiscard]] bool ReadU16BE(uint16_t& out);
	[[nodiscard]] bool ReadU32BE(uint32_t& out);
	// Reads a text stored as an int32 little-endian byte count and that many bytes (no terminator). A
	// count of 0 or less is the empty text. False, with out empty and the position at the end, when the
	// count or its bytes run past the end.
	[[nodiscard]] bool ReadLengthPrefixedString(NString& out);
	// Reads up to count bytes; returns how many were read (short only at the end of the file).
	int64_t ReadSome(void* out, int64_t count);
	// Skips count bytes; false when fewer remain (the position then stands at the end).
	[[nodiscard]] bool Skip(int64_t count);
	// Moves back count bytes; false (position unchanged) when that would pass the file's start.
	[[nodiscard]] bool Back(int64_t count);
	// Moves to a position in [0, size]; false (position unchanged) outside it.
	[[nodiscard]] bool Seek(int64_t position);

private:
	// Moves the underlying file to Start + position.
	bool SeekFile(int64_t position);

	FILE* File = nullptr;
	bool bBorrowed = false; // File belongs to the caller
	const unsigned char* Memory = nullptr;
	int64_t Start = 0; // offset of the file's first byte in the handle
	int64_t Size = 0;
	int64_t Position = 0;
};
