// The end of a run on the real game and renderer (a hidden GL window under Xvfb, the game's packs, saves
// in a temporary data folder): the death, game-over and level-complete cards with their fades and what
// their ends leave behind, the ending's pages and end card, the intro card's quad drawn through the
// game's render path, and the scene pages read from damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PostPassTestSupport.h"
#include "GameSceneTest.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "entity/GenericData.h"
#include "entity/NSerialResource.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NImage.h"
#include "render/NIndBuf.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NVertBuf.h"
#include "objects/BGMusicComponent.h"
#include "objects/GroupManager.h"
#include "objects/RolloverComponent.h"
#include "objects/StreakComponent.h"
#include "sequences/IntroCard.h"
#include "sequences/IntroScene.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_Death.h"
#include "frontend/CreditsMenu.h"
#include "sequences/Staging_Ending.h"
#include "sequences/Staging_GameOver.h"
#include "sequences/Staging_LevelComplete.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "support/TestSupport.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "world/WorldComponent.h"

namespace
{

constexpr float Near = 1e-4f;

float Fade()
{
	return NSubPalMgr::GetInstance()->GetFadePct();
}

bool Runs(const char* name)
{
	return NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString(name, false));
}

// The GUIDs of a data set's packages (null: the live set), ascending.
std::vector<unsigned int> PackageGUIDs(const char* set = nullptr)
{
	std::vector<unsigned int> guids;
	const NSerialDataSet& data =
	    NSerialResource::GetInstance()->GetDataSetRef(set != nullptr ? NHashedString(set, false) : gNullStr);
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(data.Packages); it.IsValid(); it.next())
		guids.push_back(it.GetKey());
	return guids;
}

// Whether a data set holds nothing but the persistent package (the session event entity saves it only
// when one of its components wrote a block).
bool OnlyPersistent(const char* set = nullptr)
{
	for (const unsigned int guid : PackageGUIDs(set))
		if (guid != RunEnd::PersistentPackageGUID)
			return false;
	return true;
}

// The faded game picture as the player sees it before the CRT look (256 x 240, row 0 at the top);
// empty when the render path lacks it. With TAVRIN_RUNEND_FRAMES set to a folder, the frame is also
// written there as name.bmp, for a person to look at.
std::vector<NColor8> ReadFadedFrame(const char* name)
{
	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> bottomUp = scenetest::TavrinSceneRig::ReadTexture("Fade Frame", width, height);
	if (width != 256 || height != 240)
		return {};
	std::vector<NColor8> frame(bottomUp.size());
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			frame[static_cast<size_t>(y) * 256 + x] = bottomUp[static_cast<size_t>(239 - y) * 256 + x];
	if (const char* folder = std::getenv("TAVRIN_RUNEND_FRAMES"))
	{
		NImage image;
		(void)image.init(width, height, 3, 0);
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
				image.setPixel(x, y, frame[static_cast<size_t>(y) * 256 + x]);
		(void)image.saveBMP((std::string(folder) + "/" + name + ".bmp").c_str());
	}
	return frame;
}

// Pixels of a frame's rows [top, bottom) brighter than 200 in every channel: the cards' text colour.
int LightPixels(const std::vector<NColor8>& frame, int top, int bottom)
{
	int count = 0;
	for (int y = top; y < bottom; ++y)
		for (int x = 0; x < 256; ++x)
		{
			const NColor8 c = frame[static_cast<size_t>(y) * 256 + x];
			count += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
		}
	return count;
}

// A page picture: top half one colour, bottom half another, so a flipped picture shows.
std::string PictureBytes(int width, int height, NColor8 top, NColor8 bottom, testsupport::TempDir& dir,
                         const char* name)
{
	NImage image;
	(void)image.init(width, height, 3, 0);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			image.setPixel(x, y, y < height / 2 ? top : bottom);
	const std::string path = dir.File(name);
	EXPECT_TRUE(image.saveBMP(path.c_str())) << name;
	return testsupport::ReadFile(path);
}

class RunEndScene : public scenetest::GameSceneTest
{
protected:
	void SetUp() override
	{
		GameSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		// The save path follows the first data folder the process saw: a save of an earlier test goes.
		RemoveDefaultSave();
		Game()->introFinished = true;
	}

	// A new game from the title: the session planned, the City generated, the player in its first room.
	// The save a new run writes for its profile goes, so a test sees what the end of the run wrote.
	void StartRun()
	{
		Game()->runStart.StartNewGameFromTitle();
		ASSERT_NE(Game()->playerEntity, nullptr) << "the run has a player";
		// The level opens behind its title card (rendered frames) and intro (fixed steps): both played
		// through, so the cases start in the room.
		Advance(3.0f, 1.0f / 64.0f, 4);
		Advance(1.0f, 1.0f / 64.0f, 2);
		ASSERT_FALSE(Runs(Staging_LevelTitleCard::Name));
		ASSERT_FALSE(Runs("Level Intro"));
		RemoveDefaultSave();
	}
	// Updates the subroutines of mask in steps of dt for seconds.
	// The ending holds the music until the title it opens has opened; from then on a menu's backdrop
	// lowers the music again.
	void ExpectTheTitlesOpeningReleasesTheMusic()
	{
		EXPECT_TRUE(Game()->endingMusicHeld) << "held while the title is still to open";
		NMenuMgr* menus = NMenuMgr::GetInstance();
		for (int i = 1; i <= 20 && (menus->IsAnyMenuOpening() || menus->TopMenu() == nullptr); ++i)
			menus->Update(static_cast<float>(i));
		ASSERT_NE(menus->TopMenu(), nullptr);
		ASSERT_TRUE(menus->TopMenu()->IsTitleScreenMenu()) << "the title opened";
		EXPECT_FALSE(Game()->endingMusicHeld) << "the title's opening releases the hold";
		ASSERT_NE(Game()->multiSynth, nullptr);
		float volume = -1.0f;
		Game()->nextVolumeUpdate = 0.0f;
		Game()->previousVolume = -1.0f;
		EXPECT_TRUE(Game()->StepMenuVolume(0.1f, 1.0f, volume)) << "menus lower the music again";
		EXPECT_NEAR(volume, 0.35f, 1e-6f);
	}
	static void Advance(float seconds, float dt, unsigned char mask)
	{
		const int steps = static_cast<int>(std::lround(seconds / dt));
		for (int i = 0; i < steps; ++i)
			NSubroutineMgr::GetInstance()->Update(0.0f, dt, mask);
	}
	std::string DefaultSavePath() const
	{
		NSerialResource* store = NSerialResource::GetInstance();
		const NPlayerProfile profile(Game()->saveProfile);
		return store->GetPathForSave(profile, store->GetSavedGame(profile, NHashedString("defaultsave")), false)
		    .getString();
	}
	void RemoveDefaultSave() const
	{
		std::error_code ignored;
		std::filesystem::remove_all(DefaultSavePath(), ignored);
	}
	// Draws the texts that updates without a frame queued (the fonts drop what passes their queue), then
	// one more update of mask: the next frame shows that update's texts alone.
	static void Settle(unsigned char mask)
	{
		scenetest::TavrinSceneRig::RenderFrame();
		NSubroutineMgr::GetInstance()->Update(0.0f, 1.0f / 60.0f, mask);
	}
	// The save of "etc" exists on disk (asking for its folder makes the folder: the file counts).
	bool DefaultSaveWritten() const { return std::filesystem::exists(DefaultSavePath() + "packages.nsd"); }
	// The save on disk holds the persistent package alone, in its live set and as its persistent copy.
	// (The store is read back from the file: the entities the game's reset destroys save themselves into
	// the live set after the file was written.)
	bool SaveHoldsOnlyThePersistentPackage() const
	{
		NSerialResource* store = NSerialResource::GetInstance();
		const NPlayerProfile profile(Game()->saveProfile);
		if (!DefaultSaveWritten())
			return false;
		store->Load(profile, store->GetSavedGame(profile, NHashedString("defaultsave")));
		return OnlyPersistent() && PackageGUIDs(RunEnd::PersistentSetName) == PackageGUIDs();
	}
};

