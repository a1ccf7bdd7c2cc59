// The interaction prompt on the real renderer: a frobber in the fixture room draws the text of the
// input bound to "Interact" over the crate it faces, with the engine's in-game font, and the frame
// read back shows it where the frob component places it, its shadow one pixel right and down.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "ActorTestGame.h"
#include "HUDTestSupport.h"
#include "InputTestSupport.h"
#include "components/NControllerComponent.h"
#include "input/NInputHandler.h"
#include "physics/NBasingComponent.h"
#include "components/NCameraComponent.h"
#include "components/NFrobComponent.h"
#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NCachedControlString.h"
#include "input/NControlConfig.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NMenuMgr.h"
#include "support/TestSupport.h"

using actortest::ActorTestGame;
using hudtest::Picture;

namespace
{
NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Background colour for both tests. Its blue channel of 255 keeps it out of IsPrompt, and being
// non-zero keeps it out of IsShadow, so each pixel of a frame falls into exactly one of prompt,
// shadow, background or stray.
const NColor8 Blue(0, 0, 255, 255);

// A test game whose in-game font is the one the test builds.
class PromptGame : public ActorTestGame
{
public:
	// Returns null until a test assigns Font, so the assignment has to come before the frob
	// component's Render. The game only borrows the font; each test deletes it itself.
	NDefaultFont* GetDefaultInGameFont() override { return Font; }
	NDefaultFont* Font = nullptr;
};

// Accepts 246 to 250 in each colour channel and ignores alpha. A glyph pixel blended with the
// background or the shadow falls outside this range and is counted as stray.
bool IsPrompt(NColor8 c)
{
	return std::abs(c.r - 248) <= 2 && std::abs(c.g - 248) <= 2 && std::abs(c.b - 248) <= 2;
}

// Exact black with no tolerance, so a half-transparent shadow pixel would count as stray, not as
// shadow.
bool IsShadow(NColor8 c)
{
	return c.r == 0 && c.g == 0 && c.b == 0;
}
} // namespace

