// Map loading without a renderer: the tile atlas layout, the palettes a map's swatches name, the map's
// room defaults, and the refusal of sheets that are not 8-bit indexed.
#include "app/TavrinGame.h"
#include "app/TavrinTileAtlas.h"

#include <gtest/gtest.h>

#include <random>

#include "core/NMessageBox.h"
#include "data/NStreamMgr.h"
#include "physics/NCollisionResult.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "render/NImage.h"
#include "support/TestSupport.h"

namespace
{

TEST(TileAtlasSide, SmallestPowerOfTwoHoldingTheArea)
{
	struct Case
	{
		uint64_t area;
		int32_t side;
	};
	// The side is the smallest power of two whose square holds the area: 2 x 2 is too small for 5,
	// so it gets 4, and one texel beyond 256 x 256 asks for 512. An area of 0 still gives side 1.
	const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 4}, {65536, 256}, {65537, 512}};
	for (const Case& c : cases)
		EXPECT_EQ(TavrinTileAtlas::TileAtlasSideForArea(c.area), c.side) << "area " << c.area;
}

NUtilVector<NPoint> Sizes(std::initializer_list<NPoint> list)
{
	// The order of the list is kept, because the layout answers with Positions[i] for sheet i.
	NUtilVector<NPoint> sizes;
	for (const NPoint& p : list)
		sizes.push(p);
	return sizes;
}

TEST(TileAtlasLayout, SheetsOfOneHeightFillRowsLeftToRight)
{
	const TavrinTileAtlas::TileAtlasLayout layout =
	    TavrinTileAtlas::LayOutTileAtlas(Sizes({NPoint(64, 32), NPoint(64, 32), NPoint(64, 32), NPoint(64, 32)}), 4096);
	// Four sheets of 64 x 32 cover 8192; 64 x 64 holds only 4096, so the side is 128. Two sheets
	// fill a row exactly, which sends the third to x 0, y 32.
	ASSERT_EQ(layout.Side, 128) << "area 8192 asks for 128";
	ASSERT_EQ(layout.Positions.Count, 4u);
	EXPECT_EQ(layout.Positions.Data[0], NPoint(0, 0));
	EXPECT_EQ(layout.Positions.Data[1], NPoint(64, 0));
	EXPECT_EQ(layout.Positions.Data[2], NPoint(0, 32));
	EXPECT_EQ(layout.Positions.Data[3], NPoint(64, 32));
	EXPECT_FALSE(layout.Overflow);
}

TEST(TileAtlasLayout, ANewRowStartsUnderTheTallestSheet)
{
	const TavrinTileAtlas::TileAtlasLayout layout =
	    TavrinTileAtlas::LayOutTileAtlas(Sizes({NPoint(32, 16), NPoint(32, 48), NPoint(96, 8)}), 4096);
	// The area, 512 + 1536 + 768 = 2816, would fit 64 x 64, but the last sheet is 96 wide, so the
	// side has to double. At 128 it still does not fit beside the first two (64 + 96 = 160) and
	// starts a new row.
	ASSERT_EQ(layout.Side, 128);
	EXPECT_EQ(layout.Positions.Data[1], NPoint(32, 0));
	EXPECT_EQ(layout.Positions.Data[2], NPoint(0, 48)) << "under the 48-pixel sheet, not the 16-pixel one";
}

TEST(TileAtlasLayout, WastedShelvesDoubleTheSideInsteadOfOverwriting)
{
	// Area 15000 asks for 128, but a 100-pixel-wide sheet leaves no room for the next beside it, and
	// three rows of 50 do not fit in 128.
	const TavrinTileAtlas::TileAtlasLayout layout =
	    TavrinTileAtlas::LayOutTileAtlas(Sizes({NPoint(100, 50), NPoint(100, 50), NPoint(100, 50)}), 4096);
	// At 256 two sheets stand side by side, 200 wide; a third would reach 300, so it starts the
	// row at y 50.
	EXPECT_EQ(layout.Side, 256);
	EXPECT_FALSE(layout.Overflow);
	EXPECT_EQ(layout.Positions.Data[0], NPoint(0, 0));
	EXPECT_EQ(layout.Positions.Data[1], NPoint(100, 0));
	EXPECT_EQ(layout.Positions.Data[2], NPoint(0, 50));
}

