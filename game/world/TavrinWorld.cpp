#include "world/TavrinWorld.h"

#include <algorithm>

#include "world/TavrinPhysMats.h"
#include "world/TavrinTileRules.h"
#include "world/WorldComponent.h"
#include "world/WorldHost.h"

#include <cstring>

const TavrinTile TavrinWorld::EmptyTile{-1, -1, TileSource_None, 0, 0};

namespace
{

// Floor division and the matching non-negative remainder, with the sum done in 64 bits so extreme
// cells cannot overflow the room index.
void WrapAxis(int& room, int& cell, int size)
{
	int quotient = cell / size;
	int remainder = cell % size;
	if (remainder < 0)
	{
		remainder += size;
		--quotient;
	}
	room = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(room) + quotient));
	cell = remainder;
}

int Clamp(int value, int low, int high)
{
	// A degenerate range (high < low) answers low.
	if (value > high)
		value = high;
	if (value < low)
		value = low;
	return value;
}

// The edge of a room beside the bounds, by side: 2 left, 3 right.
const EdgeTransition& EdgeOf(const TavrinRoom& room, int side)
{
	return room.Edges[side];
}

// Empties a map of columns but keeps every entry's node in spare, for Slot to reuse.
template <class V> void KeepNodes(NUtilMap<NUtilMap<V, int>, int>& map, NUtilMap<V, int>& spare)
{
	for (NUtilMapIter<NUtilMap<V, int>, int> it(map); it.IsValid(); it.next())
	{
		it.GetValue().clearKeepingNodes();
		spare.takeSpareNodes(it.GetValue());
	}
	map.clear();
}

// The entry (x, y) of a map of columns, added as a default value (on a node of spare when it has one)
// when absent. A new entry is copied from one blank value made once: a prefab (13 KB) or a room (50 KB)
// constructed for every entry cost a library read more than the copy does.
template <class V> V& Slot(NUtilMap<NUtilMap<V, int>, int>& map, NUtilMap<V, int>& spare, int32_t x, int32_t y)
{
	NUtilMap<V, int>& column = map[x];
	if (V* found = column(y))
		return *found;
	static const V blank;
	column.takeSpareNodes(spare);
	column.insert(blank, y);
	spare.takeSpareNodes(column);
	return *column(y);
}

// Whether the region is one of the list's entries.
bool ListHolds(const NUtilVector<ScrollRegion>& regions, const ScrollRegion* region)
{
	for (uint32_t i = 0; i < regions.Count; ++i)
		if (&regions.Data[i] == region)
			return true;
	return false;
}

} // namespace

TavrinRoom::TavrinRoom()
{
	// Every tile starts as zeros (palette 0, cell (0, 0), plain), not as the empty tile.
	std::memset(static_cast<void*>(Tiles), 0, sizeof(Tiles));
}

TavrinPrefab::TavrinPrefab()
{
	std::memset(static_cast<void*>(Tiles), 0, sizeof(Tiles));
}

uint8_t PerPaletteDatum::GetCollisionType(int32_t u, int32_t v) const
{
	if (CollisionGrid == nullptr || u < 0 || v < 0 || u >= CollisionColumns || v >= CollisionRows)
		return 0;
	return CollisionGrid[static_cast<int64_t>(u) * CollisionRows + v];
}

void PerPaletteDatum::FreeCollisionGrid()
{
	delete[] CollisionGrid;
	CollisionGrid = nullptr;
	CollisionRows = 0;
	CollisionColumns = 0;
}

TavrinWorld::TavrinWorld()
{
	DestroyedTiles.setMinCapacity(64);
	DestroyedTiles.setNoShrink(true);
	CrumblingTiles.setMinCapacity(64);
	CrumblingTiles.setNoShrink(true);
	RevivingTiles.setMinCapacity(64);
	RevivingTiles.setNoShrink(true);
}

TavrinWorld::~TavrinWorld()
{
	ClearMapData();
}