// ---- Fades and filmic amounts ----

TEST_F(RunEndScene, CardFadesFollowTheirClocks)
{
	struct Row
	{
		const char* Card;
		float Time;
		float Fade;
	};
	const Row rows[] = {
	    {"death", 0.0f, 0.0f},           {"death", 0.5f, 0.0f},          {"death", 0.825f, 0.5f},
	    {"death", 1.15f, 1.0f},          {"game over", 0.0f, 1.0f},      {"game over", 0.325f, 0.5f},
	    {"game over", 0.65f, 0.0f},      {"game over", 2.15f, 0.0f},     {"game over", 2.475f, 0.5f},
	    {"game over", 2.8f, 1.0f},       {"level complete", 0.0f, 0.0f}, {"level complete", 0.325f, 0.5f},
	    {"level complete", 0.65f, 1.0f}, {"level complete", 0.9f, 1.0f},
	};
	for (const Row& row : rows)
	{
		const std::string what = std::string(row.Card) + " at " + std::to_string(row.Time);
		NSubPalMgr::GetInstance()->SetFadePct(0.25f);
		NTimedSubroutine* card = nullptr;
		if (std::string(row.Card) == "death")
			card = new Staging_Death(NHandle());
		else if (std::string(row.Card) == "game over")
			card = new Staging_GameOver();
		else
			card = new Staging_LevelComplete(gNullStr, false);
		card->Init();
		// One step to the time (the clock only grows by what the updates pass).
		(void)card->Update(0.0f, row.Time);
		EXPECT_NEAR(Fade(), row.Fade, Near) << what;
		delete card;
	}
	// The game-over card's Init hid the scene; the test shows it again.
	StagingHost::Installed()->SetStagingSuppression(false);
}

TEST_F(RunEndScene, RunningCardsOverrideTheFilmicAmount)
{
	struct Row
	{
		float Time;
		float Amount;
	};
	// The game-over card leaves the amount before 2.15 s.
	const Row gameOver[] = {{0.0f, 0.3f}, {2.0f, 0.3f}, {2.475f, 0.5f}, {2.8f, 1.0f}};
	for (const Row& row : gameOver)
	{
		Staging_GameOver card;
		card.elapsedTime = row.Time;
		float amount = 0.3f;
		card.OverrideFilmicScalar(amount);
		EXPECT_NEAR(amount, row.Amount, Near) << "game over at " << row.Time;
	}
	const Row endingRows[] = {{0.0f, 0.0f}, {0.3125f, 0.5f}, {0.625f, 1.0f}, {9.0f, 1.0f}};
	for (const Row& row : endingRows)
	{
		Staging_Ending card;
		card.elapsedTime = row.Time;
		float amount = 0.3f;
		card.OverrideFilmicScalar(amount);
		EXPECT_NEAR(amount, row.Amount, Near) << "ending at " << row.Time;
	}

	// Through the game: with the CRT look and nothing else showing, the running ending decides.
	NConfigFile* config = NConfigFile::GetInstance();
	config->Access(NHashedString("CRT"), NHashedString("Sim"))->Value.Bool = true;
	config->Access(gNullStr, NHashedString("HighPerfMode"))->Value.Bool = false;
	ASSERT_TRUE(Game()->UseCRTSim());
	EXPECT_EQ(Game()->GetModifiedFilmicScalar(), 0.0f) << "no menu, no card";
	Staging_Ending* ending = new Staging_Ending();
	NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
	ending->elapsedTime = 0.3125f;
	EXPECT_NEAR(Game()->GetModifiedFilmicScalar(), 0.5f, Near) << "the ending's ramp";
	NSubroutineMgr::GetInstance()->Free();
}

// ---- Death ----

