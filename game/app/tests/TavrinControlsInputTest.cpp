// The game's default bindings with real input: keys sent through the X server with xdotool into a
// focused window, and an SDL virtual game controller, reach the game's controls in one fixed step.
#include <gtest/gtest.h>

#include <SDL.h>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "app/TavrinGame.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"

using namespace inputtest;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// The game's groups and default bindings on fresh input singletons.
class ControlsInput : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		Game.CreateControls();
		// The configuration asks the game for its defaults through the input host (which the input
		// reset removed).
		NInputHost::Install(&Host);
		Host.Bindings = [this] { Game.SetUpDefaultControlBindings(); };
		NControlConfig::GetInstance()->ResetToDefaults();
	}
	void TearDown() override { ResetInput(); }

	// One fixed step as the program runs it: SDL's queue, the poll, then the per-step groups' tick.
	void Step()
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		NControlConfig* config = NControlConfig::GetInstance();
		SDL_PumpEvents();
		handler->poll(StepTime, config->primaryDevice);
		handler->TryCachingRestingAxes();
		handler->ModifyInput();
		Now += StepTime;
		config->Tick(StepTime, Now, 2);
	}

	static constexpr float StepTime = 1.0f / 60.0f;
	TavrinGame Game;
	FakeInputHost Host;
	float Now = 0.0f;
};

} // namespace

TEST_F(ControlsInput, RightAndSpaceFromTheKeyboardReachMoveRightAndJumpInOneStep)
{
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	NControlConfig* config = NControlConfig::GetInstance();
	Step();
	Step();
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveRight"), 0.5f));

	ASSERT_TRUE(window.KeyDown("Right", SDL_SCANCODE_RIGHT));
	ASSERT_TRUE(window.KeyDown("space", SDL_SCANCODE_SPACE));
	Step();
	EXPECT_TRUE(config->IsDown(N("Gameplay"), N("MoveRight"), 0.5f)) << "Right drives MoveRight";
	EXPECT_TRUE(config->IsDownEdge(N("Gameplay"), N("Jump"), 0.5f)) << "Space presses Jump in the same step";
	EXPECT_TRUE(config->IsDown(N("Overworld"), N("MoveEast"), 0.5f)) << "and the overworld's east";
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveLeft"), 0.5f));
	EXPECT_EQ(config->primaryDevice, EHLD_KeyboardMouse);

	ASSERT_TRUE(window.KeyUp("space", SDL_SCANCODE_SPACE));
	ASSERT_TRUE(window.KeyUp("Right", SDL_SCANCODE_RIGHT));
	Step();
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveRight"), 0.5f));
	EXPECT_TRUE(config->IsUpEdge(N("Gameplay"), N("Jump"), 0.5f));
}

TEST_F(ControlsInput, AVirtualControllersDPadLeftDrivesMoveLeftAndMoveWest)
{
	// A pad SDL knows as a game controller, so its buttons arrive in the controller layout.
	VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "virtual pad", true);
	ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_TRUE(handler->InitInputDevices(nullptr, nullptr, false, true));
	handler->SelectPreferredJoystick(nullptr);
	ASSERT_GE(handler->SelectedJoystick, 0);
	ASSERT_TRUE(handler->IsGameControllerSelected());
	NControlConfig* config = NControlConfig::GetInstance();
	Step();
	Step();
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveLeft"), 0.5f));

	pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
	Step();
	EXPECT_TRUE(config->IsDown(N("Gameplay"), N("MoveLeft"), 0.5f)) << "D-pad left drives MoveLeft";
	EXPECT_TRUE(config->IsDown(N("Overworld"), N("MoveWest"), 0.5f)) << "and MoveWest";
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveRight"), 0.5f));
	EXPECT_FALSE(config->IsDown(N("Overworld"), N("MoveEast"), 0.5f));

	pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
	Step();
	EXPECT_FALSE(config->IsDown(N("Gameplay"), N("MoveLeft"), 0.5f));
	EXPECT_FALSE(config->IsDown(N("Overworld"), N("MoveWest"), 0.5f));
}
