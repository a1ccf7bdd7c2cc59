/*
 * Reads and writes typed values in binary files through a counted file object that copied streams
 * share. Open makes a fresh object with a count of 1, copying raises the count, and Close lowers
 * it and deletes the object once no stream holds it. The typed calls narrow down to a few
 * primitives: ReadBytes, WriteBytes and the little-endian helpers, which are reached only while a
 * file is open. Since copies share one FILE, a read through one moves the position of the others.
 * Values carry no tags, so a reader must ask for them in the order they were written.
 */
#include "data/NStream.h"

#include <cstring>

#include "data/NFileIO.h"
#include "data/NLittleEndian.h"
#include "data/NStreamMgr.h"

void RefCtdFile::DecRefCt()
{
	// A count already at 0 stays there, so an extra release cannot make it negative or close the
	// file twice.
	if (RefCt <= 0)
		return;
	--RefCt;
	if (RefCt == 0 && File != nullptr)
	{
		fclose(File);
		File = nullptr;
	}
}

NStream::NStream(const NStream& other) : Mode(other.Mode), File(other.File)
{
	if (File != nullptr)
		File->IncRefCt();
}

NStream& NStream::operator=(const NStream& other)
{
	if (&other == this)
		return *this;
	// Take the other's file first: it may be the one this stream is about to release.
	RefCtdFile* shared = other.File;
	// If both streams already share one file with a count of 2, it rises to 3 here and Close
	// brings it back to 2, so the file stays open throughout.
	if (shared != nullptr)
		shared->IncRefCt();
	Close();
	Mode = other.Mode;
	File = shared;
	return *this;
}

void NStream::Close()
{
	if (File == nullptr)
		return;
	// DecRefCt closes the FILE at 0 but leaves the counting object itself, which is deleted here
	// by the last stream to let go.
	File->DecRefCt();
	if (File->RefCt <= 0)
		delete File;
	File = nullptr;
}

int NStream::Open(const char* path, EStreamMode mode)
{
	// Only this stream's share is given up; copies made earlier keep the old file, because a new
	// counting object is made below.
	Close();
	Mode = mode;
	File = new RefCtdFile();
	File->RefCt = 1;
	if (path == nullptr)
		return 0;
	if (mode == STREAM_MODE_READ)
	{
		FILE* handle = nullptr;
		// The flags 255 include SOURCE_PLAIN_PATH, so a name that no source holds is tried as a
		// path of its own. That case returns 0 even with a null handle; IsOpen tells whether there
		// is a file.
		const int result = NStreamMgr::GetInstance()->sopen(&handle, path, 255);
		File->File = handle;
		return result;
	}
	if (mode == STREAM_MODE_WRITE)
		File->File = fopen(path, "wb");
	return 0;
}

void NStream::Read(void*, int) {}
void NStream::Write(const void*, int) {}

size_t NStream::ReadBytes(void* bytes, size_t count)
{
	// Zeroing first gives callers such as ReadByte, which ignore the returned count, a defined
	// value when the file is closed or ends early.
	memset(bytes, 0, count);
	if (!IsOpen() || count == 0)
		return 0;
	return fread(bytes, 1, count, File->File);
}

void NStream::WriteBytes(const void* bytes, size_t count)
{
	if (IsOpen() && count > 0)
		fwrite(bytes, 1, count, File->File);
}

// A field cut by the end of the file reads as 0.
uint32_t NStream::ReadU32()
{
	uint32_t value = 0;
	if (IsOpen() && !NLittleEndian::ReadU32(File->File, value))
		value = 0;
	return value;
}

void NStream::WriteU32(uint32_t value)
{
	if (IsOpen())
		NLittleEndian::WriteU32(File->File, value);
}

int32_t NStream::ReadInt()
{
	return static_cast<int32_t>(ReadU32());
}
uint32_t NStream::ReadUInt()
{
	return ReadU32();
}

uint16_t NStream::ReadUShort()
{
	uint16_t value = 0;
	if (IsOpen() && !NLittleEndian::ReadU16(File->File, value))
		value = 0;
	return value;
}

int16_t NStream::ReadShort()
{
	// The cast restores the sign: -1 is stored as 0xFFFF and comes back as -1.
	return static_cast<int16_t>(ReadUShort());
}

uint8_t NStream::ReadByte()
{
	uint8_t b = 0;
	ReadBytes(&b, 1);
	return b;
}

bool NStream::ReadBool()
{
	return ReadByte() != 0;
}