TEST_F(RunEndScene, DeathEndsTheRunUnlessGameOverIsForbidden)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	NGodModeComponent* god = Game()->playerEntity->GetComponent<NGodModeComponent>();
	if (god == nullptr)
		god = Game()->playerEntity->AddComponent<NGodModeComponent>();

	// Aborted: black, nothing follows.
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Death(Game()->GetPlayerHandle()), gNullStr, -1);
	ASSERT_TRUE(Runs(Staging_Death::Name));
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(Staging_Death::Name, false));
	EXPECT_NEAR(Fade(), 1.0f, Near);
	EXPECT_FALSE(Runs(Staging_GameOver::Name));
	EXPECT_FALSE(Runs(Staging_LevelTitleCard::Name));

	// No game over: the rolled-over packages and the level again, no game-over card.
	NSerialDataPackage marked;
	NDefFileNode rollover;
	rollover.Name = NHashedString("Rollover", false);
	NDefFileNode exception;
	exception.Name = NHashedString("Exception", false);
	exception.SetKeyValue(NHashedString("Text", false), "Health");
	rollover.AddChild(exception);
	NDefFileNode health;
	health.Name = NHashedString("Health", false);
	NDefFileNode kept;
	kept.Name = NHashedString("Inventory", false);
	marked.TopNode.AddChild(rollover);
	marked.TopNode.AddChild(health);
	marked.TopNode.AddChild(kept);
	NSerialResource::GetInstance()->MergeSerialData(0xC0000123u, marked, gNullStr);
	NSerialResource::GetInstance()->MergeSerialData(0xC0000010u, marked, gNullStr);
	NSerialResource::GetInstance()->MergeSerialData(0xC0000200u, NSerialDataPackage(), gNullStr);
	god->bNoGameOverEnabled = true;
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Death(Game()->GetPlayerHandle()), gNullStr, -1);
	Advance(1.15f, 1.0f / 64.0f, 2);
	EXPECT_FALSE(Runs(Staging_Death::Name));
	EXPECT_FALSE(Runs(Staging_GameOver::Name)) << "no game over under the setting";
	auto* card = static_cast<Staging_LevelTitleCard*>(
	    NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(Staging_LevelTitleCard::Name, false)));
	ASSERT_NE(card, nullptr) << "the level starts again";
	EXPECT_TRUE(card->bResetHealth);
	EXPECT_TRUE(card->bExtraFlag);
	std::vector<unsigned int> handed;
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(card->packages); it.IsValid(); it.next())
	{
		handed.push_back(it.GetKey());
		if (it.GetKey() != 0xC0000010u && it.GetKey() != 0xC0000123u)
			continue;
		const NDefFileNode& top = it.GetValue().TopNode;
		EXPECT_TRUE(top.GetChildByName(NHashedString("Health", false)).IsDummy) << "the exception's block is gone";
		EXPECT_FALSE(top.GetChildByName(NHashedString("Inventory", false)).IsDummy) << "other blocks stay";
	}
	std::vector<unsigned int> expected{0xC0000010u, 0xC0000123u};
	// The player bears a RolloverComponent: its package just saved goes along.
	if (Game()->playerEntity->GetComponent<RolloverComponent>() != nullptr)
		expected.insert(expected.begin(), 0x80000001u);
	EXPECT_EQ(handed, expected) << "the marked packages and those of rolling entities, ascending; not 0xC0000200";
	EXPECT_FALSE(NSerialResource::GetInstance()
	                 ->GetDataSetRef(gNullStr)
	                 .Packages[0xC0000123u]
	                 .TopNode.GetChildByName(NHashedString("Health", false))
	                 .IsDummy)
	    << "the live package keeps its blocks";
	NSubroutineMgr::GetInstance()->Free();

	// Without the setting: the game-over card.
	god->bNoGameOverEnabled = false;
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Death(Game()->GetPlayerHandle()), gNullStr, -1);
	Advance(1.15f, 1.0f / 64.0f, 2);
	EXPECT_TRUE(Runs(Staging_GameOver::Name));
	EXPECT_FALSE(Runs(Staging_LevelTitleCard::Name));
}

// ---- Game over ----

TEST_F(RunEndScene, GameOverKeepsThePersistentPackageSavesAndOpensTheTitle)
{
	for (const bool aborted : {false, true})
	{
		SCOPED_TRACE(aborted ? "ended from outside" : "ran out");
		ASSERT_NO_FATAL_FAILURE(StartRun());
		ASSERT_NE(Game()->sessionEntities.GetSessionEventEntity(), nullptr);
		StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
		ASSERT_NE(streak, nullptr);
		streak->Streak = 0;
		NSerialResource::GetInstance()->MergeSerialData(0xC0000055u, NSerialDataPackage(), gNullStr);
		NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_GameOver(), gNullStr, -1);
		NRenderPassInterface* scene =
		    NRenderer::GetInstance()->GetRenderPass<NRenderPassInterface>(NHashedString("Scene View (Inner)", false));
		ASSERT_NE(scene, nullptr) << "the render path has the scene's pass";
		EXPECT_FALSE(scene->bVisible) << "the scene is hidden behind the card";
		if (aborted)
			NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(Staging_GameOver::Name, false));
		else
			Advance(2.85f, 1.0f / 60.0f, 4);
		EXPECT_FALSE(Runs(Staging_GameOver::Name));
		EXPECT_TRUE(scene->bVisible) << "the scene shows again";
		EXPECT_NEAR(Fade(), 1.0f, Near);
		EXPECT_TRUE(OnlyPersistent(RunEnd::PersistentSetName));
		EXPECT_TRUE(SaveHoldsOnlyThePersistentPackage());
		EXPECT_EQ(streak->Streak, -1) << "one loss from 0, counted once";
		EXPECT_EQ(Game()->playerEntity, nullptr) << "the game is reset";
		EXPECT_TRUE(TitleMenuOpenOrOpening());
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
	}
}

TEST_F(RunEndScene, QuittingDuringTheGameOverCardOnlyFinishesIt)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
	ASSERT_NE(streak, nullptr);
	streak->Streak = 0;
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_GameOver(), gNullStr, -1);
	Advance(1.0f, 1.0f / 60.0f, 4);
	NSerialResource::GetInstance()->MergeSerialData(0xC0000055u, NSerialDataPackage(), gNullStr);
	Game()->TerminateGameInProgress();
	EXPECT_FALSE(Runs(Staging_GameOver::Name)) << "the card ended";
	EXPECT_EQ(streak->Streak, -1) << "the loss counted once, not by the termination and the card both";
	EXPECT_TRUE(TitleMenuOpenOrOpening());
	EXPECT_TRUE(SaveHoldsOnlyThePersistentPackage());
	// The run is over: once the title has opened, a second termination (the quit that follows) finds no
	// run and writes nothing.
	NMenuMgr::GetInstance()->Update(1.0f);
	RemoveDefaultSave();
	Game()->TerminateGameInProgress();
	EXPECT_FALSE(DefaultSaveWritten()) << "no second end of the run";
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

// ---- Level complete ----

// The next map's level cannot be generated (its library has not a single room: the session's second
// map renamed to one no pack holds): the level's end takes the run to the title, saying why, and no
// title card of the next level starts.
TEST_F(RunEndScene, LevelCompleteIntoAMapTheGeneratorRefusesEndsAtTheTitle)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	ASSERT_EQ(Game()->world.SessionDetails.Count, 2u);
	Game()->world.SessionDetails.Data[1].mapName = NHashedString("Nowhere");
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(NHashedString("Exit", false), false),
	                                             gNullStr, -1);
	Advance(0.65f, 1.0f / 64.0f, 2);
	EXPECT_FALSE(Runs(Staging_LevelComplete::Name));
	EXPECT_FALSE(Runs(Staging_LevelTitleCard::Name)) << "no next level starts";
	const std::string why =
	    Game()->world.GenerationRefusal.getString() != nullptr ? Game()->world.GenerationRefusal.getString() : "";
	EXPECT_NE(why.find("the prefab library of the map \"Nowhere\" has no room"), std::string::npos) << why;
	EXPECT_TRUE(TitleMenuOpenOrOpening());
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

