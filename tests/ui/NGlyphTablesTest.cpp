// The glyph tables of the engine's controller and interface glyph sets, and how far each glyph moves
// the pen; the sets need the HUD tests' GL window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "HUDTestSupport.h"
#include "ui/NDefaultGlyphSets.h"

namespace
{

// Checks for the GL window before a test body runs, since the bodies construct glyph sets straight
// away.
class GlyphTablesTest : public testing::Test
{
protected:
	void SetUp() override { REQUIRE_HUD_GL(); }
};

// One glyph's cell: U, V, W and H are fractions of the atlas, while QuadWidth is the drawn width
// relative to the line height, so 2 means a quad twice as wide as the line is high.
struct Rect
{
	float U, V, W, H, QuadWidth;
};

// Copies a set's glyphs into an ordered map that can be compared in one step. The height scale and
// offsets are checked here for each glyph, which is why Rect has no room for them.
std::map<std::string, Rect> Table(NGlyphSet& set)
{
	std::map<std::string, Rect> out;
	for (NUtilMapIter<NGlyph, NHashedString> it(set.Glyphs); it.IsValid(); it.next())
	{
		const NGlyph& g = it.GetValue();
		EXPECT_EQ(g.HeightScale, 1.0f) << it.GetKey().getString();
		EXPECT_EQ(g.OffsetX, 0.0f) << it.GetKey().getString();
		EXPECT_EQ(g.OffsetY, 0.0f) << it.GetKey().getString();
		out[it.GetKey().getString()] = {g.U, g.V, g.UWidth, g.VHeight, g.WidthScale};
	}
	return out;
}

// Needed by the map comparison in the tests. Exact float equality works because the expected
// values are multiples of 1/16, which a float holds without rounding.
bool operator==(const Rect& a, const Rect& b)
{
	return a.U == b.U && a.V == b.V && a.W == b.W && a.H == b.H && a.QuadWidth == b.QuadWidth;
}

// The generic and Xbox layout: six rows of four one-cell glyphs.
std::map<std::string, Rect> ControllerGrid()
{
	const char* names[6][4] = {{"a", "b", "x", "y"},
	                           {"dp_up", "dp_down", "dp_left", "dp_right"},
	                           {"lsy-", "lsy+", "lsx-", "lsx+"},
	                           {"rsy-", "rsy+", "rsx-", "rsx+"},
	                           {"lsb", "rsb", "back", "start"},
	                           {"lb", "rb", "lt", "rt"}};
	std::map<std::string, Rect> grid;
	// Column gives U and row gives V. For example "rsx+" is at row 3, column 3, so U is 0.75 and V
	// is 0.375. Six rows of 0.125 end at V 0.75, and the PlayStation table uses the two rows below
	// that.
	for (int r = 0; r < 6; ++r)
		for (int c = 0; c < 4; ++c)
			grid[names[r][c]] = {0.25f * c, 0.125f * r, 0.25f, 0.125f, 1.0f};
	return grid;
}

} // namespace

