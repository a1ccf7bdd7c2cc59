// Recording control changes, the ".nir" file and playback of a recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using namespace inputtest;
using testsupport::F32;
using testsupport::U32;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

class RecorderTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		H = NInputHandler::GetInstance();
		C = NControlConfig::GetInstance();
		// An excluded group first, so channel indices differ from configuration indices.
		C->RegisterGroup(N("Menus"), false, false, true, false);
		C->RegisterControl(N("Menus"), N("Accept"), false);
		C->RegisterGroup(N("Gameplay"), false, true, false, false);
		C->RegisterControl(N("Gameplay"), N("Jump"), false);
		C->RegisterControl(N("Gameplay"), N("Fire"), false);
		C->RegisterControl(N("Gameplay"), N("Still"), false);
		C->AddInputForControl(N("Menus"), N("Accept"), Key(40));
		C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
		C->AddInputForControl(N("Gameplay"), N("Fire"), Key(9));
		R = NInputRecorder::GetInstance();
	}
	void TearDown() override { ResetInput(); }

	// One fixed game step as the framework runs it: the controls tick, then the recorder.
	void GameStep()
	{
		C->Tick(0.02f, 0.0f, 2);
		R->Tick_CalcUpdate(0.02f, 2);
		R->Tick_CommitUpdate(0.02f, 2);
		H->PreviousState = H->CurrentState;
	}
	float Value(const char* control) { return C->GetValue(N("Gameplay"), N(control)); }

	NInputHandler* H = nullptr;
	NControlConfig* C = nullptr;
	NInputRecorder* R = nullptr;
	testsupport::TempDir Dir;
};

// Key 44 and key 9 pressed and released over eight steps.
const std::vector<std::pair<int, int>> Script = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 0}};

} // namespace

TEST_F(RecorderTest, RecordsChangesInChannelOrderAndSkipsUnrecordedGroups)
{
	R->ToggleRecording();
	ASSERT_EQ(R->Channels.Count, 3u) << "Menus is never recorded";
	EXPECT_EQ(R->Channels.Data[0].group, 1);
	H->CurrentState.Keys[40] = 1; // a Menus control changing records nothing
	GameStep();
	H->CurrentState.Keys[44] = 1;
	H->CurrentState.Keys[9] = 1;
	GameStep();
	ASSERT_EQ(R->Events.Count, 2u);
	EXPECT_EQ(R->Events.Data[0].channel, 0);
	EXPECT_EQ(R->Events.Data[1].channel, 1);
	EXPECT_EQ(R->Events.Data[0].tick, 1);
	EXPECT_EQ(R->Events.Data[1].tick, 1);
	EXPECT_EQ(R->Events.Data[1].value, 1.0f);
	GameStep();
	EXPECT_EQ(R->Events.Count, 2u) << "held controls do not change";
	R->ToggleRecording();
	EXPECT_EQ(R->Mode, NInputRecorder::Mode_Idle);
	EXPECT_EQ(R->Events.Count, 2u) << "stopping keeps the events";
}

