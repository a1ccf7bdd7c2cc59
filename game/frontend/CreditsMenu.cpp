/*
 * Loads the credits into sections once, at construction, then draws them again from a falling y on
 * each draw message. The same DrawSections pass that paints the roll also yields its end, which
 * Handle compares with the top of the visible area to decide when to close. Fonts must exist
 * before ReportOverflows measures anything, and layout still advances without them, so the roll
 * runs its course and closes even when nothing can be drawn.
 */
#include "frontend/CreditsMenu.h"

#include <cstring>

#include "app/NBaseGame.h"
#include "core/NLog.h"
#include "crt/MenuTrace.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "render/NRenderer.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"
#include "frontend/FrontEndHost.h"

namespace
{

NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

// The "Text" values of the node's children of that name, in file order.
void ReadTexts(const NDefFileNode& node, const char* name, NUtilVector<NString>& out)
{
	// A child is pushed without a check that it has a "Text", so it still takes up a row.
	for (NDefFileNodeIterator it = node.IterBegin(Key(name)); it; it.Advance())
		out.push(it.Get().GetKeyValue(Key("Text")));
}

// The font is added to the menu's render group as well as returned, so deleting it directly would
// leave the renderer with a dangling pointer; ReleaseFont is the counterpart.
template <typename TFont, typename TMaterial> TFont* BuildFont(const char* glyphs)
{
	TFont* font = new TFont(EEnforcement_None);
	font->LoadMapping(glyphs);
	font->Material = NHUDMaterialFactory::BuildHUDMaterial<TMaterial>();
	NRenderer::GetInstance()->AddRenderableToRenderGroup(font, NBaseGame::GetInstance()->GetMenuGroupName());
	return font;
}

// Undoes BuildFont in the needed order: out of the render groups first, then the material, then
// the font. The pointer is taken by reference and nulled, so a second call does nothing. The
// renderer may already be gone, hence the test of Instance.
template <typename TFont> void ReleaseFont(TFont*& font)
{
	if (font == nullptr)
		return;
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromAll(font);
	delete font->Material;
	font->Material = nullptr;
	delete font;
	font = nullptr;
}

float AspectRatio()
{
	const NBaseGame* game = NBaseGame::GetInstance();
	// The 4:3 fallback gives an overhang of 0, so the limits stay usable without a game.
	return game != nullptr ? game->GetRenderAspect() : 4.0f / 3.0f;
}

// How far the visible area reaches above and below the 768-unit canvas on a screen narrower than 4:3.
float Overhang(float aspect)
{
	// At 5:4 (1.25) the visible height is 1024 / 1.25 = 819.2 units, so 25.6 show above and 25.6
	// below. The roll then starts at 768 + 25.6 + 16 = 809.6 and its top limit is -25.6; at 4:3
	// these are 784 and 0.
	return aspect >= 4.0f / 3.0f ? 0.0f : (768.0f * (4.0f / 3.0f) / aspect - 768.0f) * 0.5f;
}

void DrawLine(NFont* font, const NString& text, float x, float y, NColor8 colour)
{
	if (font == nullptr)
		return;
	const char* chars = text.getString();
	font->DrawShadowedText_Legacy(chars, (int)std::strlen(chars), x, y, 1.0f, 1.0f, colour, NColor8(255, 255, 255, 255),
	                              false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace

float CreditsMenu::StartPosition(float aspect)
{
	return 768.0f + Overhang(aspect) + 16.0f;
}

float CreditsMenu::TopLimit(float aspect)
{
	return -Overhang(aspect);
}

CreditsMenu::CreditsMenu(bool backdropFollowsMenu) : bBackdropFollowsMenu(backdropFollowsMenu)
{
	// BuildFont uses both the renderer and the game without testing them, so both are checked
	// here.
	if (NRenderer::Instance != nullptr && NRenderer::Instance->IsInitialised() && NBaseGame::GetInstance() != nullptr)
	{
		RegularFont = BuildFont<CreditsFont, CreditsFontMaterial>("OpenSans_36_1024.uv");
		BoldFont = BuildFont<CreditsBoldFont, CreditsBoldFontMaterial>("OpenSansBold_36_1024.uv");
	}
	bClosing = false;
	ScrollPosition = StartPosition(AspectRatio());

	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Credits.ndd"));
	const NDefFileNode& credits = root.GetChildByName(Key("Credits"));
	for (NDefFileNodeIterator it = credits.IterBegin(Key("Section")); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		CreditsSection section;
		section.Title = block.GetKeyValue(Key("Text"));
		ReadTexts(block, "Credit", section.Lines);
		for (NDefFileNodeIterator column = block.IterBegin(Key("TwoColumn")); column; column.Advance())
		{
			CreditsTwoColumn pair;
			ReadTexts(column.Get(), "Left", pair.Left);
			ReadTexts(column.Get(), "Right", pair.Right);
			section.TwoColumns.push(pair);
		}
		ReadTexts(block, "Footer", section.Footers);
		Sections.push(section);
	}

	// Runs after the fonts and sections are in place; any earlier it would have nothing to
	// measure.
	ReportOverflows();

	NOmniButton* skip = new NOmniButton();
	skip->Name = NHashedString("SkipCredits");
	AddButton(skip);
}

CreditsMenu::~CreditsMenu()
{
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->StopCutsceneTune();
	NLog("Credits closed");
	ReleaseFont(RegularFont);
	ReleaseFont(BoldFont);
}

int CreditsMenu::ReportOverflows() const
{
	int overflows = 0;
	// A text of one line, drawn from x with the font, has to end by limit.
	auto check = [&overflows](NFont* font, const NString& text, float x, float limit, const char* what)
	{
		if (font == nullptr || text.IsEmpty())
			return;
		float width = 0.0f, height = 0.0f;
		font->MeasureText_Legacy(text.getString(), text.GetLength(), width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f,
		                         false);
		// A text may end exactly on the limit. With the present constants a left text has 424 - 48
		// = 376 units, a right text 1000 - 448 = 552, a credit 952 and a title 976.
		if (x + width <= limit)
			return;
		++overflows;
		NLogDevErrorf("Credits.ndd: the %s \"%s\" ends at x %.0f, past %.0f", what, text.getString(), x + width, limit);
	};
	const float edge = CanvasWidth - Margin;
	for (uint32_t s = 0; s < Sections.Count; ++s)
	{
		const CreditsSection& section = Sections.Data[s];
		check(BoldFont, section.Title, TitleX, edge, "section title");
		for (uint32_t i = 0; i < section.Lines.Count; ++i)
			check(RegularFont, section.Lines.Data[i], TextX, edge, "credit");
		for (uint32_t c = 0; c < section.TwoColumns.Count; ++c)
		{
			const CreditsTwoColumn& pair = section.TwoColumns.Data[c];
			for (uint32_t i = 0; i < pair.Left.Count; ++i)
				check(RegularFont, pair.Left.Data[i], TextX, RightColumnX - Margin, "left text");
			for (uint32_t i = 0; i < pair.Right.Count; ++i)
				check(RegularFont, pair.Right.Data[i], RightColumnX, edge, "right text");
		}
	}
	return overflows;
}

// Each title and line moves y down by one LineHeight, and each section ends with one empty line. A
// title, two lines and a block of three left and one right texts take 56 * (1 + 2 + 3 + 1) = 392
// units. ReportOverflows uses the same x positions, so a change to one needs the other.
float CreditsMenu::DrawSections(float y)
{
	const NColor8 colour = NMenuMgr::GetInstance()->GetColor();
	for (uint32_t s = 0; s < Sections.Count; ++s)
	{
		const CreditsSection& section = Sections.Data[s];
		DrawLine(BoldFont, section.Title, TitleX, y, colour);
		y += LineHeight;
		for (uint32_t i = 0; i < section.Lines.Count; ++i, y += LineHeight)
			DrawLine(RegularFont, section.Lines.Data[i], TextX, y, colour);
		for (uint32_t c = 0; c < section.TwoColumns.Count; ++c)
		{
			const CreditsTwoColumn& pair = section.TwoColumns.Data[c];
			for (uint32_t i = 0; i < pair.Left.Count; ++i)
				DrawLine(RegularFont, pair.Left.Data[i], TextX, y + LineHeight * (float)i, colour);
			for (uint32_t i = 0; i < pair.Right.Count; ++i)
				DrawLine(RegularFont, pair.Right.Data[i], RightColumnX, y + LineHeight * (float)i, colour);
			// Both columns start at the same y, so the block is as tall as its longer column.
			const uint32_t rows = pair.Left.Count > pair.Right.Count ? pair.Left.Count : pair.Right.Count;
			y += LineHeight * (float)rows;
		}
		for (uint32_t i = 0; i < section.Footers.Count; ++i)
		{
			const char* text = section.Footers.Data[i].getString();
			const int length = (int)std::strlen(text);
			float width = 0.0f, height = LineHeight;
			if (RegularFont != nullptr)
			{
				// The measured height replaces the one-line default, so a taller footer pushes
				// down what follows. Measuring and drawing get the same 928 and 1000 so that the
				// two agree.
				RegularFont->MeasureText_Legacy(text, length, width, height, 1.0f, 1.0f, 928.0f, 1000.0f, 1.0f, false);
				RegularFont->DrawShadowedText_Legacy(text, length, 48.0f, y, 1.0f, 1.0f, colour, colour, false, 928.0f,
				                                     1000.0f, 1.0f, 1.0f, 1.0f);
			}
			y += height;
		}
		y += LineHeight;
	}
	return y;
}

void CreditsMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	TraceMenuMessage(*this, "Credits", message);
	if (message.Code == MenuMsg_Accept)
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	if (message.Code != MenuMsg_Draw)
		return;
	// The end belongs to the position just drawn; the move below shows only on the next draw. An
	// empty roll has its end at ScrollPosition, so at 4:3 it closes after about 784 / 64 = 12.25
	// seconds.
	const float end = DrawSections(ScrollPosition);
	const NBaseGame* game = NBaseGame::GetInstance();
	ScrollPosition -= ScrollSpeed * (game != nullptr ? game->FrameDelta : 0.0f);
	// Draw messages can still arrive while the menu closes, and bClosing keeps them from asking
	// for another close.
	if (end < TopLimit(AspectRatio()) && !bClosing)
	{
		bClosing = true;
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
	}
}

void CreditsMenu::OverrideBackdropOpacity(float& opacity, bool flag)
{
	if (flag)
		opacity = 1.0f;
	else if (bBackdropFollowsMenu)
		opacity = NMenuMgr::GetInstance()->GetOpacity();
}
