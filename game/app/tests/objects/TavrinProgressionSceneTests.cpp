// Runs started from the title on the real renderer with the shipped content, in a temporary per-user
// folder: an abandoned run is written as lost into slot1's default save, and the next run starts from
// it, its player receiving the lost run's effects once and its legacy option; the session event entity
// owns the achievements that "unlockach" reaches. Play on the title in demo mode starts the demonstration
// run in its first room. The save screen's legacy toggle writes the slot's
// save and its prompts follow the slot and the flag. The group manager is saved with the run and the
// title empties it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StampedSavesSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NAchievementsComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "frontend/ThreeSlot.h"
#include "objects/GroupManager.h"
#include "objects/LegacyComponent.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "render/NFont.h"
#include "support/TestSupport.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{

// Plays whole runs through the game object and checks what passes from one to the next: save
// packages, session event entity, group values, save screen and demo start. The fixture prepares
// verbs and assets before a test body runs; a body then starts a run, usually ends it, and reads
// the result from the player or a saved package. Tests that load fonts or install menu hooks raise
// a flag, and TearDown undoes just what was flagged. Prompts and OpenSaveScreen both work through
// the shared subroutine manager, so a screen must be opened before its prompts can be read.
class ProgressionScene : public scenetest::StampedSavesSceneTest
{
protected:
	void SetUp() override
	{
		StampedSavesSceneTest::SetUp();
		// Without a rig the rest of the preparation is skipped; TearDown makes the same check
		// before it finishes subroutines.
		if (Rig == nullptr)
			return;
		// The engine's verbs first, as the program's start-up registers them ("inc", "unlockach").
		NLogicApplicator::ActionCallbacks.insert(&NDefaultActionCallbacks::DefaultAction, 0);
		Game()->assets.CreateAssets();
		Game()->introFinished = true;
	}
	// The order matters: running screens end first, then menus, hooks and fonts go, and the base
	// class comes last because the steps before it still call Game().
	void TearDown() override
	{
		// A test may leave a save screen or a title card running, and the save screen draws with
		// the fonts deleted further down.
		if (Rig != nullptr)
			NSubroutineMgr::GetInstance()->FinishAllSubroutines(true);
		// The configuration is a singleton that outlives the test, so a demo flag left on would
		// reach the next test in the same process.
		if (ConfigVariable* demo = NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DemoMode")))
			demo->AssignBool(false);
		if (bMenuHooks)
		{
			NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
			Game()->RemoveMenuHooks();
		}
		if (bFonts)
		{
			Game()->DeleteGameFonts();
			NLocMgr::DestroyInstance();
		}
		StampedSavesSceneTest::TearDown();
	}

	// Gives -1 when the data component or the value is missing, so a test expecting 0 fails on a
	// missing value instead of passing by accident. The player must exist; callers assert that
	// first.
	int32_t Coins() const
	{
		NDataComponent* data = Game()->playerEntity->GetComponent<NDataComponent>();
		GenericData coins;
		return data != nullptr && data->GetValue(NHashedString("Coins"), coins) ? coins.GetInt() : -1;
	}
	// Gives 0 both for a missing component and for an empty list, so a 0 does not prove that the
	// component is there.
	uint32_t LegacyOptions() const
	{
		const LegacyComponent* legacy = Game()->playerEntity->GetComponent<LegacyComponent>();
		return legacy != nullptr ? legacy->LegacyOptions.Count : 0u;
	}

	// A new save screen run as the title starts it.
	ThreeSlot* OpenSaveScreen()
	{
		// The screen is registered under ThreeSlot::Name, the name the tests later use to finish
		// it. Each call makes a new object, so a caller must replace its old pointer.
		ThreeSlot* screen = new ThreeSlot();
		Game()->saves.threeSlotScreen = screen;
		NSubroutineMgr::GetInstance()->RunSubroutine(screen, NHashedString(ThreeSlot::Name), -1);
		return screen;
	}
	// The prompts one rendered frame of the screen queues in its prompt column (x 64, from y 200), as
	// "y:text".
	std::vector<std::string> Prompts()
	{
		NFont* font = Game()->GetDefaultInGameFont();
		// An EXPECT with a manual return, because the fatal ASSERT macros only work in functions
		// returning void.
		EXPECT_NE(font, nullptr);
		if (font == nullptr)
			return {};
		// Dropping what earlier frames queued leaves just the strings of the single update below.
		font->QueuedStrings.clear();
		font->FrameTextUsed = 0;
		// The clock is a fixture member, so time keeps rising from one call to the next.
		Now += 1.0f / 60.0f;
		NSubroutineMgr::GetInstance()->Update(Now, 1.0f / 60.0f, 4);
		std::vector<std::string> out;
		for (uint32_t i = 0; i < font->QueuedStrings.Count; ++i)
		{
			const NFont::QueuedString& q = font->QueuedStrings.Data[i];
			// The exact x keeps indented texts out, and the y limit drops whatever is drawn above
			// the prompts. The text is built from pointer and length, so it needs no terminator.
			if (q.X == 64.0f && q.Y >= 200.0f)
				out.push_back(std::to_string(static_cast<int>(q.Y)) + ":" +
				              std::string(q.Text, static_cast<size_t>(q.Length)));
		}
		return out;
	}
	// Builds the same form as Prompts: row 208 with text "abc" gives "208:abc", so the two compare
	// directly.
	static std::string Line(int y, const NString& text) { return std::to_string(y) + ":" + text.getString(); }

	testsupport::TempDataHome Home;
	float Now = 0.0f;
	bool bFonts = false;
	bool bMenuHooks = false;
};

TEST_F(ProgressionScene, TheNextRunReceivesTheLostRunsEffectsOnceAndItsLegacyOption)
{
	TavrinGame* game = Game();
	game->runStart.StartNewGameFromTitle();
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_EQ(game->saveProfile, NHashedString("slot1"));
	EXPECT_EQ(Coins(), 0) << "a first run has no previous events";
	EXPECT_EQ(LegacyOptions(), 0u);
	// Ending the run here is what gives the second start a lost run to read.
	game->TerminateGameInProgress();
	NHashedString set;
	ASSERT_TRUE(game->saves.GetBothSaves(NPlayerProfile(NHashedString("slot1")), set)) << "the lost run was written";

	game->runStart.StartNewGameFromTitle();
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_EQ(Coins(), 5) << "the Failure effects of RunEnded, once";
	// Fatal on purpose, since the next check reads the first option directly.
	ASSERT_EQ(LegacyOptions(), 1u);
	EXPECT_STREQ(game->playerEntity->GetComponent<LegacyComponent>()
	                 ->LegacyOptions.Data[0]
	                 .GetKeyValue(NHashedString("Text"))
	                 .getString(),
	             "RunEndedFailure");
	NEntity* events = game->sessionEntities.GetSessionEventEntity();
	ASSERT_NE(events, nullptr);
	EXPECT_EQ(events->GetComponent<StreakComponent>()->Streak, -1) << "the streak came from the save";
	EXPECT_EQ(events->GetComponent<SuccessionComponent>()->PreviousEvents.Count, 0u) << "applied and forgotten";

	// The session event entity owns the achievements, saved with it.
	NLogicCore::Action(NString("unlockach Gem"), NHandle(), NHandle());
	const NAchievementsComponent* achievements = events->GetComponent<NAchievementsComponent>();
	ASSERT_NE(achievements, nullptr);
	EXPECT_TRUE(achievements->IsUnlocked(NHashedString("Gem")));
	// Saving now puts the unlock into the package that is read next.
	NEntityFactory::ForceSaveEntity(events);
	const NSerialDataPackage& saved =
	    NSerialResource::GetInstance()->GetSerialData(TavrinSaves::PersistentPackageGUID, nullptr, gNullStr);
	// Starts false, so a missing "Gem" entry fails the test just as a locked one does.
	bool savedGem = false;
	const NDefFileNode& block = saved.TopNode.GetChildByName(NHashedString("Achievements"));
	for (uint32_t i = 0; i < block.Children.Count; ++i)
		if (block.Children.Data[i].GetKeyValue(NHashedString("Name")) == "Gem")
			savedGem = block.Children.Data[i].GetKeyValue(NHashedString("Unlocked")).GetBool();
	EXPECT_TRUE(savedGem) << "\"Gem\" unlocked in the saved package";
}

TEST_F(ProgressionScene, TheGroupManagerIsSavedWithTheRunAndTheTitleEmptiesIt)
{
	TavrinGame* game = Game();
	GroupManager* groups = Cast<GroupManager>(game->groupManager);
	ASSERT_NE(groups, nullptr);
	// The same number is the key under which the saved package is fetched below.
	EXPECT_EQ(groups->GetComponent<NGUIDComponent>()->GetGUID(), 0x80000003u);
	GenericData pulled;
	// The value is filled by hand, so the type tag and the member written must agree.
	pulled.Type = GenDataType_Int;
	pulled.Data.Int = 1;
	groups->SetData(NHashedString("Lever3"), NHashedString("Pulled"), pulled);
	NEntityFactory::ForceSaveAllEntities();
	const NSerialDataPackage& saved = NSerialResource::GetInstance()->GetSerialData(0x80000003u, nullptr, gNullStr);
	EXPECT_FALSE(saved.TopNode.GetChildByName(NHashedString("Data")).IsDummy)
	    << "the group values are in the run's data";

	// The handler is called directly with no menu; the same manager object is then asked again,
	// which shows that its values went.
	game->OnTitleScreenOpened(nullptr);
	GenericData out;
	EXPECT_FALSE(groups->GetData(NHashedString("Lever3"), NHashedString("Pulled"), out)) << "the title empties it";
}

} // namespace

