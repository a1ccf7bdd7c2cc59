// A controller glyph in text drawn in the style of the selected pad: the engine's Xbox and PlayStation
// sets with their materials and atlases from the built "Engine.npk", the default font, a virtual pad
// that the input handler knows as a "DualShock4".
#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "InputTestSupport.h"
#include "input/NInputHandler.h"
#include "render/FakeGlyphSetHost.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultGlyphSets.h"
#include "ui/NMenuMgr.h"

namespace
{

// The backdrop both render groups are drawn over; Drawn() takes a pixel of another colour as proof
// that something was painted.
const NColor8 Blue(0, 0, 255, 255);

// Passes the set name on by reference, so the handler can swap it in place for the selected pad's
// family. With no handler instance the name stays as written.
void PadGlyphFamily(NHashedString& name)
{
	if (NInputHandler::Instance != nullptr)
		NInputHandler::Instance->OverrideGlyphSetName(name);
}

// Owns one font, two glyph sets and their materials, and puts text and glyphs in separate render
// groups. Draw() then renders both groups together, so a glyph shows up whichever of the two sets
// supplies it.
class GlyphSetDrawTest : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		inputtest::InitSDL();
		inputtest::ResetInput();
		Font = new NDefaultFont(EEnforcement_None);
		FontMaterial = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
		Font->Material = FontMaterial;
		Text = hudtest::Renderer()->CreateRenderGroup(NHashedString("__LocTestText"));
		Text->AddRenderable(Font);
		Xbox = new NXboxGlyphs(EEnforcement_None);
		XboxMaterial = NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>();
		Xbox->Material = XboxMaterial;
		PS = new NPSGlyphs(EEnforcement_None);
		PSMaterial = NHUDMaterialFactory::BuildHUDMaterial<NPSGlyphsMaterial>();
		PS->Material = PSMaterial;
		Pictures = hudtest::Renderer()->CreateRenderGroup(NHashedString("__LocTestGlyphs"));
		Pictures->AddRenderable(Xbox);
		Pictures->AddRenderable(PS);
		// Each set is registered under a plain name and a "_hud" name, and the font's variant
		// table pairs the same two names. The markup in the test writes only the plain one, so the
		// strings here and in the inserts below must stay in step.
		NGlyphSetMgr::GetInstance()->AddGlyphSet(Xbox, NHashedString("xbox"), NHashedString("xbox_hud"));
		NGlyphSetMgr::GetInstance()->AddGlyphSet(PS, NHashedString("ps"), NHashedString("ps_hud"));
		Font->GlyphSetVariants.insert(NHashedString("xbox_hud"), NHashedString("xbox"));
		Font->GlyphSetVariants.insert(NHashedString("ps_hud"), NHashedString("ps"));
		// Without this hook the selected pad would have no way to change the family written in the
		// text, and the style replacement checked below could not happen.
		PadFamilies.Override = &PadGlyphFamily;
	}
	void TearDown() override
	{
		// Without a renderer SetUp has created nothing, so there is nothing to release.
		if (hudtest::Renderer() == nullptr)
			return;
		// The groups and the glyph set manager hold plain pointers to the font and sets, so they
		// are emptied before those objects are deleted.
		hudtest::Renderer()->DestroyRenderGroup(NHashedString("__LocTestText"));
		hudtest::Renderer()->DestroyRenderGroup(NHashedString("__LocTestGlyphs"));
		NGlyphSetMgr::GetInstance()->Clear();
		delete Xbox;
		delete PS;
		delete XboxMaterial;
		delete PSMaterial;
		delete Font;
		delete FontMaterial;
		NMenuMgr::DestroyInstance();
		inputtest::ResetInput();
	}

	// Resolves the markup, queues the text on the font, renders both groups at window size and
	// returns the top left 32 by 16 pixels. Calls can be compared with each other because
	// position, backdrop and crop are the same each time.
	hudtest::Picture Draw(const char* text)
	{
		NFontParams params;
		params.Text = NString::ResolveMarkup(NString(text));
		params.X = 2;
		params.Y = 2;
		Font->DrawText(params);
		// The top left corner of the screen, where the glyph stands.
		const hudtest::Picture whole =
		    hudtest::DrawGroups({Text, Pictures}, hudtest::WindowWidth, hudtest::WindowHeight, Blue);
		hudtest::Picture corner;
		corner.Width = 32;
		corner.Height = 16;
		// Pixels are appended row by row, 512 in all, so equal indices in two crops mean the same
		// screen position.
		for (int y = 0; y < corner.Height; ++y)
			for (int x = 0; x < corner.Width; ++x)
				corner.Pixels.push_back(whole.At(x, y));
		return corner;
	}

	hudtest::TestView View;
	rendertest::FakeGlyphSetHost PadFamilies;
	// These stay null until SetUp assigns them. The fixture frees the font, sets and materials
	// with delete, but the two groups go back through the renderer by name.
	NDefaultFont* Font = nullptr;
	NDefaultFontMaterial* FontMaterial = nullptr;
	NRenderGroup* Text = nullptr;
	NRenderGroup* Pictures = nullptr;
	NXboxGlyphs* Xbox = nullptr;
	NXboxGlyphsMaterial* XboxMaterial = nullptr;
	NPSGlyphs* PS = nullptr;
	NPSGlyphsMaterial* PSMaterial = nullptr;
};

