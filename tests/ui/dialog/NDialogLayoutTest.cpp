// Laying out and drawing the dialog box with the engine font (an 8-pixel line, and set to the game
// font's 6 where the rows are pinned) in the HUD tests' GL window: content limits, text lines and option
// rows, and the stepped opening transition.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "HUDTestSupport.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NEntityFactory.h"
#include "entity/NDefinitionApplicator.h"
#include "presentation/NSpriteComponent.h"
#include "render/NSprite.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NDefaultFont.h"
#include "ui/NDialogBackdrop.h"

using dialogtest::Block;
using dialogtest::Choice;
using dialogtest::DialogRig;
using dialogtest::Hooks;
using dialogtest::Say;

namespace
{
// Measures, arranges and draws the dialog box against a real font, then checks the strings left in
// the font's queue and the placements given to the backdrop. Most tests fill the provider through
// Show, which skips the tree and the opening, while others load a tree and open the box. Tests
// that draw set the transition timer to zero unless the transition is their subject, and empty the
// font's queue first when they are going to search it.
class DialogLayoutTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Without a renderer nothing is set up and Font stays null, which is why each test starts
		// with REQUIRE_HUD_GL before it touches the font.
		if (hudtest::Renderer() == nullptr)
			return;
		dialogtest::UseEnginePack();
		Font = new NDefaultFont(EEnforcement_None);
		Hooks::Font = Font;
		Hooks::Named["Dialog Backdrop"] = &Backdrop;
	}
	void TearDown() override
	{
		// The hook is cleared before the font is deleted, because the rig is a member and outlives
		// TearDown; it must not find a dead font through the hook. Deleting a null font is
		// harmless when SetUp returned early.
		Hooks::Font = nullptr;
		delete Font;
	}

	// The "Dialog" panel of the provider.
	DialogPanelInfo DialogPanel() { return Rig.Provider->panels[NHashedString("Dialog")]; }

	// Attaches the provider with n plain options and the main text given, wholly revealed.
	void Show(const char* text, int options)
	{
		// The provider is attached directly instead of through Open, so no tree is walked and the
		// texts are exactly those given.
		Rig.Box->Provider = Rig.Provider->GetHandle();
		Rig.Provider->options.clear();
		for (int i = 0; i < options; ++i)
		{
			DialogOption option;
			// The texts are "opt0", "opt1" and so on, so a drawn row can be told by its prefix.
			option.text = NString(("opt" + std::to_string(i)).c_str());
			Rig.Provider->options.push(option);
		}
		Rig.Box->MainText = NString(text);
		Rig.Box->RevealedCount = Rig.Box->MainText.GetPercLength();
		Rig.Box->SelectedOption = 0;
	}

	// Counts the queued strings that begin with the prefix. Each is built from its stored length
	// rather than up to a terminator, and rfind with position 0 can match only at the very start.
	int QueuedStartingWith(const char* prefix) const
	{
		int count = 0;
		for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
			count += std::string(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length)
			                     .rfind(prefix, 0) == 0
			             ? 1
			             : 0;
		return count;
	}

	// Declared first so that it outlives the box, which looks it up when it goes.
	NDialogBackdrop Backdrop{EEnforcement_None};
	DialogRig Rig;
	NDefaultFont* Font = nullptr;
};
} // namespace

// With a content height of 0 the limit is 5.5 lines of 8 plus 32, which is 76, and the text may
// use 76 - 32 = 44 of it. Five lines take 40 and a sixth would make 48, so the measured text lies
// between 36 and 44 and the rest overflows.
TEST_F(DialogLayoutTest, AnEmptyHeightLimitsTheContentTo76AndTheTextTo44)
{
	REQUIRE_HUD_GL();
	ASSERT_EQ(Font->HeaderWords[0], 8);
	Show("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8", 8);
	NVec2 textSize(0.0f, 0.0f);
	const NVec2 content = Rig.Box->MeasureContent(DialogPanel(), NVec2(240.0f, 0.0f), textSize);
	EXPECT_LE(textSize.y, 44.0f);
	EXPECT_GT(textSize.y, 36.0f);
	EXPECT_FLOAT_EQ(content.y, 76.0f) << "text plus six option rows, capped at 5.5 lines plus 32";
	EXPECT_FALSE(Rig.Box->OverflowText.IsEmpty()) << "the lines past 44 pixels wait for the next page";
	EXPECT_EQ(Rig.Box->GetOptions().Count, 0u) << "no options before the last page";
}

