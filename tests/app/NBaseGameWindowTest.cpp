#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "app/NWindow.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace
{
const NHashedString Video("Video");
const NHashedString Input("Input");

// Asks for other options while the screen resolution is being set: that call must do nothing.
class NestingGame : public NBaseGame
{
public:
	void OnSetScreenRes() override
	{
		++Calls;
		if (bNest)
			SetAllVideoOptions(640, 480, true, false, 0, 0);
	}
	int Calls = 0;
	bool bNest = false;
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
		Fixture.reset();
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
