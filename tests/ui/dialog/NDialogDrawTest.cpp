// The dialog box on the real renderer: "initdialog" opens it, Return pressed through the X server
// advances it as the player does, and a read-back shows the framed panel, the text, the cursor and the
// prompt; a popup's strip stands at the screen's foot; the panel's fill is one colour over every room.
#include <array>

#include <SDL.h>

#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "HUDTestSupport.h"
#include "InputTestSupport.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderGroup.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NPopupBackdrop.h"
#include "ui/NPopupComponent.h"

using dialogtest::Block;
using dialogtest::Choice;
using dialogtest::DialogRig;
using dialogtest::Hooks;
using dialogtest::Say;

namespace
{
constexpr float Frame = 1.0f / 60.0f;
const NColor8 Ground(0, 128, 0, 255);

bool IsGround(NColor8 c)
{
	return c.r == Ground.r && c.g == Ground.g && c.b == Ground.b;
}

// The renderer's groups of the test: the panels' backdrop under the font.
class DialogDrawTest : public testing::Test
{
protected:
	void SetUp() override
	{
		if (hudtest::Renderer() == nullptr)
			return;
		dialogtest::UseEnginePack();
		NRenderer* renderer = hudtest::Renderer();
		BackdropGroup = renderer->CreateRenderGroup(NHashedString("HUD Backdrop Group"));
		FontGroup = renderer->CreateRenderGroup(NHashedString("Dialog Test Font Group"));
		Font = new NDefaultFont(EEnforcement_None);
		Font->Material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
		FontGroup->AddRenderable(Font);
	}
	void TearDown() override
	{
		if (Font == nullptr)
			return;
		NRenderer::GetInstance()->RemoveRenderableFromAll(Font);
		delete Font->Material;
		Font->Material = nullptr;
		delete Font;
	}

	hudtest::TestView View;
	NRenderGroup* BackdropGroup = nullptr;
	NRenderGroup* FontGroup = nullptr;
	NDefaultFont* Font = nullptr;
};

// One rendered frame of the player: its inputs, then the box's Tick and Render.
void PlayerFrame(NDialogConsumerComponent* box, float& now)
{
	now += Frame;
	NInputHandler* input = NInputHandler::GetInstance();
	input->poll(Frame, EHLD_KeyboardMouse);
	NControlConfig::GetInstance()->Tick(Frame, now, 1);
	dialogtest::DrivePlayer(box);
	input->PreviousState = input->CurrentState;
	Hooks::FrameTime = Frame;
	box->Tick();
	box->Render();
}

bool Settled(const NDialogConsumerComponent* box)
{
	return box->TransitionTimer <= 0.0f && box->RevealedCount >= box->MainText.GetPercLength() && box->InputLock < 0.0f;
}
} // namespace