TEST_F(RecorderTest, PlaybackReproducesTheRecordedRunAfterTheLeadIn)
{
	R->FixedStep = 0.02f;
	R->ToggleRecording();
	std::vector<std::pair<float, float>> recorded;
	for (const auto& keys : Script)
	{
		H->CurrentState.Keys[44] = static_cast<uint8_t>(keys.first);
		H->CurrentState.Keys[9] = static_cast<uint8_t>(keys.second);
		GameStep();
		recorded.emplace_back(Value("Jump"), Value("Fire"));
	}
	R->ToggleRecording();
	const std::string path = Dir.File("run.nir");
	ASSERT_TRUE(R->SaveToDisk(path.c_str()));
	R->Clear();
	R->LoadFromDisk(path.c_str());
	EXPECT_EQ(R->FixedStep, 0.02f);

	// Nothing held now: playback alone must produce the values.
	std::memset(H->CurrentState.Keys, 0, sizeof(H->CurrentState.Keys));
	H->PreviousState = H->CurrentState;
	R->TogglePlayback();
	EXPECT_TRUE(R->bEventsPending);
	for (int step = 0; step < 60; ++step)
	{
		EXPECT_FALSE(R->CanAdvance(0.0f, 2));
		EXPECT_EQ(R->GetFixedDeltaTime(), 0.0f);
		GameStep();
	}
	EXPECT_EQ(R->GetFixedDeltaTime(), 0.02f);
	for (size_t i = 0; i < Script.size(); ++i)
	{
		GameStep();
		EXPECT_EQ(Value("Jump"), recorded[i].first) << "step " << i;
		EXPECT_EQ(Value("Fire"), recorded[i].second) << "step " << i;
		EXPECT_EQ(Value("Still"), 0.0f);
	}
	EXPECT_FALSE(R->bEventsPending);
	// The last values stay imposed until playback stops.
	GameStep();
	EXPECT_EQ(Value("Jump"), recorded.back().first);
}

TEST_F(RecorderTest, FileLayoutAndVersions)
{
	RecEvent event;
	event.channel = 2;
	event.value = 0.25f;
	event.tick = 7;
	R->Events.push(event);
	R->FixedStep = 0.5f;
	const std::string path = Dir.File("one.nir");
	ASSERT_TRUE(R->SaveToDisk(path.c_str()));
	const std::string expected =
	    std::string(".nir") + std::string("\x01\x00\x01\x00", 4) + F32(0.5f) + U32(1) + U32(2) + U32(7) + F32(0.25f);
	EXPECT_EQ(testsupport::ReadFile(path), expected) << "disk order is channel, tick, value";

	// The same recording found through the stream sources.
	R->Clear();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	R->LoadFromPackage(NString("one.nir"));
	NStreamMgr::DestroyInstance();
	ASSERT_EQ(R->Events.Count, 1u);
	EXPECT_EQ(R->Events.Data[0].channel, 2);
	EXPECT_EQ(R->Events.Data[0].tick, 7);
	EXPECT_EQ(R->Events.Data[0].value, 0.25f);
	EXPECT_EQ(R->FixedStep, 0.5f);

	// Version 1.0 has no fixed step: the count follows the versions.
	const std::string v10 =
	    std::string(".nir") + std::string("\x01\x00\x00\x00", 4) + U32(1) + U32(1) + U32(3) + F32(1.0f);
	R->LoadFromDisk(Dir.Write("v10.nir", v10).c_str());
	EXPECT_EQ(R->FixedStep, 0.0f);
	ASSERT_EQ(R->Events.Count, 1u);
	EXPECT_EQ(R->Events.Data[0].tick, 3);
	EXPECT_EQ(R->Channels.Count, 3u);
}

TEST_F(RecorderTest, DamagedFilesAndBadChannels)
{
	const std::string header = std::string(".nir") + std::string("\x01\x00\x01\x00", 4) + F32(0.1f);
	const std::string events = U32(0) + U32(0) + F32(1.0f) + U32(9) + U32(1) + F32(1.0f) + U32(1) + U32(2) + F32(0.5f);
	// Three announced, then one more announced than present, cut mid-event.
	const std::string cut = header + U32(5) + events + U32(2) + U32(4);
	R->LoadFromDisk(Dir.Write("cut.nir", cut).c_str());
	ASSERT_EQ(R->Events.Count, 2u) << "channel 9 addresses no control; the cut event is dropped";
	EXPECT_EQ(R->Events.Data[1].channel, 1);
	EXPECT_EQ(R->Events.Data[1].value, 0.5f);

	R->LoadFromDisk(Dir.Write("negative.nir", header + U32(0xFFFFFFFFu)).c_str());
	EXPECT_EQ(R->Events.Count, 0u);
	R->LoadFromDisk(Dir.File("missing.nir").c_str());
	EXPECT_EQ(R->Events.Count, 0u);
	EXPECT_EQ(R->Channels.Count, 3u) << "a missing file still rebuilds the channels";
	EXPECT_FALSE(R->SaveToDisk(Dir.File("no/folder/x.nir").c_str()));
	EXPECT_FALSE(testsupport::Exists(Dir.File("no/folder/x.nir")));
	EXPECT_FALSE(R->SaveToDisk("/dev/full")) << "a device with no room takes no recording";
}

