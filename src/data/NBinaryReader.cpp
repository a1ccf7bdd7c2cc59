/*
 * Reads typed fields from a bounded window of bytes that lies either in a FILE or in the caller's
 * memory. An open call sets the source and the window, Start and Size, after which the number
 * readers go through ReadBytes and ReadSome. Position counts from the window's start and has to
 * agree with the handle's own position, so moves in a file go through SeekFile, which adds Start.
 * Opening first closes whatever was open, so one reader can serve several files in turn.
 */
#include "data/NBinaryReader.h"

#include <climits>
#include <cstring>

#include "core/NString.h"
#include "data/NFileIO.h"
#include "data/NStreamMgr.h"

NBinaryReader::~NBinaryReader()
{
	Close();
}

bool NBinaryReader::Open(const char* name, unsigned char sourceFlags)
{
	// Closing comes before the checks, so a failed open leaves an empty reader and not the
	// previous file.
	Close();
	if (name == nullptr)
		return false;
	// Only packs and folders: a plain-path fallback would hand back a handle without a known size.
	sourceFlags &= NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS;
	NStreamMgr* streams = NStreamMgr::GetInstance();
	const int size = streams->GetFileSizeS(name, sourceFlags);
	if (size < 0)
		return false;
	FILE* file = nullptr;
	if (streams->sopen(&file, name, sourceFlags) != 0 || file == nullptr)
		return false;
	// A damaged pack directory may claim more bytes than the pack holds: its end bounds the entry too.
	if (!OpenBorrowed(file, size))
	{
		std::fclose(file);
		return false;
	}
	// OpenBorrowed marked the handle as the caller's; clearing the mark makes Close call fclose on
	// it.
	bBorrowed = false; // the handle is the reader's own
	return true;
}

bool NBinaryReader::OpenPath(const char* path)
{
	Close();
	if (path == nullptr)
		return false;
	FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
		return false;
	const int64_t size = GetFileBytesToEnd(file);
	if (size < 0)
	{
		std::fclose(file);
		return false;
	}
	File = file;
	Size = size;
	return true;
}

bool NBinaryReader::OpenRange(const char* path, int64_t offset, int64_t size)
{
	if (!OpenPath(path))
		return false;
	// Comparing with Size - offset avoids the sum offset + size, which could overflow. With 100
	// bytes and offset 90, a size of 10 passes and 20 fails, since only 10 are left.
	if (offset < 0 || size < 0 || offset > Size || size > Size - offset)
	{
		Close();
		return false;
	}
	// Start has to be set before SeekFile(0), which adds it to reach the range's first byte.
	Start = offset;
	Size = size;
	if (!SeekFile(0))
	{
		Close();
		return false;
	}
	return true;
}

bool NBinaryReader::OpenMemory(const void* data, int64_t size)
{
	Close();
	if (data == nullptr || size < 0)
		return false;
	Memory = static_cast<const unsigned char*>(data);
	Size = size;
	return true;
}

bool NBinaryReader::OpenBorrowed(FILE* file, int64_t limit)
{
	Close();
	if (file == nullptr)
		return false;
	// The caller's current position becomes position 0 of the reader, so bytes before it cannot be
	// reached through Seek or Back.
	const long start = std::ftell(file);
	const int64_t toEnd = GetFileBytesToEnd(file);
	if (start < 0 || toEnd < 0)
		return false;
	File = file;
	bBorrowed = true;
	Start = start;
	// With 300 bytes to the end, a limit of 200 gives 200, while 500 or -1 gives 300.
	Size = (limit >= 0 && limit < toEnd) ? limit : toEnd;
	return true;
}

void NBinaryReader::Close()
{
	if (File != nullptr && !bBorrowed)
		std::fclose(File);
	File = nullptr;
	bBorrowed = false;
	Memory = nullptr;
	Start = 0;
	Size = 0;
	Position = 0;
}

bool NBinaryReader::SeekFile(int64_t position)
{
	const int64_t target = Start + position;
	// fseek takes a long, so a target that does not fit is refused before the cast could change
	// it.
	if (target < 0 || target > static_cast<int64_t>(LONG_MAX))
		return false;
	return std::fseek(File, static_cast<long>(target), SEEK_SET) == 0;
}

