#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "app/NWindow.h"
#include "core/NTickableManager.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "render/NCamera.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace
{
const NHashedString Video("Video");
const NHashedString Input("Input");

// Asks for other options while the screen resolution is being set: that call must do nothing. Wants
// the debug camera's movement when asked to.
class NestingGame : public NBaseGame
{
public:
	void OnSetScreenRes() override
	{
		++Calls;
		if (bNest)
			SetAllVideoOptions(640, 480, true, false, 0, 0);
	}
	bool GameWantsDebugCameraMovement() override { return bDebugCamera; }
	int Calls = 0;
	bool bNest = false;
	bool bDebugCamera = false;
};

// A game on the real desktop of the test's X server, configured windowed at its default size, with the
// per-user folder in a temporary place (toggling the fullscreen state saves the configuration).
class BaseGameWindow : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		SDL_DisplayMode desktop;
		ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
		DesktopW = desktop.w;
		DesktopH = desktop.h;
		NBaseGame::GetDefaultWindowedSize(DesktopW, DesktopH, WindowedW, WindowedH);
		Game = new NestingGame();
		Fixture = std::make_unique<apptest::GameFixture>(DesktopW, DesktopH, true, Game);
		Config = Fixture->Config;
		ASSERT_TRUE(Config->SetVariableValue(Video, NHashedString("Fullscreen"), "0"));
	}
	void TearDown() override
	{
		Game->Camera = nullptr;
		Fixture.reset();
		NInputHandler::DestroyInstance();
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	// Creates the window and shows it the way start-up does; the mouse stays released unless asked,
	// so that no test holds the pointer of the shared X server longer than it must.
	void CreateAndShow(bool bMouseReleased = true)
	{
		Game->setupWindow();
		ASSERT_NE(Game->Window, nullptr);
		ASSERT_NE(Game->Window->Window, nullptr);
		Game->bMouseReleased = bMouseReleased;
		SDL_ShowWindow(Game->Window->Window);
		Game->bWindowLive = true;
	}

	// The window's size once the X server has answered (pumps events for up to two seconds).
	void WindowSizeSettled(int wantW, int wantH, int& w, int& h)
	{
		for (int i = 0; i < 100; ++i)
		{
			SDL_PumpEvents();
			SDL_GetWindowSize(Game->Window->Window, &w, &h);
			if (w == wantW && h == wantH)
				return;
			SDL_Delay(20);
		}
	}

	bool Fullscreen() { return Config->GetVariableValue_Bool(Video, NHashedString("Fullscreen")); }
	int VideoInt(const char* name) { return Config->GetVariableValue_Int(Video, NHashedString(name)); }

	testsupport::TempDataHome DataHome;
	std::unique_ptr<apptest::GameFixture> Fixture;
	NestingGame* Game = nullptr;
	NConfigFile* Config = nullptr;
	int DesktopW = 0;
	int DesktopH = 0;
	int WindowedW = 0;
	int WindowedH = 0;
};

// Whether the window asks for the mouse grab. SDL takes the pointer itself only while the window has the
// input focus, which a window on a server without a window manager may never get.
bool Grabbed(SDL_Window* window)
{
	return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_GRABBED) != 0;
}

} // namespace