// The look a caller takes before it loads: whether the file opens and its header reads whole. A header
// of no events is whole, the magic is not checked, and events the count announces are not looked at;
// a header cut anywhere is not whole. The recorder it is asked through keeps its mode, channels,
// events and step.
TEST_F(RecorderTest, HasRecordingHeaderReadsTheHeaderAloneAndTouchesNoRecorder)
{
	const std::string v11 = std::string(".nir") + std::string("\x01\x00\x01\x00", 4) + F32(0.1f) + U32(0);
	const std::string v10 = std::string(".nir") + std::string("\x01\x00\x00\x00", 4) + U32(0);
	const struct
	{
		const char* name;
		std::string bytes;
		bool whole;
	} files[] = {
	    {"no events", v11, true},
	    {"version 1.0, without a step", v10, true},
	    {"another magic", "abcd" + v11.substr(4), true},
	    {"three events announced, none there", v11.substr(0, 12) + U32(3), true},
	    {"empty", "", false},
	    {"cut in the magic", v11.substr(0, 3), false},
	    {"cut in the versions", v11.substr(0, 6), false},
	    {"cut in the step", v11.substr(0, 10), false},
	    {"cut in the count", v11.substr(0, 14), false},
	    {"version 1.0 cut in the count", v10.substr(0, 10), false},
	};
	RecEvent event;
	event.channel = 1;
	event.tick = 4;
	event.value = 0.5f;
	R->Events.push(event);
	R->FixedStep = 0.25f;
	R->ToggleRecording();
	ASSERT_EQ(R->Channels.Count, 3u);
	int index = 0;
	for (const auto& file : files)
	{
		const std::string path = Dir.Write("file" + std::to_string(index++) + ".nir", file.bytes);
		EXPECT_EQ(NInputRecorder::HasRecordingHeader(path.c_str()), file.whole) << file.name;
		EXPECT_EQ(R->Mode, NInputRecorder::Mode_Recording) << file.name << ": the recording goes on";
		EXPECT_EQ(R->Channels.Count, 3u) << file.name << ": the channels stay";
		ASSERT_EQ(R->Events.Count, 1u) << file.name << ": the events stay";
		EXPECT_EQ(R->Events.Data[0].tick, 4) << file.name << ": the events stay";
		EXPECT_EQ(R->FixedStep, 0.25f) << file.name << ": the step stays";
	}
	EXPECT_FALSE(NInputRecorder::HasRecordingHeader(Dir.File("missing.nir").c_str())) << "a missing file";
	EXPECT_FALSE(NInputRecorder::HasRecordingHeader(Dir.Path().c_str())) << "a folder";
	EXPECT_FALSE(NInputRecorder::HasRecordingHeader(nullptr)) << "no path";
}