TEST_F(DialogDrawTest, ReturnAdvancesTheOpenedBoxAndTheReadBackShowsItsPanelTextCursorAndPrompt)
{
	REQUIRE_HUD_GL();
	inputtest::InitSDL();
	inputtest::FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "no focused window for xdotool";
	dialogtest::UseEngineStrings();
	NControlConfig* controls = NControlConfig::GetInstance();
	NEngineControls::CreateControls();
	controls->ResetToDefaults();
	controls->primaryDevice = EHLD_KeyboardMouse;

	DialogRig rig(true);
	Hooks::Font = Font;
	NDialogBackdrop* backdrop = new NDialogBackdrop(EEnforcement_None);
	backdrop->InitializeForRenderGroup(NHashedString("HUD Backdrop Group"));
	Hooks::Named["Dialog Backdrop"] = backdrop;
	rig.Load({Block("Tree", {}, {Say("Hello traveller"), Choice("Yes"), Choice("No"), Say("Stay a while")})});
	NLogicCore::Action(NString("initdialog"), rig.Speaker->GetHandle(), rig.Player->GetHandle());
	ASSERT_STREQ(rig.Box->MainText.getString(), "Hello traveller");

	float now = 0.0f;
	for (int i = 0; i < 300 && !Settled(rig.Box); ++i)
		PlayerFrame(rig.Box, now);
	ASSERT_TRUE(Settled(rig.Box));
	Hooks::Cues.clear();
	ASSERT_TRUE(window.KeyDown("Return", SDL_SCANCODE_RETURN));
	PlayerFrame(rig.Box, now);
	ASSERT_TRUE(window.KeyUp("Return", SDL_SCANCODE_RETURN));
	EXPECT_EQ(Hooks::Cues, std::vector<int>{DialogCue_Advance}) << "the player's advance";
	EXPECT_STREQ(rig.Box->MainText.getString(), "Stay a while");
	for (int i = 0; i < 300 && !Settled(rig.Box); ++i)
		PlayerFrame(rig.Box, now);
	ASSERT_TRUE(Settled(rig.Box));

	Font->QueuedStrings.clear();
	Font->FrameTextUsed = 0;
	rig.Box->Render();
	bool cursor = false;
	bool prompt = false;
	int options = 0;
	const NString* promptText = rig.Box->PromptControl.GetString(nullptr);
	ASSERT_NE(promptText, nullptr);
	EXPECT_FALSE(promptText->IsEmpty());
	for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
	{
		const std::string text(Font->QueuedStrings.Data[i].Text, (size_t)Font->QueuedStrings.Data[i].Length);
		cursor = cursor || text == "\xC2\xBB ";
		prompt = prompt || text == promptText->getString();
		options += text == "Yes" || text == "No" ? 1 : 0;
	}
	EXPECT_TRUE(cursor);
	EXPECT_TRUE(prompt) << promptText->getString();
	EXPECT_EQ(options, 2);

	const DialogPlacement p = backdrop->Placements[NHashedString("Dialog")];
	const hudtest::Picture picture = hudtest::DrawGroups({BackdropGroup, FontGroup}, 1280, 720, Ground);
	const int x0 = (int)(p.x * 1280.0f), x1 = (int)((p.x + p.w) * 1280.0f);
	const int y0 = (int)(p.y * 720.0f), y1 = (int)((p.y + p.h) * 720.0f);
	ASSERT_GT(x1 - x0, 100);
	ASSERT_GT(y1 - y0, 100);
	EXPECT_FALSE(IsGround(picture.At((x0 + x1) / 2, (y0 + y1) / 2))) << "the panel's inside";
	EXPECT_FALSE(IsGround(picture.At(x0 + 2, (y0 + y1) / 2))) << "its left rim";
	const NColor8 rim = picture.At(x0 + 2, (y0 + y1) / 2);
	EXPECT_GT(rim.r, 150) << "the rim is light";
	EXPECT_TRUE(IsGround(picture.At(x0 - 4, (y0 + y1) / 2))) << "left of the placement";
	EXPECT_TRUE(IsGround(picture.At(x1 + 4, (y0 + y1) / 2))) << "right of the placement";
	EXPECT_TRUE(IsGround(picture.At((x0 + x1) / 2, y1 + 4))) << "below the placement";
	int textPixels = 0;
	for (const NColor8& c : picture.Pixels)
		textPixels += c.r >= 240 && c.g >= 240 && c.b >= 240 ? 1 : 0;
	EXPECT_GT(textPixels, 50) << "the text, the cursor and the prompt";

	// A popup's strip at the foot of the screen, over the same ground.
	{
		NPopupBackdrop* strip = new NPopupBackdrop(EEnforcement_None);
		NRenderer::GetInstance()->AddRenderableToRenderGroup(strip->GetQuad(), NHashedString("HUD Backdrop Group"));
		Hooks::Named["Popup Backdrop"] = strip;
		Hooks::ScreenWidth = 1280;
		Hooks::ScreenHeight = 720;
		backdrop->GetComponent<NRenderableComponent>()->SetVisibility(false);
		{
			NEntity owner(EEnforcement_None);
			NPopupComponent* popup = owner.AddComponent<NPopupComponent>();
			popup->QueueMessage(NString("Found a key"));
			popup->Tick(1.0f);
			Font->QueuedStrings.clear();
			Font->FrameTextUsed = 0;
			popup->Render();
			const hudtest::Picture foot = hudtest::DrawGroups({BackdropGroup, FontGroup}, 1280, 720, Ground);
			EXPECT_FALSE(IsGround(foot.At(640, 718))) << "the strip covers the foot";
			EXPECT_TRUE(IsGround(foot.At(640, 300))) << "and nothing above it";
			EXPECT_TRUE(IsGround(foot.At(100, 718))) << "nor beside the 4:3 view";
		}
		Hooks::Named.erase("Popup Backdrop");
		delete strip;
	}
	Hooks::Named.clear();
	delete backdrop;
	NControlConfig::DestroyInstance();
	NLocMgr::DestroyInstance();
	inputtest::ResetInput();
}

