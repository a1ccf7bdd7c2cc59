// The zero-content campaign as the build packs it: its campaign and kernel files, the master palette
// its tiles are coloured from, its City map loaded and laid out into rooms of known tiles, and what a
// plain run needs of its definitions: the playable characters' god-mode switches and ammunition,
// chests that hold every secondary weapon and ammunition, bosses and minibosses with a title and a
// health bar that falls, and narrators that each say their own lines.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "combat/TitleComponent.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "components/NGodModeComponent.h"
#include "components/NHealthComponent.h"
#include "ui/NDialogProviderComponent.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "render/NImage.h"
#include "support/TestSupport.h"

namespace
{

class CampaignContent : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NStreamMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	}
	void TearDown() override
	{
		NLocMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// The kernel's and the campaign's string tables from the packs, as the game loads them.
	static void LoadStrings()
	{
		NLocMgr::DestroyInstance();
		NLocMgr::GetInstance()->AddStringFile("XK_Strings.txt");
		NLocMgr::GetInstance()->AddStringFile("XP_Strings.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
	}

	// The names the maps' prefab recipes give their set pieces of a role ("BossRoom", "Intro", ...), by
	// map, in the recipes' order.
	static std::vector<std::pair<std::string, std::string>> SetPieces(std::initializer_list<const char*> roles)
	{
		std::vector<std::pair<std::string, std::string>> names;
		for (const char* map : {"City", "Wilderness"})
		{
			std::istringstream recipe(testsupport::ReadFile(
			    testsupport::SourcePath(std::string("content/game/world/") + map + ".prefabs.txt")));
			std::string line;
			while (std::getline(recipe, line))
				for (const char* role : roles)
				{
					const std::string head = std::string("piece ") + role + " \"";
					if (line.rfind(head, 0) == 0)
						names.emplace_back(map, line.substr(head.size(), line.find('"', head.size()) - head.size()));
				}
		}
		return names;
	}

	// The campaign's lists as selection fills them, taken straight from the packed files.
	void TakeLists()
	{
		const NDefFileNode campaign = NDefMgr::GetInstance()
		                                  ->GetDefMapRef(NHashedString("XP_Tavrin Prefabs.xdd"))
		                                  .GetChildByName(NHashedString("Campaign"));
		for (auto [block, child, list] : {std::make_tuple("Maps", "Map", &Game.campaignMaps),
		                                  std::make_tuple("Swatches", "Swatch", &Game.campaignSwatches),
		                                  std::make_tuple("Palettes", "Palette", &Game.campaignPalettes)})
			for (NDefFileNodeIterator it =
			         campaign.GetChildByName(NHashedString(block)).IterBegin(NHashedString(child));
			     it; it.Advance())
				list->push(it.Get());
		Game.campaignPrefix = NString("XP_");
		Game.kernelPrefix = NString("XK_");
	}

	TavrinGame Game;
};

TEST_F(CampaignContent, CampaignAndKernelFilesNameEachOther)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	const NDefFileNode& campaign =
	    defs->GetDefMapRef(NHashedString("XP_Tavrin Prefabs.xdd")).GetChildByName(NHashedString("Campaign"));
	ASSERT_FALSE(campaign.IsDummy);
	EXPECT_TRUE(campaign.GetKeyValue(NHashedString("ID")) == "XP");
	const NString kernelName = campaign.GetChildByName(NHashedString("Kernel")).GetKeyValue(NHashedString("Cooked"));
	EXPECT_TRUE(kernelName == "XK_Tavrin Kernel.xdd");
	const NDefFileNode& kernel =
	    defs->GetDefMapRef(NHashedString(kernelName.getString())).GetChildByName(NHashedString("Kernel"));
	ASSERT_FALSE(kernel.IsDummy);
	EXPECT_TRUE(kernel.GetKeyValue(NHashedString("ID")) == "XK");
	const NDefFileNode& maps = campaign.GetChildByName(NHashedString("Maps"));
	EXPECT_TRUE(maps.GetChildByName(NHashedString("Map"), 0).GetKeyValue(NHashedString("Name")) == "City");
	EXPECT_TRUE(maps.GetChildByName(NHashedString("Map"), 1).GetKeyValue(NHashedString("Name")) == "Wilderness");
	for (const char* file :
	     {"XP_Subpalettes.ndd", "XK_Vireo.ndd", "XK_Mapfarer.ndd", "Subdued Sparkle.ndd", "XP_EntInst_00000001.ndd",
	      "XK_Op Spawn Point.ndd", "XP_EntInst_00000100.ndd", "XP_EntInst_00000206.ndd"})
		EXPECT_FALSE(defs->GetDefMapRef(NHashedString(file)).IsDummy) << file;
}