void TavrinWorld::WrapCoords(int& roomX, int& roomY, int& cellX, int& cellY) const
{
	WrapAxis(roomX, cellX, RoomColumns);
	WrapAxis(roomY, cellY, RoomRows);
}

NPoint TavrinWorld::GetNextRoomOver(int x, int y, int dx, int dy) const
{
	return NPoint(static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dx)),
	              static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dy)));
}

bool TavrinWorld::HasRoom(NPoint room, RoomSet) const
{
	const NUtilMap<TavrinRoom, int>* column = Rooms(room.x);
	return column != nullptr && column->exists(room.y);
}

bool TavrinWorld::RoomBounds(int64_t& left, int64_t& top, int64_t& right, int64_t& bottom) const
{
	bool any = false;
	for (NUtilMapIter<NUtilMap<TavrinRoom, int>, int> column(Rooms); column.IsValid(); column.next())
	{
		// Each column's rooms are in key order: its first and last key are its extent.
		int64_t first = 0;
		int64_t last = 0;
		bool held = false;
		for (NUtilMapIter<TavrinRoom, int> room(column.GetValue()); room.IsValid(); room.next())
		{
			if (!held)
				first = room.GetKey();
			last = room.GetKey();
			held = true;
		}
		if (!held)
			continue;
		const int64_t x = column.GetKey();
		if (!any)
		{
			left = x;
			right = x + 1;
			top = first;
			bottom = last + 1;
			any = true;
			continue;
		}
		left = std::min(left, x);
		right = std::max(right, x + 1);
		top = std::min(top, first);
		bottom = std::max(bottom, last + 1);
	}
	return any;
}

const TavrinTile& TavrinWorld::GetTileAt(NPoint room, NPoint cell, int layer, RoomExistence& existence, RoomSet set,
                                         const RECT* bounds) const
{
	existence = RoomExistence_Exists;
	static const RECT noBounds;
	const RECT& b = bounds != nullptr ? *bounds : noBounds;
	const int x = room.x;
	const int y = room.y;

	const NUtilMap<TavrinRoom, int>* column = Rooms(x);
	const TavrinRoom* found = column != nullptr ? (*column)(y) : nullptr;
	if (found != nullptr)
	{
		const bool beside = x < b.left || x >= b.right;
		const bool locked = WorldComponent::IsEventLocked();
		if (locked)
		{
			if (beside)
				existence = RoomExistence_Void;
		}
		else if (beside)
		{
			existence = RoomExistence_OutOfBounds;
			if (y < b.top)
			{
				const NUtilMap<TavrinRoom, int>* inside = Rooms(Clamp(x, b.left, b.right - 1));
				if (inside != nullptr && !inside->exists(y))
					existence = RoomExistence_Void;
			}
		}
		if (layer < 0 || layer >= TileLayerCount || cell.x < 0 || cell.x >= RoomColumns || cell.y < 0 ||
		    cell.y >= RoomRows)
			return EmptyTile;
		return found->Tiles[layer][cell.x][cell.y];
	}

	if (x >= b.left && x < b.right)
	{
		existence = y < b.top ? RoomExistence_Above : RoomExistence_Hole;
		return EmptyTile;
	}

	// Beside the bounds: an open edge of the nearest room inside leads on.
	const int side = x < b.left ? 2 : 3;
	const NPoint near(Clamp(x, b.left, b.right - 1), Clamp(y, b.top, b.bottom - 1));
	const NUtilMap<TavrinRoom, int>* nearColumn = Rooms(near.x);
	const TavrinRoom* nearRoom = nearColumn != nullptr ? (*nearColumn)(near.y) : nullptr;
	if (nearRoom != nullptr)
	{
		const EdgeTransition& edge = EdgeOf(*nearRoom, side);
		if (edge.bHasRoom && edge.bLoadMap)
			return EmptyTile;
		if (edge.bHasRoom && HasRoom(edge.Room, set))
			return EmptyTile;
	}
	existence = RoomExistence_Void;
	if (y < b.top && HasRoom(NPoint(x, b.top), set))
		existence = RoomExistence_Above;
	return EmptyTile;
}

