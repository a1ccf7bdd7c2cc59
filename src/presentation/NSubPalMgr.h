#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NUtilMap.h"
#include "core/NVector.h"

// A cell of the master palette grid: column x (0 to 13), row y (0 to 3).
struct POINT
{
	int32_t x = 0;
	int32_t y = 0;
};

// The master palette: a grid of 14 columns by 4 rows of colours read once from
// "nes_palette_w_trans.pal" (a RIFF palette, looked up in packs and then folders). It turns colour keys
// (red << 16 | green << 8 | blue) into the palette colours they name, moves colours toward row 0, and
// keeps the global fade percentage the screen fades step through. Main thread only.
class NSubPalMgr
{
public:
	static constexpr int kColumns = 14;
	static constexpr int kRows = 4;
	static constexpr int kCells = kColumns * kRows;
	// The file's entry buffer: at most this many entries are read.
	static constexpr int kFileEntries = 256;

	// Reads the master palette file; without one every cell is opaque black.
	NSubPalMgr();
	virtual ~NSubPalMgr() = default;
	NSubPalMgr(const NSubPalMgr&) = delete;
	NSubPalMgr& operator=(const NSubPalMgr&) = delete;

	// The one manager, made (and the file read) on first use.
	static NSubPalMgr* GetInstance();
	static void DestroyInstance();

	// red << 16 | green << 8 | blue.
	static unsigned int GetColorKey(NColor8 color);
	// Special keys (top byte set): 0xFF000001 white, 0xFF000002 light grey 0.667, 0xFF000003 dark grey
	// 0.333, any other opaque black. A key of the grid: its colour. Anything else: magenta.
	NVec4 GetColor(unsigned int key) const;
	// A grid colour moved rows toward row 0 (past row 0: cell (13, 0)); a colour not in the grid comes
	// back unchanged. A negative rows counts as 0.
	NColor8 GetShiftedColor(NColor8 color, int rows) const;
	// Clamped to [0, 1]; anything not above 0 (NaN included) stores 0.
	void SetFadePct(float pct);
	float GetFadePct() const { return FadePct; }
	// floor(5 x FadePct) clamped to 0..4.
	int GetFadeShift() const;
	// Files one grid cell: its colour and the key that names it (replacing an earlier cell of that key).
	void CreatePaletteEntry(NColor8 color, POINT cell);

	// Parses a RIFF palette held in memory into entries (every entry starts opaque black and keeps that
	// unless the data supplies it). Header fields are read in order and not checked; the entry count is
	// taken within 0..256. Returns the number of entries read.
	static int ReadPaletteEntries(const unsigned char* data, int length, NColor8 (&entries)[kFileEntries]);

	float FadePct = 0.0f;
	NColor8 Colors[kCells];
	NColor32f FloatColors[kCells];
	NUtilMap<POINT, unsigned int> KeyCells;

	static NSubPalMgr* Instance;
};