// After the final exit the map index wraps to the session's first map, which nobody will play: when the
// generator refuses it (its library has not a single room), the run still reaches the ending, which
// records the win and writes the save.
TEST_F(RunEndScene, TheFinalExitReachesTheEndingWhenTheWrappedFirstMapIsRefused)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	ASSERT_EQ(Game()->world.SessionDetails.Count, 2u);
	StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
	ASSERT_NE(streak, nullptr);
	streak->Streak = 0;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	// The City's exit into the Wilderness, the session's last map.
	subroutines->RunSubroutine(new Staging_LevelComplete(NHashedString("Exit", false), false), gNullStr, -1);
	Advance(0.65f, 1.0f / 64.0f, 2);
	ASSERT_EQ(Game()->GetWorldComponent()->CurLoc.Map, NHashedString("Wilderness", false));
	ASSERT_EQ(Game()->world.SessionMapIndex, 1);
	subroutines->Free();
	RemoveDefaultSave();

	Game()->world.SessionDetails.Data[0].mapName = NHashedString("Nowhere");
	subroutines->RunSubroutine(new Staging_LevelComplete(gNullStr, true), gNullStr, -1);
	Advance(0.65f, 1.0f / 64.0f, 2);
	const std::string why =
	    Game()->world.GenerationRefusal.getString() != nullptr ? Game()->world.GenerationRefusal.getString() : "";
	EXPECT_NE(why.find("\"Nowhere\""), std::string::npos) << "the wrapped map was refused: " << why;
	EXPECT_FALSE(Runs(Staging_LevelComplete::Name));
	auto* ending = static_cast<Staging_Ending*>(subroutines->GetSubroutine(NHashedString(Staging_Ending::Name, false)));
	ASSERT_NE(ending, nullptr) << "the ending follows the final exit";
	EXPECT_FALSE(TitleMenuOpenOrOpening()) << "the run is not ended at the title";
	Advance(ending->timeLimit + 0.5f, 1.0f / 60.0f, 4);
	EXPECT_FALSE(Runs(Staging_Ending::Name)) << "the ending ran out";
	EXPECT_EQ(streak->Streak, 1) << "the won run is recorded";
	EXPECT_TRUE(DefaultSaveWritten()) << "and saved";
	EXPECT_TRUE(TitleMenuOpenOrOpening());
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

TEST_F(RunEndScene, LevelCompleteMovesToTheNextMapOrTheEnding)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	WorldComponent* wc = Game()->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	ASSERT_EQ(Game()->world.SessionMapIndex, 0);
	ASSERT_EQ(wc->CurLoc.Map, NHashedString("City", false));

	// Aborted: the index moves on, nothing loads.
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(gNullStr, false), gNullStr, -1);
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(Staging_LevelComplete::Name, false));
	EXPECT_EQ(Game()->world.SessionMapIndex, 1);
	EXPECT_EQ(wc->CurLoc.Map, NHashedString("City", false));
	EXPECT_FALSE(Runs(Staging_LevelTitleCard::Name));
	EXPECT_NEAR(Fade(), 1.0f, Near);
	Game()->world.SessionMapIndex = 0;

	NSerialResource* store = NSerialResource::GetInstance();
	for (const unsigned int guid : {0x80000001u, 0x80000006u, 0x80000007u, 0xC0000001u})
		store->MergeSerialData(guid, NSerialDataPackage(), gNullStr);
	GenericData value;
	value.Type = GenDataType_Int;
	value.Data.Int = 7;
	GroupManager* groups = Cast<GroupManager>(Game()->groupManager);
	ASSERT_NE(groups, nullptr);
	groups->SetData(NHashedString("Bells", false), NHashedString("Rung", false), value);
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(NHashedString("Exit", false), false),
	                                             gNullStr, -1);
	Advance(0.65f, 1.0f / 64.0f, 2);
	EXPECT_FALSE(Runs(Staging_LevelComplete::Name));
	EXPECT_EQ(Game()->world.SessionMapIndex, 1);
	EXPECT_EQ(wc->CurLoc.Map, NHashedString("Wilderness", false)) << "the session's second map";
	for (const unsigned int guid : PackageGUIDs())
		EXPECT_TRUE(guid != 0x80000007u && guid != 0xC0000001u) << std::hex << guid << " survived the level change";
	EXPECT_EQ(NSerialResource::GetInstance()->GetDataSetRef(gNullStr).Packages.exists(0x80000001u), true)
	    << "the player's package stays";
	GenericData read;
	EXPECT_FALSE(groups->GetData(NHashedString("Bells", false), NHashedString("Rung", false), read))
	    << "the groups are emptied";
	auto* title = static_cast<Staging_LevelTitleCard*>(
	    NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(Staging_LevelTitleCard::Name, false)));
	ASSERT_NE(title, nullptr) << "the Wilderness's title card";
	EXPECT_FALSE(title->bResetHealth);
	EXPECT_FALSE(title->bExtraFlag);
	EXPECT_EQ(title->packages.Count, 0u);
	NSubroutineMgr::GetInstance()->Free();

	// The final exit: the ending, no title card; the card itself holds the room music (no title card
	// follows to do it).
	BGMusicComponent* music = Game()->playerEntity->GetComponent<BGMusicComponent>();
	ASSERT_NE(music, nullptr) << "the player carries the background music";
	music->SetAutoPlay(true);
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(gNullStr, true), gNullStr, -1);
	Advance(0.6f, 1.0f / 64.0f, 2);
	EXPECT_TRUE(music->AutoPlay) << "the music plays on while the level fades";
	Advance(0.0625f, 1.0f / 64.0f, 2);
	EXPECT_EQ(Game()->world.SessionMapIndex, 2);
	EXPECT_TRUE(Runs(Staging_Ending::Name));
	EXPECT_FALSE(Runs(Staging_LevelTitleCard::Name));
	EXPECT_FALSE(music->AutoPlay) << "the next map's music waits";
}