// Compares whole tables, so a missing, extra or misplaced glyph fails the test. The counts are
// checked first and apart from the maps, which makes a wrong number of entries easy to read from
// the failure.
TEST_F(GlyphTablesTest, EachSetHoldsExactlyItsTable)
{
	auto gen = std::make_unique<NGenGlyphs>(EEnforcement_None);
	auto xbox = std::make_unique<NXboxGlyphs>(EEnforcement_None);
	auto ps = std::make_unique<NPSGlyphs>(EEnforcement_None);
	auto ui = std::make_unique<NUIGlyphs>(EEnforcement_None);
	EXPECT_EQ(gen->Glyphs.Count, 24u);
	EXPECT_EQ(xbox->Glyphs.Count, 24u);
	EXPECT_EQ(ps->Glyphs.Count, 26u);
	EXPECT_EQ(ui->Glyphs.Count, 6u);

	const std::map<std::string, Rect> grid = ControllerGrid();
	EXPECT_TRUE(Table(*gen) == grid);
	EXPECT_TRUE(Table(*xbox) == grid);

	// Starts from the shared grid. The "lsb" and "rsb" lines repeat the grid's values; "back" and
	// "start" move to the bottom row at double width. "touchpad" and "home" are new names, which
	// takes the count from 24 to 26.
	std::map<std::string, Rect> psExpected = grid;
	psExpected["lsb"] = {0, 0.5f, 0.25f, 0.125f, 1};
	psExpected["rsb"] = {0.25f, 0.5f, 0.25f, 0.125f, 1};
	psExpected["back"] = {0, 0.875f, 0.5f, 0.125f, 2};
	psExpected["start"] = {0.5f, 0.875f, 0.5f, 0.125f, 2};
	psExpected["touchpad"] = {0, 0.75f, 0.5f, 0.125f, 2};
	psExpected["home"] = {0.5f, 0.75f, 0.25f, 0.125f, 1};
	EXPECT_TRUE(Table(*ps) == psExpected);

	// These cells are a quarter of the atlas in each direction. "s_b" is a half-width strip
	// centred in the fourth column: 0.75 plus a margin of 0.0625 gives U 0.8125, and its width of
	// 0.125 leaves the same margin on the right.
	const std::map<std::string, Rect> uiExpected = {
	    {"s_l", {0, 0, 0.25f, 0.25f, 1}},     {"s_m", {0.25f, 0, 0.25f, 0.25f, 1}},
	    {"s_r", {0.5f, 0, 0.25f, 0.25f, 1}},  {"s_b", {0.8125f, 0, 0.125f, 0.25f, 0.5f}},
	    {"c_0", {0, 0.25f, 0.25f, 0.25f, 1}}, {"c_1", {0.25f, 0.25f, 0.25f, 0.25f, 1}},
	};
	EXPECT_TRUE(Table(*ui) == uiExpected);

	EXPECT_EQ(xbox->GetClassName(), NHashedString("NXboxGlyphs"));
	// IsA accepts a base class as well as the class itself, but not a sibling set.
	EXPECT_TRUE(ps->IsA(NHashedString("NGlyphSet")));
	EXPECT_TRUE(ui->IsA(NHashedString("NUIGlyphs")));
	EXPECT_FALSE(ui->IsA(NHashedString("NGenGlyphs")));
}

TEST_F(GlyphTablesTest, GlyphsAdvanceByTheirQuadWidthOnAnEightPixelLine)
{
	auto ps = std::make_unique<NPSGlyphs>(EEnforcement_None);
	auto ui = std::make_unique<NUIGlyphs>(EEnforcement_None);
	auto xbox = std::make_unique<NXboxGlyphs>(EEnforcement_None);
	// Returns the width that MeasureGlyph writes through its reference argument. It starts at
	// zero, so a name the set does not hold can be seen to add nothing.
	const auto advance = [](NGlyphSet& set, const char* name)
	{
		float width = 0.0f;
		float height = 0.0f;
		set.MeasureGlyph(NHashedString(name), 8.0f, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f);
		return width;
	};
	for (NUtilMapIter<NGlyph, NHashedString> it(ps->Glyphs); it.IsValid(); it.next())
	{
		const std::string name = it.GetKey().getString();
		// These three have a quad width of 2 in the table above, so on a line of 8 they advance
		// 16; the others have 1 and advance 8.
		const bool wide = name == "back" || name == "start" || name == "touchpad";
		EXPECT_EQ(advance(*ps, name.c_str()), wide ? 16.0f : 8.0f) << name;
	}
	// Half a quad: 0.5 times 8 gives 4.
	EXPECT_EQ(advance(*ui, "s_b"), 4.0f);
	EXPECT_EQ(advance(*ui, "s_m"), 8.0f);
	EXPECT_EQ(advance(*xbox, "touchpad"), 0.0f) << "a name the set lacks moves nothing";
}