TEST(FrobPrompt, TheBoundInputsTextStandsOverTheTargetWithItsShadow)
{
	REQUIRE_HUD_GL();
	PromptGame game;
	// The 1280 x 720 view, installed after the game so that it is the one the font draws for.
	hudtest::TestView view;
	// The test game serves its own folders only; the font, its shaders and the strings come from the pack.
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NLocMgr::GetInstance()->AddStringFile("Input.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	NControlConfig* config = NControlConfig::GetInstance();
	// Group, control and input are added in this order because each call names what the one before
	// it registered.
	config->RegisterGroup(N("Gameplay"), true, true, false, false);
	config->RegisterControl(N("Gameplay"), N("Interact"), false);
	// Scancode 8 is SDL_SCANCODE_E, which is why the prompt's text is expected to be "E" further
	// down.
	config->AddInputForControl(N("Gameplay"), N("Interact"), NDefinedInput::Button(EBD_Keyboard, 8));

	NDefaultFont* font = new NDefaultFont(EEnforcement_None);
	NDefaultFontMaterial* material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
	font->Material = material;
	game.Font = font;
	NRenderGroup* group = hudtest::Renderer()->CreateRenderGroup(N("__FrobPromptText"));
	group->AddRenderable(font);

	game.AddDefinition("PromptFrobber.ndd",
	                   "<Class Name=\"TestActor\"/>"
	                   "<Spatial><Position><Vector X=\"0\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
	                   "<Collision><Primitive Name=\"FrobSweep\" Type=\"Box\" Default=\"true\" Filter=\"0\"><Extents>"
	                   "<Vector X=\"6\" Y=\"6\"/></Extents></Primitive></Collision>"
	                   "<Facing Facing=\"right\"/><Frob/><Camera/>");
	// Read as hexadecimal, Filter 100001 contains the bit 0x100000 that FrobFilter is set to
	// below, which lets the frobber's search match this crate. The Frob Offset of 4 comes back as
	// the 4.0f in the expected y position.
	game.AddDefinition("PromptCrate.ndd",
	                   "<Class Name=\"TestActor\"/>"
	                   "<Spatial><Position><Vector X=\"24\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
	                   "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"100001\"><Extents>"
	                   "<Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>"
	                   "<Frob Offset=\"4\"/>");
	game.BuildRoom();
	NEntity* frobber = game.Build({"PromptFrobber"});
	NEntity* crate = game.Build({"PromptCrate"});
	ASSERT_NE(frobber, nullptr);
	ASSERT_NE(crate, nullptr);
	NCamera camera;
	// The fractions make the rounding in the placement matter. With the crate drawn at (24, 84), x
	// is 24 + 20.3 + 128 + 0.5 = 172.8, floored to 172, and y is 84 - 10.6 + 104 - 12 + 0.5 =
	// 165.9, floored to 165.
	camera.Pos = NVec3(-20.3f, 10.6f, 0.0f);
	frobber->GetComponent<NCameraComponent>()->SetCamera(&camera);
	NFrobComponent* frob = frobber->GetComponent<NFrobComponent>();
	// The centres are 24 apart, more than this distance of 20, so the extents of the two boxes
	// have to make up the rest for the crate to be found.
	frob->FrobDistance = 20.0f;
	frob->FrobPrimitive = N("FrobSweep");
	frob->FrobFilter = 0x100000;
	// Update chooses BestFrobbable and Render prompts for it, so a wrong target is caught here
	// before any pixel is looked at.
	frob->Update();
	ASSERT_EQ(frob->BestFrobbable, GetHandle(crate));

	// Render only queues strings on the font; the pixels appear when DrawGroups draws the group
	// that holds the font.
	frob->Render();
	ASSERT_NE(frob->PromptString, nullptr);
	EXPECT_EQ(font->QueuedStrings.Count, 2u) << "the shadow and the text are queued";
	const NString* text = frob->PromptString->GetString(nullptr);
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(std::string(text->getString()), "E");
	float w = 0.0f;
	float h = 0.0f;
	// Fills w and h, which are used twice below: to centre the text on the placed point and to
	// bound the pixels found.
	font->MeasureText_Legacy(text->getString(), text->GetLength(), w, h, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	const Picture picture = hudtest::DrawGroups({group}, hudtest::WindowWidth, hudtest::WindowHeight, Blue);

	const NVec3 p = crate->GetComponent<NSpatialComponent>()->Render_Curr.Position;
	const float x0 = std::floor(p.x - camera.Pos.x + 128.0f + 0.5f);
	const float y0 = std::floor(p.y - camera.Pos.y + 104.0f + (4.0f - 16.0f) + 0.5f);
	// The anchor is already a whole pixel, and half the text size is taken off before flooring
	// again. With x0 = 172 and a width of 9, for example, 167.5 becomes 167.
	const int left = static_cast<int>(std::floor(x0 - w * 0.5f));
	const int top = static_cast<int>(std::floor(y0 - h * 0.5f) + 32.0f);

	// The extreme start values let the first prompt pixel set all four bounds. They survive if no
	// such pixel is found, so the check that prompt is above zero must come before the bounds are
	// compared.
	int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN, prompt = 0, shadow = 0, stray = 0;
	for (int y = 0; y < picture.Height; ++y)
		for (int x = 0; x < picture.Width; ++x)
		{
			const NColor8 c = picture.At(x, y);
			if (IsPrompt(c))
			{
				++prompt;
				minX = std::min(minX, x);
				minY = std::min(minY, y);
				maxX = std::max(maxX, x);
				maxY = std::max(maxY, y);
				// The text covers its own shadow, so the pixel one right and down of a glyph pixel
				// is either shadow or more glyph.
				const NColor8 below = picture.At(x + 1, y + 1);
				EXPECT_TRUE(IsPrompt(below) || IsShadow(below)) << "shadow right and down of " << x << "," << y;
			}
			else if (IsShadow(c))
			{
				++shadow;
				// The converse of the check above: visible shadow needs a glyph pixel up and to
				// the left. Together the two tie the shadow to the glyph's shape moved by (1, 1).
				EXPECT_TRUE(IsPrompt(picture.At(x - 1, y - 1))) << "stray shadow at " << x << "," << y;
			}
			else if (!(c == Blue))
				++stray;
		}
	ASSERT_GT(prompt, 0) << "the prompt is drawn";
	EXPECT_GT(shadow, 0);
	EXPECT_EQ(stray, 0);
	// The glyph's pixels lie in the measured box at the placed corner.
	EXPECT_GE(minX, left);
	EXPECT_GE(minY, top);
	// The upper bounds are exclusive: a box w wide that starts at left ends at left + w - 1.
	EXPECT_LT(maxX, left + static_cast<int>(w));
	EXPECT_LT(maxY, top + static_cast<int>(h));
	// The box checks alone would let a narrow glyph drift to the right inside its cell; this one
	// holds it to the left edge.
	EXPECT_LE(minX - left, 2) << "the E's stem starts at the left of its cell";

	// Without a target nothing is drawn.
	frob->BestFrobbable = NHandle();
	frob->Render();
	// Two strings were queued for the first picture, so a count of zero also shows that they did
	// not stay in the queue.
	EXPECT_EQ(font->QueuedStrings.Count, 0u);

	// The group refers to the font, so it goes first. The font's material pointer is cleared
	// before the material is deleted, so that the font's destructor never sees a dangling pointer.
	hudtest::Renderer()->DestroyRenderGroup(N("__FrobPromptText"));
	font->Material = nullptr;
	delete material;
	delete font;
	NMenuMgr::DestroyInstance();
}

// What the player does with its frob component: Update in each fixed step, Frob on the down edge of
// "Interact" of "Gameplay", Render in each frame. The key bound to "Interact" is pressed through the
// X server into a focused window; before the press the frame shows the prompt, after it the crate
// rides on the actor.
TEST(FrobPrompt, AnActorDrivingItsFrobComponentPicksUpTheCrateWithTheBoundKey)
{
	REQUIRE_HUD_GL();
	inputtest::InitSDL();
	// The input handler and control config are singletons that outlive a test, hence a reset both
	// here and at the end.
	inputtest::ResetInput();
	inputtest::FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	PromptGame game;
	hudtest::TestView view;
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NLocMgr::GetInstance()->AddStringFile("Input.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	game.SetClocks(0.0f, 1.0f / 60.0f);
	// The clock advances by the same 1/60 second as the fixed step, and the frame lambda polls
	// with that value too, so that input and game time move together.
	game.SetFixedGameStep(1.0f / 60.0f);
	NControlConfig* config = NControlConfig::GetInstance();
	NInputHandler* input = NInputHandler::GetInstance();
	config->RegisterGroup(N("Gameplay"), true, true, false, false);
	config->RegisterControl(N("Gameplay"), N("Interact"), false);
	config->AddInputForControl(N("Gameplay"), N("Interact"), NDefinedInput::Button(EBD_Keyboard, SDL_SCANCODE_E));

	NDefaultFont* font = new NDefaultFont(EEnforcement_None);
	NDefaultFontMaterial* material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
	font->Material = material;
	game.Font = font;
	NRenderGroup* group = hudtest::Renderer()->CreateRenderGroup(N("__FrobPlayerText"));
	group->AddRenderable(font);

	// Compared with the first test's frobber, this actor adds a controller, which is asked for the
	// key's down edge, and basing, so that the crate can ride on it.
	game.AddDefinition("Hands.ndd",
	                   "<Class Name=\"TestActor\"/>"
	                   "<Spatial><Position><Vector X=\"0\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
	                   "<Collision><Primitive Name=\"FrobSweep\" Type=\"Box\" Default=\"true\" Filter=\"0\"><Extents>"
	                   "<Vector X=\"6\" Y=\"6\"/></Extents></Primitive></Collision>"
	                   "<Basing Role=\"both\"/><Facing Facing=\"right\"/><Frob/><Camera/><PlayerController/>");
	// The OnFrobbed event is what turns a successful frob into a pickup, by running the "pickup"
	// action. The crate's own Basing component then holds the actor as its Base.
	game.AddDefinition("HandsCrate.ndd",
	                   "<Class Name=\"TestActor\"/>"
	                   "<Spatial><Position><Vector X=\"24\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
	                   "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"100001\"><Extents>"
	                   "<Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>"
	                   "<Basing Role=\"both\"/><Physics/><Pickup/>"
	                   "<Frob><Event Name=\"OnFrobbed\"><Action Text=\"pickup\"/></Event></Frob>");
	game.BuildRoom();
	auto* actor = Cast<ActorTestGame::TestActor>(game.Build({"Hands"}));
	NEntity* crate = game.Build({"HandsCrate"});
	ASSERT_NE(actor, nullptr);
	ASSERT_NE(crate, nullptr);
	NCamera camera;
	// The camera stays at its default position because this test counts prompt pixels and does not
	// check where they lie.
	actor->GetComponent<NCameraComponent>()->SetCamera(&camera);
	NFrobComponent* frob = actor->GetComponent<NFrobComponent>();
	NControllerComponent* controller = actor->GetComponent<NControllerComponent>();
	ASSERT_NE(controller, nullptr);
	frob->FrobDistance = 20.0f;
	frob->FrobPrimitive = N("FrobSweep");
	frob->FrobFilter = 0x100000;
	int frobs = 0;
	// The callback is also run for other tick groups, so the mask limits it to the fixed step.
	// Update comes before Frob so that a press acts on the target found in the same step. Frob is
	// called only on a down edge, and only a success is counted.
	actor->OnCommit = [&](ActorTestGame::TestActor&, float, unsigned char mask)
	{
		if ((mask & ETickGroup_GameFixed) == 0)
			return;
		frob->Update();
		if (controller->IsDownEdge(N("Gameplay"), N("Interact")) && frob->Frob())
			++frobs;
	};
	// One frame: the devices are read, one fixed step runs (the framework's step ticks the gameplay
	// controls first), the prompt is drawn.
	auto frame = [&]() -> Picture
	{
		const float dt = 1.0f / 60.0f;
		// Pumping brings the window system's events into SDL before poll reads the devices, and
		// all input work is finished before Step, where the callback asks for the edge.
		SDL_PumpEvents();
		input->poll(dt, config->primaryDevice);
		input->TryCachingRestingAxes();
		input->ModifyInput();
		game.Step(1);
		frob->Render();
		return hudtest::DrawGroups({group}, hudtest::WindowWidth, hudtest::WindowHeight, Blue);
	};
	auto promptPixels = [](const Picture& picture)
	{
		int count = 0;
		for (const NColor8& c : picture.Pixels)
			count += IsPrompt(c) ? 1 : 0;
		return count;
	};
	frame();
	// No key has been pressed yet, so this picture shows the prompt while the crate is still
	// unattached.
	const Picture before = frame();
	EXPECT_GT(promptPixels(before), 0) << "the prompt shows over the crate before the press";
	NBasingComponent* crateBasing = crate->GetComponent<NBasingComponent>();
	EXPECT_EQ(crateBasing->Base, nullptr);

	ASSERT_TRUE(window.KeyDown("e", SDL_SCANCODE_E));
	// A single frame has to carry the press all the way: polled, seen as a down edge, frobbed and
	// attached.
	frame();
	EXPECT_EQ(frobs, 1);
	EXPECT_EQ(crateBasing->Base, actor) << "the crate rides on the actor";
	EXPECT_TRUE(crateBasing->bHardAttached);
	// The key is still held during this frame, so a second frob here would mean that holding it
	// counts as a new press.
	frame();
	EXPECT_EQ(frobs, 1) << "one press, one frob";
	ASSERT_TRUE(window.KeyUp("e", SDL_SCANCODE_E));
	const Picture after = frame();
	EXPECT_EQ(promptPixels(after), 0) << "a carried crate is never prompted for";

	// The callback captures this test's locals by reference, so it is removed before they go out
	// of scope.
	actor->OnCommit = nullptr;
	hudtest::Renderer()->DestroyRenderGroup(N("__FrobPlayerText"));
	font->Material = nullptr;
	delete material;
	delete font;
	NMenuMgr::DestroyInstance();
	inputtest::ResetInput();
}
