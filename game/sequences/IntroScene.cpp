/*
 * Turns the scene blocks of a definition file into timed pages, then answers from elapsed time
 * alone what a page shows. Reading does the costly work once: the text is resolved and wrapped,
 * and its final length sets the duration. While a sequence plays, PlaceAt turns its time into a
 * page and a local time, which suit PageFade and DrawTypedText. Those keep no state between calls.
 */
#include "sequences/IntroScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/NBaseGame.h"
#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NLocMgr.h"
#include "core/NColor.h"
#include "input/NCachedControlString.h"
#include "input/NControlConfig.h"
#include "render/NFont.h"
#include "sequences/StagingFrame.h"

namespace
{
// Seconds of a page around its typing: fade-in, display, fade-out, darkness.
constexpr float PageFrameSeconds = IntroScene::FadeSeconds + 2.5f + IntroScene::FadeSeconds + IntroScene::DarkSeconds;
} // namespace

void IntroScene::ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages)
{
	static const NHashedString ImageKey("Image", false);
	static const NHashedString TextKey("Text", false);
	const NDefFileNode& intro = root.GetChildByName(NHashedString("Intro", false));
	for (NDefFileNodeIterator it = intro.IterBegin(NHashedString("Scene", false)); it; it.Advance())
	{
		const NDefFileNode& scene = it.Get();
		IntroScene page;
		const NString& image = scene.GetKeyValue(ImageKey);
		// A picture that cannot be read leaves the page without one; the page stays.
		if (image.IsEmpty() || !page.Picture.loadBMP(image.getString()))
			page.Picture.free();
		// The order matters: escapes first, so line breaks exist, then prompts, which change the
		// text's length, and wrapping last, on the words as they will be drawn.
		page.Text =
		    WrapText(ResolveControls(NString::ResolveEscapeChars(NLocMgr::GetString(scene.GetKeyValue(TextKey)))));
		page.Duration = PageDuration(page.Text);
		pages.push(page);
	}
}

// Copies the stretches between replaced braces, with from marking the first byte not yet copied.
// If Use is a control, "Press {Use}!" finds at = 6 and end = 10, appends "Press " and the prompt,
// sets from = 11 and leaves "!" for the tail.
NString IntroScene::ResolveControls(const NString& text)
{
	static const NHashedString Gameplay("Gameplay", false);
	const char* chars = text.getString();
	const int length = text.GetLength();
	if (chars == nullptr || length <= 0)
		return text;
	NString result;
	int from = 0;
	for (int at = 0; at < length; ++at)
	{
		if (chars[at] != '{')
			continue;
		// Stopping at a second opening brace lets "{a{Use}" keep "{a" as text while "{Use}" is
		// still tried on its own.
		int end = at + 1;
		while (end < length && chars[end] != '}' && chars[end] != '{')
			++end;
		// An unclosed or empty brace, or a name that is no control, stays as it is.
		if (end >= length || chars[end] != '}' || end == at + 1)
			continue;
		const NHashedString control(NString(chars + at + 1, end - at - 1).getString(), false);
		if (NControlConfig::GetInstance()->GetControl(Gameplay, control) == nullptr)
			continue;
		result += NString(chars + from, at - from);
		NCachedControlString prompt;
		prompt.group = Gameplay;
		prompt.control = control;
		prompt.brackets = true;
		result += *prompt.GetString(nullptr);
		from = end + 1;
		at = end;
	}
	// With nothing replaced, from is still 0 and this copies the whole text.
	result += NString(chars + from, length - from);
	return result;
}

float IntroScene::PageDuration(const NString& text)
{
	// 64 characters give 64 / 32 + 4.125 = 6.125 seconds; an empty text still gets 4.125.
	return static_cast<float>(text.GetPercLength()) / TypingRate + PageFrameSeconds;
}

NString IntroScene::WrapText(const NString& text)
{
	NBaseGame* game = NBaseGame::GetInstance();
	NFont* font = game != nullptr ? game->GetDefaultInGameFont() : nullptr;
	const char* chars = text.getString();
	if (font == nullptr || chars == nullptr || text.GetLength() <= 0)
		return text;
	// The measure writes the breaks into the text it measures: a copy of our own.
	std::vector<char> buffer(chars, chars + text.GetLength());
	buffer.push_back('\0');
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(buffer.data(), text.GetLength(), width, height, 1.0f, 1.0f, TextBoxWidth, TextBoxHeight,
	                         TextLineSpacing, true);
	// The old length still fits, as a break takes the place of a blank and adds no byte.
	return NString(buffer.data(), text.GetLength());
}

IntroScene::Place IntroScene::PlaceAt(const NUtilVector<IntroScene>& pages, float leadIn, float e)
{
	Place place;
	float start = leadIn;
	for (uint32_t i = 0; i < pages.Count; ++i)
	{
		const float length = pages.Data[i].Duration;
		// Both ends are inclusive and the first match wins. With leadIn 1 and pages of 5 and 6
		// seconds, e = 6 is page 0 at local time 5, and e = 7 is page 1 at local time 1.
		if (start <= e && e <= start + length)
		{
			place.Page = static_cast<int32_t>(i);
			place.Local = e - start;
			place.Length = length;
			place.Inside = true;
			return place;
		}
		start += length;
	}
	// Without pages there is no page 0 to name.
	place.Page = pages.Count > 0 ? 0 : -1;
	return place;
}

float IntroScene::PageFade(float l, float d)
{
	// For d = 6.125 the darkness starts at 5.75 and the fade-out at 5.125, so l = 5.4375 gives
	// 0.5.
	const float dark = d - DarkSeconds;
	if (l < FadeSeconds)
		return 1.0f - l / FadeSeconds;
	if (dark - FadeSeconds < l && l <= dark)
		return (l - (dark - FadeSeconds)) / FadeSeconds;
	if (l > dark)
		return 1.0f;
	return 0.0f;
}

void IntroScene::DrawTypedText(float l) const
{
	NBaseGame* game = NBaseGame::GetInstance();
	NFont* font = game != nullptr ? game->GetDefaultInGameFont() : nullptr;
	const char* chars = Text.getString();
	if (font == nullptr || chars == nullptr)
		return;
	const int32_t typed = std::clamp(static_cast<int32_t>(std::floor(TypingRate * l)), 0, Text.GetPercLength());
	// The draw takes a length in bytes, while typing counts perceived characters, which may span
	// several bytes.
	const int bytes = Text.PercToRealLen(typed);
	if (bytes <= 0)
		return;
	const NColor8 colour(StagingFrame::TextShade, StagingFrame::TextShade, StagingFrame::TextShade, 255);
	font->DrawText_Legacy(chars, bytes, TextX, TextY, 1.0f, 1.0f, colour, colour, false, TextBoxWidth, TextBoxHeight,
	                      TextLineSpacing, false);
}