TEST_F(CampaignContent, TheAtlasPaletteHasItsColoursAndTheSheetOnlyItsFourIndices)
{
	NImage atlas;
	ASSERT_TRUE(atlas.init(4, 4, 1, 0));
	ASSERT_EQ(atlas.getPaletteEntries(), 256);
	atlas.loadPAL("nes_palette_w_trans.pal");
	int coloured = 0;
	for (int i = 0; i < 256; ++i)
		coloured += atlas.Palette[i * 4] + atlas.Palette[i * 4 + 1] + atlas.Palette[i * 4 + 2] > 0 ? 1 : 0;
	EXPECT_GT(coloured, 40) << "the master palette's 56 cells are (nearly all) not black";

	NImage sheet;
	ASSERT_TRUE(sheet.loadBMP("XP_Tiles.bmp"));
	EXPECT_EQ(sheet.getBytesPerPixel(), 1);
	EXPECT_EQ(sheet.getPaletteEntries(), 256);
	EXPECT_EQ(sheet.getWidth(), 128);
	EXPECT_EQ(sheet.getHeight(), 32);
	std::set<int> used;
	for (int y = 0; y < sheet.getHeight(); ++y)
		for (int x = 0; x < sheet.getWidth(); ++x)
			used.insert(sheet.getRow(y)[x]);
	EXPECT_EQ(used, (std::set<int>{0, 13, 16, 32})) << "the three sub-palette channels and the mask";
}

TEST_F(CampaignContent, CityLoadsAndLaysOutRoomsOfKnownTiles)
{
	TakeLists();
	ASSERT_TRUE(Game.LoadMap(NString("City")));
	// Eleven tile sets in one atlas: "XP_Tiles" first, the City's own set (with the dressing's
	// placeholders) at 2, the settled quantum blocks' custom tiles at 7.
	ASSERT_EQ(Game.world.Palettes.Count, 11u);
	for (uint32_t p = 1; p < Game.world.Palettes.Count; ++p)
		EXPECT_FLOAT_EQ(Game.world.Palettes.Data[p].ScaleU, Game.world.Palettes.Data[0].ScaleU) << "set " << p;
	const PerPaletteDatum& own = Game.world.Palettes.Data[2];
	ASSERT_EQ(own.CustomTiles.Count, 3u);
	EXPECT_FALSE(own.CustomTiles.Data[0].Definition.GetChildByName(NHashedString("AutoWall")).IsDummy);
	EXPECT_FALSE(own.CustomTiles.Data[1].Definition.GetChildByName(NHashedString("AutoBG")).IsDummy);
	EXPECT_TRUE(own.CustomTiles.Data[2]
	                .Definition.GetChildByName(NHashedString("AutoWall"))
	                .GetKeyValue(NHashedString("Name")) == "Trim");
	EXPECT_EQ(own.GetCollisionType(14, 0), TT_Quantum);
	EXPECT_EQ(own.GetCollisionType(0, 6), TT_Solid);
	ASSERT_EQ(Game.world.Palettes.Data[7].CustomTiles.Count, 4u);
	EXPECT_TRUE(Game.world.BGMusic == "city_theme");
	EXPECT_FALSE(Game.world.bUnderwater);
	// The three hand-made rooms, each in a region marked "Ignore", then the library's five set pieces.
	ASSERT_EQ(Game.world.MapRegions.Count, 8u);
	for (uint32_t i = 0; i < 3; ++i)
		EXPECT_FALSE(Game.world.MapRegions.Data[i].metadata.GetChildByName(NHashedString("Ignore")).IsDummy) << i;
	EXPECT_EQ(Game.world.BossRegions.Count, 1u);
	EXPECT_EQ(Game.world.MiniBossRegions.Count, 1u);
	EXPECT_EQ(Game.world.NarrativeRegions.Count, 3u);

	ProcGenDetails record;
	TavrinProcGen::CopyMap(record, nullptr, nullptr);
	// The copy generator: the hand-made rooms, and the library's below them after an empty row.
	int64_t left = 0, top = 0, right = 0, bottom = 0;
	ASSERT_TRUE(Game.world.RoomBounds(left, top, right, bottom));
	EXPECT_EQ(top, 0);
	EXPECT_FALSE(Game.world.HasRoom(NPoint(0, 1), RoomSet_Primary)) << "the empty room row";
	const ScrollRegion* crumbling = nullptr;
	for (uint32_t i = 0; i < Game.world.GeneratedRegions.Count; ++i)
		if (Game.world.GeneratedRegions.Data[i].x0 == 1 && Game.world.GeneratedRegions.Data[i].y0 == 0)
			crumbling = &Game.world.GeneratedRegions.Data[i];
	ASSERT_NE(crumbling, nullptr);
	EXPECT_FLOAT_EQ(crumbling->reviveTime, 6.0f);
	RECT bounds;
	bounds.right = 3;
	bounds.bottom = 1;
	struct Case
	{
		const char* what;
		int roomX, cellX, cellY;
		TavrinTileType type;
	};
	const Case cases[] = {
	    {"the floor under (128, 120)", 0, 16, 16, TT_Solid},
	    {"the air the player starts in", 0, 16, 14, TT_None},
	    {"the ledge", 0, 10, 8, TT_Ledge},
	    {"the ladder", 0, 28, 10, TT_Ladder},
	    {"the Soft block", 0, 18, 12, TT_Soft},
	    {"the Hard block", 0, 20, 12, TT_Hard},
	    {"the lever (a custom tile)", 0, 24, 12, TT_Solid},
	    {"the floor at the right edge", 0, 31, 16, TT_Solid},
	    {"the floor on from the right edge", 1, 0, 16, TT_Solid},
	    {"the animated water", 1, 4, 17, TT_Water},
	    {"the ice", 1, 12, 16, TT_Ice},
	    {"a crumbling tile", 1, 17, 16, TT_Crumbling},
	    // Nothing deeper than the player's 32-pixel jump can leave: the pool's floor two tiles down, the
	    // pit under the crumbling tiles one.
	    {"the pool's floor", 1, 4, 18, TT_Solid},
	    {"the pit under the crumbling tiles", 1, 17, 17, TT_None},
	    {"the pit's floor", 1, 17, 18, TT_Solid},
	    {"the right wall", 2, 31, 10, TT_Solid},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Game.world.GetCellType(c.roomX, 0, c.cellX, c.cellY, RoomSet_Primary, &bounds), c.type) << c.what;
	// The walk from the start to the right edge: the player's 16-pixel body on the floor takes rows 14
	// and 15; with the row above, nothing there stops it (the ladder is climbed, not walked into).
	for (int x = 16; x < 32; ++x)
		for (int y = 13; y < 16; ++y)
		{
			const TavrinTileType type = Game.world.GetCellType(0, 0, x, y, RoomSet_Primary, &bounds);
			EXPECT_TRUE(type == TT_None || type == TT_Ladder) << "cell (" << x << ", " << y << ") is " << int(type);
		}
	const TavrinRoom* room = Game.world.Rooms[0](0);
	ASSERT_NE(room, nullptr);
	ASSERT_EQ(room->Entities.Count, 1u) << "the crate of prefab (0, 0)";
	EXPECT_EQ(room->Entities.Data[0].InstanceID, 1);
}

