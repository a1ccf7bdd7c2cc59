// A palette's tile files built into the world's meshes: the input is read as the palette's collision,
// customs and animations file (each reader takes what it can of the same bytes, as a damaged or swapped
// file would give it), then the static quads of every layer, the animated tiles' quads at a few game
// times and the collision type of every painted cell and of the cells around the rooms are worked out
// over two rooms that name plain, custom and animated tiles of every index the files may hold.
//
// The rooms are painted once per process; per input only the palette's data is replaced. Only the
// rooms' first rows hold tiles: the rest would add quads whose making no palette byte changes.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "data/NDefMgr.h"
#include "world/TavrinWorld.h"
#include "world/WorldMesh.h"

namespace
{

constexpr int PaintedRows = 8;

struct Setup
{
	Setup()
	{
		fuzzsupport::UseFolderAsStreamSource();
		// Room (0, 0): plain cells over the first rows of a sheet, custom tiles 0..31 and animated tiles
		// 0..31 on every layer; room (1, 0): the same with cells read as damaged map bytes give them
		// (-128..127). The rows below PaintedRows are empty.
		for (int x = 0; x < 2; ++x)
		{
			TavrinRoom& room = World.RoomSlot(x, 0);
			for (int layer = 0; layer < TileLayerCount; ++layer)
				for (int c = 0; c < RoomColumns; ++c)
					for (int r = 0; r < RoomRows; ++r)
					{
						if (r >= PaintedRows)
						{
							room.Tiles[layer][c][r] = TavrinWorld::EmptyTile;
							continue;
						}
						const int32_t source = (c + r + layer) % 4;
						const int32_t u = x == 0 ? c : (c * 37 + r) % 256 - 128;
						const int32_t v = x == 0 ? r : (c * 13 + r * 71) % 256 - 128;
						room.Tiles[layer][c][r] = TavrinTile{u, v, source, (c + r) % 5 == 0 ? 1 : 0, (c * r) % 300};
					}
		}
		World.CurrentRect = RECT{0, 0, 2, 1};
	}

	TavrinWorld World;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Setup setup;
	static DynWorldMesh animated(EEnforcement_None);
	TavrinWorld& world = setup.World;
	fuzzsupport::WriteInput(data, size, "palette.bin");
	char name[] = "palette.bin";
	PerPaletteDatum datum;
	datum.AtlasU = 0.25f;
	datum.AtlasV = 0.5f;
	datum.ScaleU = 1.0f / 1024.0f;
	datum.ScaleV = 1.0f / 1024.0f;
	world.LoadCollisionFile(name, datum);
	world.LoadCustomsFile(name, datum);
	world.LoadAnimationsFile(name, datum);
	world.Palettes.push(datum);

	const RECT rect{0, 0, 2, 1};
	std::vector<WorldMeshBatch> batches;
	for (int layer = 0; layer < TileLayerCount; ++layer)
	{
		WorldMesh::BuildQuads(world, rect, layer, NPoint(0, 0), batches);
		DynWorldMesh::CollectInstances(world, rect, layer, NPoint(0, 0), animated.Instances);
		const uint32_t count = animated.Instances.Count < uint32_t(DynWorldMesh::BatchQuads) ? animated.Instances.Count
		                                                                                     : DynWorldMesh::BatchQuads;
		std::vector<float> positions(size_t(count) * 12), texCoords(size_t(count) * 8), subPal(size_t(count) * 8);
		for (const float time : {0.0f, 0.37f, 1234.5f})
			animated.FillQuads(&world, 0, count, time, positions.data(), texCoords.data(), subPal.data());
	}
	// The painted rows, and the cells just outside each room on every side.
	for (int x = 0; x < 2; ++x)
		for (int c = -1; c <= RoomColumns; ++c)
			for (int r = -1; r <= RoomRows; ++r)
				if (r <= PaintedRows || r >= RoomRows - 1 || c < 0 || c == RoomColumns)
					(void)world.GetCellType(x, 0, c, r, RoomSet_Primary, &world.CurrentRect);

	// The palette's grid belongs to the world's list: freed with it, the rooms stay.
	for (uint32_t i = 0; i < world.Palettes.Count; ++i)
		world.Palettes.Data[i].FreeCollisionGrid();
	world.Palettes.free();
	animated.Instances.free();
	NDefMgr::DestroyInstance();
	return 0;
}
