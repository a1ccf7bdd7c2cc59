/*
 * Fills a glyph set from a constant table that places each HUD icon on the atlas. The constructor
 * walks the table once and registers every row under its hashed name; texts then reach the icons
 * through those names.
 */
#include "crt/HUDGlyphs.h"

namespace
{

// One icon: its rectangle on the atlas in fractions and its drawn size in character cells.
struct IconCell
{
	// HUDComponent builds its image markup from these names, as in "hud:coin" or "hud:bar_3", so a
	// renamed row must be renamed there too.
	const char* Name;
	float U, V, UWidth, VHeight;
	// In each row the drawn size matches the atlas size: a weapon covers 2 x 2 atlas cells and is
	// drawn 2 x 2 character cells large.
	float Wide, High;
};

// One atlas cell, an eighth of the side: "coin" at 4 * C starts at 0.5.
constexpr float C = 0.125f;

// In the order they are added. "bar_left" lies left of "bar_0" on the same row.
constexpr IconCell Icons[HUDGlyphs::GlyphCount] = {
    {"empty", 0 * C, 0, C, C, 1, 1},
    {"heart_full", 1 * C, 0, C, C, 1, 1},
    {"heart_empty", 2 * C, 0, C, C, 1, 1},
    {"heart_half", 3 * C, 0, C, C, 1, 1},
    {"coin", 4 * C, 0, C, C, 1, 1},
    {"ammo", 5 * C, 0, C, C, 1, 1},
    {"bomb", 4 * C, 1 * C, C, C, 1, 1},
    {"key", 5 * C, 1 * C, C, C, 1, 1},
    {"shield_full", 6 * C, 0, C, C, 1, 1},
    {"shield_half", 7 * C, 0, C, C, 1, 1},
    {"bar_8", 0 * C, 1 * C, C, C, 1, 1},
    {"bar_7", 1 * C, 1 * C, C, C, 1, 1},
    {"bar_6", 2 * C, 1 * C, C, C, 1, 1},
    {"bar_5", 3 * C, 1 * C, C, C, 1, 1},
    {"bar_4", 0 * C, 2 * C, C, C, 1, 1},
    {"bar_3", 1 * C, 2 * C, C, C, 1, 1},
    {"bar_2", 2 * C, 2 * C, C, C, 1, 1},
    {"bar_1", 3 * C, 2 * C, C, C, 1, 1},
    {"bar_0", 5 * C, 2 * C, C, C, 1, 1},
    {"bar_left", 4 * C, 2 * C, C, C, 1, 1},
    {"bar_right", 6 * C, 2 * C, C, C, 1, 1},
    {"axe", 0 * C, 4 * C, 2 * C, 2 * C, 2, 2},
    {"knife", 2 * C, 4 * C, 2 * C, 2 * C, 2, 2},
    {"threeshot", 4 * C, 4 * C, 2 * C, 2 * C, 2, 2},
    {"spindisc", 6 * C, 4 * C, 2 * C, 2 * C, 2, 2},
    {"radial", 0 * C, 6 * C, 2 * C, 2 * C, 2, 2},
    {"lancer", 2 * C, 6 * C, 2 * C, 2 * C, 2, 2},
    {"wave", 4 * C, 6 * C, 2 * C, 2 * C, 2, 2},
    {"dual", 6 * C, 6 * C, 2 * C, 2 * C, 2, 2},
    {"lives", 0 * C, 3 * C, 2 * C, C, 2, 1},
    {"equipped", 2 * C, 3 * C, C, C, 1, 1},
    {"deco", 3 * C, 3 * C, 2 * C, C, 2, 1},
    {"deco_left", 5 * C, 3 * C, C, C, 1, 1},
    {"deco_mid", 6 * C, 3 * C, C, C, 1, 1},
    {"deco_right", 7 * C, 3 * C, C, C, 1, 1},
};

} // namespace

HUDGlyphs::HUDGlyphs(EEnforcement) : NGlyphSet(EEnforcement_None)
{
	// GlyphCount must equal the number of rows: too many rows do not compile, while missing ones
	// would be zero-filled and arrive here with a null name.
	for (const IconCell& icon : Icons)
	{
		NGlyph glyph;
		glyph.U = icon.U;
		glyph.V = icon.V;
		glyph.UWidth = icon.UWidth;
		glyph.VHeight = icon.VHeight;
		glyph.WidthScale = icon.Wide;
		glyph.HeightScale = icon.High;
		AddGlyph(glyph, NHashedString(icon.Name));
	}
}
