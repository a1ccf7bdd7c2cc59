/*
 * Checks the start of a DDS file held in memory and describes its pixel data in an NDDSHeader. The
 * checks run in order from magic to sides, pixel format, level count and data size, and each
 * failure leaves its reason in why. The result is gathered in a local and copied to out only at
 * the end, so a refused file leaves out at its defaults.
 */
#include "render/NDDSHeader.h"

#include "data/NBinaryReader.h"

namespace
{

bool IsPowerOfTwo(uint32_t v)
{
	// Clearing the lowest set bit leaves 0 only for a single-bit value: 8 & 7 is 0, 12 & 11 is 8.
	// Zero would pass that test, hence the separate check.
	return v != 0 && (v & (v - 1)) == 0;
}

// Bytes every level of a texture needs, with the level arithmetic of the upload.
uint64_t LevelDataSize(int width, int height, int levels, int unitBytes, bool compressed)
{
	// Compressed sizes count 4x4 blocks, at least one per side. A 256x256 DXT1 level is 64 * 64 *
	// 8 = 32768 bytes, and a 2x2 level still takes one block.
	int64_t cw = compressed ? (width / 4 > 1 ? width / 4 : 1) : width;
	int64_t ch = compressed ? (height / 4 > 1 ? height / 4 : 1) : height;
	uint64_t total = 0;
	const int count = levels > 1 ? levels : 1;
	for (int i = 0; i < count; ++i)
	{
		total += static_cast<uint64_t>(cw) * static_cast<uint64_t>(ch) * static_cast<uint64_t>(unitBytes);
		cw = (cw + 1) / 2 > 1 ? (cw + 1) / 2 : 1;
		ch = (ch + 1) / 2 > 1 ? (ch + 1) / 2 : 1;
	}
	return total;
}

} // namespace

bool ParseDDSHeader(const uint8_t* bytes, int64_t length, NDDSHeader& out, const char*& why)
{
	out = NDDSHeader();
	why = "shorter than its header";
	// The magic and the 124-byte header: 32 little-endian words.
	NBinaryReader header;
	if (bytes == nullptr || length < DDSHeaderBytes || !header.OpenMemory(bytes, DDSHeaderBytes))
		return false;
	uint32_t words[32];
	for (uint32_t& word : words)
		if (!header.ReadU32LE(word))
			return false;
	if (words[0] != 0x20534444u) // "DDS "
	{
		why = "no DDS magic";
		return false;
	}
	const uint32_t flags = words[2];
	const uint32_t fileHeight = words[3];
	const uint32_t fileWidth = words[4];
	const uint32_t mipCount = words[7];
	const uint32_t pfFlags = words[20];
	const uint32_t fourCC = words[21];
	const uint32_t bitCount = words[22];
	const uint32_t caps2 = words[28];

	if (!IsPowerOfTwo(fileWidth) || !IsPowerOfTwo(fileHeight) || fileWidth > 16384 || fileHeight > 16384)
	{
		why = "sides must be powers of two up to 16384";
		return false;
	}
	const bool hasFourCC = (pfFlags & 0x4u) != 0;
	const bool hasRGB = (pfFlags & 0x40u) != 0;
	// Equal flags mean both or neither are set, and both cases are refused.
	if (hasFourCC == hasRGB)
	{
		why = "pixel format must be either FourCC or RGB";
		return false;
	}

	NDDSHeader info;
	if (hasFourCC)
	{
		info.bCompressed = true;
		if (fourCC == 0x31545844u) // "DXT1"
		{
			info.Format = NTF_DXT1;
			info.UnitBytes = 8;
		}
		else if (fourCC == 0x33545844u) // "DXT3"
		{
			info.Format = NTF_DXT3;
			info.UnitBytes = 16;
		}
		else if (fourCC == 0x35545844u) // "DXT5"
		{
			info.Format = NTF_DXT5;
			info.UnitBytes = 16;
		}
		else
		{
			why = "unsupported FourCC";
			return false;
		}
	}
	else if (bitCount == 32)
	{
		info.Format = NTF_ARGB8;
		info.UnitBytes = 4;
	}
	else if (bitCount == 24)
	{
		info.Format = NTF_XRGB8;
		info.UnitBytes = 3;
	}
	else
	{
		why = "unsupported RGB bit count";
		return false;
	}

	// Counts above 32 become 33 before the cast, so a huge value cannot turn negative and slip
	// past the next check. A count of 0 stays 0, and LevelDataSize treats it as one level.
	info.Levels = (flags & 0x20000u) != 0 ? static_cast<int>(mipCount > 32 ? 33 : mipCount) : 1;
	if (info.Levels > 32)
	{
		why = "more mip levels than any texture has";
		return false;
	}
	info.Width = static_cast<int>(fileWidth);
	info.Height = static_cast<int>(fileHeight);
	const uint64_t needed = LevelDataSize(info.Width, info.Height, info.Levels, info.UnitBytes, info.bCompressed);
	// The length was checked to be at least DDSHeaderBytes above, so the difference is not
	// negative when cast to unsigned.
	if (static_cast<uint64_t>(length - DDSHeaderBytes) < needed)
	{
		why = "truncated pixel data";
		return false;
	}
	info.bCube = (caps2 & 0x200u) != 0;
	out = info;
	why = "";
	return true;
}