// Every character of the character list carries the god-mode switches the console flips, each off as
// a run starts, and ammunition for at least one throw of the secondary weapon it wears from the start.
TEST_F(CampaignContent, EveryPlayableCharacterHasGodModeOffAndAmmunitionToThrow)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	const NDefFileNode& list =
	    defs->GetDefMapRef(NHashedString("_Tuning_Characters.ndd")).GetChildByName(NHashedString("Characters"));
	int characters = 0;
	for (NDefFileNodeIterator it = list.IterBegin(NHashedString("Character")); it; it.Advance(), ++characters)
	{
		const std::string file = it.Get().GetKeyValue(NHashedString("Definition")).getString();
		SCOPED_TRACE(file);
		const NDefFileNode& def = defs->GetDefMapRef(NHashedString(file.c_str()));
		ASSERT_FALSE(def.IsDummy);
		const NDefFileNode& block = def.GetChildByName(NHashedString("GodMode"));
		ASSERT_FALSE(block.IsDummy) << "no god-mode block: the console's switches do nothing";
		NGodModeComponent god(EEnforcement_None);
		god.ApplyDefinitionData(block, NUtilVector<NString>(), false);
		EXPECT_FALSE(god.bEnabled);
		EXPECT_FALSE(god.bInfiniteLivesEnabled);
		EXPECT_FALSE(god.bNoGameOverEnabled);

		int ammo = -1;
		for (NDefFileNodeIterator datum = def.GetChildByName(NHashedString("Data")).IterBegin(NHashedString("Datum"));
		     datum; datum.Advance())
			if (datum.Get().GetKeyValue(NHashedString("Name")) == "Ammo")
				ammo = datum.Get().GetKeyValue(NHashedString("Value")).GetInt();
		EXPECT_GT(ammo, 0) << "starts unable to throw";
		const NDefFileNode& defaults =
		    def.GetChildByName(NHashedString("Equipment")).GetChildByName(NHashedString("Defaults"));
		for (NDefFileNodeIterator worn = defaults.IterBegin(NHashedString("Equipment")); worn; worn.Advance())
		{
			const std::string item = worn.Get().GetKeyValue(NHashedString("Definition")).getString();
			const NDefFileNode& itemDef = defs->GetDefMapRef(NHashedString(("XK_" + item + ".ndd").c_str()));
			const NDefFileNode& cost = itemDef.GetChildByName(NHashedString("Throw"));
			if (!cost.IsDummy && cost.HasKey(NHashedString("Cost")))
			{
				EXPECT_GE(ammo, cost.GetKeyValue(NHashedString("Cost")).GetInt())
				    << item << " cannot be thrown at the start";
			}
		}
	}
	EXPECT_EQ(characters, 4);
}

