/*
 * Reads little-endian values from one open file and writes them to plain FILE handles. Both ways
 * of opening record a size and start Position at 0; each read or move then keeps Position in step
 * with the handle. Position counts from the start of the entry, not of a pack, so moves after
 * opening are relative to the current place.
 */
#include "render/NRenderFile.h"

#include <cstring>

#include "core/NCore.h"
#include "core/NLogger.h"
#include "data/NStreamMgr.h"

NRenderFileReader::~NRenderFileReader()
{
	Close();
}

// Closes the previous file first, so a failed open leaves the reader closed, not on the old file.
bool NRenderFileReader::Open(const char* name)
{
	Close();
	if (!name)
		return false;
	NStreamMgr* mgr = NStreamMgr::GetInstance();
	int size = mgr->GetFileSizeS(name, 3);
	if (size < 0)
		return false;
	FILE* file = nullptr;
	if (mgr->sopen(&file, name, 3) != 0 || !file)
		return false;
	File = file;
	Size = size;
	Position = 0;
	return true;
}

bool NRenderFileReader::OpenPath(const char* path)
{
	Close();
	if (!path)
		return false;
	FILE* file = fopen(path, "rb");
	if (!file)
		return false;
	// The size is measured by seeking to the end, and the handle must return to the start before
	// reading begins.
	if (fseek(file, 0, SEEK_END) != 0)
	{
		fclose(file);
		return false;
	}
	long size = ftell(file);
	fseek(file, 0, SEEK_SET);
	if (size < 0)
	{
		fclose(file);
		return false;
	}
	File = file;
	Size = size;
	Position = 0;
	return true;
}

void NRenderFileReader::Close()
{
	if (File)
		fclose(File);
	// Clearing all three makes Remaining return 0 and lets the destructor call Close again without
	// harm.
	File = nullptr;
	Size = 0;
	Position = 0;
}

bool NRenderFileReader::ReadBytes(void* out, int64_t count)
{
	if (!File || count < 0 || count > Remaining())
		return false;
	if (count == 0)
		return true;
	size_t got = fread(out, 1, (size_t)count, File);
	// Advances by what was really read, so Position still matches the handle after a short read.
	Position += (int64_t)got;
	return (int64_t)got == count;
}

int64_t NRenderFileReader::ReadSome(void* out, int64_t count)
{
	if (!File || count <= 0)
		return 0;
	if (count > Remaining())
		count = Remaining();
	size_t got = fread(out, 1, (size_t)count, File);
	Position += (int64_t)got;
	return (int64_t)got;
}

bool NRenderFileReader::ReadU8(uint8_t& out)
{
	return ReadBytes(&out, 1);
}

bool NRenderFileReader::ReadU16(uint16_t& out)
{
	uint8_t b[2];
	if (!ReadBytes(b, 2))
		return false;
	// Assembled by shifts, so the host's byte order does not matter: bytes 0x34, 0x12 give 0x1234.
	out = (uint16_t)(b[0] | (b[1] << 8));
	return true;
}

bool NRenderFileReader::ReadU32(uint32_t& out)
{
	uint8_t b[4];
	if (!ReadBytes(b, 4))
		return false;
	out = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
	return true;
}

bool NRenderFileReader::ReadI32(int32_t& out)
{
	uint32_t v;
	if (!ReadU32(v))
		return false;
	out = (int32_t)v;
	return true;
}

bool NRenderFileReader::ReadF32(float& out)
{
	uint32_t v;
	if (!ReadU32(v))
		return false;
	// Copies the bit pattern; a cast would convert the integer's value instead.
	memcpy(&out, &v, 4);
	return true;
}

bool NRenderFileReader::Skip(int64_t count)
{
	if (!File || count < 0)
		return false;
	if (count > Remaining())
	{
		fseek(File, (long)Remaining(), SEEK_CUR);
		Position = Size;
		return false;
	}
	if (fseek(File, (long)count, SEEK_CUR) != 0)
		return false;
	Position += count;
	return true;
}

bool NRenderFileReader::Back(int64_t count)
{
	// Bounding by Position keeps the handle from moving into whatever precedes the entry in a
	// pack.
	if (!File || count < 0 || count > Position)
		return false;
	if (fseek(File, -(long)count, SEEK_CUR) != 0)
		return false;
	Position -= count;
	return true;
}

void WriteU8(FILE* file, uint8_t value)
{
	fwrite(&value, 1, 1, file);
}

void WriteU16(FILE* file, uint16_t value)
{
	uint8_t b[2] = {(uint8_t)value, (uint8_t)(value >> 8)};
	fwrite(b, 1, 2, file);
}

void WriteU32(FILE* file, uint32_t value)
{
	uint8_t b[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
	fwrite(b, 1, 4, file);
}

void WriteI32(FILE* file, int32_t value)
{
	WriteU32(file, (uint32_t)value);
}

void WriteF32(FILE* file, float value)
{
	uint32_t v;
	memcpy(&v, &value, 4);
	WriteU32(file, v);
}

void RenderLog(const char* text)
{
	NCore* core = NCore::GetInstance();
	if (!text || !core || !core->DoLogging())
		return;
	NLogger::GetInstance()->SafeWrite(text);
	NLogger::GetInstance()->OutWrite(text);
}