TEST(TileAtlasLayout, BeyondTheLargestSideWhatDoesNotFitIsLeftOut)
{
	// The five areas add up to 17664, more than 128 x 128 = 16384, but the side may not pass the
	// given 128. Overflow is therefore certain, and the case checks which sheet is dropped.
	const TavrinTileAtlas::TileAtlasLayout layout = TavrinTileAtlas::LayOutTileAtlas(
	    Sizes({NPoint(64, 64), NPoint(64, 64), NPoint(128, 8), NPoint(128, 64), NPoint(16, 16)}), 128);
	EXPECT_EQ(layout.Side, 128);
	EXPECT_TRUE(layout.Overflow);
	EXPECT_EQ(layout.Positions.Data[0], NPoint(0, 0)) << "earlier sheets keep their places";
	EXPECT_EQ(layout.Positions.Data[1], NPoint(64, 0));
	EXPECT_EQ(layout.Positions.Data[2], NPoint(0, 64));
	// The row under the 8-pixel sheet starts at 64 + 8 = 72, and 72 + 64 = 136 passes 128. The
	// position (-1, -1) marks a sheet left out, while 72 + 16 = 88 leaves room for the next one.
	EXPECT_EQ(layout.Positions.Data[3], NPoint(-1, -1)) << "64 rows below row 72 leave the atlas";
	EXPECT_EQ(layout.Positions.Data[4], NPoint(0, 72)) << "a small sheet still fits after the one left out";
	// The area of 256 asks for only 16, yet no side up to 128 can take a sheet 256 wide.
	const TavrinTileAtlas::TileAtlasLayout tooWide = TavrinTileAtlas::LayOutTileAtlas(Sizes({NPoint(256, 1)}), 128);
	EXPECT_TRUE(tooWide.Overflow);
	EXPECT_EQ(tooWide.Positions.Data[0], NPoint(-1, -1));
}

TEST(TileAtlasLayout, NoPlacedSheetEverLeavesTheAtlasOrOverlapsAnother)
{
	// The fixed seed gives the same 200 rounds on every run, so a failure can be repeated from the
	// round and sheet numbers in its message.
	std::mt19937 rng(0x5eed);
	for (int round = 0; round < 200; ++round)
	{
		NUtilVector<NPoint> sizes;
		const int count = 1 + int(rng() % 12);
		for (int i = 0; i < count; ++i)
			sizes.push(NPoint(1 + int(rng() % 200), 1 + int(rng() % 200)));
		// The largest side is 64, 128, 256 or 512 while sheets reach 200, so some rounds have to
		// leave sheets out and others have room to grow.
		const int32_t maxSide = 64 << (rng() % 4);
		const TavrinTileAtlas::TileAtlasLayout layout = TavrinTileAtlas::LayOutTileAtlas(sizes, maxSide);
		ASSERT_LE(layout.Side, maxSide);
		for (int i = 0; i < count; ++i)
		{
			const NPoint a = layout.Positions.Data[i];
			// A negative x marks a sheet without a place; it has no rectangle to check.
			if (a.x < 0)
				continue;
			const NPoint sa = sizes.Data[i];
			ASSERT_LE(a.x + sa.x, layout.Side) << "round " << round << " sheet " << i;
			ASSERT_LE(a.y + sa.y, layout.Side) << "round " << round << " sheet " << i;
			// Comparing only with earlier sheets covers each pair once.
			for (int j = 0; j < i; ++j)
			{
				const NPoint b = layout.Positions.Data[j];
				const NPoint sb = sizes.Data[j];
				if (b.x < 0)
					continue;
				// Two rectangles are apart when one ends at or before the start of the other on
				// either axis; shared edges are allowed, as neighbours in a row touch.
				const bool apart = a.x >= b.x + sb.x || b.x >= a.x + sa.x || a.y >= b.y + sb.y || b.y >= a.y + sa.y;
				ASSERT_TRUE(apart) << "round " << round << " sheets " << j << " and " << i;
			}
		}
	}
}

NDefFileNode Node(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first), key.second);
	return node;
}

