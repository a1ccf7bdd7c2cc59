#pragma once

#include <cstdint>
#include <cstdio>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"

// The 8-byte header of a binary stream file: a type tag and a version.
class NFileHeader
{
public:
	// Type 0, version 0.0.
	NFileHeader() = default;
	NFileHeader(uint32_t type, int16_t major, int16_t minor) : FileType(type), MajorVersion(major), MinorVersion(minor)
	{
	}

	bool IsFileType(uint32_t type) const { return FileType == type; }
	// The stored version is at least the given one.
	bool IsVersion(int16_t major, int16_t minor) const { return IsAtLeastVersion(major, minor); }
	bool IsAtLeastVersion(int16_t major, int16_t minor) const
	{
		return MajorVersion > major || (MajorVersion == major && MinorVersion >= minor);
	}
	bool IsAtMostVersion(int16_t major, int16_t minor) const
	{
		return MajorVersion < major || (MajorVersion == major && MinorVersion <= minor);
	}
	bool IsExactlyVersion(int16_t major, int16_t minor) const { return MajorVersion == major && MinorVersion == minor; }
	bool IsBetweenVersionsInclusive(int16_t lowMajor, int16_t lowMinor, int16_t highMajor, int16_t highMinor) const
	{
		return IsAtLeastVersion(lowMajor, lowMinor) && IsAtMostVersion(highMajor, highMinor);
	}

	uint32_t FileType = 0;
	int16_t MajorVersion = 0;
	int16_t MinorVersion = 0;
};

// An open file shared by the streams that copy one another; the last release closes it.
struct RefCtdFile
{
	RefCtdFile* IncRefCt()
	{
		++RefCt;
		return this;
	}
	// Lowers the count; at 0 the file is closed.
	void DecRefCt();

	FILE* File = nullptr;
	int32_t RefCt = 0;
};

enum EStreamMode
{
	STREAM_MODE_READ = 1,  // read through the stream sources
	STREAM_MODE_WRITE = 2, // create or truncate the file for binary writing
};

// A typed reader and writer of little-endian binary files with the widths of the 32-bit machine: 4-byte
// integers and floats, 2-byte shorts, 1-byte bytes and booleans, vectors as consecutive floats, strings as
// a 4-byte length and the bytes. Copies share one file and one position. Without an open file every
// read gives zero (or empty) and every write does nothing; bytes a short read misses stay zero.
class NStream
{
public:
	NStream() = default;
	NStream(const char* path, EStreamMode mode) { Open(path, mode); }
	NStream(const NStream& other);
	NStream& operator=(const NStream& other);
	virtual ~NStream() { Close(); }

	// Releases the current file, then opens path: for reading through the stream sources (packs, folders,
	// then the plain path), for writing on disk. Returns 0; a failed open leaves the stream without a file.
	int Open(const char* path, EStreamMode mode);
	// Releases the file; the last stream sharing it closes it.
	void Close();
	bool IsOpen() const { return File != nullptr && File->File != nullptr; }

	// Raw transfers: these do nothing.
	void Read(void* buffer, int size);
	void Write(const void* buffer, int size);

	int32_t ReadInt();
	uint32_t ReadUInt();
	int16_t ReadShort();
	uint16_t ReadUShort();
	uint8_t ReadByte();
	bool ReadBool();
	float ReadFloat();
	NVec2 ReadVec2();
	NVec3 ReadVec3();
	NVec4 ReadVec4();
	// A string of at most the bytes left in the file; longer stored lengths read as the empty string.
	NString ReadString();
	// Interned case-insensitively.
	NHashedString ReadHashedString();
	// Reads nothing: handles are not stored.
	NHandle ReadHandle();
	NFileHeader ReadHeader();

	void WriteInt(int32_t value);
	void WriteUInt(uint32_t value);
	void WriteShort(int16_t value);
	void WriteUShort(uint16_t value);
	void WriteByte(uint8_t value);
	void WriteBool(bool value);
	void WriteFloat(float value);
	void WriteVec2(const NVec2& value);
	void WriteVec3(const NVec3& value);
	void WriteVec4(const NVec4& value);
	// The length of the text up to its first zero byte, then those bytes.
	void WriteString(const NString& value);
	void WriteHashedString(const NHashedString& value);
	// Writes nothing.
	void WriteHandle(const NHandle& value);
	void WriteHeader(const NFileHeader& header);

	int Mode = 0;
	RefCtdFile* File = nullptr;

private:
	// Fills bytes (zeroed first) from the file; returns the count read.
	size_t ReadBytes(void* bytes, size_t count);
	void WriteBytes(const void* bytes, size_t count);
	uint32_t ReadU32();
	void WriteU32(uint32_t value);
};