TEST_F(RunEndScene, LevelCompleteSkipsOnlyTheStepsOfWhatIsMissing)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	WorldComponent* wc = Game()->GetWorldComponent();
	ASSERT_NE(wc, nullptr);
	// Without the group manager and the player the card still commits the next map and opens its card.
	NEntity* groups = Game()->groupManager;
	NEntity* player = Game()->playerEntity;
	Game()->groupManager = nullptr;
	Game()->playerEntity = nullptr;
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(gNullStr, false), gNullStr, -1);
	Advance(0.7f, 1.0f / 64.0f, 2);
	Game()->groupManager = groups;
	Game()->playerEntity = player;
	EXPECT_EQ(Game()->world.SessionMapIndex, 1);
	EXPECT_EQ(wc->CurLoc.Map, NHashedString("Wilderness", false));
	EXPECT_TRUE(Runs(Staging_LevelTitleCard::Name));
}

// ---- The ending ----

TEST_F(RunEndScene, EndingTimesItsPagesAndEndCard)
{
	const std::string sixtyFour(64, 'x');
	Pages.Write("Strings.txt", "");
	ASSERT_NO_FATAL_FAILURE(UsePages("Ending.ndd", "<Intro><Scene Image=\"a.bmp\" Text=\"TavrinGame.TheEnd.Missing\"/>"
	                                               "<Scene Image=\"b.bmp\"/></Intro>"));
	PictureBytes(8, 8, NColor8(200, 0, 0, 255), NColor8(0, 0, 200, 255), Pages, "a.bmp");
	PictureBytes(8, 8, NColor8(0, 200, 0, 255), NColor8(0, 200, 0, 255), Pages, "b.bmp");
	Staging_Ending ending;
	ASSERT_EQ(ending.pages.Count, 2u);
	// Give the pages the lengths the timeline is checked with: 0 and 64 characters.
	ending.pages.Data[0].Text = NString("");
	ending.pages.Data[0].Duration = IntroScene::PageDuration(NString(""));
	ending.pages.Data[1].Text = NString(sixtyFour.c_str());
	ending.pages.Data[1].Duration = IntroScene::PageDuration(NString(sixtyFour.c_str()));
	EXPECT_FLOAT_EQ(ending.pages.Data[0].Duration, 4.125f);
	EXPECT_FLOAT_EQ(ending.pages.Data[1].Duration, 6.125f);

	Staging_Ending timed;
	timed.pages = ending.pages;
	struct Row
	{
		float Time;
		int32_t Page;
		float Local;
		bool EndCard;
	};
	// With those pages: page 1 from 5.625 s, the end card after 11.75 s.
	Staging_Ending::Place place;
	NUtilVector<IntroScene> pages = ending.pages;
	(void)pages;
	const Row rows[] = {
	    {0.0f, 0, 0.0f, false},   {1.5f, 0, 0.0f, false},     {5.625f, 0, 4.125f, false},
	    {5.7f, 1, 0.075f, false}, {11.75f, 1, 6.125f, false}, {11.8f, 0, 0.0f, true},
	};
	for (const Row& row : rows)
	{
		place = timed.PlaceAt(row.Time);
		EXPECT_EQ(place.Page, row.Page) << "at " << row.Time;
		EXPECT_NEAR(place.Local, row.Local, Near) << "at " << row.Time;
		EXPECT_EQ(place.EndCard, row.EndCard) << "at " << row.Time;
	}
}

TEST_F(RunEndScene, EndingPageAndEndCardFades)
{
	const float d = 6.125f;
	struct Row
	{
		float Local;
		float Fade;
	};
	const Row page[] = {{0.0f, 1.0f},        {0.3125f, 0.5f},    {0.625f, 0.0f}, {d - 1.0f, 0.0f},
	                    {d - 0.6875f, 0.5f}, {d - 0.375f, 1.0f}, {d, 1.0f}};
	for (const Row& row : page)
		EXPECT_NEAR(IntroScene::PageFade(row.Local, d), row.Fade, Near) << "page at " << row.Local;
	const Row endCard[] = {{0.0f, 1.0f}, {0.325f, 0.5f}, {0.65f, 0.0f}, {2.15f, 0.0f}, {2.475f, 0.5f}, {2.8f, 1.0f}};
	for (const Row& row : endCard)
		EXPECT_NEAR(Staging_Ending::EndCardFade(row.Local), row.Fade, Near) << "end card at " << row.Local;
}

TEST_F(RunEndScene, EndingShowsPagesThenTheEndCardAndRecordsTheWin)
{
	ASSERT_NO_FATAL_FAILURE(UsePages("Ending.ndd",
	                                 "<Intro><Scene Image=\"a.bmp\" Text=\"TavrinGame.Ending.Page1\"/>"
	                                 "<Scene Image=\"b.bmp\" Text=\"TavrinGame.Ending.Page2\"/></Intro>"));
	PictureBytes(16, 16, NColor8(200, 0, 0, 255), NColor8(0, 0, 200, 255), Pages, "a.bmp");
	PictureBytes(16, 16, NColor8(0, 200, 0, 255), NColor8(0, 200, 0, 255), Pages, "b.bmp");
	ASSERT_NO_FATAL_FAILURE(StartRun());
	StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
	ASSERT_NE(streak, nullptr);
	streak->Streak = -2;
	Game()->endingMusicHeld = false;
	Staging_Ending* ending = new Staging_Ending();
	ASSERT_EQ(ending->pages.Count, 2u);
	const float end = ending->GetPagesEnd();
	EXPECT_NEAR(ending->timeLimit, end + 2.8f, Near);
	NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
	ASSERT_NE(ending->card, nullptr) << "the intro card was built";
	EXPECT_TRUE(ending->card->IsA(NHashedString("IntroCard", false)));
	EXPECT_EQ(ending->currentPage, 0) << "page 0's picture before the first frame";
	EXPECT_NE(NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)), nullptr);
	EXPECT_NEAR(Fade(), 1.0f, Near) << "the dark lead-in";

	// Into the second page, then the end card: page 0's picture comes back, the card hides.
	Advance(ending->pages.Data[0].Duration + 1.5f + 0.5f, 1.0f / 60.0f, 4);
	EXPECT_EQ(ending->currentPage, 1);
	EXPECT_TRUE(ending->card->GetComponent<NRenderableComponent>()->GetRenderableByName(gNullStr)->bVisible);
	Advance(end - ending->elapsedTime + 0.4f, 1.0f / 60.0f, 4);
	EXPECT_EQ(ending->currentPage, 0) << "the end card remakes page 0's texture";
	EXPECT_FALSE(ending->card->GetComponent<NRenderableComponent>()->GetRenderableByName(gNullStr)->bVisible);
	EXPECT_TRUE(Runs(Staging_Ending::Name));
	Advance(3.0f, 1.0f / 60.0f, 4);

	EXPECT_FALSE(Runs(Staging_Ending::Name)) << "the sequence ran out";
	EXPECT_EQ(streak->Streak, 1) << "a win after losses starts a winning streak";
	EXPECT_TRUE(OnlyPersistent(RunEnd::PersistentSetName));
	EXPECT_TRUE(Game()->endingMusicHeld);
	EXPECT_FALSE(Game()->IsSynthTunePlaying(NHashedString(Staging_Ending::TuneName, false)));
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)), nullptr)
	    << "the page texture is released";
	EXPECT_TRUE(TitleMenuOpenOrOpening());
	EXPECT_TRUE(SaveHoldsOnlyThePersistentPackage());
	ExpectTheTitlesOpeningReleasesTheMusic();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

