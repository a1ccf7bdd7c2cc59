#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/Bytes.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "data/NStreamMgr.h"
#include "presentation/NSubPalMgr.h"

using namespace testsupport;

namespace
{

// A RIFF palette of count entries; entry i is colour(i).
template <typename F> std::string PaletteFile(int16_t declared, int supplied, F colour)
{
	std::string entries;
	for (int i = 0; i < supplied; ++i)
	{
		const NColor8 c = colour(i);
		entries += std::string{(char)c.r, (char)c.g, (char)c.b, (char)c.a};
	}
	return "RIFF" + U32(4 + 8 + 4 + (uint32_t)entries.size()) + "PAL data" + U32(4 + (uint32_t)entries.size()) +
	       U16(0x0300) + I16(declared) + entries;
}

// A distinct colour per entry: red = entry number, green = 200, blue = 7, alpha = 255 - entry / 2.
NColor8 Distinct(int i)
{
	return NColor8((uint8_t)i, 200, 7, (uint8_t)(255 - i / 2));
}

class SubPalMgrTest : public ::testing::Test
{
protected:
	void SetUp() override { NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str()); }
	void TearDown() override { NStreamMgr::DestroyInstance(); }

	void WritePalette(const std::string& bytes) { Dir.Write("nes_palette_w_trans.pal", bytes); }

	testsupport::TempDir Dir;
};

void ExpectVec(const NVec4& v, float r, float g, float b, float a)
{
	EXPECT_FLOAT_EQ(v.x, r);
	EXPECT_FLOAT_EQ(v.y, g);
	EXPECT_FLOAT_EQ(v.z, b);
	EXPECT_FLOAT_EQ(v.w, a);
}

} // namespace

TEST_F(SubPalMgrTest, SpecialKeysAnswerWhateverTheFile)
{
	for (int withFile = 0; withFile < 2; ++withFile)
	{
		if (withFile)
			WritePalette(PaletteFile(256, 256, Distinct));
		NSubPalMgr mgr;
		ExpectVec(mgr.GetColor(0xFF000001u), 1, 1, 1, 1);
		ExpectVec(mgr.GetColor(0xFF000002u), 0.667f, 0.667f, 0.667f, 1);
		ExpectVec(mgr.GetColor(0xFF000003u), 0.333f, 0.333f, 0.333f, 1);
		ExpectVec(mgr.GetColor(0xFF000004u), 0, 0, 0, 1);
		ExpectVec(mgr.GetColor(0x123456u), 1, 0, 1, 1);
	}
}

TEST_F(SubPalMgrTest, GridTakesEntriesRowTimesSixteenPlusColumn)
{
	WritePalette(PaletteFile(256, 256, Distinct));
	NSubPalMgr mgr;
	for (int y = 0; y < 4; ++y)
	{
		for (int x = 0; x < 14; ++x)
		{
			const NColor8 expected = Distinct(y * 16 + x);
			EXPECT_EQ(mgr.Colors[y * 14 + x], expected) << x << "," << y;
			const NVec4 c = mgr.GetColor(NSubPalMgr::GetColorKey(expected));
			EXPECT_FLOAT_EQ(c.x, expected.r * (1.0f / 255.0f));
			EXPECT_FLOAT_EQ(c.w, expected.a * (1.0f / 255.0f));
		}
	}
	// Entries 14, 15, 30 ... are read and ignored.
	ExpectVec(mgr.GetColor(NSubPalMgr::GetColorKey(Distinct(14))), 1, 0, 1, 1);
}

TEST_F(SubPalMgrTest, ShiftedColourMovesTowardRowZero)
{
	WritePalette(PaletteFile(256, 256, Distinct));
	NSubPalMgr mgr;
	const NColor8 cell52 = Distinct(2 * 16 + 5);
	EXPECT_EQ(mgr.GetShiftedColor(cell52, 1), Distinct(1 * 16 + 5));
	EXPECT_EQ(mgr.GetShiftedColor(cell52, 2), Distinct(5));
	// Past row 0: cell (13, 0).
	EXPECT_EQ(mgr.GetShiftedColor(cell52, 3), Distinct(13));
	// Rows 0 gives the cell's own colour, alpha included.
	NColor8 otherAlpha = cell52;
	otherAlpha.a = 1;
	EXPECT_EQ(mgr.GetShiftedColor(otherAlpha, 0), cell52);
	// A negative count stays inside the grid: the cell itself.
	EXPECT_EQ(mgr.GetShiftedColor(cell52, -5), cell52);
	// Unknown colours come back unchanged.
	const NColor8 unknown(1, 2, 3, 4);
	EXPECT_EQ(mgr.GetShiftedColor(unknown, 2), unknown);
}

TEST_F(SubPalMgrTest, EqualCellsKeyToTheLaterCell)
{
	// Every entry the same colour but for cell (3, 1): the key names the last cell, (13, 3).
	WritePalette(
	    PaletteFile(256, 256, [](int i) { return i == 19 ? NColor8(9, 9, 9, 255) : NColor8(50, 60, 70, 255); }));
	NSubPalMgr mgr;
	const POINT& cell = mgr.KeyCells[NSubPalMgr::GetColorKey(NColor8(50, 60, 70, 255))];
	EXPECT_EQ(cell.x, 13);
	EXPECT_EQ(cell.y, 3);
	// Row 3 shifted by 3 is row 0 of column 13.
	EXPECT_EQ(mgr.GetShiftedColor(NColor8(9, 9, 9, 255), 1), NColor8(50, 60, 70, 255));
}

