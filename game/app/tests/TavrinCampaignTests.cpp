// Campaign selection and map loading on the real renderer: the session entities built first, the
// campaign and kernel lists and prefixes, the sub-palette atlas, and the zero-content campaign's City
// loaded into the tile atlas with the side-view player.
#include <gtest/gtest.h>

#include <string>

#include "SeededSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "procgen/SeedComponent.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "support/TestSupport.h"

namespace
{

// Checks what a TavrinGame holds after SelectCampaign and then LoadMap. Small definition trees
// built in code are cooked into the fixture's temporary folder, which is also a stream source, so
// a test can select a campaign it has just written; other tests select the packed zero-content
// campaign instead. Selection comes first in each test, because it fills the map lists and
// prefixes and builds the session entities that the checks, and any later map load, start from.
// The seed tests also steer the fixture's clock and the reroll flags, which must be set before the
// selection that consumes them.
NDefFileNode Node(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	// Keys are set in the order given, with values passed as text, so {{"Name", "City"}, {"Src",
	// "campaign.map"}} gives one node with two keys and no children.
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first), key.second);
	return node;
}

class Campaign : public scenetest::SeededSceneTest
{
protected:
	void SetUp() override
	{
		SeededSceneTest::SetUp();
		// Control comes back here even when the base set-up ended without a rig, so the folder is
		// added only when there is one.
		if (Rig != nullptr)
			NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}

	// A cooked campaign (block "Campaign") or kernel (block "Kernel") file in the test's folder.
	void WriteDef(const char* file, const NDefFileNode& root)
	{
		// The block is saved as a child of the file's root, not as the root itself. A failed
		// ASSERT leaves only this helper, so the calling test would carry on and fail at its own
		// checks.
		NDefFile def;
		def.AddChild(root);
		ASSERT_TRUE(def.SaveCooked(Dir.File(file).c_str())) << file;
	}

	// GoogleTest builds a new fixture for each test, so files written by one test are not in the
	// folder of the next.
	testsupport::TempDir Dir;
};

TEST_F(Campaign, SessionEntitiesAreBuiltEvenWithoutACampaignFile)
{
	TavrinGame* game = Game();
	// A leftover entry makes the later count of 0 meaningful: without it an untouched list would
	// pass as well.
	game->campaignMaps.push(Node("Map", {{"Name", "Stale"}}));
	game->SelectCampaign(NString("Nowhere.xdd"));
	EXPECT_NE(game->sessionEntities.GetSessionEntity(), nullptr);
	EXPECT_NE(game->sessionEntities.GetWorldLootEntity(), nullptr);
	EXPECT_NE(game->sessionEntities.GetProcGenEntity(), nullptr);
	EXPECT_NE(game->sessionEntities.GetSessionEventEntity(), nullptr);
	EXPECT_EQ(game->campaignMaps.Count, 0u) << "the lists are replaced, here by nothing";
	// A prefix is the file's ID followed by an underscore, so "TA" gives "TA_" and a file that
	// cannot be found leaves the underscore alone.
	EXPECT_TRUE(game->campaignPrefix == "_");
	EXPECT_TRUE(game->kernelPrefix == "_");
}

TEST_F(Campaign, APendingRerollReachesTheNewSessionEntitysSeed)
{
	TavrinGame* game = Game();
	game->sessionEntities.seedRerollPending = true;
	game->sessionEntities.seedRerollArgument = false;
	// The clock is set before the selection, since that is when the seed is taken.
	Clock = 0x61234567u;
	game->SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x61234567u);
}