TEST_F(BaseGameWindow, CreatedHiddenShownAndToggledFullscreenAndBack)
{
	EXPECT_EQ(DesktopW, 1280) << "the test's X server screen";
	EXPECT_EQ(DesktopH, 720) << "the test's X server screen";
	Game->setupWindow();
	ASSERT_NE(Game->Window, nullptr);
	SDL_Window* window = Game->Window->Window;
	ASSERT_NE(window, nullptr);
	EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN, 0u) << "created hidden";
	EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
	EXPECT_STREQ(SDL_GetWindowTitle(window), "Vorn Base Game");

	Game->bMouseReleased = true;
	SDL_ShowWindow(window);
	Game->bWindowLive = true;
	EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u) << "shown";
	int w = 0;
	int h = 0;
	WindowSizeSettled(WindowedW, WindowedH, w, h);
	EXPECT_EQ(w, WindowedW) << "windowed width";
	EXPECT_EQ(h, WindowedH) << "windowed height";

	Game->ToggleFullscreen();
	EXPECT_TRUE(Fullscreen());
	EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP)
	    << "a borderless desktop-sized window, the display mode unchanged";
	WindowSizeSettled(DesktopW, DesktopH, w, h);
	EXPECT_EQ(w, DesktopW) << "fullscreen width read back";
	EXPECT_EQ(h, DesktopH) << "fullscreen height read back";
	SDL_DisplayMode mode;
	ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
	EXPECT_EQ(mode.w, DesktopW) << "the display mode never changes";
	EXPECT_TRUE(
	    testsupport::Exists(DataHome.Path() + "/" + Game->GetPublisherName() + "/Vorn Base Game/Config/Config.ini"))
	    << "toggling saves the configuration";

	Game->SwitchToWindowed();
	EXPECT_FALSE(Fullscreen());
	EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
	WindowSizeSettled(WindowedW, WindowedH, w, h);
	EXPECT_EQ(w, WindowedW) << "back to the windowed width";
	EXPECT_EQ(h, WindowedH) << "back to the windowed height";
	Game->SwitchToWindowed();
	EXPECT_FALSE(Fullscreen()) << "switching to windowed when windowed changes nothing";
}

TEST_F(BaseGameWindow, NestedOptionsAndEmptySizesLeaveTheWindowAlone)
{
	CreateAndShow();
	Game->SetResolution(640, 400);
	int w = 0;
	int h = 0;
	WindowSizeSettled(640, 400, w, h);
	ASSERT_EQ(w, 640);
	ASSERT_EQ(h, 400);

	Game->bNest = true;
	Game->Calls = 0;
	Game->SetAllVideoOptions(720, 540, true, false, 0, 0);
	EXPECT_EQ(Game->Calls, 1) << "the nested call does nothing";
	WindowSizeSettled(720, 540, w, h);
	EXPECT_EQ(w, 720) << "the outer size wins";
	EXPECT_EQ(h, 540);
	EXPECT_EQ(VideoInt("WidthWindowed"), 720);
	Game->bNest = false;

	// A minimised window reports nothing: no resolution to keep or apply.
	const struct
	{
		int W, H;
	} empty[] = {{0, 0}, {0, 540}, {720, 0}, {-1, -1}};
	for (const auto& size : empty)
	{
		Game->Calls = 0;
		Game->SetResolution(size.W, size.H);
		EXPECT_EQ(Game->Calls, 0) << size.W << "x" << size.H;
		EXPECT_EQ(VideoInt("WidthWindowed"), 720) << size.W << "x" << size.H;
		EXPECT_EQ(VideoInt("HeightWindowed"), 540) << size.W << "x" << size.H;
		EXPECT_EQ(Game->RenderWidth, 720) << size.W << "x" << size.H;
		SDL_PumpEvents();
		SDL_GetWindowSize(Game->Window->Window, &w, &h);
		EXPECT_EQ(w, 720) << size.W << "x" << size.H;
		EXPECT_EQ(h, 540) << size.W << "x" << size.H;
	}
}

TEST_F(BaseGameWindow, WindowOffTheDesktopIsRecentredAndOneInsideKeepsItsPlace)
{
	CreateAndShow();
	SDL_Window* window = Game->Window->Window;
	SDL_SetWindowPosition(window, 10, 20);
	Game->SetCurrentWindowStyle(false);
	int x = 0;
	int y = 0;
	SDL_GetWindowPosition(window, &x, &y);
	EXPECT_EQ(x, 10) << "wholly inside: kept";
	EXPECT_EQ(y, 20);

	SDL_SetWindowPosition(window, DesktopW - 100, 20);
	Game->SetCurrentWindowStyle(false);
	SDL_GetWindowPosition(window, &x, &y);
	EXPECT_EQ(x, (DesktopW - WindowedW) / 2) << "partly off the desktop: centred";
	EXPECT_EQ(y, (DesktopH - WindowedH) / 2);
}