TEST_F(ProgressionScene, TheSaveScreensLegacyToggleIsWrittenToTheSlotAndItsPromptFollows)
{
	TavrinGame* game = Game();
	// The screen draws its texts from the game's string tables on the game's in-game font.
	NLocMgr::DestroyInstance();
	game->AddLocStringFiles();
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	game->PreLoadEngineAssets();
	// Raised before the assertion below, so TearDown still deletes the fonts if that ends the
	// test.
	bFonts = true;
	ASSERT_NE(game->GetDefaultInGameFont(), nullptr);
	// Starting and at once ending a run is the quickest way to give slot1 a save while slot2 stays
	// empty.
	game->runStart.StartNewGameFromTitle();
	game->TerminateGameInProgress();

	ThreeSlot* screen = OpenSaveScreen();
	ASSERT_TRUE(screen->Summaries[0].bValid) << "slot1 holds the lost run";
	ASSERT_FALSE(screen->Summaries[1].bValid) << "slot2 is empty";
	EXPECT_FALSE(screen->bVanilla);
	// These two are references into this first screen's texts, so they are used only until it is
	// finished; later checks read the texts through the current screen.
	const NString& legacyOff = screen->PromptTexts[ThreeSlot::Prompt_LegacyOff];
	const NString& legacyOn = screen->PromptTexts[ThreeSlot::Prompt_LegacyOn];
	// Prompt rows lie 8 units apart: 200, 208 and 216.
	std::vector<std::string> prompts = Prompts();
	EXPECT_EQ(prompts,
	          std::vector<std::string>({Line(200, screen->PromptTexts[ThreeSlot::Prompt_Select]), Line(208, legacyOff),
	                                    Line(216, screen->PromptTexts[ThreeSlot::Prompt_Delete])}))
	    << "a used slot: select, the legacy switch and delete";
	EXPECT_FALSE(legacyOff.IsEmpty());
	EXPECT_NE(std::string(legacyOff.getString()), legacyOn.getString()) << "the two legacy prompts differ";

	screen->ToggleVanilla();
	EXPECT_TRUE(screen->bVanilla) << "the preview reads the inverted flag back";
	prompts = Prompts();
	EXPECT_EQ(prompts,
	          std::vector<std::string>({Line(200, screen->PromptTexts[ThreeSlot::Prompt_Select]), Line(208, legacyOn),
	                                    Line(216, screen->PromptTexts[ThreeSlot::Prompt_Delete])}))
	    << "the legacy prompt shows the flag on";

	// The flag is in slot1's save: a new screen reads it from there, and a second toggle turns it off.
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(ThreeSlot::Name));
	// The first screen is gone, so a flag that is still on must have come from the save and not
	// from memory.
	screen = OpenSaveScreen();
	EXPECT_TRUE(screen->bVanilla) << "written to slot1's save";
	screen->ToggleVanilla();
	EXPECT_FALSE(screen->bVanilla);
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(ThreeSlot::Name));
	screen = OpenSaveScreen();
	EXPECT_FALSE(screen->bVanilla) << "the second toggle written too";

	// An empty slot offers only the selection; the deletion question only its answers, indented.
	screen->SelectedSlot = 1;
	prompts = Prompts();
	EXPECT_EQ(prompts, std::vector<std::string>({Line(200, screen->PromptTexts[ThreeSlot::Prompt_Select])}));
	screen->SelectedSlot = 0;
	screen->bConfirmDelete = true;
	prompts = Prompts();
	// Answers drawn at another x are filtered out by Prompts, which leaves one line; its row is
	// checked first, then that its text is not the select prompt.
	ASSERT_EQ(prompts.size(), 1u) << "the question at x 64, its answers indented";
	EXPECT_EQ(prompts[0].substr(0, 4), "200:");
	EXPECT_NE(prompts[0], Line(200, screen->PromptTexts[ThreeSlot::Prompt_Select]));
	screen->bConfirmDelete = false;
}

