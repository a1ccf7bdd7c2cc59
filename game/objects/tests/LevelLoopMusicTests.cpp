// The player's background music on a multi-synth voice of SDL's dummy audio driver, which the game's fake
// plays its tunes on: the pause in undilated time, the override over the room's tune, the suppressed
// pause, the ".nm2" suffix, auto-play, and a tune whose file no source holds.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "audio/NM2Tune.h"
#include "data/NStreamMgr.h"
#include "SynthGameHost.h"
#include "core/NEntity.h"
#include "objects/BGMusicComponent.h"
#include "support/TestSupport.h"
#include "tunewriter/TuneScore.h"

namespace
{
const NHashedString TuneName("BGMusicTune", false);

// Three tunes told apart by their lengths: "blip.nm2" of two steps, "cave.nm2" of three and
// "Loud.NM2" of four (its suffix in capitals), in a folder of the stream manager; the voice loaded as the
// game loads it, the game's fake playing the tunes on it.
class LevelMusic : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const struct
		{
			const char* File;
			const char* Score;
		} tunes[] = {{"blip.nm2", "C4 - - -\nE4 - - -\n"},
		             {"cave.nm2", "C4 - - -\nE4 - - -\nG4 - - -\n"},
		             {"Loud.NM2", "C4 - - -\nE4 - - -\nG4 - - -\nC5 - - -\n"}};
		for (const auto& t : tunes)
		{
			tunewriter::TuneRows rows;
			std::string error;
			ASSERT_TRUE(tunewriter::ParseScore(std::string("tempo 60\nloop 0\n") + t.Score, rows, error)) << error;
			ASSERT_TRUE(tunewriter::WriteNM2(Tunes.File(t.File), rows));
		}
		NStreamMgr::GetInstance()->AddSourceFolder(Tunes.Path().c_str());
		for (const auto& t : tunes)
			RowsOf[static_cast<int>(NM2Tune(t.File).rows.Count)] = t.File;
		ASSERT_EQ(RowsOf.size(), 3u) << "three lengths tell the tunes apart";
		ASSERT_NO_FATAL_FAILURE(Voice.Start());
		Synth = Voice.Synth;
		Host.Synth = Synth;
		Music = Player.AddComponent<BGMusicComponent>();
		Host.Player = &Player;
	}
	void TearDown() override
	{
		Host.Player = nullptr;
		Host.Synth = nullptr;
		Host.TimeDilation = 1.0f;
		Voice.Stop();
		NStreamMgr::DestroyInstance();
	}

	// The file of the one "BGMusicTune" that plays: "" when none does, "several" when more do.
	std::string Playing()
	{
		NUtilVector<NM2Tune_Playing> tunes;
		Synth->GetTunesPlaying(tunes);
		std::string file;
		for (uint32_t i = 0; i < tunes.Count; ++i)
			if (tunes.Data[i].name == TuneName && !tunes.Data[i].finished)
			{
				EXPECT_EQ(tunes.Data[i].usage, NMSTuneUsage_Music);
				file = file.empty() ? RowsOf[static_cast<int>(tunes.Data[i].tune.rows.Count)] : "several";
			}
		return file;
	}
	// Rendered frames of dt seconds of dilated game time each.
	void Frames(int count, float dt)
	{
		for (int i = 0; i < count; ++i)
			Music->Tick_CommitUpdate(dt, 4);
	}

	SynthGameHost Host;
	testsupport::TempDir Tunes;
	// The tunes' files by their lengths in rows.
	std::map<int, std::string> RowsOf;
	SynthVoice Voice;
	NStreamingAudio_NMS* Synth = nullptr;
	NEntity Player{EEnforcement_None};
	BGMusicComponent* Music = nullptr;
};

TEST_F(LevelMusic, ThePauseRunsInUndilatedTimeAndOnlyInRenderedFrames)
{
	const struct
	{
		float Dilation;
		int FramesBefore; // frames of 0.1 s of game time that leave the tune waiting
		int FramesToStart;
		const char* Name;
	} cases[] = {
	    {1.0f, 3, 1, "0.35 s: three frames of 0.1 s wait, the fourth starts it"},
	    {0.5f, 1, 1, "dilation 0.5: 0.1 s of game time is 0.2 s undilated, so two frames"},
	    {0.0f, 50, 0, "dilation 0: the pause stands still"},
	};
	for (const auto& c : cases)
	{
		Music->SetBGMusic(NString());
		Synth->StopTune(TuneName);
		Host.TimeDilation = c.Dilation;
		Music->SetBGMusic(NString("cave"));
		ASSERT_NEAR(Music->ChangeDelay, BGMusicComponent::ChangePause, 1e-6f) << c.Name;
		Music->Tick_CommitUpdate(10.0f, 2);
		EXPECT_EQ(Playing(), "") << c.Name << ": a fixed step does not count";
		Frames(c.FramesBefore, 0.1f);
		EXPECT_EQ(Playing(), "") << c.Name;
		if (c.FramesToStart == 0)
		{
			Host.TimeDilation = 1.0f;
			Frames(4, 0.1f);
			EXPECT_EQ(Playing(), "cave.nm2") << c.Name << ": it ends once time runs again";
			continue;
		}
		Frames(c.FramesToStart, 0.1f);
		EXPECT_EQ(Playing(), "cave.nm2") << c.Name;
		EXPECT_LE(Music->ChangeDelay, 0.0f) << c.Name << ": nothing pending any more";
	}
}