const TavrinTile& TavrinWorld::GetSafeTile(int roomX, int roomY, int cellX, int cellY, RoomSet set,
                                           const RECT* bounds) const
{
	WrapCoords(roomX, roomY, cellX, cellY);
	RoomExistence existence = RoomExistence_Exists;
	const TavrinTile& tile = GetTileAt(NPoint(roomX, roomY), NPoint(cellX, cellY), 1, existence, set, bounds);
	if (existence != RoomExistence_Above)
		return tile;
	return GetTileAt(GetNextRoomOver(roomX, roomY, 0, 1), NPoint(cellX, 0), 1, existence, set, bounds);
}

RoomExistence TavrinWorld::GetExistence(int roomX, int roomY, int cellX, int cellY, RoomSet set,
                                        const RECT* bounds) const
{
	WrapCoords(roomX, roomY, cellX, cellY);
	RoomExistence existence = RoomExistence_Exists;
	GetTileAt(NPoint(roomX, roomY), NPoint(cellX, cellY), 1, existence, set, bounds);
	return existence;
}

TavrinTileType TavrinWorld::GetCellType(int roomX, int roomY, int cellX, int cellY, RoomSet set, const RECT* bounds)
{
	WrapCoords(roomX, roomY, cellX, cellY);
	NPoint room(roomX, roomY);
	NPoint cell(cellX, cellY);
	RoomExistence existence = RoomExistence_Exists;
	const TavrinTile* tile = &GetTileAt(room, cell, 1, existence, set, bounds);
	if (existence == RoomExistence_Above)
	{
		room = GetNextRoomOver(room.x, room.y, 0, 1);
		cell = NPoint(cell.x, 0);
		tile = &GetTileAt(room, cell, 1, existence, set, bounds);
	}
	const TavrinTileType type = UnpackTile(*tile, existence);
	if (type != TT_None)
		return type;

	existence = RoomExistence_Exists;
	tile = &GetTileAt(room, cell, 0, existence, set, bounds);
	if (existence == RoomExistence_Above)
	{
		room = GetNextRoomOver(room.x, room.y, 0, 1);
		cell = NPoint(cell.x, 0);
		tile = &GetTileAt(room, cell, 0, existence, set, bounds);
	}
	return UnpackTile(*tile, existence);
}

TavrinTileType TavrinWorld::UnpackTile(const TavrinTile& tile, const RoomExistence& existence)
{
	if (existence == RoomExistence_Void)
		return TT_VoidSolid;
	if (existence == RoomExistence_Hole)
		return TT_VKill;
	const TavrinTileType emptyType = existence == RoomExistence_OutOfBounds ? TT_HintWall : TT_None;
	if (tile.CellU == -1 || tile.CellV == -1)
		return emptyType;

	// Every index below comes from map and palette files: one outside the loaded data reads as an
	// empty cell rather than past the lists.
	if (tile.Palette < 0 || static_cast<uint32_t>(tile.Palette) >= Palettes.Count)
		return emptyType;
	const PerPaletteDatum& palette = Palettes.Data[tile.Palette];
	NPoint cell(tile.CellU, tile.CellV);
	switch (tile.Source)
	{
	case TileSource_Plain:
		break;
	case TileSource_Animated:
	{
		if (tile.CellU < 0 || static_cast<uint32_t>(tile.CellU) >= palette.AnimatedTiles.Count)
			return emptyType;
		const AnimatedTile& animated = palette.AnimatedTiles.Data[tile.CellU];
		if (animated.Frames.Count == 0)
			return emptyType;
		cell = NPoint(animated.Frames.Data[0].CellU, animated.Frames.Data[0].CellV);
		break;
	}
	case TileSource_Custom:
		if (tile.CellU < 0 || static_cast<uint32_t>(tile.CellU) >= palette.CustomTiles.Count)
			return emptyType;
		cell = TavrinTileRules::ChooseCustomTileState(palette.CustomTiles.Data[tile.CellU], CustomTileSwitch_Collision);
		break;
	default:
		cell = NPoint(0, 0);
		break;
	}
	const TavrinTileType type = palette.GetCollisionType(cell.x, cell.y);
	return type == TT_None ? emptyType : type;
}

