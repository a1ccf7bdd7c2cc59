/*
 * Checks how a game turns its video settings into render size, window size, margins and mouse
 * coordinates, mostly for a 1920x1080 desktop and without a real window. The usual path is to
 * build a GameFixture, call SetAllVideoOptions or change a Video variable, then read the game's
 * derived fields and the values stored in the configuration. Two tests cover callbacks: options
 * requested from inside a resolution change, and options applied while callbacks are suppressed.
 * The last test checks the parser that reads a width and a height from command text.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "AppTestSupport.h"

namespace
{
const NHashedString Video("Video");

bool Fullscreen(NConfigFile* config)
{
	return config->GetVariableValue_Bool(Video, NHashedString("Fullscreen"));
}
} // namespace

TEST(BaseGameVideo, WindowedWithPixelSizeTwo)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	game->SetAllVideoOptions(800, 600, true, false, 0, 0);
	// Changing PixelSize after the options recomputes the render size at once: 800 / 2 = 400 and
	// 600 / 2 = 300, while the window keeps its width of 800.
	ASSERT_TRUE(fixture.Config->SetVariableValue(Video, NHashedString("PixelSize"), "2"));
	EXPECT_EQ(game->RenderWidth, 400);
	EXPECT_EQ(game->RenderHeight, 300);
	EXPECT_EQ(game->WindowWidth, 800);
	EXPECT_NEAR(game->RenderAspect, 1.3333f, 1e-4f);
	// These are inverse half extents in canvas units, not pixels: half the width is 512 and half
	// the height is 512 / 1.3333 = 384, whose inverse is about 0.0026.
	EXPECT_FLOAT_EQ(game->InvHalfScreenWidth, 1.0f / 512.0f);
	EXPECT_NEAR(game->InvHalfScreenHeight, 0.0026f, 1e-4f);
	EXPECT_NEAR(game->SafeMarginX, 0.0f, 1e-6f);
	EXPECT_NEAR(game->SafeMarginY, 0.0f, 1e-6f);
}

TEST(BaseGameVideo, WidePictureHasSideMargins)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	game->SetAllVideoOptions(1280, 720, true, false, 0, 0);
	EXPECT_FALSE(Fullscreen(fixture.Config));
	EXPECT_EQ(game->RenderWidth, 1280);
	// The margins leave a 4:3 area: 720 x 4 / 3 = 960 pixels, so (1280 - 960) / 1280 = 0.25 of the
	// width lies outside it, 160 pixels a side. The 1024 canvas units span those 960 pixels.
	EXPECT_FLOAT_EQ(game->SafeMarginX, 0.25f);
	EXPECT_FLOAT_EQ(game->SafeOffsetX, -160.0f);
	EXPECT_FLOAT_EQ(game->CanvasUnitsPerPixelX, 1024.0f / 960.0f);
	EXPECT_FLOAT_EQ(game->SafeMarginY, 0.0f);
}

TEST(BaseGameVideo, RotationAspectAndFullscreenSizes)
{
	// Tate 1 and 3 swap the render sides but not the window's. A fixed aspect shrinks one side and
	// rounds to the nearest pixel: 720 x 1.3333 gives 960, and 1280 / 3 = 426.67 gives 427.
	// Fullscreen keeps the 1280x720 render size in a window as large as the desktop.
	struct Row
	{
		const char* Name; // a Video variable set before the options
		const char* Text;
		bool bFullscreen;
		int RenderW, RenderH, WindowW, WindowH;
	} rows[] = {
	    {"Tate", "1", false, 720, 1280, 1280, 720},
	    {"Tate", "3", false, 720, 1280, 1280, 720},
	    {"FixedAspectRatio", "1.3333", false, 960, 720, 1280, 720},
	    {"FixedAspectRatio", "3", false, 1280, 427, 1280, 720},
	    {"FXAA", "0", true, 1280, 720, 1920, 1080},
	};
	for (const Row& row : rows)
	{
		apptest::GameFixture fixture(1920, 1080);
		ASSERT_TRUE(fixture.Config->SetVariableValue(Video, NHashedString(row.Name), row.Text));
		// The last argument is the rotation, so the stored Tate value is passed back in; a fixed 0
		// would ask for an unrotated picture in the Tate rows.
		fixture.Game->SetAllVideoOptions(1280, 720, true, row.bFullscreen, 0,
		                                 fixture.Config->GetVariableValue_Int(Video, NHashedString("Tate")));
		EXPECT_EQ(fixture.Game->RenderWidth, row.RenderW) << row.Name << " " << row.Text;
		EXPECT_EQ(fixture.Game->RenderHeight, row.RenderH) << row.Name << " " << row.Text;
		EXPECT_EQ(fixture.Game->WindowWidth, row.WindowW) << row.Name << " " << row.Text;
		EXPECT_EQ(fixture.Game->WindowHeight, row.WindowH) << row.Name << " " << row.Text;
	}
}

TEST(BaseGameVideo, DesktopSizedWindowStaysWindowed)
{
	// The video page's windowed choice at the desktop's own size (the only mode a one-mode display
	// offers) is kept, and its size is the windowed size.
	apptest::GameFixture fixture(1920, 1080);
	// Going fullscreen first gives the second call a state to leave, so the check after it cannot
	// pass on a value that was windowed all along.
	fixture.Game->SetAllVideoOptions(1920, 1080, true, true, 0, 0);
	EXPECT_TRUE(Fullscreen(fixture.Config));
	fixture.Game->SetAllVideoOptions(1920, 1080, true, false, 0, 0);
	EXPECT_FALSE(Fullscreen(fixture.Config)) << "a desktop-sized window stays a window";
	EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthWindowed")), 1920);
	EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("HeightWindowed")), 1080);
	EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthFullscreen")), 1920);
}

TEST(BaseGameVideo, FxaaIsClampedAndSizesBelowOnePixelAreIgnored)
{
	apptest::GameFixture fixture(1920, 1080);
	fixture.Game->SetAllVideoOptions(1280, 720, false, false, 9, 0);
	EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("FXAA")), 4);
	EXPECT_FALSE(fixture.Config->GetVariableValue_Bool(Video, NHashedString("VSync")));
	// Each bad size is tried once as the width and once as the height; both calls must leave the
	// 1280x720 set above, in the configuration and in the picture.
	for (int size : {0, -5})
	{
		fixture.Game->SetResolution(size, 720);
		fixture.Game->SetResolution(1280, size);
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthWindowed")), 1280);
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("HeightWindowed")), 720);
		EXPECT_EQ(fixture.Game->RenderWidth, 1280);
	}
}

// Values strtod reads from the file that would divide by zero or convert NaN to an integer.
TEST(BaseGameVideo, OutlandishPixelSizeAndAspectKeepThePictureValid)
{
	// Infinite and NaN values leave the full 1280x720 picture. Finite extremes are applied, but no
	// side falls below one pixel: 1280 / 1e30 rounds to 0 and becomes 1, and an aspect of 1e-30
	// does the same to the width.
	struct Row
	{
		const char* Name;
		const char* Text;
		int RenderW, RenderH;
	} rows[] = {
	    {"PixelSize", "inf", 1280, 720},
	    {"PixelSize", "nan", 1280, 720},
	    {"PixelSize", "1e30", 1, 1},
	    {"PixelSize", "-inf", 1280, 720},
	    {"FixedAspectRatio", "inf", 1280, 720},
	    {"FixedAspectRatio", "nan", 1280, 720},
	    {"FixedAspectRatio", "1e30", 1280, 1},
	    {"FixedAspectRatio", "1e-30", 1, 720},
	};
	for (const Row& row : rows)
	{
		apptest::GameFixture fixture(1920, 1080);
		fixture.Game->SetAllVideoOptions(1280, 720, true, false, 0, 0);
		ASSERT_TRUE(fixture.Config->SetVariableValue(Video, NHashedString(row.Name), row.Text));
		NBaseGame* game = fixture.Game;
		EXPECT_EQ(game->RenderWidth, row.RenderW) << row.Name << " " << row.Text;
		EXPECT_EQ(game->RenderHeight, row.RenderH) << row.Name << " " << row.Text;
		// The integer sizes cannot show an infinity or a NaN, so the floating-point values derived
		// from them are checked as well, and then the mouse mapping.
		EXPECT_TRUE(std::isfinite(game->RenderAspect) && std::isfinite(game->InvHalfScreenWidth) &&
		            std::isfinite(game->SafeOffsetX) && std::isfinite(game->SafeOffsetY))
		    << row.Name << " " << row.Text;
		const NVec2 mouse = game->GetGameMousePosAt(10.0f, 10.0f, true);
		EXPECT_TRUE(std::isfinite(mouse.x) && std::isfinite(mouse.y)) << row.Name << " " << row.Text;
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthWindowed")), 1280)
		    << "the stored mode is untouched";
	}
}

TEST(BaseGameVideo, MousePositionInGameCoordinates)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	game->SetAllVideoOptions(1280, 720, true, false, 0, 0);
	// With true the result runs from -1 to 1 with y pointing up, so the window's top left corner
	// is (-1, 1). With false the same corner is (0, 0).
	NVec2 centre = game->GetGameMousePosAt(640.0f, 360.0f, true);
	EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
	EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
	NVec2 corner = game->GetGameMousePosAt(0.0f, 0.0f, true);
	EXPECT_NEAR(corner.x, -1.0f, 1e-6f);
	EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
	NVec2 pixels = game->GetGameMousePosAt(0.0f, 0.0f, false);
	EXPECT_NEAR(pixels.x, 0.0f, 1e-4f);
	EXPECT_NEAR(pixels.y, 0.0f, 1e-4f);
	EXPECT_EQ(game->GetGameMousePos(false).x, pixels.x) << "without a window the mouse is at (0, 0)";

	// Fullscreen 1280x720 in a 1920x1080 desktop window: the window's centre is the picture's centre.
	game->SetAllVideoOptions(1280, 720, true, true, 0, 0);
	centre = game->GetGameMousePosAt(960.0f, 540.0f, true);
	EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
	EXPECT_NEAR(centre.y, 0.0f, 1e-5f);

	// A window that reports no size is skipped rather than divided by.
	game->WindowWidth = 0;
	game->WindowHeight = 0;
	const NVec2 empty = game->GetGameMousePosAt(5.0f, 5.0f, true);
	EXPECT_TRUE(std::isfinite(empty.x) && std::isfinite(empty.y));
}

namespace
{
// Asks for other options while the screen resolution is being set: that call must do nothing.
class NestingGame : public NBaseGame
{
public:
	void OnSetScreenRes() override
	{
		// Counted before the nested request, so a request that got as far as this hook again would
		// raise Calls above 1.
		++Calls;
		SetAllVideoOptions(640, 480, true, false, 0, 0);
	}
	int Calls = 0;
};
} // namespace

TEST(BaseGameVideo, NestedSetAllVideoOptionsDoesNothing)
{
	// The configuration is a singleton, so it is dropped before and after the test to keep
	// variables from passing between tests. The inner block ends the game's life while the
	// configuration still exists.
	NConfigFile::DestroyInstance();
	{
		NestingGame game;
		game.SetDesktopSize(1920, 1080);
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(true);
		game.registerConfigVars();
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(false);
		// Cleared only after the suppression is lifted, because callbacks held back until then may
		// already have reached OnSetScreenRes.
		game.Calls = 0;
		game.SetAllVideoOptions(1280, 720, true, false, 0, 0);
		EXPECT_EQ(game.Calls, 1);
		EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_Int(Video, NHashedString("WidthWindowed")), 1280);
		EXPECT_EQ(game.RenderWidth, 1280);
	}
	NConfigFile::DestroyInstance();
}

namespace
{
int gOtherCalls = 0;
void OtherCallback()
{
	++gOtherCalls;
}
} // namespace

TEST(BaseGameVideo, OptionsAppliedDuringSuppressionLeaveTheQueueToItsOwner)
{
	apptest::GameFixture fixture(1920, 1080);
	fixture.Config->RegisterConfigVariable(NHashedString("Test"), NHashedString("Other"), 0, &OtherCallback);
	gOtherCalls = 0;
	// The test owns this suppression. SetAllVideoOptions has to apply its own changes inside it
	// without releasing callbacks that others have queued.
	fixture.Config->ToggleSuppressCallbacks(true);
	ASSERT_TRUE(fixture.Config->SetVariableValue(NHashedString("Test"), NHashedString("Other"), "1"));
	// Rotation 1 turns 1280x720 on its side, so a render width of 720 proves that the options took
	// effect before the suppression ended.
	fixture.Game->SetAllVideoOptions(1280, 720, false, false, 0, 1);
	EXPECT_EQ(gOtherCalls, 0) << "the outer suppression still holds the callback";
	EXPECT_EQ(fixture.Game->RenderWidth, 720) << "the options are applied at once";
	fixture.Config->ToggleSuppressCallbacks(false);
	EXPECT_EQ(gOtherCalls, 1) << "and it runs once when the owner lifts it";
	EXPECT_EQ(fixture.Game->RenderWidth, 720);
	EXPECT_FALSE(fixture.Config->GetVariableValue_Bool(Video, NHashedString("VSync")));
}

TEST(BaseGameVideo, ParseSetResCommandTable)
{
	// Blanks may precede either number, and exactly one separator stands between them. "1280x 720"
	// therefore passes, while in "1280 x 720" the space is already the separator and the x is no
	// number. Text after the height is ignored, and a width too large for an int becomes
	// 2147483647. The 0xD7 literal is split because a hex escape would otherwise swallow the
	// digits that follow it.
	struct Row
	{
		const char* Text;
		bool bAccepted;
		int W, H;
	} rows[] = {
	    {"1280x720", true, 1280, 720},
	    {"1280X720", true, 1280, 720},
	    {"1280\xD7"
	     "720",
	     true, 1280, 720},
	    {"1280 720", true, 1280, 720},
	    {"  1280x720", true, 1280, 720},
	    {"1024\t768 trailing?", true, 1024, 768},
	    {"1280x 720", true, 1280, 720},
	    {"x720", false, 0, 0},
	    {"1280x", false, 0, 0},
	    {"1280xx720", false, 0, 0},
	    {"1280 x 720", false, 0, 0},
	    {"", false, 0, 0},
	    {"1280", false, 0, 0},
	    {"-1280x720", false, 0, 0},
	    {"12a0x720", false, 0, 0},
	    {"99999999999x1", true, 2147483647, 1},
	};
	for (const Row& row : rows)
	{
		int w = 0;
		int h = 0;
		const bool accepted = NBaseGame::ParseSetResCommand(row.Text, w, h);
		EXPECT_EQ(accepted, row.bAccepted) << "\"" << row.Text << "\"";
		// The outputs are compared only for accepted text; the table promises nothing about them
		// after a refusal.
		if (accepted && row.bAccepted)
		{
			EXPECT_EQ(w, row.W) << row.Text;
			EXPECT_EQ(h, row.H) << row.Text;
		}
	}
	int w = 0;
	int h = 0;
	EXPECT_FALSE(NBaseGame::ParseSetResCommand(nullptr, w, h));
}
