#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Builders of binary fixtures: each returns the bytes of one field, to be joined with +, so a
// test spells a file out field by field in the order the format stores them.
namespace testsupport
{

inline std::string U8(uint8_t v)
{
	return std::string(1, static_cast<char>(v));
}

inline std::string U16(uint16_t v)
{
	const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
	return std::string(b, 2);
}

inline std::string U32(uint32_t v)
{
	const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
	                   static_cast<char>(v >> 24)};
	return std::string(b, 4);
}

inline std::string I16(int16_t v)
{
	return U16(static_cast<uint16_t>(v));
}

inline std::string I32(int32_t v)
{
	return U32(static_cast<uint32_t>(v));
}

inline std::string F32(float v)
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return U32(bits);
}

inline std::string U16BE(uint16_t v)
{
	const char b[2] = {static_cast<char>(v >> 8), static_cast<char>(v)};
	return std::string(b, 2);
}

inline std::string U32BE(uint32_t v)
{
	const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
	                   static_cast<char>(v)};
	return std::string(b, 4);
}

// A text preceded by its length as a 32-bit little-endian count (no terminator).
inline std::string LenStr(const std::string& text)
{
	return U32(static_cast<uint32_t>(text.size())) + text;
}

// The 32-bit little-endian number stored at a byte offset of a fixture or written file (the caller
// checks that four bytes are there).
inline uint32_t U32At(const std::string& bytes, size_t at)
{
	return uint32_t(uint8_t(bytes[at])) | (uint32_t(uint8_t(bytes[at + 1])) << 8) |
	       (uint32_t(uint8_t(bytes[at + 2])) << 16) | (uint32_t(uint8_t(bytes[at + 3])) << 24);
}

// Appending forms, for fixtures built up in a loop.
inline void PutU16(std::string& out, uint16_t v)
{
	out += U16(v);
}

inline void PutU32(std::string& out, uint32_t v)
{
	out += U32(v);
}

} // namespace testsupport
