#pragma once

#include <cstdint>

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
	// The localized text of the page's "Text" address, "\n" turned into line breaks, each "{Control}"
	// into the input bound to that "Gameplay" control, and word-wrapped to the page's text box once,
	// when the page is read.
	NString Text;
	// Perceived length / 32 + 4.125: fade-in, typing, display, fade-out and darkness.
	float Duration = 0.0f;

	// The text box of a page, in screen units: 224 wide, 80 high, lines 2 apart.
	static constexpr float TextBoxWidth = 224.0f;
	static constexpr float TextBoxHeight = 80.0f;
	static constexpr float TextLineSpacing = 2.0f;
	// Characters typed per second.
	static constexpr float TypingRate = 32.0f;
	// A page's fade-in and fade-out, and the darkness after its fade-out, in seconds.
	static constexpr float FadeSeconds = 0.625f;
	static constexpr float DarkSeconds = 0.375f;
	// Where the typed text stands on the 256-unit screen.
	static constexpr float TextX = 16.0f;
	static constexpr float TextY = 152.0f;

	// Where a sequence e seconds in stands among pages that start after leadIn seconds, one after the
	// other: the first page i whose span holds e (a time on a boundary belongs to the earlier page),
	// with the local time and the page's duration. Outside every page, Inside is false and the place is
	// page 0 at local time 0 of a 1 s page; index -1 without pages.
	struct Place
	{
		int32_t Page = 0;
		float Local = 0.0f;
		float Length = 1.0f;
		bool Inside = false;
	};
	static Place PlaceAt(const NUtilVector<IntroScene>& pages, float leadIn, float e);
	// The palette fade (0 full brightness, 1 dark) at local time l of a page lasting d seconds: in over
	// 0.625 s, full until d - 1, out over 0.625 s, dark for the last 0.375 s.
	static float PageFade(float l, float d);
	// Draws the first floor(32 l) perceived characters of the text (all at most) with the game's in-game
	// font at (16, 152) in the sequences' text colour, boxed as the wrap was; nothing without the font
	// or before the first character.
	void DrawTypedText(float l) const;

	// The pages of root's first "Intro" block, one per "Scene" child in file order, each also when its
	// picture or text is missing; none without the block (a missing file reads as the empty root).
	static void ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages);
	// The text with each "{Control}" replaced by the input bound to that "Gameplay" control as a prompt
	// names it ("[E]" for a key); a brace without its closing brace, an empty pair or a name that is no
	// control stays as written.
	static NString ResolveControls(const NString& text);
	// The seconds a page of this text lasts.
	static float PageDuration(const NString& text);
	// The text with a line break in place of the blank before each word that would pass the box's
	// width, measured with the game's in-game font; wrapping stops once the lines pass the box's height.
	// Unchanged without the font.
	static NString WrapText(const NString& text);
};
