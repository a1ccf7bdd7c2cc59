#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "render/NImage.h"

class NDefFileNode;

// One scene page of the intro or the ending: a full-screen picture and its text, typed out below it,
// for Duration seconds.
struct IntroScene
{
	// The page picture, read from the BMP its "Image" names; empty when that cannot be read.
	NImage Picture;
	// The localized text of the page's "Text" address, "\n" turned into line breaks and word-wrapped
	// to the page's text box once, when the page is read.
	NString Text;
	// Perceived length / 32 + 4.125: fade-in, typing, display, fade-out and darkness.
	float Duration = 0.0f;

	// The text box of a page, in screen units: 224 wide, 80 high, lines 2 apart.
	static constexpr float TextBoxWidth = 224.0f;
	static constexpr float TextBoxHeight = 80.0f;
	static constexpr float TextLineSpacing = 2.0f;
	// Characters typed per second.
	static constexpr float TypingRate = 32.0f;

	// The pages of root's first "Intro" block, one per "Scene" child in file order, each also when its
	// picture or text is missing; none without the block (a missing file reads as the empty root).
	static void ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages);
	// The seconds a page of this text lasts.
	static float PageDuration(const NString& text);
	// The text with a line break in place of the blank before each word that would pass the box's
	// width, measured with the game's in-game font; wrapping stops once the lines pass the box's height.
	// Unchanged without the font.
	static NString WrapText(const NString& text);
};
