// A run saved through the console ("forcesave") and rebuilt ("forcerebuild") by a new game, holding what
// a new process holds, comes back as the level it saved, however its run began: from a save slot, from
// the plain quick start (the copy generator), under short levels, or with a reroll of the fixed-time
// seed waiting at the reload. A run begun from the character selection after another run generates its
// map from a session planned before it: its reload says so in one "Dev Error: " line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NLogger.h"
#include "data/NFileIO.h"
#include "entity/NSerialResource.h"
#include "frontend/CharSelMenu.h"
#include "procgen/SeedComponent.h"
#include "support/TestSupport.h"
#include "ui/NMenu.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace reloadplanscene
{

constexpr uint32_t RunSeed = 0x6b22562eu;
// The clock of a later moment: another run's, or the reroll's.
constexpr uint32_t LaterSeed = 0x1092u;

uint32_t ClockSeed = RunSeed;
uint32_t FixedClock()
{
	return ClockSeed;
}

// The "Dev Error: " lines logged since the last clear.
std::vector<std::string> DevErrors;

class ReloadPlanScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		SavedClock = SeedComponent::Clock;
		SeedComponent::Clock = &FixedClock;
		ClockSeed = RunSeed;
		NLogger::DestroyInstance();
		DevErrors.clear();
		NLogger::GetInstance()->SetConsoleFilter(
		    [](const char* line)
		    {
			    if (std::strstr(line, "Dev Error: ") != nullptr)
				    DevErrors.push_back(line);
			    return false;
		    });
	}
	void TearDown() override
	{
		EndProcess();
		if (SavedClock != nullptr)
			SeedComponent::Clock = SavedClock;
		NLogger::DestroyInstance();
	}

	// A new game on the renderer at the title's state, as a process just started holds it: nothing of
	// the game before it is left but what it saved.
	TavrinGame* NewProcess()
	{
		EndProcess();
		Rig = new scenetest::TavrinSceneRig(true);
		TavrinGame* game = Rig->Game();
		game->assets.CreateAssets();
		game->SetDoLogging(true);
		game->introFinished = true;
		game->PreSelectZeroContent();
		game->saveProfile = NHashedString("slot1", false);
		game->RegisterConsoleCommands();
		return game;
	}
	void EndProcess()
	{
		if (Rig != nullptr)
		{
			Rig->Game()->SetDoLogging(false);
			Rig->EndRun();
		}
		delete Rig;
		Rig = nullptr;
		NSerialResource::DestroyInstance();
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
	uint32_t (*SavedClock)() = nullptr;
};

// A new session of the campaign, committed as a run from a save slot commits it, and the rest of its
// first room built, as the level's intro builds it.
bool RunFromSlot(TavrinGame& game)
{
	WorldComponent* wc = game.GetWorldComponent();
	if (wc == nullptr)
		return false;
	wc->NextLoc.Campaign = NHashedString(game.campaignFile.getString(), false);
	game.bCopyGenerator = false;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	if (!wc->CommitPending(NString("ThreeSlot"), flags))
		return false;
	game.rooms.CreatePendingEntities(false);
	return true;
}

