/*
 * Loads the master palette and answers colour lookups on it. The constructor reads the file into a
 * list of entries and copies a grid of them into Colors and FloatColors, while KeyCells maps each
 * colour's RGB key to its cell. GetColor and GetShiftedColor both go from key to cell and then to
 * the tables. The object is built by the first GetInstance call, so the stream manager must be
 * ready by then.
 */
#include "presentation/NSubPalMgr.h"

#include <cmath>
#include <cstring>

#include "data/NStreamMgr.h"

NSubPalMgr* NSubPalMgr::Instance = nullptr;

namespace
{

constexpr const char* kPaletteFile = "nes_palette_w_trans.pal";
constexpr float kInv255 = 1.0f / 255.0f;

// Little-endian reads within the buffer; a field that does not fit keeps the value given.
class NByteReader
{
public:
	// Null data or a negative length counts as an empty buffer, so Has refuses every read of a
	// byte or more.
	NByteReader(const unsigned char* data, int length) : Data(data), Length(data != nullptr && length > 0 ? length : 0)
	{
	}

	bool Has(int count) const { return Length - Offset >= count; }
	uint32_t U32(uint32_t fallback)
	{
		if (!Has(4))
			return fallback;
		const uint32_t v = (uint32_t)Data[Offset] | (uint32_t)Data[Offset + 1] << 8 | (uint32_t)Data[Offset + 2] << 16 |
		                   (uint32_t)Data[Offset + 3] << 24;
		Offset += 4;
		return v;
	}
	int16_t I16(int16_t fallback)
	{
		if (!Has(2))
			return fallback;
		const uint16_t v = (uint16_t)(Data[Offset] | Data[Offset + 1] << 8);
		Offset += 2;
		return (int16_t)v;
	}
	// Has no bounds test of its own; the caller checks Has first, as the entry loop does for four
	// bytes at a time.
	uint8_t Byte() { return Data[Offset++]; }

private:
	const unsigned char* Data;
	int Length;
	int Offset = 0;
};

} // namespace

NSubPalMgr::NSubPalMgr()
{
	for (int i = 0; i < kCells; ++i)
	{
		Colors[i] = NColor8(0, 0, 0, 255);
		FloatColors[i] = NColor32f(0.0f, 0.0f, 0.0f, 1.0f);
	}
	NColor8 entries[kFileEntries];
	unsigned char* buffer = nullptr;
	int length = -1;
	NStreamMgr::GetInstance()->ReadContentsAlloc(kPaletteFile, buffer, length, 1 | 2, false);
	ReadPaletteEntries(buffer, length, entries);
	delete[] buffer;
	// The file's rows are 16 entries wide whatever kColumns is: column 2 of row 1 comes from entry
	// 18.
	for (int y = 0; y < kRows; ++y)
	{
		for (int x = 0; x < kColumns; ++x)
			CreatePaletteEntry(entries[y * 16 + x], POINT{x, y});
	}
}

int NSubPalMgr::ReadPaletteEntries(const unsigned char* data, int length, NColor8 (&entries)[kFileEntries])
{
	for (NColor8& entry : entries)
		entry = NColor8(0, 0, 0, 255);
	NByteReader reader(data, length);
	// These reads only move the offset. Five 4-byte fields and the 2-byte version put the count at
	// byte 22 and the first entry at byte 24.
	reader.U32(0x46464952u); // "RIFF"
	reader.U32(1044);        // RIFF size
	reader.U32(0x204C4150u); // "PAL "
	reader.U32(0x61746164u); // "data"
	reader.U32(1032);        // chunk size
	reader.I16(0x0300);      // palette version
	int count = reader.I16(256);
	// The buffer holds 256 entries: a larger count takes the first 256, a negative one none.
	if (count < 0)
		count = 0;
	if (count > kFileEntries)
		count = kFileEntries;
	int read = 0;
	// A file that ends early stops the loop at the last whole entry; the rest stay opaque black.
	for (; read < count && reader.Has(4); ++read)
	{
		const uint8_t r = reader.Byte();
		const uint8_t g = reader.Byte();
		const uint8_t b = reader.Byte();
		const uint8_t a = reader.Byte();
		entries[read] = NColor8(r, g, b, a);
	}
	return read;
}

NSubPalMgr* NSubPalMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NSubPalMgr();
	return Instance;
}

void NSubPalMgr::DestroyInstance()
{
	delete Instance;
	// Reset so that a later GetInstance builds a new object.
	Instance = nullptr;
}

unsigned int NSubPalMgr::GetColorKey(NColor8 color)
{
	// (255, 128, 0) gives 0xFF8000. Alpha is left out, so colours that differ only in alpha share
	// a key.
	return (unsigned int)color.r << 16 | (unsigned int)color.g << 8 | (unsigned int)color.b;
}

NVec4 NSubPalMgr::GetColor(unsigned int key) const
{
	// Keys from GetColorKey have a zero top byte, so a set one marks a built-in colour that needs
	// no palette cell.
	if ((key & 0xFF000000u) != 0)
	{
		switch (key)
		{
		case 0xFF000001u:
			return NVec4(1.0f, 1.0f, 1.0f, 1.0f);
		case 0xFF000002u:
			return NVec4(0.667f, 0.667f, 0.667f, 1.0f);
		case 0xFF000003u:
			return NVec4(0.333f, 0.333f, 0.333f, 1.0f);
		default:
			return NVec4(0.0f, 0.0f, 0.0f, 1.0f);
		}
	}
	if (!KeyCells.exists(key))
		return NVec4(1.0f, 0.0f, 1.0f, 1.0f);
	const POINT& cell = KeyCells[key];
	const NColor32f& c = FloatColors[cell.y * kColumns + cell.x];
	return NVec4(c.r, c.g, c.b, c.a);
}

NColor8 NSubPalMgr::GetShiftedColor(NColor8 color, int rows) const
{
	const unsigned int key = GetColorKey(color);
	if (!KeyCells.exists(key))
		return color;
	if (rows < 0)
		rows = 0;
	const POINT& cell = KeyCells[key];
	// Row 3 shifted by 2 reads row 1 of the same column; shifted by 4 it would pass the top, and
	// the cell at index 13 is used instead.
	const int row = cell.y - rows;
	if (row < 0)
		return Colors[13];
	return Colors[row * kColumns + cell.x];
}

void NSubPalMgr::SetFadePct(float pct)
{
	// Written as a negated test so that NaN also becomes 0.
	if (!(pct > 0.0f))
		FadePct = 0.0f;
	else
		FadePct = pct > 1.0f ? 1.0f : pct;
}

int NSubPalMgr::GetFadeShift() const
{
	// 0.5 gives 2.5 and so 2; a full fade gives 5, which is cut to 4.
	int shift = (int)std::floor(5.0f * FadePct);
	if (shift < 0)
		shift = 0;
	if (shift > 4)
		shift = 4;
	return shift;
}

void NSubPalMgr::CreatePaletteEntry(NColor8 color, POINT cell)
{
	const int index = cell.y * kColumns + cell.x;
	Colors[index] = color;
	FloatColors[index] = NColor32f(color.r * kInv255, color.g * kInv255, color.b * kInv255, color.a * kInv255);
	// When two cells hold the same colour the later one wins, and GetShiftedColor then counts its
	// rows from that cell.
	KeyCells[GetColorKey(color)] = cell;
}