TEST_F(LevelMusic, TheOverrideWinsOverTheRoomTuneUntilCleared)
{
	Music->SetBGMusic(NString("cave"));
	Frames(4, 0.1f);
	ASSERT_EQ(Playing(), "cave.nm2") << "the room's tune";

	Music->SetBGMusicOverride(NString("blip"), false);
	EXPECT_EQ(Playing(), "") << "the room's tune stops at once";
	Frames(4, 0.1f);
	EXPECT_EQ(Playing(), "blip.nm2") << "the override after the pause";

	Music->SetBGMusic(NString("blip"));
	EXPECT_STREQ(Music->RoomTune.getString(), "cave") << "naming the playing override changes nothing";
	Music->SetBGMusic(NString("Loud.NM2"));
	EXPECT_STREQ(Music->RoomTune.getString(), "Loud.NM2") << "stored under the override";
	EXPECT_LE(Music->ChangeDelay, 0.0f) << "nothing armed";
	EXPECT_EQ(Playing(), "blip.nm2") << "the override plays on";

	Music->SetBGMusicOverride(NString(), false);
	EXPECT_EQ(Playing(), "") << "clearing the override stops it";
	Frames(4, 0.1f);
	EXPECT_EQ(Playing(), "Loud.NM2")
	    << "the room's tune after the pause, its capital suffix kept (no \"Loud.NM2.nm2\")";

	Music->SetBGMusicOverride(NString("blip"), true);
	EXPECT_EQ(Playing(), "blip.nm2") << "a suppressed pause starts the override at once";
	EXPECT_EQ(Music->ChangeDelay, -1.0f);
	Music->SetBGMusicOverride(NString("Blip"), true);
	EXPECT_STREQ(Music->OverrideTune.getString(), "Blip") << "names compare exactly";
}

TEST_F(LevelMusic, AutoPlayHoldsThePauseAndRestartsNothing)
{
	Music->SetBGMusic(NString("cave"));
	Music->SetAutoPlay(false);
	Frames(10, 0.1f);
	EXPECT_EQ(Playing(), "") << "held while auto-play is off";
	EXPECT_NEAR(Music->ChangeDelay, BGMusicComponent::ChangePause, 1e-6f) << "the pause kept";
	Music->SetAutoPlay(false);
	Music->SetAutoPlay(true);
	Frames(3, 0.1f);
	EXPECT_EQ(Playing(), "") << "the pause restarts with auto-play";
	Frames(1, 0.1f);
	ASSERT_EQ(Playing(), "cave.nm2");

	// Off and on while the tune plays: the same tune plays on, from where it was.
	NUtilVector<NM2Tune_Playing> before;
	Synth->GetTunesPlaying(before);
	Music->SetAutoPlay(false);
	EXPECT_EQ(Playing(), "cave.nm2") << "switching off stops nothing";
	Music->SetAutoPlay(true);
	Frames(4, 0.1f);
	NUtilVector<NM2Tune_Playing> after;
	Synth->GetTunesPlaying(after);
	EXPECT_EQ(Playing(), "cave.nm2");
	ASSERT_EQ(after.Count, before.Count) << "no second copy";
}

TEST_F(LevelMusic, ATuneWhoseFileIsMissingStartsNothingAndSpendsItsPause)
{
	Music->SetBGMusic(NString("nosuchtune"));
	Frames(4, 0.1f);
	EXPECT_EQ(Playing(), "") << "no file: nothing plays";
	EXPECT_LE(Music->ChangeDelay, 0.0f) << "the countdown spent as for an empty tune";
	Music->SetBGMusic(NString("cave"));
	Frames(4, 0.1f);
	EXPECT_EQ(Playing(), "cave.nm2") << "the next tune plays";
}
} // namespace