TEST_F(BaseGameWindow, CursorGrab)
{
	Game->setupWindow();
	ASSERT_NE(Game->Window, nullptr);
	SDL_Window* window = Game->Window->Window;
	Game->LockCursor(true);
	EXPECT_FALSE(Grabbed(window)) << "no grab before the window is live";

	SDL_ShowWindow(window);
	Game->bWindowLive = true;
	Game->bMouseReleased = true;
	Game->LockCursor(true);
	EXPECT_FALSE(Grabbed(window)) << "a released mouse stays free";

	ASSERT_TRUE(Config->SetVariableValue(Input, NHashedString("LockCursor"), "1"));
	EXPECT_TRUE(Grabbed(window)) << "the LockCursor option takes the grab even for a menu";
	ASSERT_TRUE(Config->SetVariableValue(Input, NHashedString("LockCursor"), "0"));
	EXPECT_FALSE(Grabbed(window)) << "turning the option off releases it";

	Game->bMouseReleased = false;
	Game->LockCursor(false);
	EXPECT_TRUE(Grabbed(window)) << "in play the grab is taken";
	Game->UnlockCursor();
	EXPECT_FALSE(Grabbed(window));
}

TEST_F(BaseGameWindow, ActivationHooksTakeAndReleaseTheGrab)
{
	EXPECT_FALSE(Game->AppWndHasFocus()) << "no window yet";
	Game->DeactivateWindow();
	Game->ActivateWindow(false);
	EXPECT_NE(NInputHandler::Instance, nullptr) << "activation makes sure the input handler exists";

	CreateAndShow(false);
	SDL_Window* window = Game->Window->Window;
	EXPECT_TRUE(Game->AppWndHasFocus());
	Game->UnlockCursor();
	Game->ActivateWindow(true);
	EXPECT_FALSE(Grabbed(window)) << "activation that keeps the cursor takes no grab";
	Game->ActivateWindow(false);
	EXPECT_TRUE(Grabbed(window)) << "activation takes the grab";
	Game->DeactivateWindow();
	EXPECT_FALSE(Grabbed(window)) << "deactivation releases it";
	Game->CloseWindow();
	EXPECT_NE(Game->Window, nullptr) << "closing does nothing in the base";
}

TEST_F(BaseGameWindow, OpeningAnAddressOrTheDonationPageLeavesFullscreen)
{
	CreateAndShow();
	for (const bool bDonation : {false, true})
	{
		ASSERT_TRUE(Config->SetVariableValue(Video, NHashedString("Fullscreen"), "1"));
		ASSERT_TRUE(Fullscreen());
		if (bDonation)
			Game->OpenDonationWindow();
		else
			Game->OpenURL(NString("https://drellwick.example/"));
		EXPECT_FALSE(Fullscreen()) << (bDonation ? "the donation page" : "an address") << " switches to windowed";
	}
	Game->OpenURL(NString("https://drellwick.example/"));
	EXPECT_FALSE(Fullscreen()) << "a windowed game stays windowed";
}

