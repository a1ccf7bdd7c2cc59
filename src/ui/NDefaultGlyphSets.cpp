/*
 * Fills the glyph sets with named rectangles of their atlases, in texture coordinates from 0 to 1.
 * The constructors go through AddCell, directly or by way of AddControllerRows, which lays a table
 * of names over the controller grid. The Xbox and generic sets share one layout, while the
 * PlayStation set leaves it after the fourth row.
 */
#include "ui/NDefaultGlyphSets.h"

namespace
{
// The controller atlases are 4 columns by 8 rows.
constexpr float ControllerColumn = 0.25f;
constexpr float ControllerRow = 0.125f;

// The height scale stays 1, so quadWidth must follow the cell's shape: a cell twice as wide as its
// neighbours needs 2.0, or its picture would be squeezed.
void AddCell(NGlyphSet& set, const char* name, float u, float v, float width, float height, float quadWidth)
{
	NGlyph glyph;
	glyph.U = u;
	glyph.V = v;
	glyph.UWidth = width;
	glyph.VHeight = height;
	glyph.WidthScale = quadWidth;
	glyph.HeightScale = 1.0f;
	set.AddGlyph(glyph, NHashedString(name));
}

// Rows of four one-cell glyphs, left to right, from row 0.
void AddControllerRows(NGlyphSet& set, const char* const (*rows)[4], int rowCount)
{
	// The table position fixes the cell: "start" at r = 4, c = 3 gets u = 0.75 and v = 0.5.
	for (int r = 0; r < rowCount; ++r)
		for (int c = 0; c < 4; ++c)
			AddCell(set, rows[r][c], ControllerColumn * static_cast<float>(c), ControllerRow * static_cast<float>(r),
			        ControllerColumn, ControllerRow, 1.0f);
}

// Reordering these names would attach them to other pictures.
constexpr const char* ControllerNames[6][4] = {
    {"a", "b", "x", "y"},
    {"dp_up", "dp_down", "dp_left", "dp_right"},
    {"lsy-", "lsy+", "lsx-", "lsx+"},
    {"rsy-", "rsy+", "rsx-", "rsx+"},
    {"lsb", "rsb", "back", "start"},
    {"lb", "rb", "lt", "rt"},
};
} // namespace

NXboxGlyphs::NXboxGlyphs(EEnforcement) : NGlyphSet(EEnforcement_None)
{
	AddControllerRows(*this, ControllerNames, 6);
}

NGenGlyphs::NGenGlyphs(EEnforcement) : NGlyphSet(EEnforcement_None)
{
	AddControllerRows(*this, ControllerNames, 6);
}

NPSGlyphs::NPSGlyphs(EEnforcement) : NGlyphSet(EEnforcement_None)
{
	AddControllerRows(*this, ControllerNames, 4);
	// Stick buttons and shoulders in the cells of the other styles; the wide buttons below them.
	AddCell(*this, "lsb", 0.0f, 0.5f, 0.25f, 0.125f, 1.0f);
	AddCell(*this, "rsb", 0.25f, 0.5f, 0.25f, 0.125f, 1.0f);
	AddCell(*this, "lb", 0.0f, 0.625f, 0.25f, 0.125f, 1.0f);
	AddCell(*this, "rb", 0.25f, 0.625f, 0.25f, 0.125f, 1.0f);
	AddCell(*this, "lt", 0.5f, 0.625f, 0.25f, 0.125f, 1.0f);
	AddCell(*this, "rt", 0.75f, 0.625f, 0.25f, 0.125f, 1.0f);
	// Two columns wide (0.5 of the atlas), hence the quad width of 2.
	AddCell(*this, "back", 0.0f, 0.875f, 0.5f, 0.125f, 2.0f);
	AddCell(*this, "start", 0.5f, 0.875f, 0.5f, 0.125f, 2.0f);
	// The other two controller sets have no "touchpad" or "home".
	AddCell(*this, "touchpad", 0.0f, 0.75f, 0.5f, 0.125f, 2.0f);
	AddCell(*this, "home", 0.5f, 0.75f, 0.25f, 0.125f, 1.0f);
}

NUIGlyphs::NUIGlyphs(EEnforcement) : NGlyphSet(EEnforcement_None)
{
	// Slider track ends and middle, the half-cell knob, then two further cells.
	AddCell(*this, "s_l", 0.0f, 0.0f, 0.25f, 0.25f, 1.0f);
	AddCell(*this, "s_m", 0.25f, 0.0f, 0.25f, 0.25f, 1.0f);
	AddCell(*this, "s_r", 0.5f, 0.0f, 0.25f, 0.25f, 1.0f);
	// The fourth column starts at 0.75; adding 0.0625 centres the 0.125-wide knob in it.
	AddCell(*this, "s_b", 0.8125f, 0.0f, 0.125f, 0.25f, 0.5f);
	AddCell(*this, "c_0", 0.0f, 0.25f, 0.25f, 0.25f, 1.0f);
	AddCell(*this, "c_1", 0.25f, 0.25f, 0.25f, 0.25f, 1.0f);
}
