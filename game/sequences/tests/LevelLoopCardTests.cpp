// The cards that open a level over recording fakes of the game: the title card and the level intro on a
// fixed clock of the subroutine manager (their fades probed at exact times), what they do to the scene,
// the player's HUD, the player's music and the room's entities, and the card's lines as the in-game font
// queues them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HUDTestSupport.h"
#include "SequencesRowsFixture.h"
#include "components/FakeComponentGameHost.h"
#include "components/NGodModeComponent.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "objects/BGMusicComponent.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "sequences/Staging_LevelIntro.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "sequences/tests/FakeStagingHost.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "ui/NSubroutineMgr.h"

namespace
{
const NHashedString TitleCardName("Level Title Card", false);
const NHashedString IntroName("Level Intro", false);

float Fade()
{
	return NSubPalMgr::GetInstance()->GetFadePct();
}

// The side-view player, counting the level starts and the teleport entries it is asked for, in order.
class CountingPlayer : public Player
{
public:
	using Player::Player;
	void OnInitialLevelLoad(bool reset, float playTime, bool ignored) override
	{
		Player::OnInitialLevelLoad(reset, playTime, ignored);
		Calls.push_back("OnInitialLevelLoad");
	}
	void TryEnterRoomFromTeleport() override { Calls.push_back("TryEnterRoomFromTeleport"); }
	std::vector<std::string> Calls;
};

// A side-view player with the music component and a renderable, the game's player; the player's HUD is
// the staging fake's suppression set.
class LevelCards : public SequencesRowsFixture
{
protected:
	void SetUp() override
	{
		SequencesRowsFixture::SetUp();
		PlayerEntity = new CountingPlayer(EEnforcement_None);
		Music = PlayerEntity->AddComponent<BGMusicComponent>();
		Renderables = PlayerEntity->AddComponent<NRenderableComponent>();
		Renderables->SetVisibility(false);
		Host.Player = PlayerEntity;
		Subroutines = NSubroutineMgr::GetInstance();
	}
	void TearDown() override
	{
		NSubroutineMgr::DestroyInstance();
		Host.Player = nullptr;
		delete PlayerEntity;
		NSubPalMgr::DestroyInstance();
		SequencesRowsFixture::TearDown();
	}

	void StartCard()
	{
		Subroutines->RunSubroutine(new Staging_LevelTitleCard(true, -1.0f, false, Staging_LevelTitleCard::PackageMap()),
		                           gNullStr, -1);
	}
	bool Running(const NHashedString& name) { return Subroutines->IsSubroutineRunning(name); }
	bool HUDSuppressed() const { return !Staging.HUDSuppression.empty(); }