TEST_F(RunEndScene, AnEndingForcedFromOutsideRecordsNothing)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	NSerialResource::GetInstance()->MergeSerialData(0xC0000055u, NSerialDataPackage(), gNullStr);
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Ending(), gNullStr, -1);
	Advance(2.0f, 1.0f / 60.0f, 4);
	ASSERT_FALSE(DefaultSaveWritten()) << "no save before";
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(Staging_Ending::Name, false));
	EXPECT_FALSE(DefaultSaveWritten()) << "no save";
	EXPECT_TRUE(Game()->endingMusicHeld);
	EXPECT_TRUE(TitleMenuOpenOrOpening());
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)), nullptr);
	ExpectTheTitlesOpeningReleasesTheMusic();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

// The program quits while the ending plays (the window closed, Alt+F4, a signal, the console's quit): the
// run is abandoned, then every subroutine is finished from outside, as the quit does. The campaign was
// won: the win is recorded once and saved, in the dark lead-in (no skip yet) as on a page or the end card.
TEST_F(RunEndScene, QuittingDuringTheEndingRecordsTheWinOnce)
{
	for (const float played : {0.5f, 3.0f, 100.0f})
	{
		SCOPED_TRACE("quit " + std::to_string(played) + " s into the ending");
		ASSERT_NO_FATAL_FAILURE(StartRun());
		StreakComponent* streak = Game()->sessionEntities.GetSessionEventEntity()->GetComponent<StreakComponent>();
		ASSERT_NE(streak, nullptr);
		streak->Streak = -2;
		NSerialResource::GetInstance()->MergeSerialData(0xC0000055u, NSerialDataPackage(), gNullStr);
		Staging_Ending* ending = new Staging_Ending();
		const float atMost = ending->timeLimit - 0.1f;
		NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
		Advance(std::min(played, atMost), 1.0f / 60.0f, 4);
		ASSERT_TRUE(Runs(Staging_Ending::Name));
		Game()->TerminateGameInProgress();
		NSubroutineMgr::GetInstance()->FinishAllSubroutines(true);
		EXPECT_FALSE(Runs(Staging_Ending::Name));
		EXPECT_EQ(streak->Streak, 1) << "the won run counted once, as a win";
		EXPECT_TRUE(OnlyPersistent(RunEnd::PersistentSetName));
		EXPECT_TRUE(SaveHoldsOnlyThePersistentPackage()) << "the won run was written";
		EXPECT_EQ(Game()->playerEntity, nullptr) << "the game is reset";
		EXPECT_TRUE(TitleMenuOpenOrOpening());
		ExpectTheTitlesOpeningReleasesTheMusic();
		// The run is over: a second termination once the title has opened writes nothing.
		RemoveDefaultSave();
		Game()->TerminateGameInProgress();
		EXPECT_FALSE(DefaultSaveWritten()) << "no second end of the run";
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
	}
}

TEST_F(RunEndScene, ClosingTheCreditsStopsOnlyTheCutsceneTuneAndReleasesTheMusic)
{
	const NHashedString cutscene(Staging_Ending::TuneName, false);
	const NHashedString theme("TitleThemeTune");
	Game()->PlayTitleTheme();
	ASSERT_TRUE(Game()->IsSynthTunePlaying(theme));
	delete new CreditsMenu(false);
	EXPECT_TRUE(Game()->IsSynthTunePlaying(theme)) << "another tune goes on";

	Game()->gameHost.PlayTune(NString(Staging_Ending::TuneFile), cutscene, 1);
	ASSERT_TRUE(Game()->IsSynthTunePlaying(cutscene));
	Game()->endingMusicHeld = true;
	delete new CreditsMenu(true);
	EXPECT_FALSE(Game()->IsSynthTunePlaying(cutscene)) << "the credits' end stops the cutscene tune";
	EXPECT_FALSE(Game()->endingMusicHeld) << "and the ending's hold with it";
	EXPECT_TRUE(Game()->IsSynthTunePlaying(theme)) << "the title's theme plays on";
	FrontEndHost::Installed()->StopTitleTheme();
}

TEST_F(RunEndScene, AnEndingWithoutPagesIsDarkThenItsEndCard)
{
	ASSERT_NO_FATAL_FAILURE(UsePages("Ending.ndd", "<Outro/>"));
	Staging_Ending* ending = new Staging_Ending();
	EXPECT_EQ(ending->pages.Count, 0u);
	EXPECT_NEAR(ending->timeLimit, 4.3f, Near);
	NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)), nullptr)
	    << "no page, no texture";
	Advance(1.5f, 1.0f / 60.0f, 4);
	EXPECT_NEAR(Fade(), 1.0f, Near) << "the dark lead-in";
	Advance(0.5f, 1.0f / 60.0f, 4);
	EXPECT_NEAR(Fade(), Staging_Ending::EndCardFade(ending->elapsedTime - 1.5f), Near) << "the end card";
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)), nullptr);
	Advance(3.0f, 1.0f / 60.0f, 4);
	EXPECT_FALSE(Runs(Staging_Ending::Name));
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

// ---- What the player sees ----

