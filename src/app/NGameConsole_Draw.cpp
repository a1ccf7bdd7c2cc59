/*
 * Turns the console's state into one frame of positioned text and draws it. Draw handles the
 * keyboard first, then DrawWithFont has LayoutFrame fill FrameItems, sizes the backdrop from the
 * height it answers, and draws the items in list order. LayoutFrame touches no font itself: text
 * sizes come through the measure callback, which MeasureWithFont supplies here. The items point
 * into FrameText, InputLine and the hint buffers among others, so they have to be drawn before
 * those change.
 */
#include "app/NGameConsole.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/NFont.h"

namespace
{
const NColor8 White(255, 255, 255, 255);
const NColor8 HintGrey(128, 128, 128, 255);
const NColor8 NameGrey(192, 192, 192, 255);
constexpr float ShadowOffset = 1.0f;
constexpr int SineSteps = 256;
constexpr float TwoPi = 6.28318530717958647692f;

// sin(2 pi i / 256) for i = 0 to 255.
const float* SineTable()
{
	// The table is filled on the first call and only read afterwards.
	static float table[SineSteps];
	static bool bFilled = false;
	if (!bFilled)
	{
		for (int i = 0; i < SineSteps; ++i)
			table[i] = std::sin(TwoPi * static_cast<float>(i) / static_cast<float>(SineSteps));
		bFilled = true;
	}
	return table;
}

void Push(NUtilVector<NConsoleDrawItem>& items, const char* text, float x, float y, NColor8 color, bool shadow)
{
	NConsoleDrawItem item;
	item.Text = text;
	// The length runs to the terminating zero, so text must be terminated; an empty text still
	// adds an item, of length 0.
	item.Length = static_cast<int32_t>(std::strlen(text));
	item.X = x;
	item.Y = y;
	item.Color = color;
	item.bShadow = shadow;
	items.push(item);
}

float Width(NConsoleMeasureFunc measure, void* user, const char* text, int32_t len)
{
	float width = 0.0f;
	float height = 0.0f;
	measure(text, len, width, height, user);
	return width;
}

void MeasureWithFont(const char* text, int32_t len, float& width, float& height, void* font)
{
	width = 0.0f;
	height = 0.0f;
	// An empty text, such as an unset hint, keeps the zero size set above and does not reach the
	// font.
	if (len > 0)
		static_cast<NFont*>(font)->MeasureText_Legacy(text, len, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
}
} // namespace

bool NGameConsole::CaretVisible(float elapsed)
{
	const float* table = SineTable();
	// The quarter turn makes this a cosine, so the caret shows right after an edit: elapsed 0
	// gives position 64 and value 1. At 8 radians a second it hides after about 0.2 seconds and
	// returns at about 0.59.
	const float phase = elapsed * 8.0f + TwoPi * 0.25f;
	float position = std::fmod(phase * static_cast<float>(SineSteps) / TwoPi, static_cast<float>(SineSteps));
	// fmod keeps the sign of its input, so a negative time is moved up by one turn; a NaN fails
	// both comparisons and becomes 0.
	if (!(position >= 0.0f))
		position = position < 0.0f ? position + static_cast<float>(SineSteps) : 0.0f;
	int index = static_cast<int>(position);
	// Adding 256 to a tiny negative position can round to 256 itself, one past the table.
	if (index >= SineSteps)
		index = SineSteps - 1;
	const float fraction = position - static_cast<float>(index);
	const float value = table[index] * (1.0f - fraction) + table[(index + 1) % SineSteps] * fraction;
	return value > 0.0f;
}

float NGameConsole::LayoutFrame(float lineHeight, NConsoleMeasureFunc measure, void* user, float now,
                                NUtilVector<NConsoleDrawItem>& items)
{
	items.clear();
	const float h = lineHeight;

	// At most 24 lines of 256 characters plus a line feed are copied, 6168 bytes, so the clearing
	// below always leaves a terminating zero.
	size_t used = 0;
	int lines = 0;
	for (const auto& line : OutputLines)
	{
		if (line[0] == '\0')
			continue;
		const size_t length = strnlen(line, kOutputChars);
		std::memcpy(FrameText + used, line, length);
		used += length;
		FrameText[used++] = '\n';
		++lines;
	}
	std::memset(FrameText + used, 0, sizeof(FrameText) - used);

	// One line feed per output line, then the prompt line up to the caret: its size places the input
	// line and the caret.
	std::memset(SizingText, '\n', static_cast<size_t>(lines));
	// A caret outside the input counts as standing at its end.
	const int caret = CursorPos >= 0 && CursorPos <= InputLength ? CursorPos : InputLength;
	const int written = std::snprintf(SizingText + lines, sizeof(SizingText) - static_cast<size_t>(lines), "> %s%.*s",
	                                  HintPrefix, caret, InputLine);
	const size_t sizingLength = static_cast<size_t>(lines) + static_cast<size_t>(written > 0 ? written : 0);
	std::memset(SizingText + sizingLength, 0, sizeof(SizingText) - sizingLength);

	float sizingWidth = 0.0f;
	float sizingHeight = 0.0f;
	measure(SizingText, static_cast<int32_t>(sizingLength), sizingWidth, sizingHeight, user);
	const float promptWidth = Width(measure, user, "> ", 2);
	const float prefixWidth = Width(measure, user, HintPrefix, static_cast<int32_t>(std::strlen(HintPrefix)));
	const float inputWidth = Width(measure, user, InputLine, InputLength);

	// If the measure counts one line height per row, 5 output lines at height 20 give y = 120,
	// directly below the output that starts at 20. The backdrop is then 160 high and the first
	// candidate sits at 180.
	const float y = sizingHeight;
	Push(items, FrameText, h, h, White, false);
	Push(items, "> ", h, y, White, false);
	Push(items, HintPrefix, h + promptWidth, y, HintGrey, false);
	Push(items, InputLine, h + promptWidth + prefixWidth, y, White, false);
	Push(items, HintSuffix, h + promptWidth + prefixWidth + inputWidth, y, HintGrey, false);
	Push(items, CaretVisible(now - LastInputTime) ? "_" : " ", h + sizingWidth, y, White, false);

	// The candidates hang below the backdrop, each with its usage text after it.
	for (uint32_t j = 1; j <= PotentialMatches.Count; ++j)
	{
		const ConsoleCommandMatch& match = PotentialMatches.Data[j - 1];
		const char* name = match.name.getString() != nullptr ? match.name.getString() : "";
		const float rowY = static_cast<float>(lines + 3 + static_cast<int>(j)) * h;
		Push(items, name, h, rowY, NameGrey, true);
		const char* usage = match.usage.getString();
		if (match.usage == gNullStr || usage == nullptr)
			continue;
		char spaced[kOutputChars + 2];
		const int spacedLength = std::snprintf(spaced, sizeof(spaced), "%s ", name);
		// snprintf answers the length it wanted, not what it wrote: a 300-character name gives
		// 301, while the buffer holds 257 characters and the zero.
		const int32_t measured = spacedLength < static_cast<int>(sizeof(spaced)) ? spacedLength : kOutputChars + 1;
		Push(items, usage, h + Width(measure, user, spaced, measured), rowY, HintGrey, true);
	}
	return h * static_cast<float>(3 + lines);
}

void NGameConsole::DrawWithFont(NFont* font)
{
	if (font == nullptr)
		return;
	const float height =
	    LayoutFrame(static_cast<float>(font->HeaderWords[0]), &MeasureWithFont, font, Now(), FrameItems);
	SetBackdropHeight(height);
	for (uint32_t i = 0; i < FrameItems.Count; ++i)
	{
		const NConsoleDrawItem& item = FrameItems.Data[i];
		if (item.bShadow)
			font->DrawShadowedText_Legacy(item.Text, item.Length, item.X, item.Y, 1.0f, 1.0f, item.Color, item.Color,
			                              false, 0.0f, 0.0f, 1.0f, ShadowOffset, ShadowOffset);
		else
			font->DrawText_Legacy(item.Text, item.Length, item.X, item.Y, 1.0f, 1.0f, item.Color, item.Color, false,
			                      0.0f, 0.0f, 1.0f, false);
	}
}

void NGameConsole::Draw()
{
	ReadInput();
	// Without a console font the keyboard is still read; nothing shows.
	DrawWithFont(GetConsoleFont());
}