// An exact match with no tolerance. The sizes are compared too, since a 32 by 16 and a 16 by 32
// picture hold equally many pixels.
bool Same(const hudtest::Picture& a, const hudtest::Picture& b)
{
	return a.Width == b.Width && a.Height == b.Height && a.Pixels == b.Pixels;
}

// Stops at the first pixel that is not the backdrop; an empty picture counts as not drawn. It
// keeps two blank pictures from passing as the same glyph.
bool Drawn(const hudtest::Picture& p)
{
	for (const NColor8& c : p.Pixels)
		if (!(c == Blue))
			return true;
	return false;
}

} // namespace

TEST_F(GlyphSetDrawTest, AnXboxGlyphDrawsInTheSelectedPadsStyleUnlessTold)
{
	inputtest::VirtualPad sony(0x054C, 0x05C4, 6, 14, 1, "sony pad");
	ASSERT_GE(sony.DeviceIndex(), 0);
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_TRUE(handler->InitInputDevices(nullptr, nullptr, false, true));
	// Here -1 means not found. The list is searched by product key instead of taking entry 0,
	// because other pads on the machine may be listed as well.
	int selected = -1;
	for (uint32_t i = 0; i < handler->Joysticks.Count; ++i)
		if (handler->Joysticks.Data[i].productKey == NHashedString("DualShock4"))
			selected = static_cast<int>(i);
	ASSERT_GE(selected, 0) << "the virtual pad is known as a DualShock4";
	EXPECT_EQ(handler->Joysticks.Data[selected].glyphSet, NHashedString("ps"));

	// Each set's own cell, drawn with overrides forbidden.
	const hudtest::Picture psCell = Draw("<img>ps:a:no<img>");
	const hudtest::Picture xboxCell = Draw("<img>xbox:a:no<img>");
	ASSERT_TRUE(Drawn(psCell));
	ASSERT_TRUE(Drawn(xboxCell));
	// If the two cells looked alike, the comparisons below could not tell which set had been used.
	ASSERT_FALSE(Same(psCell, xboxCell)) << "the two atlases differ in their \"a\" cell";

	handler->SelectedJoystick = selected;
	EXPECT_TRUE(Same(Draw("<img>xbox:a<img>"), psCell)) << "the pad's style replaces the written one";
	EXPECT_TRUE(Same(Draw("<img>xbox:a:no<img>"), xboxCell)) << "\":no\" keeps the written set";
	// Going back to no selection shows that the replacement follows the current pad and is not
	// remembered from the earlier draw of the same text.
	handler->SelectedJoystick = -1;
	EXPECT_TRUE(Same(Draw("<img>xbox:a<img>"), xboxCell)) << "no pad selected: the written set";
}