TEST_F(ProgressionScene, PlayInDemoModeStartsTheDemonstrationRunInTheFirstMapsStartRoom)
{
	TavrinGame* game = Game();
	ConfigVariable* demo = NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DemoMode"));
	ASSERT_NE(demo, nullptr);
	// Set before the title is constructed, so the title is built with demo mode already on.
	demo->AssignBool(true);
	game->InstallMenuHooks();
	bMenuHooks = true;
	NMenuMgr* menus = NMenuMgr::GetInstance();
	TavrinTitleScreenMenu* title = new TavrinTitleScreenMenu(true);
	menus->OpenMenu(title, MenuNav_Forward);
	float now = 0.0f;
	// Allows up to ten updates of 0.1, one second of menu time, for the title to reach the top,
	// and stops as soon as it does.
	for (int i = 0; i < 10 && menus->TopMenu() != title; ++i)
		menus->Update(now += 0.1f);
	ASSERT_EQ(menus->TopMenu(), title) << "the title's buttons";
	ASSERT_EQ(title->Buttons.Count, 1u) << "demo mode offers Play alone";
	// Selecting the button does not end the step; the input call after it carries the press. The
	// loop then gives the menus up to two seconds to close.
	title->Select(0);
	menus->ProcessInput(0.0f, 0.0f, true, false, false);
	for (int i = 0; i < 20 && menus->TopMenu() != nullptr; ++i)
		menus->Update(now += 0.1f);
	EXPECT_EQ(menus->TopMenu(), nullptr) << "Play closed the title";

	EXPECT_EQ(game->saveProfile, NHashedString("etc")) << "the demonstration run keeps no slot";
	const WorldComponent* world = game->GetWorldComponent();
	ASSERT_NE(world, nullptr);
	// Fatal, because the first planned session is read below without another check.
	ASSERT_GT(game->world.SessionDetails.Count, 0u) << "a session was planned";
	EXPECT_STREQ(world->CurLoc.Map.getString(), "City") << "the first map was generated and entered";
	// The map is generated, so the expected room comes from the session's own plan instead of
	// fixed numbers.
	const ProcGenDetails& first = game->world.SessionDetails.Data[0];
	EXPECT_EQ(world->CurLoc.Room.x, first.startRoomX) << "in its start room";
	EXPECT_EQ(world->CurLoc.Room.y, first.startRoomY);
	EXPECT_TRUE(NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString("Level Title Card", false)))
	    << "the level's title card opens it";
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_FALSE(game->playerEntity->GetComponent<NRenderableComponent>()->bPreservedVis)
	    << "the player hidden behind the card";
}
