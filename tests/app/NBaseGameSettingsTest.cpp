/*
 * Checks the base game's settings from registration to saved file. Registering a variable queues
 * its callback while callbacks are suppressed; lifting the suppression runs the queue, and from
 * then on SetVariableValue runs the callback at once. The callbacks either write a corrected value
 * back into the configuration or turn it into a field of the game, and the tests read both ends.
 * Tests that depend on the desktop's size or on a clean start build a new fixture for each case.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace
{
const NHashedString Video("Video");
const NHashedString Input("Input");
const NHashedString Accessibility("Accessibility");

// Counts entries, not distinct callbacks: the queue keeps one entry per change, so a callback
// shared by several variables appears several times.
int CountDeferred(NConfigFile* config, ConfigCallback callback)
{
	int count = 0;
	const NUtilVector<ConfigCallback>& list = config->GetDeferredCallbacks();
	for (uint32_t i = 0; i < list.Count; ++i)
		count += list.Data[i] == callback ? 1 : 0;
	return count;
}
} // namespace

TEST(BaseGameSettings, RegistrationQueuesEachCallbackOncePerVariable)
{
	// The false leaves callbacks suppressed after construction, so the queue can be counted before
	// anything runs.
	apptest::GameFixture fixture(1920, 1080, false);
	NConfigFile* config = fixture.Config;
	EXPECT_EQ(CountDeferred(config, &NBaseGame::ConfigCallback_FPS), 4);
	EXPECT_EQ(CountDeferred(config, &NBaseGame::ConfigCallback_Audio), 6);
	EXPECT_EQ(CountDeferred(config, &NBaseGame::ConfigCallback_Video), 3);
	EXPECT_EQ(config->GetNumSections(), 5);
	// Summed over all sections, so a variable added or removed anywhere changes this total, and
	// with it the golden file of a fresh configuration.
	int variables = 0;
	for (int i = 0; i < config->GetNumSections(); ++i)
		variables += config->GetNumVariables(config->GetSectionName(i));
	EXPECT_EQ(variables, 50);
	config->ToggleSuppressCallbacks(false);
	EXPECT_EQ(config->GetDeferredCallbacks().Count, 0u);
	EXPECT_FLOAT_EQ(fixture.Game->MaxGameStep, 0.1f);
	EXPECT_FLOAT_EQ(fixture.Game->RecordingStep, 1.0f / 60.0f);
	EXPECT_EQ(fixture.Game->RenderWidth, 1920) << "the flush applied the video options";
}

// Both sides must be smaller than the desktop's, equality is not enough: 1024x768 falls to
// 800x600, while 1025x769 still takes 1024x768. One side can rule a size out, as the width does
// for 1024x1200. The smallest size, 320x240, is also the answer when nothing fits, as on 100x100.
TEST(BaseGameSettings, WindowedDefaultFitsStrictlyInsideTheDesktop)
{
	struct Row
	{
		int DesktopW, DesktopH, W, H;
	} rows[] = {{1280, 1024, 1024, 768}, {1024, 768, 800, 600},  {640, 480, 320, 240},
	            {1025, 769, 1024, 768},  {1024, 1200, 800, 600}, {100, 100, 320, 240}};
	for (const Row& row : rows)
	{
		apptest::GameFixture fixture(row.DesktopW, row.DesktopH);
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthWindowed")), row.W)
		    << row.DesktopW << "x" << row.DesktopH;
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("HeightWindowed")), row.H)
		    << row.DesktopW << "x" << row.DesktopH;
		EXPECT_EQ(fixture.Config->GetVariableValue_Int(Video, NHashedString("WidthFullscreen")), row.DesktopW);
	}
}

TEST(BaseGameSettings, FreshConfigFileMatchesGolden)
{
	const char* golden = std::getenv("TAVRIN_APP_GOLDEN");
	// Must stop the test here, because building a std::string from a null pointer below is
	// undefined.
	ASSERT_NE(golden, nullptr);
	apptest::GameFixture fixture(1280, 1024);
	EXPECT_TRUE(fixture.Game->DoLogging());
	fixture.Game->SetDoLogging(false);
	EXPECT_FALSE(fixture.Game->DoLogging());
	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	// The folder is new and holds no such file, so loading writes one with the defaults, which is
	// what gets compared.
	fixture.Config->LoadConfigFile(path.c_str());
	const std::string expected = testsupport::ReadFile(std::string(golden) + "/FreshConfig.ini");
	// Otherwise an empty golden text would match an empty result.
	ASSERT_FALSE(expected.empty());
	EXPECT_EQ(testsupport::ReadFile(path), expected);
}

TEST(BaseGameSettings, LoggingSwitchIsIgnoredWhileConfigurationIsPending)
{
	// Drops any configuration left by an earlier test, so the game is built with its settings
	// still pending. The same call at the end keeps this one from reaching the next test.
	NConfigFile::DestroyInstance();
	NBaseGame game;
	EXPECT_TRUE(game.DoLogging());
	game.SetDoLogging(false);
	EXPECT_TRUE(game.DoLogging());
	EXPECT_EQ(NCore::GetInstance(), &game);
	NConfigFile::DestroyInstance();
}

// Values the callbacks correct or turn into fields, one row per console line.
TEST(BaseGameSettings, CallbacksCorrectAndConvertValues)
{
	// ColorBlindType wraps over 0..4, also from below: 7 gives 2, -1 gives 4, and -2147483648
	// leaves -3, which becomes 2. Tate outside 0..3 goes back to 0 instead of to the nearest end,
	// and PixelSize is raised to at least 1.
	struct Row
	{
		const char* Section;
		const char* Name;
		const char* Text;
		const char* ReadBack; // the variable's unqualified line prefix expected
	} rows[] = {
	    {"Accessibility", "ColorBlindType", "7", "    ColorBlindType: 2"},
	    {"Accessibility", "ColorBlindType", "-1", "    ColorBlindType: 4"},
	    {"Accessibility", "ColorBlindType", "1000000000", "    ColorBlindType: 0"},
	    {"Accessibility", "ColorBlindType", "-2147483648", "    ColorBlindType: 2"},
	    {"Video", "Tate", "5", "    Tate: 0"},
	    {"Video", "Tate", "-1", "    Tate: 0"},
	    {"Video", "Tate", "3", "    Tate: 3"},
	    {"Video", "PixelSize", "0.5", "    PixelSize: 1.000000"},
	};
	for (const Row& row : rows)
	{
		apptest::GameFixture fixture(1920, 1080);
		EXPECT_TRUE(fixture.Config->SetVariableValue(NHashedString(row.Section), NHashedString(row.Name), row.Text));
		NString line;
		fixture.Config->GetVariableString(NHashedString(row.Section), NHashedString(row.Name), line, false);
		// rfind with position 0 only matches at the start, so text after the value is ignored.
		EXPECT_EQ(std::string(line.getString()).rfind(row.ReadBack, 0), 0u)
		    << row.Name << " " << row.Text << ": " << line.getString();
	}
}

// 1000000002 wraps to 2. The callback is called by hand because suppression only queues it; its
// write of the corrected value queues one more entry, making two. A wrap that stepped by five
// through the variable would queue one for every step.
TEST(BaseGameSettings, ColorBlindWrapQueuesOneCallbackUnderSuppression)
{
	apptest::GameFixture fixture(1920, 1080);
	fixture.Config->ToggleSuppressCallbacks(true);
	fixture.Config->SetVariableValue(Accessibility, NHashedString("ColorBlindType"), "1000000002");
	EXPECT_EQ(CountDeferred(fixture.Config, &NBaseGame::ConfigCallback_ColorBlind), 1);
	NBaseGame::ConfigCallback_ColorBlind();
	EXPECT_EQ(fixture.Config->GetVariableValue_Int(Accessibility, NHashedString("ColorBlindType")), 2);
	EXPECT_EQ(CountDeferred(fixture.Config, &NBaseGame::ConfigCallback_ColorBlind), 2)
	    << "the wrap is one change with one callback";
	fixture.Config->ToggleSuppressCallbacks(false);
}

TEST(BaseGameSettings, FieldsFollowTheirVariables)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	NConfigFile* config = fixture.Config;
	// A mouse scalar s gives 1 + s from zero up and 1 / (1 - s) below: 2 gives 3, -5 gives 1/6.
	// Brightness b gives 2 to the power -b. A frame rate gives its inverse as a step, and zero or
	// less gives a step of 0. A null section stands for the variables outside any section.
	struct Row
	{
		const char* Section;
		const char* Name;
		const char* Text;
		float NBaseGame::*Field;
		float Expected;
	} rows[] = {
	    {"Input", "MouseScalar", "-1", &NBaseGame::MouseScale, 0.5f},
	    {"Input", "MouseScalar", "2", &NBaseGame::MouseScale, 3.0f},
	    {"Input", "MouseScalar", "-5", &NBaseGame::MouseScale, 1.0f / 6.0f},
	    {"Video", "Brightness", "0.5", &NBaseGame::BrightnessFactor, 0.70710678f},
	    {"Video", "Brightness", "-1", &NBaseGame::BrightnessFactor, 2.0f},
	    {nullptr, "FixedGameFPS", "60", &NBaseGame::FixedGameStep, 1.0f / 60.0f},
	    {nullptr, "FixedGameFPS", "0", &NBaseGame::FixedGameStep, 0.0f},
	    {nullptr, "FixedEngineFPS", "-3", &NBaseGame::FixedEngineStep, 0.0f},
	    {nullptr, "MinGameFPS", "20", &NBaseGame::MaxGameStep, 0.05f},
	};
	for (const Row& row : rows)
	{
		ASSERT_TRUE(config->SetVariableValue(row.Section != nullptr ? NHashedString(row.Section) : gNullStr,
		                                     NHashedString(row.Name), row.Text));
		EXPECT_NEAR(game->*row.Field, row.Expected, 1e-5f) << row.Name << " " << row.Text;
	}
	EXPECT_TRUE(game->HACK_CanAdjustPostEffects());
	ASSERT_TRUE(config->SetVariableValue(gNullStr, NHashedString("HighPerfMode"), "true"));
	EXPECT_FALSE(game->HACK_CanAdjustPostEffects());
	ASSERT_TRUE(config->SetVariableValue(gNullStr, NHashedString("Language"), "XXX"));
	EXPECT_TRUE(game->bStringTableTestMode);
	ASSERT_TRUE(config->SetVariableValue(gNullStr, NHashedString("Language"), "xxxx"));
	EXPECT_FALSE(game->bStringTableTestMode);
}

TEST(BaseGameSettings, ResaveWritesIntoTheConfigurationFolder)
{
	// Declared before the fixture, so the data folder is already redirected when the game starts
	// and is still there when the fixture is destroyed.
	testsupport::TempDataHome home;
	apptest::GameFixture fixture(1920, 1080);
	fixture.Game->ResaveConfig();
	const std::string text = testsupport::ReadFile(home.Path() + "/" + fixture.Game->GetPublisherName() +
	                                               "/Vorn Base Game/Config/Config.ini");
	// Language comes first, is empty by default, and lines end in CR LF.
	EXPECT_EQ(text.rfind("Language: \r\n", 0), 0u) << text;
}
