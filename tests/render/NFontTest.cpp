/*
 * Tests text queueing, measuring and drawing in NFont, and the glyph sets that image codes in a
 * text refer to. DrawText copies a string into a per-frame buffer and queues an entry pointing at
 * the copy; RenderWith draws the queue and empties it, and Tick_CommitUpdate drops it undrawn.
 * Image codes go to the queue of their glyph set, which has a RenderWith of its own. Draw calls
 * are observed through NDrawStats, which is shared state, as are the glyph set manager and the
 * list of shown message boxes, so tests reset what they use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "FontTestSupport.h"
#include "support/TestSupport.h"
#include "core/NString.h"
#include "render/FakeGlyphSetHost.h"
#include "render/NDrawStats.h"
#include "render/NFont.h"
#include "render/NGlyphSet.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderer.h"
#include "render/NVertBuf.h"

using namespace drawtest;

namespace
{

const NColor8 White(255, 255, 255, 255);

// Gives each test a new font with the engine's glyph mapping and an empty list of shown boxes.
class FontTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A failed ASSERT in SetUp keeps the test body from running, but TearDown still runs.
		ASSERT_NE(Renderer(), nullptr) << GLFailure();
		UseEngineContent();
		Font = new NFont(EEnforcement_None);
		Font->LoadMapping("Font_Tahoma_8_256.uv");
		testsupport::ClearShownBoxes();
	}
	void TearDown() override
	{
		delete Font;
		// The statistics outlive the font, so they are switched off and emptied for the next test.
		NDrawStats::Enable(false);
		NDrawStats::Reset();
	}

	// The copied text of queued string i.
	std::string Queued(uint32_t i) const { return Font->QueuedStrings.Data[i].Text; }

	// Null until SetUp creates the font, so TearDown can delete it even when the renderer check
	// ended SetUp early.
	NFont* Font = nullptr;
};

} // namespace

TEST_F(FontTest, GlyphFileOfTheEngineFont)
{
	EXPECT_EQ(Font->HeaderWords[0], 8) << "line height";
	const NFontMapping* a = Font->Glyphs((unsigned short)'A');
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->Width, 5.0f);
	EXPECT_EQ(a->PostSpacing, 1.0f);
	// Printable ASCII runs from 0x20 to 0x7E, which is 95 characters; the two extra signs make 97.
	EXPECT_EQ(Font->Glyphs.Count, 97u) << "printable ASCII, the option cursor and the count sign";
}

TEST_F(FontTest, QueueingCopiesReusesAndRefuses)
{
	const char* text = "Hello";
	// The flag after the two colours turns the gradient on; the last one allows reuse of the copy
	// made for the previous string.
	Font->DrawText_Legacy(nullptr, 3, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	Font->DrawText_Legacy(text, 0, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	EXPECT_EQ(Font->QueuedStrings.Count, 0u) << "no text, or len < 1, queues nothing";

	Font->DrawText_Legacy(text, 5, 0, 0, 1, 1, White, NColor8(1, 2, 3, 4), false, 0, 0, 1, false);
	Font->DrawText_Legacy(text, 5, 0, 0, 1, 1, White, White, false, 0, 0, 1, true);
	// Five characters and the terminator make 6 bytes, and the second call adds none.
	EXPECT_EQ(Font->FrameTextUsed, 6) << "reuse with the same pointer shares the copy";
	EXPECT_EQ(Font->QueuedStrings.Data[0].Text, Font->QueuedStrings.Data[1].Text);
	EXPECT_TRUE(Font->QueuedStrings.Data[0].BottomColor == White)
	    << "no gradient: the lower vertices take the top colour";
	Font->DrawText_Legacy(text, 5, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	EXPECT_EQ(Font->FrameTextUsed, 12) << "without reuse the text is copied again";

	// LastText has to be cleared with the copies, or a later reuse would point into a buffer that
	// is being filled anew.
	Font->Tick_CommitUpdate(0.0f, 1);
	EXPECT_EQ(Font->QueuedStrings.Count, 0u);
	EXPECT_EQ(Font->FrameTextUsed, 0);
	EXPECT_EQ(Font->LastText, nullptr);

	// Fills the frame's text buffer to the last byte, so even a single character is refused from
	// here on.
	std::string big(8191, 'x');
	Font->DrawText_Legacy(big.c_str(), 8191, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	EXPECT_EQ(Font->FrameTextUsed, 8192) << "8191 bytes and the terminator fit exactly";
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
	Font->DrawText_Legacy("y", 1, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	Font->DrawText_Legacy("z", 1, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	const auto boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 2u) << "one message per refused string";
	EXPECT_EQ(boxes[0].Message, "Font rendering exceeded maximum characters per frame.");
	EXPECT_EQ(boxes[0].Title, "Dev Error");
	EXPECT_EQ(boxes[0].Style, 1);
	// Only the long string is queued; the two refused ones left no entry.
	EXPECT_EQ(Font->QueuedStrings.Count, 1u);

	testsupport::ClearShownBoxes();
	// The buffer is still full. A shadowed text normally makes two entries, yet the refusal must
	// give a single message.
	NFontParams shadowed;
	shadowed.Text = "shadowed";
	shadowed.ShadowOffsetX = 1.0f;
	Font->DrawText(shadowed);
	EXPECT_EQ(testsupport::ShownBoxes().size(), 1u) << "a refused string with a shadow is reported once";
	EXPECT_EQ(Font->QueuedStrings.Count, 1u);
}

TEST_F(FontTest, ShadowThresholdAndColours)
{
	NFontParams params;
	params.Text = "Hi";
	params.TopColor = NColor8(10, 20, 30, 200);
	// The threshold applies to the sum of both squares: 2 x 0.005 x 0.005 = 0.00005 is below it,
	// while 2 x 0.01 x 0.01 = 0.0002 further down is above.
	params.ShadowOffsetX = params.ShadowOffsetY = 0.005f;
	Font->DrawText(params);
	EXPECT_EQ(Font->QueuedStrings.Count, 1u) << "squared offset 0.00005 draws no shadow";
	params.ShadowOffsetX = params.ShadowOffsetY = 0.01f;
	Font->DrawText(params);
	// One entry from the first call and two from the second. The shadow is queued before its text,
	// so the text is drawn over it.
	ASSERT_EQ(Font->QueuedStrings.Count, 3u);
	const NFont::QueuedString& shadow = Font->QueuedStrings.Data[1];
	EXPECT_TRUE(shadow.TopColor == NColor8(0, 0, 0, 200)) << "the shadow keeps only the alpha";
	EXPECT_FLOAT_EQ(shadow.X, 0.01f);
	EXPECT_EQ(Font->QueuedStrings.Data[2].Text, shadow.Text) << "shadow and text share one copy";
}

TEST_F(FontTest, MeasuringLinesWordsAndBreaks)
{
	// Start values that measuring cannot produce, so a result of 0 is known to have been written.
	float w = -1, h = -1;
	const char* empty = "";
	// The returned pointer tells where measuring stopped; for an empty text that is its start, and
	// the height is still one line.
	EXPECT_EQ(Font->MeasureText_Legacy(empty, 10, w, h, 1, 1, 0, 0, 1, false), empty);
	EXPECT_EQ(w, 0.0f);
	EXPECT_EQ(h, 8.0f);
	Font->MeasureText_Legacy("AB\n", 10, w, h, 1, 1, 0, 0, 1, false);
	EXPECT_EQ(w, 12.0f) << "(0 + 5 + 1) per character";
	EXPECT_EQ(h, 16.0f) << "a trailing line feed adds a line";
	// Only the first character counts: (5 + 1) x 2 = 12.
	Font->MeasureText_Legacy("AB", 1, w, h, 2, 1, 0, 0, 1, false);
	EXPECT_EQ(w, 12.0f) << "len counts characters; scale x 2";

	const char* text = "AAA";
	// Getting the start of the text back means that not one character was consumed.
	EXPECT_EQ(Font->MeasureText_Legacy(text, 10, w, h, 1, 1, 10, 0, 1, false), text);
	EXPECT_EQ(w, 0.0f) << "a wrap box of height 0 holds nothing";
	EXPECT_EQ(h, 0.0f);

	// An array and not a literal, because the last argument lets measuring write line feeds into
	// the text.
	char breakable[] = "AA AA AA";
	// Each A advances 6, so the letters of three words alone take 36 and pass the width of 30,
	// while two words still fit.
	Font->MeasureText_Legacy(breakable, 100, w, h, 1, 1, 30, 1000, 1, true);
	EXPECT_STREQ(breakable, "AA AA\nAA") << "the delimiter before the wrapped word becomes a line feed";
	EXPECT_EQ(h, 16.0f);

	const char* tall = "AA AA AA AA";
	// The box is 13 wide and one line high. The first word takes 12; the second would need a new
	// line reaching down to 16, past the 8 allowed. The result points at the second word, beyond
	// the space.
	const char* rest = Font->MeasureText_Legacy(tall, 100, w, h, 1, 1, 13, 8, 1, false);
	EXPECT_EQ(rest, tall + 3) << "measuring stops at the word that no longer fits the box";
}

TEST_F(FontTest, LongTextDrawsInBatchesOf512Characters)
{
	std::string text(600, 'A');
	Font->DrawText_Legacy(text.c_str(), 600, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	NDrawStats::Enable(true);
	// Reset right before rendering, so the list holds the calls of this drawing alone.
	NDrawStats::Reset();
	Font->RenderWith(Renderer(), nullptr);
	// 600 characters split into 512 and 88. Each takes two triangles, giving 1024 and 176
	// triangles of three indices.
	EXPECT_EQ(NDrawStats::Calls(), (std::vector<int>{1024 * 3, 176 * 3}));
	EXPECT_EQ(Font->QueuedStrings.Count, 0u) << "drawing empties the queue";

	NDrawStats::Reset();
	// Three bytes for which the font has no glyph.
	const char* absent = "\x01\x02\xC3";
	Font->DrawText_Legacy(absent, 3, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	Font->RenderWith(Renderer(), nullptr);
	EXPECT_TRUE(NDrawStats::Calls().empty()) << "nothing drawable: no draw call";

	NDrawStats::Reset();
	Font->DrawText_Legacy("AAAA", 4, 0, 0, 1, 1, White, White, false, 10, 0, 1, false);
	Font->RenderWith(Renderer(), nullptr);
	EXPECT_TRUE(NDrawStats::Calls().empty()) << "a wrap box of height 0 draws nothing";
}

TEST_F(FontTest, ReuseAfterDrawingCopiesAgain)
{
	const char* text = "Hi";
	Font->DrawText_Legacy(text, 2, 0, 0, 1, 1, White, White, false, 0, 0, 1, false);
	Font->RenderWith(Renderer(), nullptr);
	// Overwrites the old copy, so an entry that still relied on it would read as # signs.
	memset(Font->FrameText, '#', 16);
	// Same pointer and reuse allowed, the very case in which the copy would be shared had nothing
	// been drawn in between.
	Font->DrawText_Legacy(text, 2, 0, 0, 1, 1, White, White, false, 0, 0, 1, true);
	ASSERT_EQ(Font->QueuedStrings.Count, 1u);
	EXPECT_EQ(Queued(0), "Hi") << "the copy made before drawing is gone; the text is copied again";
	// Drawing also rewound the buffer, so the new copy lands at its start.
	EXPECT_EQ(Font->QueuedStrings.Data[0].Text, Font->FrameText);
}

TEST_F(FontTest, ImageCodesFollowOverridesUnlessTheCodeForbidsThem)
{
	// The set is registered as gen while the codes name xbox, so only a replaced name can find it.
	NGlyphSet* gen = new NGlyphSet(EEnforcement_None);
	NGlyph wide;
	wide.WidthScale = 2.0f;
	gen->AddGlyph(wide, NHashedString("a"));
	NGlyphSetMgr* mgr = NGlyphSetMgr::GetInstance();
	mgr->AddGlyphSet(gen, NHashedString("gen"), gNullStr);
	float w = 0, h = 0;
	const NString plain = NString::ResolveMarkup(NString("<img>xbox:a<img>"));
	// The third part of the code, no, is what forbids replacing the set name.
	const NString fixed = NString::ResolveMarkup(NString("<img>xbox:a:no<img>"));
	Font->MeasureText_Legacy(plain.getString(), 10, w, h, 1, 1, 0, 0, 1, false);
	EXPECT_EQ(w, 0.0f) << "no set registered under xbox";

	mgr->SetOverride(NHashedString("xbox"), NHashedString("gen"));
	Font->MeasureText_Legacy(plain.getString(), 10, w, h, 1, 1, 0, 0, 1, false);
	// Line height 8 x WidthScale 2 = 16.
	EXPECT_EQ(w, 16.0f) << "the override finds gen: LH x WidthScale";
	Font->MeasureText_Legacy(fixed.getString(), 10, w, h, 1, 1, 0, 0, 1, false);
	EXPECT_EQ(w, 0.0f) << "a code marked no keeps its set name";
	// Removed so that the next measurement can succeed only through the host.
	mgr->ClearOverride(NHashedString("xbox"));

	{
		// The block ends the host's life, which puts the previously installed one back before the
		// cleanup.
		rendertest::FakeGlyphSetHost host;
		host.Override = [](NHashedString& name)
		{
			if (name == NHashedString("Xbox"))
				name = NHashedString("gen");
		};
		Font->MeasureText_Legacy(plain.getString(), 10, w, h, 1, 1, 0, 0, 1, false);
		EXPECT_EQ(w, 16.0f) << "the input layer's controller replacement applies first";
	}
	// The registration goes first, so the manager is not left with a pointer to a deleted set.
	mgr->Clear();
	delete gen;
}

TEST_F(FontTest, UntintedGlyphsIgnoreTheTextColours)
{
	NGlyphSet* set = new NGlyphSet(EEnforcement_None);
	NGlyph glyph;
	glyph.WidthScale = glyph.HeightScale = 1.0f;
	set->AddGlyph(glyph, NHashedString("a"));
	NGlyphSetMgr::GetInstance()->AddGlyphSet(set, NHashedString("ui"), gNullStr);
	const NString code = NString::ResolveMarkup(NString("<img>ui:a<img>"));
	// The bottom alpha of 200 shows that untinted glyphs drop the text's alpha as well as its
	// colour.
	const NColor8 top(10, 20, 30, 255), bottom(40, 50, 60, 200), black(0, 0, 0, 255), faint(0, 0, 0, 128);
	// Opaque black is taken for the colour of a shadow and kept, since a shadow has to stay dark.
	// Black with alpha 128 does not count as one here and turns white like other text colours.
	struct Case
	{
		const char* Name;
		bool bUntinted;
		NColor8 Top, Bottom, WantTop, WantBottom;
	} cases[] = {
	    {"tinted glyphs take the text colours", false, top, bottom, top, bottom},
	    {"untinted glyphs are white", true, top, bottom, White, White},
	    {"the shadow of opaque text stays black", true, black, black, black, black},
	    {"a translucent black text is not a shadow of opaque text", true, faint, faint, White, White},
	};
	for (const Case& c : cases)
	{
		Font->bUntintedGlyphs = c.bUntinted;
		Font->DrawText_Legacy(code.getString(), code.GetLength(), 0, 0, 1, 1, c.Top, c.Bottom, true, 0, 0, 1, false);
		// Rendering the font does not draw the image but queues it in its glyph set, where the
		// final colours can be read.
		Font->RenderWith(Renderer(), nullptr);
		ASSERT_EQ(set->QueuedGlyphs.Count, 1u) << c.Name;
		EXPECT_TRUE(set->QueuedGlyphs.Data[0].TopColor == c.WantTop) << c.Name;
		EXPECT_TRUE(set->QueuedGlyphs.Data[0].BottomColor == c.WantBottom) << c.Name;
		// The set's own RenderWith is never called here, so the queue is emptied by hand to keep
		// the count at 1 for the next case.
		set->QueuedGlyphs.clear();
	}
	NGlyphSetMgr::GetInstance()->Clear();
	delete set;
}

TEST(NGlyphSet, QueueDrawAndLimits)
{
	REQUIRE_DRAW_GL();
	NGlyphSet set(EEnforcement_None);
	NGlyph first, second;
	first.WidthScale = first.HeightScale = 1.0f;
	// A different scale, so the lookup below reveals which of the two glyphs was kept.
	second.WidthScale = 3.0f;
	set.AddGlyph(first, NHashedString("a"));
	set.AddGlyph(second, NHashedString("a"));
	EXPECT_EQ(set.GetGlyph(NHashedString("a")).WidthScale, 1.0f) << "the first glyph of a name stays";
	EXPECT_EQ(set.GetGlyph(NHashedString("zz")).WidthScale, 0.0f);

	float penX = 10, penY = -4;
	set.DrawGlyph(NHashedString("a"), 16, penX, penY, 1, 1, NColor8(1, 2, 3, 4), NColor8(9, 9, 9, 9), false, 0, 0, 1);
	// The pen moves right by size x WidthScale: 10 + 16 = 26. Its height stays.
	EXPECT_EQ(penX, 26.0f);
	EXPECT_EQ(penY, -4.0f);
	ASSERT_EQ(set.QueuedGlyphs.Count, 1u);
	EXPECT_TRUE(set.QueuedGlyphs.Data[0].BottomColor == NColor8(1, 2, 3, 4)) << "no gradient: top colour below too";
	// An unknown name yields a glyph of width scale 0, and nothing is queued for it.
	set.DrawGlyph(NHashedString("zz"), 16, penX, penY, 1, 1, NColor8(), NColor8(), false, 0, 0, 1);
	EXPECT_EQ(set.QueuedGlyphs.Count, 1u);

	NDrawStats::Enable(true);
	NDrawStats::Reset();
	set.RenderWith(Renderer(), nullptr);
	// The 16 x 16 cell at the pen (10, 4 down).
	const float* positions = static_cast<const float*>(set.VertBuf->lockStream(0, false, true));
	ASSERT_NE(positions, nullptr);
	// Corners in the order top left, top right, bottom left, bottom right; y falls downwards, from
	// -4 to -4 - 16 = -20.
	const float expected[12] = {10, -4, 0, 26, -4, 0, 10, -20, 0, 26, -20, 0};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(positions[i], expected[i]) << i;
	set.VertBuf->unlockStream(0);

	// More than the 256 glyphs one draw can hold.
	for (int i = 0; i < 300; ++i)
		set.DrawGlyph(NHashedString("a"), 16, penX, penY, 1, 1, NColor8(), NColor8(), true, 0, 0, 1);
	set.RenderWith(Renderer(), nullptr);
	set.RenderWith(Renderer(), nullptr);
	// Stops the recording but keeps the recorded list, which is read next; without the fixture the
	// test has to switch it off itself.
	NDrawStats::Enable(false);
	// The 6 indices are the single glyph drawn first. The 300 give one call of 256 x 2 triangles,
	// and the remaining 44 are dropped from the queue without a call.
	EXPECT_EQ(NDrawStats::Calls(), (std::vector<int>{6, 512 * 3}))
	    << "256 glyphs per draw; an empty queue draws nothing";
	EXPECT_EQ(set.QueuedGlyphs.Count, 0u) << "all 300 leave the queue";
}