	FakeGameHost Host;
	FakeStagingHost Staging{Host};
	CountingPlayer* PlayerEntity = nullptr;
	BGMusicComponent* Music = nullptr;
	NRenderableComponent* Renderables = nullptr;
	NSubroutineMgr* Subroutines = nullptr;
};

TEST_F(LevelCards, TitleCardFadesOnItsClockHidesTheSceneAndHandsOverToTheIntro)
{
	Music->RoomTune = NString("lanes.nm2");
	StartCard();
	ASSERT_TRUE(Running(TitleCardName)) << "runs under its own name";
	EXPECT_EQ(Fade(), 1.0f) << "black at the start";
	EXPECT_EQ(Staging.HUDSuppression, std::set<std::string>{"StagingSuppression"})
	    << "the HUD holds \"StagingSuppression\" while the card runs";
	EXPECT_FALSE(Music->AutoPlay) << "the music is held";
	EXPECT_EQ(PlayerEntity->Calls, std::vector<std::string>({"OnInitialLevelLoad", "TryEnterRoomFromTeleport"}))
	    << "the level begins for the player, which then enters through a teleport it stands in";

	// Rendered-frame steps whose sums land on the boundaries; the fixed step does not move the card.
	Subroutines->Update(0.0f, 1.0f, 2);
	EXPECT_EQ(Fade(), 1.0f) << "a fixed step leaves the card alone";
	const struct
	{
		float Step;
		float Fade;
		bool MusicOn;
		const char* At;
	} steps[] = {
	    {0.325f, 0.5f, false, "0.325 s"}, {0.325f, 0.0f, false, "0.65 s"}, {1.0f, 0.0f, false, "1.65 s"},
	    {0.5f, 0.0f, true, "2.15 s"},     {0.325f, 0.5f, true, "2.475 s"},
	};
	for (const auto& s : steps)
	{
		Subroutines->Update(0.0f, s.Step, 4);
		EXPECT_NEAR(Fade(), s.Fade, 1e-4f) << s.At;
		EXPECT_EQ(Music->AutoPlay, s.MusicOn) << s.At;
		EXPECT_TRUE(Running(TitleCardName)) << s.At;
		EXPECT_FALSE(Running(IntroName)) << s.At;
	}
	EXPECT_NEAR(Music->ChangeDelay, BGMusicComponent::ChangePause, 1e-6f) << "the pause armed when the music came back";
	Subroutines->Update(0.0f, 0.325f, 4);
	EXPECT_FALSE(Running(TitleCardName)) << "over at 2.8 s";
	EXPECT_EQ(Fade(), 1.0f) << "black at its end";
	EXPECT_FALSE(HUDSuppressed()) << "the scene shown again";
	ASSERT_TRUE(Running(IntroName)) << "the level intro follows";

	// The intro: fixed steps only, from black to the full picture, then the room and the player.
	Subroutines->Update(0.0f, 1.0f, 4);
	EXPECT_EQ(Fade(), 1.0f) << "a rendered frame leaves the intro alone";
	Subroutines->Update(0.0f, 0.325f, 2);
	EXPECT_NEAR(Fade(), 0.5f, 1e-4f) << "intro at 0.325 s";
	EXPECT_FALSE(Renderables->bPreservedVis) << "the player hidden until the intro's end";
	Subroutines->Update(0.0f, 0.325f, 2);
	EXPECT_FALSE(Running(IntroName)) << "over at 0.65 s";
	EXPECT_EQ(Fade(), 0.0f);
	EXPECT_TRUE(Renderables->bPreservedVis) << "the player shown";
}

TEST_F(LevelCards, AnAbortedTitleCardShowsTheSceneStartsNoIntroAndLeavesThePictureBlack)
{
	StartCard();
	Subroutines->Update(0.0f, 1.0f, 4);
	ASSERT_TRUE(HUDSuppressed());
	Subroutines->FinishSubroutine(TitleCardName);
	EXPECT_FALSE(Running(TitleCardName));
	EXPECT_FALSE(Running(IntroName)) << "no intro after an aborted card";
	EXPECT_FALSE(HUDSuppressed()) << "\"StagingSuppression\" removed";
	EXPECT_EQ(Fade(), 1.0f) << "the picture stays black";
	EXPECT_FALSE(Music->AutoPlay) << "the music stays held";

	StartCard();
	EXPECT_TRUE(Running(TitleCardName)) << "a second card may run once the first is gone";
	Subroutines->RunSubroutine(new Staging_LevelTitleCard(false, 3.0f, true, Staging_LevelTitleCard::PackageMap()),
	                           gNullStr, -1);
	Subroutines->FinishAllSubroutines(true);
	EXPECT_FALSE(Running(IntroName)) << "two cards refused into one, both ended from outside: no intro";
}

TEST_F(LevelCards, AnIntroEndedFromOutsideStillBuildsTheRoomAndShowsThePlayer)
{
	Subroutines->RunSubroutine(new Staging_LevelIntro(), gNullStr, -1);
	ASSERT_TRUE(Running(IntroName));
	EXPECT_EQ(Fade(), 1.0f);
	Subroutines->FinishSubroutine(IntroName);
	EXPECT_EQ(Fade(), 0.0f);
	EXPECT_TRUE(Renderables->bPreservedVis);
}

// The key checks send a run's first key once the log says "Level intro over: play takes input": the save
// screen holds the pause menu closed through its last frame, and a key sent on an earlier line was lost.
// The line comes once, at the intro's own end; an intro ended from outside hands over to what ended it.
TEST_F(LevelCards, OnlyAnIntroAtItsOwnEndSaysPlayTakesInput)
{
	const struct
	{
		const char* Name;
		bool FromOutside;
		size_t Lines;
	} cases[] = {{"ended at 0.65 s", false, 1}, {"ended from outside at 0.325 s", true, 0}};
	const std::string line = "Level intro over: play takes input";
	for (const auto& c : cases)
	{
		testsupport::NLogCapture log;
		const auto count = [&]()
		{
			const std::string text = log.Text();
			size_t n = 0;
			for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
				++n;
			return n;
		};
		Subroutines->RunSubroutine(new Staging_LevelIntro(), gNullStr, -1);
		Subroutines->Update(0.0f, 0.325f, 2);
		EXPECT_EQ(count(), 0u) << c.Name << ": not while the fade runs";
		if (c.FromOutside)
			Subroutines->FinishSubroutine(IntroName);
		else
			Subroutines->Update(0.0f, 0.325f, 2);
		ASSERT_FALSE(Running(IntroName)) << c.Name;
		Subroutines->Update(0.0f, 0.325f, 2);
		EXPECT_EQ(count(), c.Lines) << c.Name;
	}
}

TEST_F(LevelCards, LivesLineFillsTheNumberBeforeTheWordAndTheSingularOnlyForOne)
{
	// The singular word holds a "%d" of its own: filled after the number, it stays as it is.
	testsupport::TempDir strings;
	strings.Write("TavrinGame.txt",
	              "[LevelIntro]\nLivesRem = %d %s, %d left\nLivesSing = %d-life\nLivesPlur = lives\n");
	NStreamMgr::GetInstance()->AddSourceFolder(strings.Path().c_str());
	NLocMgr::GetInstance()->AddStringFile("TavrinGame.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	const struct
	{
		int32_t Count;
		const char* Line;
	} cases[] = {{0, "0 lives, 0 left"}, {1, "1 %d-life, 1 left"}, {2, "2 lives, 2 left"}, {99, "99 lives, 99 left"}};
	for (const auto& c : cases)
		EXPECT_STREQ(Staging_LevelTitleCard::LivesLine(c.Count).getString(), c.Line) << c.Count;
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

// The card's lines through the font the game hands it: five texts at their rows, the lives line, no
// "ShortName", each centred by its measured width.
TEST_F(LevelCards, TitleCardQueuesItsLinesCentredAtTheirRows)
{
	REQUIRE_HUD_GL();
	// The engine's font, and the game's own lives strings from its pack.
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	NLocMgr::GetInstance()->AddStringFile("TavrinGame.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	NFont font(EEnforcement_None);
	font.LoadMapping("Font_Tahoma_8_256.uv");
	componenttest::FakeComponentGameHost host;
	host.Font = &font;
	Staging.LevelTitleTexts = {
	    {"NameHeader", "Level 1"}, {"Name", "City"},       {"DescHeader", "Where the road begins"},
	    {"Desc", "Lamps"},         {"ShortName", "Short"}, {"SepBar", "- - -"}};

	NGodModeComponent* god = PlayerEntity->AddComponent<NGodModeComponent>();
	const struct
	{
		bool Infinite;
		const char* Lives;
	} cases[] = {{false, "0 lives remaining"}, {true, "99 lives remaining"}};
	for (const auto& c : cases)
	{
		god->bInfiniteLivesEnabled = c.Infinite;
		StartCard();
		font.Tick_CommitUpdate(0.0f, 1);
		Subroutines->Update(0.0f, 1.0f, 4);
		std::vector<std::pair<std::string, float>> lines;
		for (uint32_t i = 0; i < font.QueuedStrings.Count; ++i)
		{
			const NFont::QueuedString& q = font.QueuedStrings.Data[i];
			lines.emplace_back(std::string(q.Text, static_cast<size_t>(q.Length)), q.Y);
			float width = 0.0f;
			float height = 0.0f;
			font.MeasureText_Legacy(q.Text, q.Length, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
			EXPECT_GT(width, 0.0f) << lines.back().first;
			EXPECT_EQ(q.X, static_cast<float>(static_cast<int>((256.0f - width) * 0.5f))) << lines.back().first;
			EXPECT_EQ(q.TopColor.r, 248) << lines.back().first;
			EXPECT_EQ(q.TopColor.a, 255) << lines.back().first;
		}
		ASSERT_EQ(lines.size(), 6u) << "five lines and the lives";
		const std::vector<std::pair<std::string, float>> rows = {{"Level 1", 56.0f},
		                                                         {"City", 72.0f},
		                                                         {"Where the road begins", 96.0f},
		                                                         {"Lamps", 112.0f},
		                                                         {"- - -", 136.0f}};
		for (size_t i = 0; i < rows.size(); ++i)
			EXPECT_EQ(lines[i], rows[i]) << "line " << i;
		EXPECT_EQ(lines[5].second, 160.0f) << "the lives line";
		EXPECT_EQ(lines[5].first, c.Lives) << "0 lives, or 99 under infinite lives, in the plural";
		for (const auto& line : lines)
			EXPECT_NE(line.first, "Short") << "\"ShortName\" is never drawn";
		Subroutines->FinishAllSubroutines(true);
	}
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}
} // namespace