TEST_F(RunEndScene, DrawnCardsShowTheSceneTheTextsAndThePages)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	Game()->rooms.CreatePendingEntities(false);
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();

	// Death: the room stays for half a second, then darkens.
	subroutines->RunSubroutine(new Staging_Death(Game()->GetPlayerHandle()), gNullStr, -1);
	Advance(0.25f, 1.0f / 64.0f, 2);
	Settle(2);
	const std::vector<NColor8> dying = ReadFadedFrame("death_0.25s");
	ASSERT_EQ(dying.size(), 256u * 240u);
	int lit = 0;
	for (const NColor8& c : dying)
		lit += c.r + c.g + c.b > 60 ? 1 : 0;
	EXPECT_GT(lit, 256 * 50) << "the room shows while the card holds";
	Advance(0.6f, 1.0f / 64.0f, 2);
	Settle(2);
	ReadFadedFrame("death_0.85s");
	Advance(0.35f, 1.0f / 64.0f, 2);
	ASSERT_TRUE(Runs(Staging_GameOver::Name));

	// Game over: a black screen with its text on the rows from 120, nothing elsewhere.
	Advance(1.2f, 1.0f / 60.0f, 4);
	Settle(4);
	const std::vector<NColor8> over = ReadFadedFrame("gameover_1.2s");
	ASSERT_EQ(over.size(), 256u * 240u);
	EXPECT_GT(LightPixels(over, 120, 128), 20) << "the game-over text";
	EXPECT_EQ(LightPixels(over, 0, 116) + LightPixels(over, 132, 240), 0) << "the scene is hidden";
	subroutines->Free();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);

	// The ending's shipped pages: the first page's picture with its text typed below, then the end card.
	Staging_Ending* ending = new Staging_Ending();
	ASSERT_EQ(ending->pages.Count, 3u) << "the shipped pages";
	subroutines->RunSubroutine(ending, gNullStr, -1);
	Advance(1.5f + 2.5f, 1.0f / 60.0f, 4);
	Settle(4);
	const std::vector<NColor8> page = ReadFadedFrame("ending_page1");
	ASSERT_EQ(page.size(), 256u * 240u);
	EXPECT_GT(LightPixels(page, 152, 240), 40) << "the page's text below its picture";
	int sky = 0;
	for (int x = 0; x < 256; ++x)
		sky += page[static_cast<size_t>(10) * 256 + x].b > page[static_cast<size_t>(10) * 256 + x].r ? 1 : 0;
	EXPECT_GT(sky, 200) << "the picture's night sky across its top rows";
	Advance(ending->pages.Data[0].Duration, 1.0f / 60.0f, 4);
	Settle(4);
	ReadFadedFrame("ending_page2");
	Advance(ending->pages.Data[1].Duration, 1.0f / 60.0f, 4);
	Settle(4);
	ReadFadedFrame("ending_page3");
	Advance(ending->GetPagesEnd() + 1.2f - ending->elapsedTime, 1.0f / 60.0f, 4);
	Settle(4);
	const std::vector<NColor8> end = ReadFadedFrame("ending_theend");
	EXPECT_GT(LightPixels(end, 120, 128), 10) << "the end card's text";
	EXPECT_EQ(LightPixels(end, 0, 116) + LightPixels(end, 132, 240), 0) << "nothing but the end text";
	subroutines->Free();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

// A level's title card stands still under a menu and draws none of its lines there: the menus' boxes are
// not opaque, and the lines would show through the pause menu, the options hub and the credits opened
// over it, each in turn. Once the menus close, the lines are back.
TEST_F(RunEndScene, ATitleCardUnderTheMenusDrawsNoLines)
{
	ASSERT_NO_FATAL_FAILURE(StartRun());
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	subroutines->RunSubroutine(new Staging_LevelTitleCard(false, -1.0f, false, Staging_LevelTitleCard::PackageMap()),
	                           gNullStr, -1);
	Advance(1.0f, 1.0f / 60.0f, 4);
	Settle(4);
	const std::vector<NColor8> card = ReadFadedFrame("titlecard");
	ASSERT_EQ(card.size(), 256u * 240u);
	ASSERT_GT(LightPixels(card, 50, 170), 100) << "the card's lines with no menu open";

	const struct
	{
		const char* Name;
		NGameMenu* (*Make)();
	} cases[] = {
	    {"the pause menu", []() -> NGameMenu* { return new NDefaultPauseMenu(); }},
	    {"the options hub", []() { return NDefaultMenuHost::CallGetOptionsMenu(); }},
	    {"the credits", []() -> NGameMenu* { return new CreditsMenu(false); }},
	};
	for (const auto& c : cases)
	{
		menus->OpenMenu(c.Make(), MenuNav_Forward);
		for (int i = 1; i <= 4; ++i)
			menus->Update(static_cast<float>(i));
		menus->Ready();
		Settle(4);
		const std::vector<NColor8> under = ReadFadedFrame(c.Name);
		ASSERT_EQ(under.size(), 256u * 240u) << c.Name;
		EXPECT_EQ(LightPixels(under, 0, 240), 0) << "no line of the card under " << c.Name;
	}
	EXPECT_TRUE(Runs(Staging_LevelTitleCard::Name)) << "the card waits under the menus";
	menus->CloseAll(MenuNav_Back);
	for (int i = 1; i <= 4 && !menus->Empty(); ++i)
		menus->Update(10.0f + static_cast<float>(i));
	menus->Ready();
	ASSERT_TRUE(menus->Empty());
	Settle(4);
	EXPECT_GT(LightPixels(ReadFadedFrame("titlecard_again"), 50, 170), 100) << "the lines are back";
	subroutines->Free();
}

// ---- Scene pages from damaged files ----