// A loaded run asks for a reroll by the clock before its session entity exists. A session entity built
// without a saved seed takes the clock itself, which the waiting reroll would only repeat: the seed is
// taken, and logged, once either way.
TEST_F(Campaign, AWaitingRerollByTheClockTakesAndLogsTheSeedOnce)
{
	TavrinGame* game = Game();
	const struct
	{
		const char* Name;
		bool SavedSeed;
	} cases[] = {
	    {"no saved seed: the build's own take stands", false},
	    {"a saved seed: the reroll replaces it", true},
	};
	for (const auto& c : cases)
	{
		// The entity goes before the memory is cleared. Destroying it is what leaves its seed
		// behind, as the saved-seed case below relies on, so the opposite order would carry a seed
		// into the case that must have none.
		game->sessionEntities.DestroySessionEntity();
		NSerialResource::GetInstance()->ClearMemory();
		if (c.SavedSeed)
		{
			game->sessionEntities.BuildSessionEntity();
			// This differs from the clock's 0x61234567, so the final seed shows which of the two
			// won.
			Resolve<SeedComponent>(game->sessionEntities.GetSessionEntity())->fixedTimeSeed = 0x12345678;
			game->sessionEntities.DestroySessionEntity();
		}
		game->sessionEntities.seedRerollPending = true;
		game->sessionEntities.seedRerollArgument = false;
		Clock = 0x61234567u;
		// Logging is switched on just around the captured selection and off again after it,
		// because the configuration store is shared by the whole process.
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = true;
		testing::internal::CaptureStdout();
		game->SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
		const std::string out = testing::internal::GetCapturedStdout();
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
		const std::string line = "#### Rerolled fixed time seed: ";
		const size_t first = out.find(line + "0x61234567");
		EXPECT_NE(first, std::string::npos) << c.Name << ": " << out;
		// The search is for the label without its value, so a second take is caught whatever seed
		// it logs. If the first search failed, npos + 1 wraps to 0 and the whole output is
		// searched.
		EXPECT_EQ(out.find(line, first + 1), std::string::npos) << c.Name << ": once: " << out;
		EXPECT_EQ(game->GetFixedTimeSeed(), 0x61234567u) << c.Name;
		EXPECT_FALSE(game->sessionEntities.seedRerollPending) << c.Name;
	}
}

TEST_F(Campaign, ListsTakeTheCampaignsNodesBeforeTheKernelsAndASecondCampaignReplacesThem)
{
	// Both files list a map called City with a different Src, which is how the checks tell whose
	// entry comes first. The Level node sits among the maps but has another name, so the expected
	// count is 1 + 1 = 2, not 3.
	NDefFileNode first = Node("Campaign", {{"ID", "TA"}});
	first.GetChildForOutput(NHashedString("Kernel")).SetKeyValue(NHashedString("Cooked"), "TK_Kernel.xdd");
	NDefFileNode& maps = first.GetChildForOutput(NHashedString("Maps"));
	maps.AddChild(Node("Map", {{"Name", "City"}, {"Src", "campaign.map"}}));
	maps.AddChild(Node("Level", {{"Name", "Ignored"}}));
	first.GetChildForOutput(NHashedString("Swatches")).AddChild(Node("Swatch", {{"Name", "A"}}));
	WriteDef("TA_Campaign.xdd", first);
	NDefFileNode kernel = Node("Kernel", {{"ID", "TK"}});
	kernel.GetChildForOutput(NHashedString("Maps")).AddChild(Node("Map", {{"Name", "City"}, {"Src", "kernel.map"}}));
	kernel.GetChildForOutput(NHashedString("Palettes")).AddChild(Node("Palette", {{"Name", "K"}}));
	WriteDef("TK_Kernel.xdd", kernel);
	NDefFileNode second = Node("Campaign", {{"ID", "TB"}});
	second.GetChildForOutput(NHashedString("Maps")).AddChild(Node("Map", {{"Name", "Wilds"}}));
	WriteDef("TB_Campaign.xdd", second);

	TavrinGame* game = Game();
	// One room cell is planted so that its absence after the selection shows the table was
	// emptied.
	game->rooms.guidQCells.insert(NPoint(1, 1), 0x80010000u);
	game->SelectCampaign(NString("TA_Campaign.xdd"));
	ASSERT_EQ(game->campaignMaps.Count, 2u) << "a map listed by campaign and kernel is held twice";
	EXPECT_TRUE(game->campaignMaps.Data[0].GetKeyValue(NHashedString("Src")) == "campaign.map");
	EXPECT_TRUE(game->campaignMaps.Data[1].GetKeyValue(NHashedString("Src")) == "kernel.map");
	EXPECT_EQ(game->campaignSwatches.Count, 1u);
	EXPECT_EQ(game->campaignPalettes.Count, 1u);
	EXPECT_TRUE(game->campaignPrefix == "TA_");
	EXPECT_TRUE(game->kernelPrefix == "TK_");
	EXPECT_EQ(game->rooms.guidQCells.Count, 0u);

	// This campaign names no kernel and has no swatches, so whatever is left in those lists could
	// only come from the first selection. That includes the palette, which came from the first
	// campaign's kernel.
	game->SelectCampaign(NString("TB_Campaign.xdd"));
	ASSERT_EQ(game->campaignMaps.Count, 1u);
	EXPECT_TRUE(game->campaignMaps.Data[0].GetKeyValue(NHashedString("Name")) == "Wilds");
	EXPECT_EQ(game->campaignSwatches.Count, 0u);
	EXPECT_EQ(game->campaignPalettes.Count, 0u);
	EXPECT_TRUE(game->campaignPrefix == "TB_");
	EXPECT_TRUE(game->kernelPrefix == "_") << "no kernel file: the bare prefix";
}

