#pragma once

#include "render/NFont.h"

// The game's pixel font, drawn in the 256 x 240 game screen by GameFontMaterial: the engine's font
// under a class name of its own. Its mapping, material, render group and glyph-set variants are given
// by whoever builds it (the game's asset pre-load), which also deletes the material before the font.
class GameFont : public NFont
{
	NRTTI_DECLARE(GameFont, NFont)

public:
	// The NFont constructor (needs a current GL context); no mapping yet.
	explicit GameFont(EEnforcement) : NFont(EEnforcement_None) {}
	~GameFont() override = default;
};
