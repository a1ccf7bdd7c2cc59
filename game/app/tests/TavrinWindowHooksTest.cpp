// The game's window hooks on a real window of the test's X server: each reaches the framework's own, also
// when called through the framework's class.
#include "app/TavrinGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "AppTestSupport.h"
#include "app/NWindow.h"
#include "input/NInputHandler.h"
#include "support/TestSupport.h"

namespace
{

// Whether the window asks for the mouse grab (SDL takes the pointer itself only while the window has the
// input focus, which a window on a server without a window manager may never get).
bool Grabbed(SDL_Window* window)
{
	return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_GRABBED) != 0;
}

class TavrinWindowHooks : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		SDL_DisplayMode desktop;
		ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
		Game = new TavrinGame();
		Fixture = std::make_unique<apptest::GameFixture>(desktop.w, desktop.h, true, Game);
		ASSERT_TRUE(Fixture->Config->SetVariableValue(NHashedString("Video"), NHashedString("Fullscreen"), "0"));
		Game->setupWindow();
		ASSERT_NE(Game->Window, nullptr);
		ASSERT_NE(Game->Window->Window, nullptr);
		SDL_ShowWindow(Game->Window->Window);
		Game->bWindowLive = true;
		// In play: the mouse is not released to a menu, so activation takes the grab.
		Game->bMouseReleased = false;
	}
	void TearDown() override
	{
		if (Game != nullptr && Game->Window != nullptr && Game->Window->Window != nullptr)
			SDL_SetWindowGrab(Game->Window->Window, SDL_FALSE);
		Fixture.reset();
		NInputHandler::DestroyInstance();
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	testsupport::TempDataHome DataHome;
	std::unique_ptr<apptest::GameFixture> Fixture;
	TavrinGame* Game = nullptr;
};

} // namespace

TEST_F(TavrinWindowHooks, ActivationTakesTheGrabDeactivationReleasesItAndClosingKeepsTheWindow)
{
	SDL_Window* window = Game->Window->Window;
	NBaseGame* framework = Game;
	NInputHandler::DestroyInstance();
	const struct
	{
		const char* Name;
		void (*Hook)(TavrinGame&, NBaseGame&);
		bool Grab;
	} steps[] = {
	    {"the game's activation", [](TavrinGame& game, NBaseGame&) { game.ActivateWindow(); }, true},
	    {"the game's deactivation", [](TavrinGame& game, NBaseGame&) { game.DeactivateWindow(); }, false},
	    {"activation through the framework", [](TavrinGame&, NBaseGame& base) { base.ActivateWindow(false); }, true},
	    {"deactivation through the framework", [](TavrinGame&, NBaseGame& base) { base.DeactivateWindow(); }, false},
	    {"the framework's form that keeps the cursor", [](TavrinGame& game, NBaseGame&) { game.ActivateWindow(true); },
	     false},
	};
	for (const auto& step : steps)
	{
		step.Hook(*Game, *framework);
		EXPECT_EQ(Grabbed(window), step.Grab) << step.Name;
	}
	EXPECT_NE(NInputHandler::Instance, nullptr) << "activation makes sure the input handler exists";

	Game->ActivateWindow();
	framework->CloseWindow();
	Game->CloseWindow();
	EXPECT_EQ(Game->Window->Window, window) << "closing leaves the window to the program's end";
	EXPECT_TRUE(Game->bWindowLive);
	EXPECT_TRUE(Grabbed(window)) << "closing does not touch the grab";
}