// The debug camera on the game's camera, from the input handler's key state and mouse motion, over one
// fixed step of a quarter second in a frame of half a second (so a turn's share of the frame is a half).
TEST_F(BaseGameWindow, DebugCameraFliesByTheKeysAndTheMouse)
{
	NInputHandler* input = NInputHandler::GetInstance();
	NCamera camera(75.0f, 1.0f, 0.1f, 100.0f);
	Game->Camera = &camera;
	Game->bDebugCamera = true;
	Game->FixedStep = 0.25f;
	Game->FrameDelta = 0.5f;
	const auto Reset = [&]()
	{
		camera = NCamera(75.0f, 1.0f, 0.1f, 100.0f);
		std::fill(std::begin(input->CurrentState.Keys), std::end(input->CurrentState.Keys), 0);
		input->CurrentState.Mouse.x = 0;
		input->CurrentState.Mouse.y = 0;
	};

	Reset();
	input->CurrentState.Keys[SDL_SCANCODE_W] = 1;
	Game->DoDebugCameraMovement();
	EXPECT_EQ(camera.Pos.x, 0.0f) << "nothing without a window";
	Game->setupWindow();
	ASSERT_NE(Game->Window, nullptr);
	Game->Console.bOpen = true;
	Game->DoDebugCameraMovement();
	EXPECT_EQ(camera.Pos.x, 0.0f) << "nothing while paused";
	Game->Console.bOpen = false;

	struct Case
	{
		SDL_Scancode Key;
		NVec3 Moved;
	};
	const Case moves[] = {
	    {SDL_SCANCODE_W, NVec3(0.75f, 0.0f, 0.0f)},     {SDL_SCANCODE_S, NVec3(-0.75f, 0.0f, 0.0f)},
	    {SDL_SCANCODE_A, NVec3(0.0f, 0.75f, 0.0f)},     {SDL_SCANCODE_D, NVec3(0.0f, -0.75f, 0.0f)},
	    {SDL_SCANCODE_SPACE, NVec3(0.0f, 0.0f, 0.75f)}, {SDL_SCANCODE_LCTRL, NVec3(0.0f, 0.0f, -0.75f)},
	    {SDL_SCANCODE_Q, NVec3(0.0f, 0.0f, 0.0f)},      {SDL_SCANCODE_E, NVec3(0.0f, 0.0f, 0.0f)},
	};
	for (const Case& c : moves)
	{
		Reset();
		input->CurrentState.Keys[c.Key] = 1;
		Game->update_game();
		EXPECT_NEAR(camera.Pos.x, c.Moved.x, 1e-6f) << SDL_GetScancodeName(c.Key);
		EXPECT_NEAR(camera.Pos.y, c.Moved.y, 1e-6f) << SDL_GetScancodeName(c.Key);
		EXPECT_NEAR(camera.Pos.z, c.Moved.z, 1e-6f) << SDL_GetScancodeName(c.Key);
	}

	// Q and E roll by 1.5 x d: the camera's up turns about forward (x) by -/+0.375 radians.
	for (const float sign : {-1.0f, 1.0f})
	{
		Reset();
		input->CurrentState.Keys[sign < 0.0f ? SDL_SCANCODE_Q : SDL_SCANCODE_E] = 1;
		Game->DoDebugCameraMovement();
		EXPECT_NEAR(std::atan2(-camera.Up.y, camera.Up.z), sign * 0.375f, 1e-5f) << "roll " << sign;
	}

	// The mouse: 100 pixels right yaws by 100 x -0.001 x 0.5 = -0.05 radians about the up axis; 40
	// pixels down pitch it by -0.02, away from up.
	Reset();
	input->CurrentState.Mouse.x = 100;
	Game->DoDebugCameraMovement();
	EXPECT_NEAR(std::atan2(camera.Forward.y, camera.Forward.x), -0.05f, 1e-5f) << "yaw";
	Reset();
	input->CurrentState.Mouse.y = 40;
	Game->DoDebugCameraMovement();
	EXPECT_NEAR(std::atan2(camera.Forward.z, camera.Forward.x), -0.02f, 1e-5f) << "pitch";
	Reset();
	input->CurrentState.Mouse.x = 100;
	Game->FrameDelta = 0.0f;
	Game->DoDebugCameraMovement();
	EXPECT_EQ(camera.Forward.x, 1.0f) << "a frame without length turns nothing (no division by zero)";
	EXPECT_FALSE(std::isnan(camera.Forward.y));

	Game->bDebugCamera = false;
	Reset();
	input->CurrentState.Keys[SDL_SCANCODE_W] = 1;
	Game->update_game();
	EXPECT_EQ(camera.Pos.x, 0.0f) << "a game that does not want it moves nothing";
	NSubroutineMgr::DestroyInstance();
	NTickableManager::DestroyInstance();
	NControlConfig::DestroyInstance();
}
