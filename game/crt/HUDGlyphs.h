#pragma once

#include "render/NGlyphSet.h"

// The HUD icons (hearts, shields, coin, ammunition, bomb, key, bar pieces, decorations and the
// secondary weapons) on "hud_glyphs.dds", an 8 x 8 grid of cells. Texts reach them through the set
// "hud" and the variant "hud_glyphs". Its material is given, and deleted before the set, by whoever
// builds it.
class HUDGlyphs : public NGlyphSet
{
	NRTTI_DECLARE(HUDGlyphs, NGlyphSet)

public:
	static constexpr int GlyphCount = 35;

	// The glyph set (needs a current GL context) holding the 35 icons.
	explicit HUDGlyphs(EEnforcement);
	~HUDGlyphs() override = default;
};