TEST_F(RecorderTest, PackedRecordingsStopAtTheirEntryAndBadStepsReadAsNone)
{
	// The first entry announces three events and holds one; the next entry's bytes read as events.
	const std::string header = std::string(".nir") + std::string("\x01\x00\x01\x00", 4) + F32(0.1f);
	const std::string event = U32(1) + U32(4) + F32(0.5f);
	const std::string path = Dir.File("runs.npk");
	{
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
		const std::string first = header + U32(3) + event;
		const std::string second = event + event + event;
		ASSERT_TRUE(pack.AddEntryFromData("first.nir", first.data(), static_cast<int>(first.size())));
		ASSERT_TRUE(pack.AddEntryFromData("second.nir", second.data(), static_cast<int>(second.size())));
		ASSERT_TRUE(pack.Close());
	}
	NStreamMgr::GetInstance()->AddSourcePack(path.c_str());
	R->LoadFromPackage(NString("first.nir"));
	NStreamMgr::DestroyInstance();
	EXPECT_EQ(R->Events.Count, 1u) << "events past the entry belong to the next file";

	// A fixed step that is no finite length of time reads as none recorded.
	const struct
	{
		const char* name;
		uint32_t bits;
		float expected;
	} steps[] = {
	    {"nan.nir", 0x7FC00000u, 0.0f},
	    {"inf.nir", 0x7F800000u, 0.0f},
	    {"negative.nir", 0xBF800000u, 0.0f},
	    {"tiny.nir", 0x3C23D70Au, 0.01f},
	};
	for (const auto& step : steps)
	{
		const std::string bytes =
		    std::string(".nir") + std::string("\x01\x00\x01\x00", 4) + U32(step.bits) + U32(1) + event;
		R->LoadFromDisk(Dir.Write(step.name, bytes).c_str());
		EXPECT_EQ(R->FixedStep, step.expected) << step.name;
		EXPECT_EQ(R->Events.Count, 1u) << step.name;
	}
}

TEST_F(RecorderTest, ModesAndPause)
{
	RecEvent event;
	R->Events.push(event);
	R->TogglePlayback();
	EXPECT_EQ(R->Mode, NInputRecorder::Mode_Playing);
	EXPECT_EQ(R->LeadIn, 60);
	R->ToggleRecording();
	EXPECT_EQ(R->Mode, NInputRecorder::Mode_Recording);
	EXPECT_EQ(R->LeadIn, 0);
	EXPECT_EQ(R->Events.Count, 1u) << "loaded events stay; new ones are appended";
	EXPECT_EQ(R->Channels.Count, 3u);

	FakeInputHost host;
	host.Paused = true;
	const int32_t tick = R->CurrentTick;
	GameStep();
	EXPECT_EQ(R->CurrentTick, tick) << "a paused game does not advance the recorder";
	host.Paused = false;
	GameStep();
	EXPECT_EQ(R->CurrentTick, tick + 1);
	R->StopRecordingPlayback();
	EXPECT_EQ(R->CurrentTick, 0);
	EXPECT_EQ(R->Channels.Count, 0u);
}

TEST_F(RecorderTest, PlaybackIsPendingUntilTheStepThatAppliesTheLastEvent)
{
	// A press at tick 2, its release at tick 9: the release is the list's last event and the run's last
	// change, so the playback has not ended before step 9 has applied it.
	const struct
	{
		int32_t channel;
		float value;
		int32_t tick;
	} events[] = {{0, 1.0f, 2}, {0, 0.0f, 9}};
	for (const auto& e : events)
	{
		RecEvent event;
		event.channel = e.channel;
		event.value = e.value;
		event.tick = e.tick;
		R->Events.push(event);
	}
	R->TogglePlayback();
	for (int step = 0; step < 60; ++step)
		GameStep();
	for (int32_t tick = 0; tick < 9; ++tick)
	{
		GameStep();
		EXPECT_TRUE(R->bEventsPending) << "tick " << tick << ": the release at tick 9 is still to come";
		EXPECT_EQ(Value("Jump"), tick >= 2 ? 1.0f : 0.0f) << "tick " << tick;
	}
	GameStep();
	EXPECT_FALSE(R->bEventsPending) << "tick 9 applied the last event";
	EXPECT_EQ(Value("Jump"), 0.0f);

	// A single event ends the playback in the step that applies it, not before.
	R->StopRecordingPlayback();
	R->Events.clear();
	RecEvent only;
	only.value = 1.0f;
	only.tick = 3;
	R->Events.push(only);
	R->TogglePlayback();
	for (int step = 0; step < 60 + 3; ++step)
	{
		GameStep();
		EXPECT_TRUE(R->bEventsPending) << "step " << step;
	}
	GameStep();
	EXPECT_FALSE(R->bEventsPending);
	EXPECT_EQ(Value("Jump"), 1.0f);
}