// Three lines of 8 make 24, a blank row adds 8 and two options add 16, so the content is 48 high.
// The panel adds 32 around it, giving 80.
TEST_F(DialogLayoutTest, ThreeLinesAndTwoOptionsMakeAPanel80High)
{
	REQUIRE_HUD_GL();
	Show("one\ntwo\nsix", 2);
	NVec2 textSize(0.0f, 0.0f);
	const NVec2 content = Rig.Box->MeasureContent(DialogPanel(), NVec2(240.0f, 0.0f), textSize);
	EXPECT_FLOAT_EQ(textSize.y, 24.0f);
	EXPECT_FLOAT_EQ(content.y, 48.0f);
	const DialogPlacement placement = Rig.Box->ArrangePanel(DialogPanel(), content);
	EXPECT_FLOAT_EQ(placement.h, 80.0f);
	EXPECT_FLOAT_EQ(placement.w, 240.0f);
	EXPECT_FLOAT_EQ(placement.x, 8.0f);
	EXPECT_FLOAT_EQ(placement.y, 8.0f);
	EXPECT_TRUE(Rig.Box->OverflowText.IsEmpty());
}

// The game's font draws glyphs of six rows on 8-pixel cells with a 6-pixel line: the box's lines stand
// 8 pixels apart at that line height as at the engine font's 8, so lines never touch, and the default
// room still holds five lines.
TEST_F(DialogLayoutTest, TheMainTextsLinesStandEightPixelsApartAtLineHeights6And8)
{
	REQUIRE_HUD_GL();
	for (const int32_t line : {6, 8})
	{
		SCOPED_TRACE(testing::Message() << "line height " << line);
		Font->HeaderWords[0] = line;
		Show("one\ntwo\nsix", 0);
		NVec2 textSize(0.0f, 0.0f);
		(void)Rig.Box->MeasureContent(DialogPanel(), NVec2(240.0f, 0.0f), textSize);
		// The last line counts with its own height and the ones before it with the 8-pixel step: 6
		// + 16 = 22 at line height 6, and 24 at 8.
		EXPECT_FLOAT_EQ(textSize.y, static_cast<float>(line) + 2.0f * 8.0f) << "three lines, 8 apart";

		Rig.Box->TransitionTimer = 0.0f;
		// Strings from an earlier draw would still match the search below, so the queue and its
		// text counter are reset right before Render.
		Font->QueuedStrings.clear();
		Font->FrameTextUsed = 0;
		Rig.Box->Render();
		const NFont::QueuedString* main = nullptr;
		for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
			if (std::string(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length) ==
			    "one\ntwo\nsix")
				main = &Font->QueuedStrings.Data[i];
		ASSERT_NE(main, nullptr) << "the main text is drawn";
		// LineSpacing is a factor on the font's line height, so an 8-pixel step needs 8/6 at line
		// height 6 and exactly 1 at 8.
		EXPECT_FLOAT_EQ(main->LineSpacing * static_cast<float>(line), 8.0f) << "each line 8 below the last";
		EXPECT_FLOAT_EQ(main->Y, 8.0f + 16.0f + 32.0f);

		Show("l1\nl2\nl3\nl4\nl5\nl6\nl7", 0);
		(void)Rig.Box->MeasureContent(DialogPanel(), NVec2(240.0f, 0.0f), textSize);
		// Five lines take 38 or 40 pixels; a sixth would bring them to 46 or 48, which is past the
		// room.
		EXPECT_FLOAT_EQ(textSize.y, static_cast<float>(line) + 4.0f * 8.0f) << "five lines on the first page";
		EXPECT_EQ(std::string(Rig.Box->OverflowText.getString()), "l6\nl7") << "the rest waits for the next page";
	}
	Font->HeaderWords[0] = 8;
}