// The box's panel over the rooms its dialogs open in: the inn's and the shop's bricks, a narrator's grass,
// the room's back colour, a white sky. In either setting of "OpaqueDialogBoxes" its fill is one colour
// over all of them (nothing of the room shows through): the backdrop's dark blue, or black when opaque.
TEST_F(DialogDrawTest, ThePanelsFillIsOneColourOverEveryRoomAKeeperOrANarratorTalksIn)
{
	REQUIRE_HUD_GL();
	// A fresh set of variables: a draw before this test read the setting, which left an untyped
	// placeholder of that name in the old set.
	NConfigFile::DestroyInstance();
	NConfigFile* config = NConfigFile::GetInstance();
	config->RegisterConfigVariable(gNullStr, NHashedString("OpaqueDialogBoxes"), false, nullptr);
	{
		NDialogBackdrop backdrop(EEnforcement_None);
		backdrop.InitializeForRenderGroup(NHashedString("HUD Backdrop Group"));
		NRenderableInterface* piece =
		    backdrop.GetComponent<NRenderableComponent>()->GetRenderableByName(NHashedString("Dialog"));
		ASSERT_NE(piece, nullptr);
		piece->bVisible = true;
		// A keeper's question and its three options: a panel of 240 x 104 at (8, 8) of the room.
		DialogPlacement& p = backdrop.Placements[NHashedString("Dialog")];
		p.w = 240.0f / 256.0f;
		p.h = 104.0f / 208.0f;
		p.x = 8.0f / 256.0f;
		p.y = 8.0f / 208.0f;
		const int x0 = (int)(p.x * 1280.0f), x1 = (int)((p.x + p.w) * 1280.0f);
		const int y0 = (int)(p.y * 720.0f), y1 = (int)((p.y + p.h) * 720.0f);
		const struct
		{
			const char* Name;
			int X, Y;
		} points[] = {
		    {"the middle", (x0 + x1) / 2, (y0 + y1) / 2},
		    {"inside the left rim", x0 + 24, (y0 + y1) / 2},
		    {"under the top rim", (x0 + x1) / 2, y0 + 24},
		    {"above the bottom rim", x1 - 40, y1 - 24},
		};
		const struct
		{
			const char* Name;
			NColor8 Colour;
		} grounds[] = {
		    {"the inn's and the shop's bricks", NColor8(200, 120, 64, 255)},
		    {"a narrator's grass", NColor8(72, 152, 40, 255)},
		    {"the room's back colour", NColor8(24, 40, 56, 255)},
		    {"a white sky", NColor8(248, 248, 248, 255)},
		};
		// A pixel's colour channels, which the assertions print.
		const auto rgb = [](NColor8 c) { return std::array<int, 3>{c.r, c.g, c.b}; };
		NColor8 fills[2];
		for (const bool opaque : {false, true})
		{
			const char* setting = opaque ? "opaque" : "not opaque";
			ASSERT_TRUE(
			    config->SetVariableValue(gNullStr, NHashedString("OpaqueDialogBoxes"), opaque ? "true" : "false"));
			const NColor8 fill =
			    hudtest::DrawGroups({BackdropGroup}, 1280, 720, grounds[0].Colour).At(points[0].X, points[0].Y);
			fills[opaque ? 1 : 0] = fill;
			for (const auto& ground : grounds)
			{
				const hudtest::Picture picture = hudtest::DrawGroups({BackdropGroup}, 1280, 720, ground.Colour);
				for (const auto& at : points)
				{
					EXPECT_EQ(rgb(picture.At(at.X, at.Y)), rgb(fill))
					    << setting << ", over " << ground.Name << ", " << at.Name << " (right: the middle over "
					    << grounds[0].Name << ")";
				}
			}
		}
		EXPECT_EQ(rgb(fills[1]), (std::array<int, 3>{0, 0, 0})) << "the opaque fill is black";
		EXPECT_GT(fills[0].b, fills[0].r + 8) << "the fill that is not opaque is the backdrop's blue";
	}
	NConfigFile::DestroyInstance();
}
