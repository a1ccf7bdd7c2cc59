// The world meshes' CPU side: the static quads and animated instances built from hand-filled rooms,
// the frame an animated tile shows, the sub-palette table and its look-up. No GL context is needed.
#include "world/TavrinWorld.h"
#include "world/WorldMesh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "data/NDefFileNode.h"

namespace
{

// A world of empty rooms and one palette of a 256 x 128 atlas (scale 1/256 across, 1/128 down) whose
// left edge lies at u 0.5 and top at v 0.25.
class WorldMeshBuild : public ::testing::Test
{
protected:
	// Gives the tests their fixed data: palette 0 with animated tile 0 (four frames) and custom
	// tile 0 (one state), plus a sub-palette table of two entries. The expected numbers below are
	// worked out from these values.
	void SetUp() override
	{
		PerPaletteDatum palette;
		palette.AtlasU = 0.5f;
		palette.AtlasV = 0.25f;
		palette.ScaleU = 1.0f / 256.0f;
		palette.ScaleV = 1.0f / 128.0f;
		AnimatedTile flame;
		flame.Name = "Flame";
		// The frames use cells 10 to 13 of row 3, so a test can read the frame number back as the
		// cell's x minus 10.
		for (int i = 0; i < 4; ++i)
			flame.Frames.push(AnimatedTileFrame{10 + i, 3});
		flame.CycleTime = 1.0f;
		palette.AnimatedTiles.push(flame);
		CustomTile door;
		door.Name = "Door";
		CustomTileState shut;
		shut.Name = "Shut";
		shut.CellU = 6;
		shut.CellV = 9;
		door.States.push(shut);
		palette.CustomTiles.push(door);
		World.Palettes.push(palette);
		// The table is static and shared between tests, so it is emptied first to make the two
		// pushes land at indices 0 and 1. Entry 1 is non-zero on both axes, which tells a real
		// look-up apart from the (0, 0) that a missing sub-palette gives.
		WorldMesh::SubPalAtlasCoords_Indexed.clear();
		WorldMesh::SubPalAtlasCoords_Indexed.push(NVec2(0.0f, 0.0f));
		WorldMesh::SubPalAtlasCoords_Indexed.push(NVec2(0.25f, 0.5f));
	}
	// The sub-palette table and its reciprocals are static and outlive the fixture. Without this
	// reset, values loaded by one test would still be there in the next.
	void TearDown() override
	{
		WorldMesh::SubPalAtlasCoords_Indexed.clear();
		WorldMesh::RcpSubPalAtlasWidth = 0.0f;
		WorldMesh::RcpSubPalAtlasHeight = 0.0f;
	}

	// Creates the room at (x, y) and blanks each of its tiles, so only tiles the test places
	// afterwards can produce quads. Tiles are indexed by layer, then column, then row.
	TavrinRoom& AddRoom(int x, int y)
	{
		TavrinRoom& room = World.Rooms[x][y];
		for (auto& layer : room.Tiles)
			for (auto& column : layer)
				for (TavrinTile& tile : column)
					tile = TavrinWorld::EmptyTile;
		return room;
	}

	// The rectangle counts in rooms, not tiles or pixels: RECT{0, 0, 2, 2} takes in rooms (0, 0)
	// to (1, 1). Positions come out relative to the room given as current.
	std::vector<WorldMeshBatch> Build(RECT rect, int layer, NPoint current = NPoint(0, 0))
	{
		std::vector<WorldMeshBatch> batches;
		WorldMesh::BuildQuads(World, rect, layer, current, batches);
		return batches;
	}

	TavrinWorld World;
};

} // namespace