std::string Text(const NHashedString& name)
{
	return name.getString() != nullptr ? name.getString() : "";
}
std::string Text(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// The level as its map and room, its plan (music, palettes, boss, miniboss and narrators), its rooms with
// their edges and tiles, and its regions with their spawned flags.
std::string Layout(TavrinGame& game)
{
	std::string text;
	if (const WorldComponent* wc = game.GetWorldComponent())
		text += "map " + Text(wc->CurLoc.Map) + " room " + std::to_string(wc->CurLoc.Room.x) + "," +
		        std::to_string(wc->CurLoc.Room.y) + "\n";
	const ProcGenDetails& plan = game.world.CurrentDetails;
	text += "plan music";
	for (const NString& tune : plan.music)
		text += " " + Text(tune);
	text += " palettes";
	for (int32_t palette : plan.palettes)
		text += " " + std::to_string(palette);
	text += " boss " + Text(plan.bossFile) + " miniboss " + Text(plan.minibossFile) + " narrators";
	for (const NString& narrator : plan.narratorFile)
		text += " " + Text(narrator);
	text += "\n";
	text += scenetest::LevelText(game.world);
	return text;
}

TEST_F(ReloadPlanScene, AReloadByANewProcessBringsBackTheSavedLevelOrSaysWhyNot)
{
	// The saves go to a data folder of the test's own, where the new process finds them.
	testsupport::TempDataHome home;
	const struct
	{
		const char* Name;
		// Begins the run; false when it stands in no level.
		bool (*Begin)(TavrinGame& game);
		// What the new process holds besides a new game's state at the reload.
		void (*Before)(TavrinGame& game);
		// A piece of the one "Dev Error: " line the reload logs; nullptr when the saved level comes back
		// without one.
		const char* Says;
		// The session's fixed-time seed after the reload: the saved one, or a reroll's.
		uint32_t SeedAfter;
	} starts[] = {
	    {"a run from a save slot", &RunFromSlot, [](TavrinGame&) {}, nullptr, RunSeed},
	    {"the plain quick start, on the copy generator",
	     [](TavrinGame& game)
	     {
		     game.runStart.QuickStartAt(NString("XP_Tavrin Prefabs.xdd"), NString("City"), NPoint(0, 0), false);
		     const WorldComponent* wc = game.GetWorldComponent();
		     return game.bCopyGenerator && wc != nullptr && wc->CurLoc.Map == NHashedString("City", false);
	     },
	     [](TavrinGame&) {}, nullptr, RunSeed},
	    {"a run of short levels",
	     [](TavrinGame& game)
	     {
		     game.bShortLevels = true;
		     return RunFromSlot(game);
	     },
	     [](TavrinGame&) {}, nullptr, RunSeed},
	    {"a reroll of the fixed-time seed waiting at the reload", &RunFromSlot,
	     [](TavrinGame& game)
	     {
		     // Asked for at the title, where no session entity holds a seed: the reload's campaign
		     // selection makes it.
		     ClockSeed = LaterSeed;
		     game.RerollFixedTimeSeed(false);
	     },
	     nullptr, LaterSeed},
	    {"a run from the character selection after another run",
	     [](TavrinGame& game)
	     {
		     if (!RunFromSlot(game))
			     return false;
		     game.OnTitleScreenOpened(nullptr);
		     ClockSeed = LaterSeed;
		     NUtilVector<CharacterInfo> characters;
		     CharSelMenu::EnumerateCharacters(characters);
		     if (characters.Count == 0)
			     return false;
		     CharSelMenu menu(characters);
		     // The first character's entry follows the menu's heading, page and back buttons.
		     menu.Select(5);
		     menu.Handle(EMenuMessage(MenuMsg_Accept), nullptr);
		     game.rooms.CreatePendingEntities(false);
		     const WorldComponent* wc = game.GetWorldComponent();
		     return wc != nullptr && wc->CurLoc.Campaign == NHashedString(game.campaignFile.getString(), false);
	     },
	     [](TavrinGame&) {}, "is of a session not planned at the start of its stream", LaterSeed},
	};
	for (const auto& start : starts)
	{
		SCOPED_TRACE(start.Name);
		ClockSeed = RunSeed;
		TavrinGame* game = NewProcess();
		ASSERT_TRUE(start.Begin(*game)) << "the run begins in a level";
		const std::string saved = Layout(*game);
		const NHashedString profile = game->saveProfile;
		game->consoleCommand("forcesave");
		ASSERT_TRUE(NSerialResource::GetInstance()->HasSavedGame(NPlayerProfile(profile),
		                                                         NHashedString("CC_Test_Save", false)));

		game = NewProcess();
		game->saveProfile = profile;
		start.Before(*game);
		DevErrors.clear();
		game->consoleCommand("forcerebuild");
		std::string said;
		for (const std::string& line : DevErrors)
			said += line + "\n";
		if (start.Says == nullptr)
		{
			EXPECT_EQ(Layout(*game), saved) << "the saved level, room for room";
			EXPECT_EQ(said, "") << "no Dev Error line";
		}
		else
		{
			EXPECT_EQ(DevErrors.size(), 1u) << "one Dev Error line: " << said;
			EXPECT_NE(said.find(start.Says), std::string::npos) << said;
		}
		EXPECT_EQ(game->GetFixedTimeSeed(), start.SeedAfter) << "the session's seed after the reload";
	}
}

// The console's loads look at the test save before they change anything. With none in the run's profile,
// with a file that is no save, and with a save written at the title (which holds no run), "forceload" and
// "forcerebuild" each say why on the console and in one "Dev Error: " line, and the run goes on as it was:
// its level and room, its player, and the store's live packages.
TEST_F(ReloadPlanScene, AConsoleLoadOfATestSaveItCannotUseChangesNothingAndSaysWhy)
{
	testsupport::TempDataHome home;
	const NHashedString testSave("CC_Test_Save", false);
	const struct
	{
		const char* Name;
		// Leaves the profile's test save as the row has it.
		void (*Make)(TavrinGame& game, const NHashedString& save);
		// Whether the profile then holds a file for it.
		bool File;
	} saves[] = {
	    {"no test save",
	     [](TavrinGame& game, const NHashedString& save)
	     {
		     NSerialResource* store = NSerialResource::GetInstance();
		     const NPlayerProfile profile(game.saveProfile);
		     store->Delete(profile, store->GetSavedGame(profile, save));
	     },
	     false},
	    {"a file that is no save",
	     [](TavrinGame& game, const NHashedString& save)
	     {
		     NSerialResource* store = NSerialResource::GetInstance();
		     const NPlayerProfile profile(game.saveProfile);
		     char path[NFILEIO_PATH_SIZE];
		     ASSERT_TRUE(store->FillOutNSDFilename(path, profile, store->GetSavedGame(profile, save), false));
		     std::ofstream(path, std::ios::binary) << "not a save";
	     },
	     true},
	    {"a save written at the title",
	     [](TavrinGame& game, const NHashedString&) { game.consoleCommand("forcesave"); }, true},
	};
	// The GUIDs of the store's live packages.
	const auto livePackages = []()
	{
		std::vector<uint32_t> guids;
		const NSerialDataSet& live = NSerialResource::GetInstance()->GetDataSetRef(gNullStr);
		for (NUtilMapIter<NSerialDataPackage, unsigned int> it(live.Packages); it.IsValid(); it.next())
			guids.push_back(it.GetKey());
		return guids;
	};
	for (const auto& save : saves)
		for (const char* command : {"forceload", "forcerebuild"})
		{
			SCOPED_TRACE(testing::Message() << command << " with " << save.Name);
			TavrinGame* game = NewProcess();
			save.Make(*game, testSave);
			ASSERT_EQ(NSerialResource::GetInstance()->HasSavedGame(NPlayerProfile(game->saveProfile), testSave),
			          save.File)
			    << "the test save is there, or not, as the row has it";

			game = NewProcess();
			ASSERT_TRUE(RunFromSlot(*game)) << "the run begins in a level";
			const std::string level = Layout(*game);
			NEntity* const player = game->playerEntity;
			ASSERT_NE(player, nullptr);
			NEntityFactory::ForceSaveAllEntities();
			const std::vector<uint32_t> packages = livePackages();
			ASSERT_FALSE(packages.empty()) << "the run's store holds its packages";
			DevErrors.clear();
			std::memset(game->Console.OutputLines, 0, sizeof(game->Console.OutputLines));
			game->consoleCommand(command);

			EXPECT_EQ(Layout(*game), level) << "the run's level and room, as they were";
			EXPECT_EQ(game->playerEntity, player) << "the run's player";
			EXPECT_TRUE(game->saves.IsRunInProgress()) << "the run goes on";
			EXPECT_EQ(livePackages(), packages) << "the store's live packages";
			std::string said;
			for (const auto& line : game->Console.OutputLines)
				if (line[0] != '\0')
					said = line;
			EXPECT_EQ(said.rfind(std::string(command) + ": ", 0), 0u) << "the console says why: " << said;
			std::string logged;
			for (const std::string& line : DevErrors)
				logged += line + "\n";
			EXPECT_EQ(DevErrors.size(), 1u) << "one Dev Error line: " << logged;
			EXPECT_NE(logged.find(std::string(command) + ": "), std::string::npos) << "the log says why: " << logged;
		}
}

} // namespace reloadplanscene