NHashedString TavrinWorld::GetPhysMatForTileType(TavrinTileType type)
{
	const TavrinPhysMats& names = TavrinPhysMats::Get();
	if (type <= TT_Quantum)
	{
		const NHashedString* low[] = {&names.None,      &names.Solid,  &names.Deadly,    &names.Ledge,
		                              &names.Water,     &names.Ice,    &names.Toxic,     &names.NoClimb,
		                              &names.NoEffects, &names.Ladder, &names.Soft,      &names.Hard,
		                              &names.VKill,     &names.HKill,  &names.Crumbling, &names.Quantum};
		static_assert(sizeof(low) / sizeof(low[0]) == TT_Quantum + 1, "one name per low tile type");
		return *low[type];
	}
	switch (type)
	{
	case TT_Reserved:
		return names.Reserved;
	case TT_Water_Exit:
		return names.Water_Exit;
	case TT_HintEdge:
		return names.HintEdge;
	case TT_HintWall:
		return names.HintWall;
	case TT_VoidSolid:
		return names.VoidSolid;
	case TT_Custom:
		return names.Custom;
	default:
		return gEmptyStr;
	}
}

void TavrinWorld::Reset()
{
	// The prefabs' and rooms' nodes (13 KB and 50 KB each) are kept for the next map: freed, the C
	// library hands the memory back to the system and the next load faults every page of it in again.
	KeepNodes(Prefabs, SparePrefabs);
	KeepNodes(Rooms, SpareRooms);
	BossRegions.clear();
	MiniBossRegions.clear();
	NarrativeRegions.clear();
	MapRegions.clear();
	GeneratedRegions.clear();
	DestroyedTiles.clear();
	CrumblingTiles.clear();
	RevivingTiles.clear();
	DoorLinks.clear();
	// The current region is an entry of the lists just emptied. Kept, it would be read once more after
	// its memory is gone: the end of a game (and of the attract demo) resets the world, and that frame
	// still draws the rooms it showed, whose animated tiles look up the region's sub-palettes, and the
	// title's opening then ends a room scroll still running, which spawns the region's opportunities.
	CurrentRegion = nullptr;
}

TavrinPrefab& TavrinWorld::PrefabSlot(int32_t x, int32_t y)
{
	return Slot(Prefabs, SparePrefabs, x, y);
}

TavrinRoom& TavrinWorld::RoomSlot(int32_t x, int32_t y)
{
	return Slot(Rooms, SpareRooms, x, y);
}

void TavrinWorld::ResetForNewProcGen()
{
	KeepNodes(Rooms, SpareRooms);
	// A generated region goes with its list (see Reset); a region of the map stays.
	if (ListHolds(GeneratedRegions, CurrentRegion))
		CurrentRegion = nullptr;
	GeneratedRegions.clear();
	DoorLinks.clear();
}

void TavrinWorld::ClearMapData()
{
	// Copies of a datum share its grid; only the entries of this list own one, so each is freed here
	// once.
	for (uint32_t i = 0; i < Palettes.Count; ++i)
		Palettes.Data[i].FreeCollisionGrid();
	Palettes.clear();
	if (WorldHost* game = WorldHost::Installed())
		game->OnPaletteDataCleared();
	DestroyedTiles.clear();
	CrumblingTiles.clear();
	RevivingTiles.clear();
	CurrentRegion = nullptr;
}