TEST_F(RunEndScene, DamagedPagesStillGiveEveryPage)
{
	PictureBytes(16, 16, NColor8(9, 9, 9, 255), NColor8(9, 9, 9, 255), Pages, "good.bmp");
	std::string good = testsupport::ReadFile(Pages.File("good.bmp"));
	std::string compressed = good;
	compressed[30] = 1; // a run-length compression the reader refuses
	Pages.Write("compressed.bmp", compressed);
	Pages.Write("truncated.bmp", good.substr(0, 40));
	std::string empty = good;
	for (int i = 18; i < 26; ++i)
		empty[static_cast<size_t>(i)] = 0; // 0 x 0
	Pages.Write("empty.bmp", empty);
	const std::string long_text(10000, 'w');
	// A text longer than any box: the string table is the test's own.
	struct Row
	{
		const char* What;
		const char* Scene;
	};
	const Row rows[] = {
	    {"a missing picture", "<Scene Image=\"nowhere.bmp\" Text=\"TavrinGame.Ending.Page1\"/>"},
	    {"a compressed picture", "<Scene Image=\"compressed.bmp\"/>"},
	    {"a truncated picture", "<Scene Image=\"truncated.bmp\"/>"},
	    {"a 0 x 0 picture", "<Scene Image=\"empty.bmp\"/>"},
	    {"an unknown address", "<Scene Image=\"good.bmp\" Text=\"TavrinGame.Nowhere.Nothing\"/>"},
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.What);
		ASSERT_NO_FATAL_FAILURE(UsePages("Ending.ndd", std::string("<Intro>") + row.Scene + "</Intro>"));
		Staging_Ending* ending = new Staging_Ending();
		ASSERT_EQ(ending->pages.Count, 1u) << "every Scene is a page";
		EXPECT_GE(ending->pages.Data[0].Duration, 4.125f);
		NSubroutineMgr::GetInstance()->RunSubroutine(ending, gNullStr, -1);
		Advance(3.0f, 1.0f / 30.0f, 4);
		scenetest::TavrinSceneRig::RenderFrame();
		NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(Staging_Ending::Name, false));
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
		UsePackedPages();
	}

	// 10,000 characters: wrapped as far as the box's height, the rest kept; the page lasts its length.
	const NString wrapped = IntroScene::WrapText(NString((std::string("word ") + long_text).c_str()));
	EXPECT_EQ(wrapped.GetPercLength(), static_cast<int32_t>(long_text.size() + 5));
	EXPECT_FLOAT_EQ(IntroScene::PageDuration(wrapped), (long_text.size() + 5) / 32.0f + 4.125f);
}

TEST_F(RunEndScene, PageTextsBreakAtEscapesAndWrapAtTheBoxWidth)
{
	// The game font draws every character 8 units wide, so 28 fit in a line of 224.
	const NString breaks = IntroScene::WrapText(NString::ResolveEscapeChars(NString("one\\ntwo")));
	EXPECT_STREQ(breaks.getString(), "one\ntwo");
	std::string line;
	for (int i = 0; i < 10; ++i)
		line += "abcd ";
	const NString wrapped = IntroScene::WrapText(NString(line.c_str()));
	const std::string text = wrapped.getString();
	ASSERT_NE(text.find('\n'), std::string::npos) << "a long line wraps";
	EXPECT_EQ(text[text.find('\n') - 1], 'd') << "at a blank, before the word that would pass the width";
	EXPECT_EQ(wrapped.GetLength(), static_cast<int32_t>(line.size())) << "a blank became the break";
}

// ---- The intro card ----

TEST_F(RunEndScene, IntroCardQuadCoversTheFrameAndGoesWithTheCard)
{
	NRenderer* renderer = NRenderer::GetInstance();
	const NUtilVector<NHashedString> none;
	NEntity* card =
	    NEntityFactory::BuildEntity(none, NHashedString("IntroCard", false), NHandle(), NGUIDComponent::NoGUID);
	ASSERT_NE(card, nullptr);
	ASSERT_TRUE(card->IsA(NHashedString("IntroCard", false)));
	auto* quad = static_cast<IntroCardQuad*>(card->GetComponent<NRenderableComponent>()->GetRenderableByName(gNullStr));
	ASSERT_NE(quad, nullptr);
	ASSERT_TRUE(quad->IsA(NHashedString("IntroCardQuad", false)));
	EXPECT_EQ(quad->VertBuf->VertexCount, 4);
	EXPECT_EQ(quad->IndBuf->Count, 6);
	NRenderGroup* group = renderer->GetRenderGroup(NHashedString(IntroCard::GroupName, false));
	ASSERT_NE(group, nullptr) << "the render path has the card's group";
	auto inGroup = [&]()
	{
		for (uint32_t i = 0; i < group->Renderables.Count; ++i)
			if (group->Renderables.Data[i] == quad)
				return true;
		return false;
	};
	EXPECT_TRUE(inGroup());
	ASSERT_NE(NShaderMgr::GetInstance()->get(NHashedString(IntroCardMaterial::ShaderName, false)), nullptr);

	// SetParam answers the page texture's name and a still scroll.
	posttest::NRecordingMapping tex("IntroCardTex");
	EXPECT_TRUE(quad->Material->SetParam(&tex, gNullStr, nullptr));
	EXPECT_EQ(tex.Kind, "texture");
	EXPECT_EQ(tex.Texture, NHashedString(IntroCardMaterial::TextureName, false));
	posttest::NRecordingMapping scroll("Scroll");
	EXPECT_TRUE(quad->Material->SetParam(&scroll, gNullStr, nullptr));
	EXPECT_EQ(scroll.Kind, "float");
	EXPECT_EQ(scroll.Float, 0.0f);

	// A picture with a red top and a blue bottom fills the frame the right way up.
	NImage picture;
	(void)picture.init(256, 240, 3, 0);
	for (int y = 0; y < 240; ++y)
		for (int x = 0; x < 256; ++x)
			picture.setPixel(x, y, y < 120 ? NColor8(248, 0, 0, 255) : NColor8(0, 0, 248, 255));
	renderer->makeTexture(picture, NHashedString(IntroCardMaterial::TextureName, false), nullptr);
	NRenderer::GetInstance()
	    ->GetRenderPass<NRenderPassInterface>(NHashedString("Scene View (Inner)", false))
	    ->bVisible = false;
	scenetest::TavrinSceneRig::RenderFrame();
	int width = 0, height = 0;
	const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
	ASSERT_EQ(width, 256);
	ASSERT_EQ(height, 240);
	auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - y) * 256 + x]; };
	for (const int x : {0, 128, 255})
	{
		EXPECT_GT(at(x, 1).r, 200) << "top row red at " << x;
		EXPECT_LT(at(x, 1).b, 50) << "top row at " << x;
		EXPECT_GT(at(x, 238).b, 200) << "bottom row blue at " << x;
		EXPECT_LT(at(x, 238).r, 50) << "bottom row at " << x;
	}
	NRenderer::GetInstance()
	    ->GetRenderPass<NRenderPassInterface>(NHashedString("Scene View (Inner)", false))
	    ->bVisible = true;
	renderer->unloadTexture(NHashedString(IntroCardMaterial::TextureName, false));

	// Destroying the card takes the quad out and releases the shader with the last material.
	NEntityFactory::DestroyEntity(card);
	EXPECT_FALSE(inGroup()) << "the quad left its group";
	EXPECT_EQ(NShaderMgr::GetInstance()->get(NHashedString(IntroCardMaterial::ShaderName, false)), nullptr);
}

} // namespace