float NStream::ReadFloat()
{
	const uint32_t bits = ReadU32();
	float value;
	// The bits are copied, not converted: 0x3F800000 becomes 1.0f, where a cast would give about a
	// thousand million.
	memcpy(&value, &bits, 4);
	return value;
}

NVec2 NStream::ReadVec2()
{
	// Separate statements fix the order of the reads; as constructor arguments they could run in
	// any order and swap the components.
	const float x = ReadFloat();
	const float y = ReadFloat();
	return NVec2(x, y);
}

NVec3 NStream::ReadVec3()
{
	const float x = ReadFloat();
	const float y = ReadFloat();
	const float z = ReadFloat();
	return NVec3(x, y, z);
}

NVec4 NStream::ReadVec4()
{
	const float x = ReadFloat();
	const float y = ReadFloat();
	const float z = ReadFloat();
	const float w = ReadFloat();
	return NVec4(x, y, z, w);
}

NString NStream::ReadString()
{
	if (!IsOpen())
		return NString();
	const uint32_t length = ReadU32();
	if (length == 0)
		return NString();
	// A length the file cannot hold is damage; refusing it keeps a bad length from a huge allocation.
	const int64_t left = GetFileBytesToEnd(File->File);
	// A refused string leaves the position just after its 4 length bytes, not after the text.
	if (left < 0 || int64_t(length) > left)
		return NString();
	// The extra byte holds the closing zero, which is not stored in the file: "abc" takes 7 bytes
	// there, the length 3 and three letters.
	char* bytes = new char[length + 1];
	ReadBytes(bytes, length);
	bytes[length] = 0;
	NString text(bytes, static_cast<int>(length));
	delete[] bytes;
	return text;
}

NHashedString NStream::ReadHashedString()
{
	if (!IsOpen())
		return gNullStr;
	const NString text = ReadString();
	return NHashedString(text.getString(), false);
}

NHandle NStream::ReadHandle()
{
	// Consumes no bytes, matching WriteHandle, so the fields after a handle stay aligned.
	return NHandle();
}

NFileHeader NStream::ReadHeader()
{
	NFileHeader header;
	// The order must match WriteHeader: 4 bytes of type, then 2 each for the major and minor
	// version.
	header.FileType = ReadU32();
	header.MajorVersion = ReadShort();
	header.MinorVersion = ReadShort();
	return header;
}

void NStream::WriteInt(int32_t value)
{
	WriteU32(static_cast<uint32_t>(value));
}
void NStream::WriteUInt(uint32_t value)
{
	WriteU32(value);
}

void NStream::WriteUShort(uint16_t value)
{
	if (IsOpen())
		NLittleEndian::WriteU16(File->File, value);
}

void NStream::WriteShort(int16_t value)
{
	WriteUShort(static_cast<uint16_t>(value));
}
void NStream::WriteByte(uint8_t value)
{
	WriteBytes(&value, 1);
}
void NStream::WriteBool(bool value)
{
	WriteByte(value ? 1 : 0);
}

void NStream::WriteFloat(float value)
{
	if (IsOpen())
		NLittleEndian::WriteF32(File->File, value);
}

void NStream::WriteVec2(const NVec2& value)
{
	WriteFloat(value.x);
	WriteFloat(value.y);
}

void NStream::WriteVec3(const NVec3& value)
{
	WriteFloat(value.x);
	WriteFloat(value.y);
	WriteFloat(value.z);
}

void NStream::WriteVec4(const NVec4& value)
{
	WriteFloat(value.x);
	WriteFloat(value.y);
	WriteFloat(value.z);
	WriteFloat(value.w);
}

void NStream::WriteString(const NString& value)
{
	if (!IsOpen())
		return;
	// A null text is written as length 0, which ReadString turns back into an empty string.
	const char* text = value.getString() != nullptr ? value.getString() : "";
	const uint32_t length = static_cast<uint32_t>(strlen(text));
	WriteU32(length);
	WriteBytes(text, length);
}

void NStream::WriteHashedString(const NHashedString& value)
{
	if (!IsOpen())
		return;
	// Same layout as WriteString, because ReadHashedString reads its text through ReadString.
	const char* text = value.getString() != nullptr ? value.getString() : "";
	const uint32_t length = static_cast<uint32_t>(strlen(text));
	WriteU32(length);
	WriteBytes(text, length);
}

void NStream::WriteHandle(const NHandle&) {}

void NStream::WriteHeader(const NFileHeader& header)
{
	WriteU32(header.FileType);
	WriteShort(header.MajorVersion);
	WriteShort(header.MinorVersion);
}