// The treasure boards' chests: every definition a chest is built from (its own and each option's)
// resolves and gives a loot table whose drops resolve; together they drop ammunition and every
// secondary weapon as a pickup that, touched, is worn or adds ammunition.
TEST_F(CampaignContent, ChestsHoldAmmunitionAndEverySecondaryWeapon)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	const auto exists = [&](const std::string& file)
	{ return !defs->GetDefMapRef(NHashedString(file.c_str())).IsDummy; };
	NUtilVector<OpStruct> treasure;
	OpportunityComponent::ParseOpsList(defs->GetDefMapRef(NHashedString("OpList_Treasure.ndd")), treasure);
	ASSERT_GT(treasure.Count, 0u);
	std::set<std::string> drops;
	for (uint32_t t = 0; t < treasure.Count; ++t)
	{
		std::vector<std::string> files = {std::string("XK_") + treasure.Data[t].src.getString()};
		for (uint32_t o = 0; o < treasure.Data[t].options.Count; ++o)
			files.push_back(treasure.Data[t].options.Data[o].src.getString());
		for (const std::string& file : files)
		{
			SCOPED_TRACE(file);
			ASSERT_TRUE(exists(file));
			int rolls = 0;
			const NDefFileNode& loot =
			    defs->GetDefMapRef(NHashedString(file.c_str())).GetChildByName(NHashedString("Loot"));
			for (NDefFileNodeIterator table = loot.IterBegin(NHashedString("Opportunity")); table; table.Advance())
				for (NDefFileNodeIterator roll = table.Get().IterBegin(NHashedString("Roll")); roll;
				     roll.Advance(), ++rolls)
				{
					const std::string drop = roll.Get().GetKeyValue(NHashedString("Drop")).getString();
					EXPECT_TRUE(exists(drop + ".ndd")) << drop << " is dropped and not packed";
					drops.insert(drop);
				}
			EXPECT_GT(rolls, 0) << "holds no loot";
		}
	}
	EXPECT_EQ(drops.count("Ammo"), 1u) << "no chest drops ammunition";
	const std::string bundle = defs->GetDefMapRef(NHashedString("Ammo.ndd"))
	                               .GetChildByName(NHashedString("Collect"))
	                               .GetChildByName(NHashedString("Event"))
	                               .GetChildByName(NHashedString("Action"))
	                               .GetKeyValue(NHashedString("Text"))
	                               .getString();
	EXPECT_EQ(bundle.rfind("inc Other Ammo ", 0), 0u) << "collecting the bundle runs " << bundle;

	for (const char* weapon : {"Axe", "Knife", "SpinDisc", "Boomerang"})
	{
		SCOPED_TRACE(weapon);
		const NDefFileNode& item = defs->GetDefMapRef(NHashedString((std::string("XK_") + weapon + ".ndd").c_str()));
		EXPECT_TRUE(item.GetChildByName(NHashedString("Salable")).GetKeyValue(NHashedString("Location")) ==
		            "Secondary");
		const std::string pickup = std::string("Pickup (") + weapon + ")";
		EXPECT_EQ(drops.count(pickup), 1u) << "no chest drops it";
		const NDefFileNode& touch = defs->GetDefMapRef(NHashedString((pickup + ".ndd").c_str()))
		                                .GetChildByName(NHashedString("Collision"))
		                                .GetChildByName(NHashedString("Event"))
		                                .GetChildByName(NHashedString("Query"))
		                                .GetChildByName(NHashedString("True"));
		std::vector<std::string> actions;
		for (NDefFileNodeIterator it = touch.IterBegin(NHashedString("Action")); it; it.Advance())
			actions.emplace_back(it.Get().GetKeyValue(NHashedString("Text")).getString());
		const std::vector<std::string> expected = {std::string("trysecweapswap Other ") + weapon,
		                                           std::string("equip Other ") + weapon, "delete Self"};
		EXPECT_EQ(actions, expected) << "touched, the pickup is not worn";
	}
}

