#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// Field-by-field writes (and two plain reads) of little-endian numbers in binary files. Every binary
// writer goes through these, so the 32-bit and 64-bit builds write the same bytes; readers of whole
// files use NBinaryReader, which also bounds every read by the file's size.
namespace NLittleEndian
{

// Each read returns true when all bytes of the field were read; the value is left as it was otherwise.
inline bool ReadU32(FILE* file, uint32_t& value)
{
	unsigned char b[4];
	if (file == nullptr || fread(b, 1, 4, file) != 4)
		return false;
	value = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
	return true;
}

inline bool ReadU16(FILE* file, uint16_t& value)
{
	unsigned char b[2];
	if (file == nullptr || fread(b, 1, 2, file) != 2)
		return false;
	value = uint16_t(b[0] | (b[1] << 8));
	return true;
}

// Each write returns true when all bytes of the field were written.
inline bool WriteU32(FILE* file, uint32_t value)
{
	const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
	                            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
	return file != nullptr && fwrite(b, 1, 4, file) == 4;
}

inline bool WriteU16(FILE* file, uint16_t value)
{
	const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
	return file != nullptr && fwrite(b, 1, 2, file) == 2;
}

inline bool WriteU8(FILE* file, uint8_t value)
{
	return file != nullptr && fwrite(&value, 1, 1, file) == 1;
}

inline bool WriteI32(FILE* file, int32_t value)
{
	return WriteU32(file, static_cast<uint32_t>(value));
}

// The float's IEEE-754 bits as a little-endian 32-bit word.
inline bool WriteF32(FILE* file, float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, 4);
	return WriteU32(file, bits);
}

// The 4 bytes of a magic word, in file order, as the number ReadU32 gives for them.
constexpr uint32_t MagicWord(char a, char b, char c, char d)
{
	return uint32_t(static_cast<unsigned char>(a)) | (uint32_t(static_cast<unsigned char>(b)) << 8) |
	       (uint32_t(static_cast<unsigned char>(c)) << 16) | (uint32_t(static_cast<unsigned char>(d)) << 24);
}

} // namespace NLittleEndian