class MapLoading : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A new stream manager with Dir as its source keeps sources from earlier cases from
		// answering for the sheet names used here.
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		WriteSheet("indexed.bmp", 16, 8, 1);
		WriteSheet("indexed2.bmp", 16, 8, 1);
		WriteSheet("truecolour.bmp", 64, 64, 3);

		NDefFileNode city = Node("Map", {{"Name", "City"}, {"Src", "city.map"}, {"BackColor", "#203040"}});
		// The two swatch names differ only in letter case and mean the same swatch, so its
		// palettes must load once.
		city.AddChild(Node("Swatch", {{"Name", "Town"}}));
		city.AddChild(Node("Swatch", {{"Name", "town"}}));
		NDefFileNode& metadata = city.GetChildForOutput(NHashedString("Metadata"));
		metadata.AddChild(Node("BGMusic", {{"Name", "city_theme"}}));
		metadata.AddChild(Node("Underwater", {{"Toxic", "TRUE"}}));
		Game.campaignMaps.push(city);
		NDefFileNode dry = Node("Map", {{"Name", "Dry"}, {"BackColor", "#000000"}});
		dry.GetChildForOutput(NHashedString("Metadata")).AddChild(Node("Underwater", {{"Toxic", "yes"}}));
		Game.campaignMaps.push(dry);

		NDefFileNode town = Node("Swatch", {{"Name", "Town"}});
		town.AddChild(Node("Palette", {{"Name", "Bricks"}}));
		town.AddChild(Node("Palette", {{"Name", "bricks"}}));
		town.AddChild(Node("Palette", {{"Name", "Painted"}}));
		Game.campaignSwatches.push(town);
		Game.campaignPalettes.push(Node("Palette", {{"Name", "Bricks"}, {"Src", "indexed.bmp"}}));
		Game.campaignPalettes.push(Node("Palette", {{"Name", "Painted"}, {"Src", "truecolour.bmp"}}));
		// A second node named "Bricks" with another sheet: both have to be loaded, not just the
		// first match.
		Game.campaignPalettes.push(Node("Palette", {{"Name", "Bricks"}, {"Src", "indexed2.bmp"}}));
		Game.campaignPalettes.push(Node("Palette", {{"Name", "BRICKS"}, {"Src", "indexed2.bmp"}}));
	}
	void TearDown() override
	{
		// The player entity is released here, and the pointer cleared after it, because Game is a
		// member and is destroyed only after TearDown.
		if (Game.playerEntity != nullptr)
			delete Game.playerEntity;
		Game.playerEntity = nullptr;
		NStreamMgr::DestroyInstance();
	}

	void WriteSheet(const char* name, int width, int height, int bytes)
	{
		NImage image;
		// The third argument is the bytes per pixel: 1 makes an 8-bit indexed sheet, 3 a
		// true-colour one that the loader refuses.
		ASSERT_TRUE(image.init(width, height, bytes, 0));
		ASSERT_TRUE(image.saveBMP(Dir.File(name).c_str())) << name;
	}

	// Dir is declared before Game, so it is destroyed after it and the folder outlasts the game
	// object.
	testsupport::TempDir Dir;
	TavrinGame Game;
};

TEST_F(MapLoading, NamesWithoutCasePalettesWithCaseAndTheMapsDefaults)
{
	EXPECT_TRUE(Game.LoadMap(NString("cItY")));
	// "Bricks" twice (both nodes), "Painted" refused but keeping its slot; "BRICKS" is another name,
	// and the swatch named twice by the map does not load its palettes twice.
	ASSERT_EQ(Game.world.Palettes.Count, 3u);
	// Two 16 x 8 indexed sheets: area 256, side 16; the true-colour sheet takes no room.
	const PerPaletteDatum& first = Game.world.Palettes.Data[0];
	// The loaded palettes follow the order of campaignPalettes: Bricks, the refused Painted, then
	// the second Bricks at index 2.
	const PerPaletteDatum& third = Game.world.Palettes.Data[2];
	EXPECT_FLOAT_EQ(first.ScaleU, 1.0f / 16.0f);
	EXPECT_FLOAT_EQ(first.ScaleV, 1.0f / 16.0f);
	EXPECT_FLOAT_EQ(first.AtlasU, 0.0f);
	EXPECT_FLOAT_EQ(third.AtlasU, 0.0f);
	// One 16-pixel-wide sheet fills a row of the 16-pixel atlas, so the second starts at y 8, and
	// 8 / 16 is 0.5.
	EXPECT_FLOAT_EQ(third.AtlasV, 0.5f) << "the second indexed sheet goes on the next row";
	EXPECT_EQ(Game.world.BackColor.r, 0x20);
	EXPECT_EQ(Game.world.BackColor.g, 0x30);
	EXPECT_EQ(Game.world.BackColor.b, 0x40);
	EXPECT_TRUE(Game.world.BGMusic == "city_theme");
	EXPECT_TRUE(Game.world.bUnderwater);
	EXPECT_TRUE(Game.world.bToxic) << "\"TRUE\" in any letter case";
}

