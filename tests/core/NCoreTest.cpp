#include <gtest/gtest.h>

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
	EXPECT_EQ(timer.StartCount - startBefore, timer.PauseEndCount - timer.PauseStartCount);
}

TEST(NMessageBox, NullTextsShowNothingAndStylesPassThrough)
{
	testsupport::ClearShownBoxes();
	NMessageBox::Show(nullptr, "title", NMessageBoxStyle_Error);
	NMessageBox::Show("message", nullptr, NMessageBoxStyle_Error);
	EXPECT_TRUE(testsupport::ShownBoxes().empty());

	NMessageBox::Show("boom", "Error", NMessageBoxStyle_Error);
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

	delete NCore::Instance;
	NCore::Instance = nullptr;
	NCore::WantsToQuit = true;
	EXPECT_EQ(NCore::GetInstance(), nullptr) << "no settings object is made after quit";
	NCore::WantsToQuit = false;
	EXPECT_NE(NCore::GetInstance(), nullptr);
}