int64_t NBinaryReader::ReadSome(void* out, int64_t count)
{
	if (!IsOpen() || out == nullptr || count <= 0)
		return 0;
	if (count > Remaining())
		count = Remaining();
	if (Memory != nullptr)
	{
		std::memcpy(out, Memory + Position, static_cast<size_t>(count));
		Position += count;
		return count;
	}
	const size_t got = std::fread(out, 1, static_cast<size_t>(count), File);
	// Advances by what fread delivered, not by what was asked, to stay level with the handle.
	Position += static_cast<int64_t>(got);
	return static_cast<int64_t>(got);
}

bool NBinaryReader::ReadBytes(void* out, int64_t count)
{
	if (!IsOpen() || count < 0)
		return false;
	if (count > Remaining())
	{
		// Never a partial field: the reader stands at the end, as after any short read.
		if (Memory != nullptr || SeekFile(Size))
			Position = Size;
		return false;
	}
	if (count == 0)
		return true;
	return ReadSome(out, count) == count;
}

bool NBinaryReader::ReadU8(uint8_t& out)
{
	return ReadBytes(&out, 1);
}

bool NBinaryReader::ReadI8(int8_t& out)
{
	// Going through a local leaves out untouched when the read fails.
	uint8_t value;
	if (!ReadU8(value))
		return false;
	out = static_cast<int8_t>(value);
	return true;
}

bool NBinaryReader::ReadU16LE(uint16_t& out)
{
	uint8_t b[2];
	if (!ReadBytes(b, 2))
		return false;
	// The low byte comes first: bytes 34 12 (hex) give 0x1234.
	out = static_cast<uint16_t>(b[0] | (b[1] << 8));
	return true;
}

bool NBinaryReader::ReadI16LE(int16_t& out)
{
	uint16_t value;
	if (!ReadU16LE(value))
		return false;
	out = static_cast<int16_t>(value);
	return true;
}

bool NBinaryReader::ReadU32LE(uint32_t& out)
{
	uint8_t b[4];
	if (!ReadBytes(b, 4))
		return false;
	// Each byte is widened to uint32_t before its shift; as a signed int, a top byte of 0x80 or
	// more would not fit after shifting by 24.
	out = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
	return true;
}

bool NBinaryReader::ReadI32LE(int32_t& out)
{
	uint32_t value;
	if (!ReadU32LE(value))
		return false;
	out = static_cast<int32_t>(value);
	return true;
}

bool NBinaryReader::ReadF32LE(float& out)
{
	uint32_t value;
	if (!ReadU32LE(value))
		return false;
	// Copies the bit pattern without converting the number: bytes 00 00 80 3F (hex) give 1.0.
	std::memcpy(&out, &value, 4);
	return true;
}

bool NBinaryReader::ReadU16BE(uint16_t& out)
{
	uint8_t b[2];
	if (!ReadBytes(b, 2))
		return false;
	out = static_cast<uint16_t>((b[0] << 8) | b[1]);
	return true;
}

bool NBinaryReader::ReadU32BE(uint32_t& out)
{
	uint8_t b[4];
	if (!ReadBytes(b, 4))
		return false;
	out = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
	return true;
}

bool NBinaryReader::ReadLengthPrefixedString(NString& out)
{
	out = NString();
	int32_t length = 0;
	if (!ReadI32LE(length))
		return false;
	if (length <= 0)
		return true;
	// A count beyond the bytes left is damage, not a reason to allocate it.
	if (length > Remaining())
	{
		(void)Skip(Remaining());
		return false;
	}
	// The length is now between 1 and Remaining(), so the source's real size bounds the
	// allocation.
	char* text = new char[static_cast<size_t>(length)];
	const bool bOk = ReadBytes(text, length);
	if (bOk)
		out = NString(text, length);
	delete[] text;
	return bOk;
}

bool NBinaryReader::Skip(int64_t count)
{
	if (!IsOpen() || count < 0)
		return false;
	if (count > Remaining())
	{
		if (Memory != nullptr || SeekFile(Size))
			Position = Size;
		return false;
	}
	return Seek(Position + count);
}

bool NBinaryReader::Back(int64_t count)
{
	if (count < 0 || count > Position)
		return false;
	return Seek(Position - count);
}

bool NBinaryReader::Seek(int64_t position)
{
	// A position equal to Size is valid and means the end, where Remaining() is 0.
	if (!IsOpen() || position < 0 || position > Size)
		return false;
	// The handle moves first, so a failed seek leaves Position as it was.
	if (Memory == nullptr && !SeekFile(position))
		return false;
	Position = position;
	return true;
}
