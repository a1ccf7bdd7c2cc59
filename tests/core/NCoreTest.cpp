/*
 * Checks the timer, the message box wrapper and the default program settings. The timer works from
 * stored counts: an update moves LastCount, a resume moves StartCount, and the absolute time is
 * derived from the two without reading the clock. Message boxes are recorded by the test support
 * code and read back from there. The settings tests change NCore's static instance and quit flag,
 * which other tests in the same program share, so they must put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "core/NTimer.h"
#include "support/TestSupport.h"

TEST(NTimer, AbsoluteTimeMovesOnlyOnUpdate)
{
	NTimer timer;
	ASSERT_TRUE(timer.init());
	EXPECT_EQ(timer.getAbsoluteTime(), 0.0f) << "no update yet";
	timer.update();
	const float first = timer.getAbsoluteTime();
	EXPECT_GE(first, 0.0f);
	EXPECT_EQ(timer.getAbsoluteTime(), first) << "reading twice without an update gives the same time";
}

// Without an argument, pause flips the state, so the first call pauses and the second resumes.
TEST(NTimer, PausedUpdatesGiveZeroDeltaAndResumeRemovesThePausedSpan)
{
	NTimer timer;
	ASSERT_TRUE(timer.init());
	EXPECT_TRUE(timer.pause()) << "pause returns the new state";
	timer.update();
	EXPECT_EQ(timer.DeltaSeconds, 0.0) << "paused update";
	const uint64_t startBefore = timer.StartCount;
	EXPECT_FALSE(timer.pause());
	EXPECT_GE(timer.StartCount, startBefore) << "resuming moves the start by the paused span";
	// Pushing the start forward by exactly the paused span is what removes the pause from time
	// measured since the start.
	EXPECT_EQ(timer.StartCount - startBefore, timer.PauseEndCount - timer.PauseStartCount);
}

TEST(NTimer, DeltasMeasureFromInitAndPausedSpansLeaveTheTotal)
{
	NTimer timer;
	ASSERT_TRUE(timer.init());
	SDL_Delay(30);
	timer.update();
	// The limit is a little under the 30 ms delay to leave room for rounding in the clock.
	EXPECT_GE(timer.DeltaSeconds, 0.025) << "the first update measures from init";
	EXPECT_FLOAT_EQ(timer.getAbsoluteTime(), static_cast<float>(timer.DeltaSeconds));
	timer.update();
	EXPECT_LT(timer.DeltaSeconds, 0.02) << "two updates with no time between them";

	const float running = timer.getAbsoluteTime();
	SDL_Delay(20);
	EXPECT_EQ(timer.getAbsoluteTime(), running) << "time passing without an update changes nothing";

	timer.pause(true);
	SDL_Delay(200);
	const uint64_t lastBefore = timer.LastCount;
	timer.update();
	EXPECT_EQ(timer.DeltaSeconds, 0.0);
	// If LastCount stood still during a pause, the first delta after the resume would contain the
	// whole pause.
	EXPECT_GT(timer.LastCount, lastBefore) << "a paused update still moves LastCount";
	// StartCount is corrected only on resume, so until then the total still includes the paused
	// time.
	EXPECT_GE(timer.getAbsoluteTime(), running + 0.19f) << "the total advances with paused updates";

	timer.pause(false);
	timer.update();
	const float resumed = timer.getAbsoluteTime();
	EXPECT_GE(resumed, running) << "running time is kept";
	// Some 20 ms passed unpaused before the pause began. With the 200 ms pause left in, the total
	// would be at least running + 0.2, so a limit of 0.15 tells the two apart and still leaves
	// slack for a slow machine.
	EXPECT_LT(resumed, running + 0.15f) << "the paused span is taken out";
}

TEST(NTimer, RepeatedPauseStatesChangeNothing)
{
	NTimer timer;
	ASSERT_TRUE(timer.init());
	const uint64_t start = timer.StartCount;
	timer.pause(false);
	EXPECT_FALSE(timer.bPaused);
	// A resume that did not check the state would shift the start by whatever span the pause
	// counts happened to hold.
	EXPECT_EQ(timer.StartCount, start) << "resuming a running timer removes no span";

	timer.pause(true);
	const uint64_t pausedAt = timer.PauseStartCount;
	SDL_Delay(5);
	timer.pause(true);
	EXPECT_TRUE(timer.bPaused);
	// Overwriting the start of the pause would make the first 5 ms count as running time.
	EXPECT_EQ(timer.PauseStartCount, pausedAt) << "pausing again keeps the span that began first";
}

TEST(NTimer, AbsoluteTimeDoesNotWrapBeforeTheUpdateAfterAResume)
{
	// A resume with no update during the pause moves StartCount past LastCount until the next update.
	NTimer timer;
	ASSERT_TRUE(timer.init());
	// The counts are unsigned, so 1000 - 1500 would wrap to a huge number; the timer has to answer
	// 0 instead.
	timer.LastCount = 1000;
	timer.StartCount = 1500;
	EXPECT_EQ(timer.getAbsoluteTime(), 0.0f);
}

TEST(NMessageBox, NullTextsShowNothingAndStylesPassThrough)
{
	// The record of shown boxes outlives a single test, so it is emptied before anything is
	// counted.
	testsupport::ClearShownBoxes();
	NMessageBox::Show(nullptr, "title", NMessageBoxStyle_Error);
	NMessageBox::Show("message", nullptr, NMessageBoxStyle_Error);
	EXPECT_TRUE(testsupport::ShownBoxes().empty());

	NMessageBox::Show("boom", "Error", NMessageBoxStyle_Error);
	// 4 is passed as a plain number to show that styles are not limited to the named constants.
	NMessageBox::Show("plain", "Note", 4);
	const auto boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 2u);
	EXPECT_EQ(boxes[0].Message, "boom");
	EXPECT_EQ(boxes[0].Title, "Error");
	EXPECT_EQ(boxes[0].Style, 1);
	EXPECT_EQ(boxes[1].Style, 4);
}

TEST(NCore, DefaultAnswersAndNullAfterQuit)
{
	NCore* core = NCore::GetInstance();
	ASSERT_NE(core, nullptr);
	EXPECT_STREQ(core->GetConfigFolderName(), "Config/");
	EXPECT_STREQ(core->GetLogsFolderName(), "Logs/");
	EXPECT_STREQ(core->GetPublisherName(), "Drellwick Games");
	EXPECT_FALSE(core->DoLogging());

	// From here on the pointer held in core is dangling. Instance must be set to null as well, or
	// GetInstance would hand out the deleted object.
	delete NCore::Instance;
	NCore::Instance = nullptr;
	NCore::WantsToQuit = true;
	EXPECT_EQ(NCore::GetInstance(), nullptr) << "no settings object is made after quit";
	// GetInstance would keep returning null for the tests that follow if the flag stayed set. The
	// call after it also creates a new settings object for them.
	NCore::WantsToQuit = false;
	EXPECT_NE(NCore::GetInstance(), nullptr);
}

TEST(NCore, EveryDefaultAnswer)
{
	NCore core;
	struct TextCase
	{
		const char* Name;
		const char* Got;
		const char* Expected;
	} texts[] = {
	    {"config", core.GetConfigFolderName(), "Config/"},
	    {"localization", core.GetLocalizationFolderName(), "Localization/"},
	    {"logs", core.GetLogsFolderName(), "Logs/"},
	    {"application", core.GetLocalAppDataPathName(), "Vorn Core"},
	    {"publisher", core.GetPublisherName(), "Drellwick Games"},
	    {"documents subfolder", core.GetLocalAppDataSubfolderName(), "My Games"},
	};
	for (const TextCase& c : texts)
		EXPECT_STREQ(c.Got, c.Expected) << c.Name;
	EXPECT_TRUE(core.IsUTF8());
	EXPECT_TRUE(core.IsCommandLineTool());
	core.SetDoLogging(true);
	EXPECT_FALSE(core.DoLogging()) << "the default switch cannot be turned on";
	core.DebuggerHook();
	core.OnQuit();
}