TEST_F(WorldMeshBuild, OnePlainTileGivesItsQuad)
{
	// The tile's values are the atlas cell's column and row, the source, the palette and the
	// sub-palette.
	AddRoom(0, 0).Tiles[1][3][2] = TavrinTile{5, 7, TileSource_Plain, 0, 1};
	const std::vector<WorldMeshBatch> batches = Build(RECT{0, 0, 1, 1}, 1);
	ASSERT_EQ(batches.size(), 1u);
	const WorldMeshBatch& b = batches[0];
	ASSERT_EQ(b.QuadCount(), 1u);
	// Column 3 and row 2 at 8 pixels a tile give x 24 and y 16, and layer 1 gives depth 14. The
	// corners run top-left, top-right, bottom-left, bottom-right.
	const float positions[12] = {24, 16, 14, 32, 16, 14, 24, 24, 14, 32, 24, 14};
	for (int i = 0; i < 12; ++i)
		EXPECT_FLOAT_EQ(b.Positions[i], positions[i]) << "position float " << i;
	// Cell 5 starts at pixel 40 and ends at 48. Scaled by 1/256 and moved by the palette's left
	// edge, u0 is 0.5 + 0.15625 = 0.65625.
	const float u0 = 0.5f + 40.0f / 256.0f, u1 = 0.5f + 48.0f / 256.0f;
	const float v0 = 0.25f + 56.0f / 128.0f, v1 = 0.25f + 64.0f / 128.0f;
	const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
	for (int i = 0; i < 8; ++i)
		EXPECT_FLOAT_EQ(b.TexCoords[i], uv[i]) << "texture coordinate " << i;
	for (int k = 0; k < 4; ++k)
	{
		EXPECT_FLOAT_EQ(b.SubPalCoords[k * 2], 0.25f) << "sub-palette 1 on corner " << k;
		EXPECT_FLOAT_EQ(b.SubPalCoords[k * 2 + 1], 0.5f) << "sub-palette 1 on corner " << k;
	}
	// Two triangles share the edge between corners 1 and 2, and both wind the same way.
	EXPECT_EQ(b.Indices, (std::vector<uint16_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(WorldMeshBuild, RoomsLieByTheirOffsetFromTheCurrentRoom)
{
	// The current room stays empty and adds no quad, so the two quads counted below come from its
	// neighbours.
	AddRoom(0, 0);
	AddRoom(1, 0).Tiles[1][3][2] = TavrinTile{5, 7, TileSource_Plain, 0, 255};
	AddRoom(1, 1).Tiles[1][0][0] = TavrinTile{1, 1, TileSource_Plain, 0, 255};
	const std::vector<WorldMeshBatch> batches = Build(RECT{0, 0, 2, 2}, 1);
	ASSERT_EQ(batches.size(), 1u);
	ASSERT_EQ(batches[0].QuadCount(), 2u);
	EXPECT_FLOAT_EQ(batches[0].Positions[0], 256.0f + 24.0f) << "the room to the right lies 256 further right";
	EXPECT_FLOAT_EQ(batches[0].Positions[1], 16.0f);
	// A quad takes 12 position floats, so the second one starts at 12. A room is 32 x 26 tiles of
	// 8 pixels, hence the steps of 256 and 208. The check relies on room (1, 0) being built before
	// room (1, 1).
	EXPECT_FLOAT_EQ(batches[0].Positions[12], 256.0f) << "the room below-right: column origin";
	EXPECT_FLOAT_EQ(batches[0].Positions[13], 208.0f) << "the room below-right lies 208 further down";
	EXPECT_EQ(batches[0].Indices[6], 4) << "the second quad's indices start at its first vertex";
	EXPECT_FLOAT_EQ(batches[0].SubPalCoords[0], 0.0f) << "sub-palette 255 is none";

	const std::vector<WorldMeshBatch> fromRight = Build(RECT{0, 0, 2, 2}, 1, NPoint(1, 0));
	EXPECT_FLOAT_EQ(fromRight[0].Positions[0], 24.0f) << "seen from the room it is in";
}

TEST_F(WorldMeshBuild, OnlyDrawableTilesMakeQuads)
{
	struct Case
	{
		const char* Name;
		TavrinTile Tile;
		int Layer;
		bool Drawn;
		float U0; // the quad's first u, when drawn
	};
	// The fixture has one palette and one custom tile, so index 1 is already past the palettes and
	// 3 past the custom tiles. The custom tile's u comes from its state's cell 6, 6 * 8 = 48
	// pixels, and not from the column stored in the tile.
	const Case cases[] = {
	    {"plain", {2, 0, TileSource_Plain, 0, 0}, 1, true, 0.5f + 16.0f / 256.0f},
	    {"custom: its state's cell", {0, 0, TileSource_Custom, 0, 0}, 1, true, 0.5f + 48.0f / 256.0f},
	    {"custom out of range", {3, 0, TileSource_Custom, 0, 0}, 1, false, 0},
	    {"animated", {0, 0, TileSource_Animated, 0, 0}, 1, false, 0},
	    {"source none", {2, 0, TileSource_None, 0, 0}, 1, false, 0},
	    {"no column", {-1, 0, TileSource_Plain, 0, 0}, 1, false, 0},
	    {"no row", {2, -1, TileSource_Plain, 0, 0}, 1, false, 0},
	    {"palette past the end", {2, 0, TileSource_Plain, 1, 0}, 1, false, 0},
	    {"negative palette", {2, 0, TileSource_Plain, -1, 0}, 1, false, 0},
	    {"unknown source", {2, 0, 7, 0, 0}, 1, false, 0},
	    {"layer 0", {2, 0, TileSource_Plain, 0, 0}, 0, true, 0.5f + 16.0f / 256.0f},
	    {"layer 3 (outside the room)", {2, 0, TileSource_Plain, 0, 0}, 3, false, 0},
	    {"layer -1", {2, 0, TileSource_Plain, 0, 0}, -1, false, 0},
	};
	for (const Case& c : cases)
	{
		World.Rooms.clear();
		TavrinRoom& room = AddRoom(0, 0);
		// Layers 3 and -1 have no slot in the room's array, so for them no tile is stored and only
		// the request for that layer is tested.
		if (c.Layer >= 0 && c.Layer < TileLayerCount)
			room.Tiles[c.Layer][0][0] = c.Tile;
		const std::vector<WorldMeshBatch> batches = Build(RECT{0, 0, 1, 1}, c.Layer);
		// No batch at all and a first batch without quads both count as nothing drawn.
		const uint32_t quads = batches.empty() ? 0 : batches[0].QuadCount();
		EXPECT_EQ(quads, c.Drawn ? 1u : 0u) << c.Name;
		if (c.Drawn && quads == 1)
		{
			EXPECT_FLOAT_EQ(batches[0].TexCoords[0], c.U0) << c.Name;
		}
	}
}

TEST_F(WorldMeshBuild, LayerDepths)
{
	// Smaller depths lie further in front. An animated layer sits just before the static layer of
	// the same number (14.5 against 15, 13.5 against 14, -6 against -5), so the two never share a
	// depth. Numbers outside the layers give 0.
	EXPECT_EQ(WorldMesh::GetLayerDepth(0), 15.0f);
	EXPECT_EQ(WorldMesh::GetLayerDepth(1), 14.0f);
	EXPECT_EQ(WorldMesh::GetLayerDepth(2), -5.0f);
	EXPECT_EQ(WorldMesh::GetLayerDepth(3), 0.0f);
	EXPECT_EQ(DynWorldMesh::GetLayerDepth(0), 14.5f);
	EXPECT_EQ(DynWorldMesh::GetLayerDepth(1), 13.5f);
	EXPECT_EQ(DynWorldMesh::GetLayerDepth(2), -6.0f);
	EXPECT_EQ(DynWorldMesh::GetLayerDepth(-1), 0.0f);
}

TEST_F(WorldMeshBuild, MoreTilesThanSixteenBitIndicesReachSplitIntoBatches)
{
	// 20 full rooms: 16640 tiles, past the 16384 that 16-bit indices can address.
	for (int x = 0; x < 5; ++x)
		for (int y = 0; y < 4; ++y)
		{
			TavrinRoom& room = AddRoom(x, y);
			for (auto& column : room.Tiles[1])
				for (TavrinTile& tile : column)
					tile = TavrinTile{1, 1, TileSource_Plain, 0, 0};
		}
	const std::vector<WorldMeshBatch> batches = Build(RECT{0, 0, 5, 4}, 1);
	ASSERT_EQ(batches.size(), 2u);
	EXPECT_EQ(batches[0].QuadCount(), WorldMeshBatch::MaxQuads);
	// A room holds 32 * 26 = 832 tiles, so 20 rooms make 16640. With 16384 quads in the first
	// batch, whose 65536 vertices use up the 16-bit range, 256 are left for the second.
	EXPECT_EQ(batches[1].QuadCount(), 20u * 832u - WorldMeshBatch::MaxQuads);
	for (const WorldMeshBatch& batch : batches)
	{
		const uint32_t vertices = static_cast<uint32_t>(batch.Positions.size() / 3);
		// Held in 32 bits because a full batch's highest index is 65535, and adding 1 to it must
		// give 65536 rather than wrap to 0.
		uint32_t highest = 0;
		for (uint16_t index : batch.Indices)
			highest = std::max<uint32_t>(highest, index);
		EXPECT_EQ(highest + 1, vertices) << "every index names a vertex of its own batch";
	}
	EXPECT_EQ(batches[1].Indices[0], 0) << "the second batch starts again at 0";
}

TEST_F(WorldMeshBuild, AHugeRectangleCostsOnlyTheRoomsTheWorldHolds)
{
	// One room has a negative coordinate and the other lies far away, so the build has to find
	// both without relying on their being near the origin.
	AddRoom(-3, 2).Tiles[1][0][0] = TavrinTile{1, 1, TileSource_Plain, 0, 0};
	AddRoom(40000, -7).Tiles[1][0][0] = TavrinTile{1, 1, TileSource_Plain, 0, 0};
	const int big = std::numeric_limits<int>::max();
	const auto start = std::chrono::steady_clock::now();
	// The rectangle's width, twice the largest int, does not fit in a 32-bit int, and stepping
	// through its cells could not finish within the time limit below.
	const std::vector<WorldMeshBatch> batches = Build(RECT{-big, -big, big, big}, 1);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	ASSERT_EQ(batches.size(), 1u);
	EXPECT_EQ(batches[0].QuadCount(), 2u) << "both rooms, nothing for the empty area";
	EXPECT_LT(seconds, 1.0) << "no walk over the rectangle's area";

	NUtilVector<AnimatedTileInst> instances;
	// The same rectangle goes through the animated path. Both rooms hold plain tiles only, so no
	// instance may come out.
	DynWorldMesh::CollectInstances(World, RECT{-big, -big, big, big}, 1, NPoint(0, 0), instances);
	EXPECT_EQ(instances.Count, 0u);
}

TEST_F(WorldMeshBuild, AnimatedInstancesKeepOnlyAnimatedTilesInRange)
{
	TavrinRoom& room = AddRoom(0, 1);
	// The one tile that should be kept: column 4 gives x 32, and row 5 in the room below gives y
	// 208 + 40 = 248.
	room.Tiles[2][4][5] = TavrinTile{0, 0, TileSource_Animated, 0, 1};
	room.Tiles[2][4][6] = TavrinTile{1, 0, TileSource_Animated, 0, 0}; // no animated tile 1
	room.Tiles[2][4][7] = TavrinTile{0, 0, TileSource_Animated, 2, 0}; // no palette 2
	room.Tiles[2][4][8] = TavrinTile{0, 0, TileSource_Plain, 0, 0};
	room.Tiles[2][4][9] = TavrinTile{0, 0, TileSource_Custom, 0, 0};
	NUtilVector<AnimatedTileInst> instances;
	DynWorldMesh::CollectInstances(World, RECT{0, 0, 1, 2}, 2, NPoint(0, 0), instances);
	ASSERT_EQ(instances.Count, 1u);
	const AnimatedTileInst& i = instances.Data[0];
	EXPECT_FLOAT_EQ(i.x, 32.0f);
	EXPECT_FLOAT_EQ(i.y, 208.0f + 40.0f);
	EXPECT_FLOAT_EQ(i.Depth, -6.0f);
	// The instance points at the palette's own record, not at a copy, so that record must stay in
	// place for as long as the instance is used.
	EXPECT_EQ(i.Tile, &World.Palettes.Data[0].AnimatedTiles.Data[0]);
	EXPECT_FLOAT_EQ(i.ScaleU, 1.0f / 256.0f);
	EXPECT_FLOAT_EQ(i.AtlasV, 0.25f);
	// The instance keeps the sub-palette's number; the table coordinate is only written when the
	// quads are filled.
	EXPECT_EQ(i.SubPalette, 1);
}

TEST_F(WorldMeshBuild, TheFrameFollowsTheGameTime)
{
	// A reference to the record the instance points at, so the changes made for each case are seen
	// by GetFrameCell.
	AnimatedTile& flame = World.Palettes.Data[0].AnimatedTiles.Data[0];
	AnimatedTileInst instance;
	instance.Tile = &flame;
	struct Case
	{
		const char* Name;
		float CycleTime;
		bool RandomPhase;
		float Time;
		float Phase;
		// The expected frame from 0 to 3, or -1 when any of the four will do.
		int Frame;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// With a cycle of 1 each of the four frames lasts 0.25, and only the fraction of a cycle
	// counts: 0.75 plus phase 0.5 is 1.25, which wraps to 0.25 and gives frame 1. Time -0.25 wraps
	// up to 0.75, frame 3. A cycle time that is zero, negative or NaN shows the first frame.
	const Case cases[] = {
	    {"start", 1.0f, false, 0.0f, 0.0f, 0},
	    {"a quarter", 1.0f, false, 0.25f, 0.0f, 1},
	    {"half way", 1.0f, false, 0.5f, 0.0f, 2},
	    {"one cycle", 1.0f, false, 1.0f, 0.0f, 0},
	    {"the phase is ignored without RandomPhase", 1.0f, false, 0.0f, 0.5f, 0},
	    {"random phase runs ahead", 1.0f, true, 0.0f, 0.5f, 2},
	    {"random phase wraps", 1.0f, true, 0.75f, 0.5f, 1},
	    {"cycle time 0", 0.0f, false, 0.5f, 0.0f, 0},
	    {"negative cycle time", -1.0f, false, 0.5f, 0.0f, 0},
	    {"NaN cycle time", nan, false, 0.5f, 0.0f, 0},
	    {"a tiny cycle time", 1e-30f, false, 123.0f, 0.0f, -1},
	    {"negative time", 1.0f, false, -0.25f, 0.0f, 3},
	};
	for (const Case& c : cases)
	{
		flame.CycleTime = c.CycleTime;
		flame.RandomPhase = c.RandomPhase;
		const NPoint cell = DynWorldMesh::GetFrameCell(instance, c.Time, c.Phase);
		// For the tiny cycle time, 123 / 1e-30 is far beyond the range of an int and has no
		// meaningful fraction, so the test only asks that the cell is one of the tile's frames.
		if (c.Frame < 0)
		{
			EXPECT_GE(cell.x, 10) << c.Name;
			EXPECT_LE(cell.x, 13) << c.Name;
		}
		else
		{
			EXPECT_EQ(cell.x, 10 + c.Frame) << c.Name;
		}
		EXPECT_EQ(cell.y, 3) << c.Name;
	}
	// Done after the cases because it empties the frame list they all read.
	flame.Frames.clear();
	EXPECT_EQ(DynWorldMesh::GetFrameCell(instance, 0.5f, 0.0f), NPoint(0, 0)) << "no frames";
	instance.Tile = nullptr;
	EXPECT_EQ(DynWorldMesh::GetFrameCell(instance, 0.5f, 0.0f), NPoint(0, 0)) << "no record";
}

TEST_F(WorldMeshBuild, AnimatedQuadsCarryTheFrameOrTheFallbackRange)
{
	TavrinRoom& room = AddRoom(0, 0);
	room.Tiles[1][1][1] = TavrinTile{0, 0, TileSource_Animated, 0, 1};
	room.Tiles[1][2][1] = TavrinTile{0, 0, TileSource_Animated, 0, 0};
	DynWorldMesh mesh(EEnforcement_None);
	mesh.ConstructWorldMesh(World, RECT{0, 0, 1, 1}, 1, NPoint(0, 0));
	ASSERT_EQ(mesh.Instances.Count, 2u);
	// Takes the record away from the second instance, the tile in column 2, to force the fallback.
	// The first keeps its record, so one call covers both paths.
	mesh.Instances.Data[1].Tile = nullptr;
	// Room for two quads, each with 12 position floats, 8 texture floats and 8 sub-palette floats.
	float positions[24], uv[16], sub[16];
	mesh.FillQuads(&World, 0, 2, 0.5f, positions, uv, sub);
	EXPECT_FLOAT_EQ(positions[0], 8.0f);
	EXPECT_FLOAT_EQ(positions[2], 13.5f) << "animated tiles lie in front of their layer";
	EXPECT_FLOAT_EQ(uv[0], 0.5f + 96.0f / 256.0f) << "frame 2 (cell 12) at half a cycle";
	EXPECT_FLOAT_EQ(uv[6], 0.5f + 104.0f / 256.0f) << "the bottom-right corner, 8 pixels on";
	// The frame's row 3 ends at pixel (3 + 1) * 8 = 32.
	EXPECT_FLOAT_EQ(uv[7], 0.25f + 32.0f / 128.0f);
	EXPECT_FLOAT_EQ(sub[0], 0.25f);
	// The second quad's texture floats start at 8. Its cell falls back to (0, 0), as GetFrameCell
	// returns without a record, but the palette's offset and scale still apply.
	EXPECT_FLOAT_EQ(uv[8], 0.5f) << "without a record: pixels 0 to 8 from the palette's edge";
	EXPECT_FLOAT_EQ(uv[14], 0.5f + 8.0f / 256.0f);
	EXPECT_FLOAT_EQ(uv[15], 0.25f + 8.0f / 128.0f);
}

TEST_F(WorldMeshBuild, SubPalettesMapThroughTheCurrentRegion)
{
	ScrollRegion region;
	// Slot 0 leads to table entry 1, slot 1 to the value for none, and slot 3 to 9, which is past
	// the two-entry table.
	region.paletteSlots[0] = 1;
	region.paletteSlots[1] = 255;
	region.paletteSlots[3] = 9;
	struct Case
	{
		const char* Name;
		bool Region;
		int32_t SubPalette;
		NVec2 Expected;
	};
	// With a region the number is first replaced by its slot and the result is then looked up: 0
	// becomes 1 and gives (0.25, 0.5), while 1 becomes 255 and gives (0, 0).
	const Case cases[] = {
	    {"no region: as it is", false, 1, NVec2(0.25f, 0.5f)},
	    {"no region: none", false, 255, NVec2(0, 0)},
	    {"substituted", true, 0, NVec2(0.25f, 0.5f)},
	    {"mapped to none", true, 1, NVec2(0, 0)},
	    {"mapped past the table", true, 3, NVec2(0, 0)},
	    {"past the table", false, 2, NVec2(0, 0)},
	    {"negative", false, -4, NVec2(0, 0)},
	};
	for (const Case& c : cases)
	{
		World.CurrentRegion = c.Region ? &region : nullptr;
		const NVec2 coord = WorldMesh::GetSubPaletteCoord(World, c.SubPalette);
		EXPECT_FLOAT_EQ(coord.x, c.Expected.x) << c.Name;
		EXPECT_FLOAT_EQ(coord.y, c.Expected.y) << c.Name;
	}
	// The region is local to this test while World lives on in the fixture, so the pointer is
	// cleared before the region is destroyed.
	World.CurrentRegion = nullptr;
}

TEST_F(WorldMeshBuild, TheSubPaletteTableComesFromTheDefinition)
{
	NDefFileNode root;
	NDefFileNode table;
	table.Name = NHashedString("Subpalettes");
	table.SetKeyValue(NHashedString("Width"), 64);
	table.SetKeyValue(NHashedString("Height"), 32);
	// Adds one entry to the table. A null argument leaves that key out altogether, which is
	// different from giving it an empty value.
	auto entry = [&](const char* name, const char* x, const char* y)
	{
		NDefFileNode e;
		e.Name = NHashedString("Subpalette");
		if (name != nullptr)
			e.SetKeyValue(NHashedString("Name"), name);
		if (x != nullptr)
			e.SetKeyValue(NHashedString("X"), x);
		if (y != nullptr)
			e.SetKeyValue(NHashedString("Y"), y);
		table.AddChild(e);
	};
	entry("Grass", "0", "0");
	entry(nullptr, "1", "1"); // no name: skipped, takes no index
	entry("Stone", "3", "1");
	// With no Y this entry is left out as well, so two of the four remain.
	entry("Lava", "5", nullptr);
	root.AddChild(table);
	WorldMesh::UploadSubPalAtlas(root);
	// The two entries from SetUp are gone too, since loading replaces the table instead of adding
	// to it.
	ASSERT_EQ(WorldMesh::SubPalAtlasCoords_Indexed.Count, 2u);
	EXPECT_FLOAT_EQ(WorldMesh::SubPalAtlasCoords_Indexed.Data[0].x, 0.0f);
	// Stone takes index 1 because the nameless entry before it used none. Its coordinates are 3 /
	// 64 = 0.046875 and 1 / 32 = 0.03125.
	EXPECT_FLOAT_EQ(WorldMesh::SubPalAtlasCoords_Indexed.Data[1].x, 0.046875f);
	EXPECT_FLOAT_EQ(WorldMesh::SubPalAtlasCoords_Indexed.Data[1].y, 0.03125f);
	EXPECT_FLOAT_EQ(WorldMesh::RcpSubPalAtlasWidth, 1.0f / 64.0f);

	NDefFileNode none;
	WorldMesh::UploadSubPalAtlas(none);
	EXPECT_EQ(WorldMesh::SubPalAtlasCoords_Indexed.Count, 0u) << "no table: emptied";
	EXPECT_FLOAT_EQ(WorldMesh::RcpSubPalAtlasWidth, 1.0f / 64.0f) << "the reciprocals keep their values";
}