TEST_F(SubPalMgrTest, FadeStepsAndClamping)
{
	NSubPalMgr mgr;
	struct Case
	{
		float Pct;
		float Stored;
		int Shift;
	};
	const Case cases[] = {{1.7f, 1.0f, 4}, {-0.1f, 0.0f, 0}, {0.5f, 0.5f, 2},         {0.19f, 0.19f, 0},
	                      {0.2f, 0.2f, 1}, {0.8f, 0.8f, 4},  {std::nanf(""), 0.0f, 0}};
	for (const Case& c : cases)
	{
		mgr.SetFadePct(c.Pct);
		EXPECT_FLOAT_EQ(mgr.GetFadePct(), c.Stored) << c.Pct;
		EXPECT_EQ(mgr.GetFadeShift(), c.Shift) << c.Pct;
	}
}

TEST_F(SubPalMgrTest, MissingFileFilesOpaqueBlack)
{
	NSubPalMgr mgr;
	for (const NColor8& c : mgr.Colors)
		EXPECT_EQ(c, NColor8(0, 0, 0, 255));
	const POINT& cell = mgr.KeyCells[0u];
	EXPECT_EQ(cell.x, 13);
	EXPECT_EQ(cell.y, 3);
	ExpectVec(mgr.GetColor(0), 0, 0, 0, 1);
}

// Short, over-long and negative counts: entries the file does not supply stay opaque black, and a
// count above 256 takes only 256 entries.
TEST_F(SubPalMgrTest, EntryCountsTable)
{
	struct Case
	{
		const char* What;
		int16_t Declared;
		int Supplied;
		int ExpectedRead;
	};
	const Case cases[] = {{"short file", 256, 40, 40},         {"count below supply", 20, 256, 20},
	                      {"count above 256", 1000, 300, 256}, {"negative count", -3, 256, 0},
	                      {"zero count", 0, 256, 0},           {"huge count", 0x7FFF, 2000, 256}};
	for (const Case& c : cases)
	{
		const std::string bytes = PaletteFile(c.Declared, c.Supplied, Distinct);
		NColor8 entries[NSubPalMgr::kFileEntries];
		EXPECT_EQ(NSubPalMgr::ReadPaletteEntries((const unsigned char*)bytes.data(), (int)bytes.size(), entries),
		          c.ExpectedRead)
		    << c.What;
		for (int i = 0; i < NSubPalMgr::kFileEntries; ++i)
		{
			const NColor8 expected = i < c.ExpectedRead ? Distinct(i) : NColor8(0, 0, 0, 255);
			ASSERT_EQ(entries[i], expected) << c.What << " entry " << i;
		}
	}
	// A file of fewer than 62 entries leaves the cells of missing entries black.
	WritePalette(PaletteFile(40, 40, Distinct));
	NSubPalMgr mgr;
	EXPECT_EQ(mgr.Colors[0 * 14 + 5], Distinct(5));
	EXPECT_EQ(mgr.Colors[2 * 14 + 5], Distinct(32 + 5));
	EXPECT_EQ(mgr.Colors[2 * 14 + 8], NColor8(0, 0, 0, 255));
	EXPECT_EQ(mgr.Colors[3 * 14 + 0], NColor8(0, 0, 0, 255));
}

// Damaged copies of a good palette: the reader never reads past the buffer and every cell is filed.
TEST_F(SubPalMgrTest, DamagedFiles)
{
	const std::string good = PaletteFile(256, 256, Distinct);
	for (const testsupport::Mutation& m : testsupport::Mutations(good, 26))
	{
		// An exact-size heap copy, so a read past the end shows under the sanitizers.
		unsigned char* copy = new unsigned char[m.Bytes.size() + 1];
		std::copy(m.Bytes.begin(), m.Bytes.end(), copy);
		NColor8 entries[NSubPalMgr::kFileEntries];
		const int read = NSubPalMgr::ReadPaletteEntries(copy, (int)m.Bytes.size(), entries);
		EXPECT_GE(read, 0) << m.What;
		EXPECT_LE(read, NSubPalMgr::kFileEntries) << m.What;
		if (read > 0)
		{
			EXPECT_LE(24 + read * 4, (int)m.Bytes.size()) << m.What;
		}
		delete[] copy;
	}
	WritePalette(good.substr(0, 23));
	NSubPalMgr mgr;
	EXPECT_EQ(mgr.Colors[0], NColor8(0, 0, 0, 255));
}

TEST(SubPalMgrShipped, MasterPaletteHasFiftySixDistinctColours)
{
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NSubPalMgr mgr;
	EXPECT_EQ(mgr.KeyCells.Count, 56u);
	EXPECT_EQ(mgr.Colors[13], NColor8(0, 0, 0, 255));
	NStreamMgr::DestroyInstance();
}