TEST_F(Campaign, TheZeroContentCampaignLoadsCityWithItsAtlasesAndPlayer)
{
	TavrinGame* game = Game();
	game->playerKernelFile = NString("XK_Vireo.ndd");
	game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
	game->SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
	EXPECT_TRUE(game->campaignPrefix == "XP_");
	EXPECT_TRUE(game->kernelPrefix == "XK_");
	EXPECT_FALSE(NDefMgr::GetInstance()->GetDefByName(NHashedString("Subdued Sparkle")).IsDummy)
	    << "the pre-load is mapped to its file";
	// Looked up before any map is loaded, so the sub-palette atlas must not depend on LoadMap.
	EXPECT_NE(NTexMgr::GetInstance()->get(NHashedString("Texture_Subpalette_Atlas")), nullptr);

	// Starting with up along Z makes y equal 0, so the -1 checked below has to be set during the
	// load.
	NPhysicsGlobals::WorldUp = NVec3(0.0f, 0.0f, 1.0f);
	// The name is in lower case here and written "City" in the next test; the lookup must accept
	// both.
	ASSERT_TRUE(game->LoadMap(NString("city")));
	EXPECT_NE(NTexMgr::GetInstance()->get(NHashedString("Texture_WorldTiles")), nullptr);
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_TRUE(game->playerEntity->IsA(Player::StaticGetClassName()));
	EXPECT_EQ(NPhysicsGlobals::WorldUp.y, -1.0f) << "PostDefinition ran on the new player";
	// Comparing the pointer, not just the class, shows that the second load reuses the entity
	// instead of building an equal one.
	NEntity* player = game->playerEntity;
	ASSERT_TRUE(game->LoadMap(NString("Wilderness")));
	EXPECT_EQ(game->playerEntity, player) << "a side-view map keeps the side-view player";
}

TEST_F(Campaign, APlayerDefinitionOfAnotherClassCountsAsNoPlayerAndLeavesNothingBuilt)
{
	TavrinGame* game = Game();
	game->playerKernelFile = NString("XP_EntInst_00000001.ndd"); // a TavrinEntity crate
	game->SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
	// Counted after the selection, which builds the session entities, so that only what LoadMap
	// leaves behind can change the number. The load itself still succeeds without a player.
	const uint32_t before = NEntityFactory::AllEntities.Count;
	ASSERT_TRUE(game->LoadMap(NString("City")));
	EXPECT_EQ(game->playerEntity, nullptr);
	EXPECT_EQ(NEntityFactory::AllEntities.Count, before) << "the stray entity is destroyed, not left unowned";
}

} // namespace