// Option rows at the shipped font's 6-pixel line and at 8: rows at least 8 pixels apart, the lines of
// a long option 8 apart too, wrapped at the box's right margin over as many rows as it takes (three at
// most), each row below pushed down by the rows above it, and the box reserving every row.
TEST_F(DialogLayoutTest, OptionRowsStandEightPixelsApartAndLongOptionsWrapInsideTheBox)
{
	REQUIRE_HUD_GL();
	for (const int32_t line : {6, 8})
	{
		SCOPED_TRACE(testing::Message() << "line height " << line);
		Font->HeaderWords[0] = line;
		float cursorW = 0.0f;
		float cursorH = 0.0f;
		// The cursor string is a right-pointing double angle quote and a space. Its width is
		// needed twice, for the left edge of the option texts and for the width left to wrap them
		// in.
		Font->MeasureText_Legacy("\xC2\xBB ", 2, cursorW, cursorH, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
		// The panel's 240 less a 16-pixel margin on each side, less the cursor.
		const float wrapW = 240.0f - 32.0f - cursorW;
		// Words until the unwrapped text is as long as the given number of wrap widths and a half.
		const auto longer = [&](float widths)
		{
			// Adds one word at a time and measures again, so the result passes the wanted width by
			// less than a word whatever the font's glyph widths are.
			std::string text;
			float w = 0.0f;
			float h = 0.0f;
			while (w < wrapW * widths)
			{
				text += text.empty() ? "word" : " word";
				Font->MeasureText_Legacy(text.c_str(), (int)text.size(), w, h, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
			}
			return text;
		};
		struct Row
		{
			std::string text;
			int rows; // the rows it takes
		};
		// The text of 4.5 widths needs more than three rows and so meets the limit. "after" stands
		// last to show that the rows above push it down: the options start 0, 8, 24 and 48 pixels
		// below the first row.
		const std::vector<Row> rows = {{"short", 1}, {longer(1.5f), 2}, {longer(4.5f), 3}, {"after", 1}};
		Show("pick", 0);
		for (const Row& row : rows)
		{
			DialogOption option;
			option.text = NString(row.text.c_str());
			Rig.Provider->options.push(option);
		}

		NVec2 textSize(0.0f, 0.0f);
		const NVec2 content = Rig.Box->MeasureContent(DialogPanel(), NVec2(240.0f, 120.0f), textSize);
		EXPECT_FLOAT_EQ(textSize.y, static_cast<float>(line));
		// One blank row and 1 + 2 + 3 + 1 option rows make eight, or 64 pixels, so the content is
		// 70 high at line height 6 and 72 at 8.
		EXPECT_FLOAT_EQ(content.y, textSize.y + 8.0f * (1 + 1 + 2 + 3 + 1)) << "a blank row and every option's rows";

		Rig.Box->TransitionTimer = 0.0f;
		Font->QueuedStrings.clear();
		Font->FrameTextUsed = 0;
		Rig.Box->Render();
		// The first option row: panel top 8, the 48 at which the main text starts below it, the
		// text, then a blank row. That gives 70 or 72, floored as the drawn positions are.
		float rowY = std::floor(8.0f + 48.0f + textSize.y + 8.0f);
		// No row lies at -1, so a cursor that was not drawn fails the comparison below.
		float cursorY = -1.0f;
		for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
			if (std::string(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length) ==
			    "\xC2\xBB ")
				cursorY = Font->QueuedStrings.Data[i].Y;
		EXPECT_FLOAT_EQ(cursorY, rowY) << "the cursor on the first, selected row";
		for (const Row& row : rows)
		{
			SCOPED_TRACE(row.text);
			const NFont::QueuedString* drawn = nullptr;
			for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
				if (std::string(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length) ==
				    row.text)
					drawn = &Font->QueuedStrings.Data[i];
			ASSERT_NE(drawn, nullptr) << "the option is drawn";
			EXPECT_FLOAT_EQ(drawn->Y, rowY) << "below the rows of the options above";
			EXPECT_FLOAT_EQ(drawn->X, std::floor(8.0f + 16.0f + cursorW)) << "after the cursor";
			EXPECT_FLOAT_EQ(drawn->X + drawn->WrapWidth, std::floor(8.0f + 16.0f + cursorW) + wrapW)
			    << "wrapped at the box's right margin";
			EXPECT_LE(drawn->X + drawn->WrapWidth, 8.0f + 240.0f - 16.0f + 1.0f);
			EXPECT_FLOAT_EQ(drawn->LineSpacing * static_cast<float>(line), 8.0f) << "its lines 8 apart";
			// For the three-row option this is 22 at line height 6 and 24 at 8; the height is what
			// keeps the rows past the third from being drawn.
			EXPECT_FLOAT_EQ(drawn->WrapHeight, static_cast<float>(line) + 8.0f * (row.rows - 1))
			    << "room for its rows and no more";
			rowY += 8.0f * static_cast<float>(row.rows);
		}
	}
	Font->HeaderWords[0] = 8;
}

// Five of the seven rows fit. Centring option 6 would start the view at 4, but the last possible
// start is 7 - 5 = 2, so options 2 to 6 are drawn.
TEST_F(DialogLayoutTest, SevenOptionsShowFiveRowsWithTheCursorOnTheSelectedRow)
{
	REQUIRE_HUD_GL();
	Show("pick", 7);
	Rig.Box->TransitionTimer = 0.0f;
	// Set after Show, which puts the selection back to 0, and before CenterSelectedOption, which
	// works out the first visible row from it.
	Rig.Box->SelectedOption = 6;
	Rig.Box->CenterSelectedOption();
	EXPECT_EQ(Rig.Box->FirstVisibleOption, 2);
	Font->QueuedStrings.clear();
	Font->FrameTextUsed = 0;
	Rig.Box->Render();
	EXPECT_EQ(QueuedStartingWith("opt"), 5);
	EXPECT_EQ(QueuedStartingWith("opt0"), 0);
	EXPECT_EQ(QueuedStartingWith("opt6"), 1);
	// The two starting values differ on purpose: if neither string were drawn, equal ones would
	// let the comparison pass.
	float cursorY = -1.0f;
	float selectedY = -2.0f;
	for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
	{
		const std::string text(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length);
		if (text == "\xC2\xBB ")
			cursorY = Font->QueuedStrings.Data[i].Y;
		if (text == "opt6")
			selectedY = Font->QueuedStrings.Data[i].Y;
	}
	EXPECT_FLOAT_EQ(cursorY, selectedY);
}

// The finished panel is 80 high, so it grows 40 pixels up and 40 down from its centre, which at
// 240 pixels a second takes 1/6 s.
TEST_F(DialogLayoutTest, OpeningGrowsThePanelFromItsCentreInStepsOfEight)
{
	REQUIRE_HUD_GL();
	// The doubled backslash leaves a backslash and an n in the definition, which the dialog turns
	// into a line break. Three lines and two options give the same 80-pixel panel as in the test
	// above.
	Rig.Load({Block("Tree", {}, {Choice("x"), Choice("y"), Say("one\\ntwo\\nsix")})});
	ASSERT_TRUE(Rig.Open());
	// At 240 frames a second each frame moves an edge by one pixel before stepping, so the steps
	// of eight can be seen across several frames.
	Hooks::FrameTime = 1.0f / 240.0f;
	Rig.Box->Tick();
	Rig.Box->Render();
	EXPECT_NEAR(Rig.Box->TransitionDuration, 1.0f / 6.0f, 1e-5f) << "40 pixels at 240 a second";
	auto pixels = [&]
	{
		// The backdrop holds placements as fractions of a 256 by 208 screen; they are scaled back
		// so that the checks can be made in pixels.
		const DialogPlacement p = Backdrop.Placements[NHashedString("Dialog")];
		DialogPlacement out;
		out.w = p.w * 256.0f;
		out.h = p.h * 208.0f;
		out.x = p.x * 256.0f;
		out.y = p.y * 208.0f;
		return out;
	};
	DialogPlacement first = pixels();
	// The width starts 80 short of 240, so its left edge is 40 in from 8, at 48. The height starts
	// at 0 on the centre line of the final 8 to 88 span, also 48.
	EXPECT_NEAR(first.w, 160.0f, 1e-3f);
	EXPECT_NEAR(first.h, 0.0f, 1e-3f);
	EXPECT_NEAR(first.x, 48.0f, 1e-3f);
	EXPECT_NEAR(first.y, 48.0f, 1e-3f);
	int frames = 0;
	// The frame limit keeps a transition that never ends from hanging the test.
	while (Rig.Box->TransitionTimer > 0.0f && frames < 100)
	{
		Rig.Box->Tick();
		// The frame that ends the transition is left out of the loop; the finished panel is
		// rendered and checked after it.
		if (Rig.Box->TransitionTimer <= 0.0f)
			break;
		Rig.Box->Render();
		const DialogPlacement p = pixels();
		for (float edge : {p.x, p.y, p.x + p.w, p.y + p.h})
			EXPECT_NEAR(std::fmod(edge + 0.001f, 8.0f), 0.001f, 2e-3f) << "frame " << frames << " edge " << edge;
		EXPECT_GE(p.w, 160.0f);
		EXPECT_LE(p.w, 240.0f);
		++frames;
	}
	EXPECT_NEAR(frames, 40, 2) << "1/6 s of 1/240 s frames";
	Rig.Box->Render();
	const DialogPlacement last = pixels();
	EXPECT_NEAR(last.w, 240.0f, 1e-3f);
	EXPECT_NEAR(last.h, 80.0f, 1e-3f);
	EXPECT_NEAR(last.x, 8.0f, 1e-3f);
	EXPECT_NEAR(last.y, 8.0f, 1e-3f);
}

// The panel stands at (8, 120) and its content 16 further in, at x 24 and y 136. Text beside the
// icon starts 24 to the right of that; what does not fit there goes on 24 lower, back at x 24.
TEST_F(DialogLayoutTest, AnOptionsDescriptionSitsBesideItsIconOrContinuesBelowIt)
{
	REQUIRE_HUD_GL();
	DialogPanelInfo desc;
	desc.Name = NHashedString("ItemDesc");
	desc.UsageHint = NHashedString("ItemDesc");
	desc.W = 240.0f;
	desc.H = 64.0f;
	desc.X = 8.0f;
	desc.Y = 120.0f;
	Rig.Provider->panels[desc.Name] = desc;
	struct Case
	{
		const char* text;
		int pieces;
	};
	const Case cases[] = {
	    {"A coin.", 1},
	    {"An old coin from the mint of the river towns, worn thin by many hands on the long roads between the "
	     "markets of the north and the harbours of the south.",
	     2}};
	for (const Case& c : cases)
	{
		// Drops the previous case's blocks, so that Open starts in the tree loaded just below.
		Rig.Provider->ClearTemplate();
		Rig.Load({Block(
		    "Tree", {},
		    {Say("A"), Choice("Look", {}, {Block("OptDesc", {{"Text", c.text}, {"NoLoc", "true"}, {"Icon", "Coin"}})}),
		     Say("B")})});
		ASSERT_TRUE(Rig.Open());
		// "A" is one character long, so a count of 1 reveals it whole and the advance can move on
		// to "B", the line that offers the described option. The same is done for "B" before
		// drawing.
		Rig.Box->RevealedCount = 1;
		ASSERT_TRUE(Rig.Box->AdvanceDialog(true));
		Rig.Box->RevealedCount = 1;
		Rig.Box->TransitionTimer = 0.0f;
		Font->QueuedStrings.clear();
		Font->FrameTextUsed = 0;
		// Only the description panel is drawn, not the whole box, so every string in the queue is
		// a piece of the description and the count below is exact.
		Rig.Box->DrawContent(desc, NVec2(0.0f, 0.0f), Rig.Box->ArrangePanel(desc, NVec2(240.0f, 64.0f)));
		ASSERT_EQ((int)Font->QueuedStrings.Count, c.pieces) << c.text;
		EXPECT_FLOAT_EQ(Font->QueuedStrings.Data[0].X, 24.0f + 24.0f) << "beside the icon";
		EXPECT_FLOAT_EQ(Font->QueuedStrings.Data[0].Y, 136.0f + 32.0f);
		if (c.pieces == 2)
		{
			EXPECT_FLOAT_EQ(Font->QueuedStrings.Data[1].X, 24.0f) << "the rest at full width";
			EXPECT_FLOAT_EQ(Font->QueuedStrings.Data[1].Y, 136.0f + 32.0f + 24.0f);
		}
	}
}

// The icon's cell is chosen by moving the UV offsets of the first "Idle" frame, so the test reads
// that frame before and after a draw.
TEST_F(DialogLayoutTest, AnOptionsIconShowsItsAtlasCellThroughTheIdleFrame)
{
	REQUIRE_HUD_GL();
	DialogPanelInfo desc;
	desc.Name = NHashedString("ItemDesc");
	desc.UsageHint = NHashedString("ItemDesc");
	desc.W = 240.0f;
	desc.H = 64.0f;
	Rig.Provider->panels[desc.Name] = desc;
	Rig.Provider->ClearTemplate();
	// A "Format" block builds the icon entity from the engine's "ItemIcon.ndd" through the factory.
	NEntityFactory::EntityCreationCallbacks.clear();
	NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	Rig.Load(
	    {Block("Format", {}, {}),
	     Block("Tree", {},
	           {Say("A"),
	            Choice("Look", {}, {Block("OptDesc", {{"Text", "A scroll."}, {"NoLoc", "true"}, {"Icon", "Scroll"}})}),
	            Say("B")})});
	ASSERT_TRUE(Rig.Open());
	Rig.Box->RevealedCount = 1;
	ASSERT_TRUE(Rig.Box->AdvanceDialog(true));
	Rig.Box->RevealedCount = 1;
	Rig.Box->TransitionTimer = 0.0f;
	NEntity* icon = Rig.Provider->itemIconEntity;
	ASSERT_NE(icon, nullptr);
	NSpriteComponent* sprite = icon->GetComponent<NSpriteComponent>();
	NAnimComponent* anim = icon->GetComponent<NAnimComponent>();
	ASSERT_NE(sprite, nullptr);
	ASSERT_NE(sprite->MySprite, nullptr);
	ASSERT_NE(anim, nullptr);
	NAnimSequence* idle = anim->GetSeqByName(NHashedString("Idle"));
	ASSERT_NE(idle, nullptr);
	ASSERT_GT(idle->Frames.Count, 0u);
	// Moved away first, so the draw must set both offsets.
	idle->Frames.Data[0]->UVOffsetX = 0.75f;
	idle->Frames.Data[0]->UVOffsetY = 0.75f;
	const NVec2 size = sprite->GetTextureDimensions();
	// The offsets checked below are fractions of this size, so a texture that failed to load must
	// stop the test here.
	ASSERT_EQ(size.x, 128.0f) << "the engine's icon atlas loads";
	ASSERT_EQ(size.y, 128.0f);
	Rig.Box->DrawContent(desc, NVec2(0.0f, 0.0f), Rig.Box->ArrangePanel(desc, NVec2(240.0f, 64.0f)));
	// "Scroll" is the atlas's cell (3, 1).
	EXPECT_FLOAT_EQ(idle->Frames.Data[0]->UVOffsetX, 3.0f * 24.0f / 128.0f);
	// Cells are 24 pixels apart, so the offsets are 72/128 = 0.5625 and 24/128 = 0.1875, both
	// different from the 0.75 set above.
	EXPECT_FLOAT_EQ(idle->Frames.Data[0]->UVOffsetY, 1.0f * 24.0f / 128.0f);
	// The option's block names no palette, so this one can only have come with the atlas entry for
	// "Scroll".
	EXPECT_EQ(sprite->MySubpaletteName, NHashedString("Paper"));
	Rig.Provider->ClearTemplate();
	// The callback list is shared with the other tests, and this fixture's TearDown does not clear
	// it.
	NEntityFactory::EntityCreationCallbacks.clear();
}