TEST_F(MapLoading, WaterFlagsAndUnknownMaps)
{
	EXPECT_TRUE(Game.LoadMap(NString("Dry")));
	EXPECT_TRUE(Game.world.bUnderwater);
	EXPECT_FALSE(Game.world.bToxic) << "any text but \"true\" leaves the water harmless";
	// This map names no swatch, so no palette is loaded although the campaign lists several.
	EXPECT_EQ(Game.world.Palettes.Count, 0u);
	// Loaded straight after a map with water, so the checks below show that an unknown name still
	// resets the room defaults.
	EXPECT_TRUE(Game.LoadMap(NString("Nowhere"))) << "success is reported all the same";
	EXPECT_FALSE(Game.world.bUnderwater);
	EXPECT_FALSE(Game.world.bToxic);
	EXPECT_TRUE(Game.world.BGMusic.IsEmpty());
	EXPECT_TRUE(Game.LoadMap(NString("")));
	EXPECT_EQ(Game.world.Palettes.Count, 0u) << "an empty name matches nothing";
}

TEST_F(MapLoading, SheetsBeyondTheLargestAtlasAreLeftOutWithOneBox)
{
	// 8192 pixels are wider than the largest atlas side of 4096, so no amount of doubling makes
	// room for this sheet.
	WriteSheet("wide.bmp", 8192, 1, 1);
	Game.campaignSwatches.Data[0].AddChild(Node("Palette", {{"Name", "Wide"}}));
	Game.campaignPalettes.push(Node("Palette", {{"Name", "Wide"}, {"Src", "wide.bmp"}}));
	// Boxes recorded earlier would spoil the count of one expected below.
	testsupport::ClearShownBoxes();
	EXPECT_TRUE(Game.LoadMap(NString("City")));
	const std::vector<testsupport::ShownBox> boxes = testsupport::ShownBoxes();
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].Message, "Dev Error: Texture atlas out of space.");
	EXPECT_EQ(boxes[0].Title, "Dev Error");
	EXPECT_EQ(boxes[0].Style, int(NMessageBoxStyle_Error));
	ASSERT_EQ(Game.world.Palettes.Count, 4u) << "the sheet left out keeps its palette's place";
	// The areas, 256 + 8192 = 8448, ask for only 128; the wide sheet drives the side up to 4096,
	// and the scale of the sheets that do fit shrinks with it.
	EXPECT_FLOAT_EQ(Game.world.Palettes.Data[0].ScaleU, 1.0f / 4096.0f) << "the atlas grew to the largest side";
}

TEST(PlayerKinds, PostDefinitionTurnsTheWorldUpward)
{
	const NVec3 before = NPhysicsGlobals::WorldUp;
	// WorldUp is global, so its old value is saved first. Pointing it along z makes both later
	// checks depend on PostDefinition, which must set y and clear z.
	NPhysicsGlobals::WorldUp = NVec3(0.0f, 0.0f, 1.0f);
	Player player(EEnforcement_None);
	player.PostDefinition();
	EXPECT_EQ(NPhysicsGlobals::WorldUp.y, -1.0f);
	EXPECT_EQ(NPhysicsGlobals::WorldUp.z, 0.0f);
	MapPlayer mapPlayer(EEnforcement_None);
	EXPECT_TRUE(mapPlayer.IsA(NHashedString("PlayerBase")));
	// A MapPlayer counts as a PlayerBase but not as a Player, so code asking for "Player" does not
	// match it.
	EXPECT_FALSE(mapPlayer.IsA(NHashedString("Player")));
	// The checks above are EXPECTs, which do not leave the case, so the old direction is put back
	// even when one fails.
	NPhysicsGlobals::WorldUp = before;
}

} // namespace