// Every boss and miniboss the set pieces name: a title that resolves in the string tables (the target
// bar shows it, and a weapon's target follows only titled enemies), and health whose maximum is its
// health at spawn, so the bar falls from full as it is hit.
TEST_F(CampaignContent, EveryBossAndMinibossHasATitleAndSpawnsAtFullHealth)
{
	TakeLists();
	LoadStrings();
	const auto named = SetPieces({"BossRoom", "MinibossRoom"});
	EXPECT_EQ(named.size(), 4u) << "a boss and a miniboss in each map";
	for (const auto& [map, name] : named)
	{
		SCOPED_TRACE(map + ": " + name);
		const NDefFileNode& def = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(("XP_" + name + ".ndd").c_str()));
		ASSERT_FALSE(def.IsDummy) << "not packed";

		const NDefFileNode& titleBlock = def.GetChildByName(NHashedString("Title"));
		EXPECT_FALSE(titleBlock.IsDummy) << "no title: no bar and no name over the HUD";
		TitleComponent title(EEnforcement_None);
		title.ApplyDefinitionData(titleBlock, NUtilVector<NString>(), false);
		const std::string shown = Game.ResolveLocSource("Strings", title.TitleSection, title.TitleKey).getString();
		EXPECT_EQ(shown, name) << "the title the bar shows";

		NEntity entity(EEnforcement_None);
		NHealthComponent* health = entity.AddComponent<NHealthComponent>();
		health->ApplyDefinitionData(def.GetChildByName(NHashedString("Health")), NUtilVector<NString>(), false);
		health->PostLoad(NHandle(), false);
		EXPECT_GT(health->Health, 1.0f);
		EXPECT_EQ(health->MaxHealth, health->Health) << "the bar's maximum is the health at spawn";
	}
}

// Every narrator the set pieces name, built as the generator builds it (its definition, then the dialog
// stub), says lines of its own: each page it shows resolves in the string tables, no page is shared by
// two narrators, and only the first room's narrator gives the tutorial's advice.
TEST_F(CampaignContent, EveryNarratorSaysItsOwnLines)
{
	LoadStrings();
	const auto named = SetPieces({"Intro", "Middle", "Outro"});
	EXPECT_EQ(named.size(), 6u) << "three narrators in each map";
	std::map<std::string, std::string> saidBy;
	std::vector<std::string> tutors;
	for (const auto& [map, name] : named)
	{
		SCOPED_TRACE(map + ": " + name);
		NEntity entity(EEnforcement_None);
		NDialogProviderComponent* provider = entity.AddComponent<NDialogProviderComponent>();
		for (const std::string& file : {"XP_" + name + ".ndd", std::string("XK_Vure Dialog Stub.ndd")})
		{
			const NDefFileNode& def = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(file.c_str()));
			ASSERT_FALSE(def.IsDummy) << file << " is not packed";
			const NDefFileNode& block = def.GetChildByName(NHashedString("DialogProvider"));
			if (!block.IsDummy)
				provider->ApplyDefinitionData(block, NUtilVector<NString>(), false);
		}
		ASSERT_TRUE(provider->TryInitFromTemplate()) << "says nothing";
		int pages = 0;
		bool more = true;
		while (more && pages < 20)
		{
			const std::string page = provider->dialogText.getString();
			++pages;
			EXPECT_FALSE(page.empty() || page[0] == '[') << "a page that does not resolve: " << page;
			const auto [at, fresh] = saidBy.emplace(page, name);
			EXPECT_TRUE(fresh) << name << " says the line of " << at->second << ": " << page;
			if (page.find("Stand on a lift") != std::string::npos)
				tutors.push_back(map + " " + name);
			bool returned = false;
			StackedTemplate restored;
			more = provider->AdvanceDialog(-1, false, returned, restored, false, false);
		}
		EXPECT_GE(pages, 1);
	}
	const auto intros = SetPieces({"Intro"});
	ASSERT_FALSE(intros.empty());
	EXPECT_EQ(tutors, std::vector<std::string>{intros[0].first + " " + intros[0].second})
	    << "the tutorial's advice belongs to the narrator of the City's first room";
}

} // namespace
