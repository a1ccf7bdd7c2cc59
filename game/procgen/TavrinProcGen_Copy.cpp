// The copy generator: a map's prefab library laid out as it is, prefab cell (x, y) on quarter cell (x, y),
// one level region per map region (per room without one). The plain QuickStart and tests look at a
// library's hand-made rooms through it.
#include "procgen/TavrinProcGen.h"

#include "data/NDefFileNode.h"
#include "world/TavrinWorld.h"
#include "base/GameHost.h"
#include "procgen/GenerationHost.h"

namespace
{

// Rows of a prefab cell that a quarter cell takes: 12 in a room's top half, all 14 in its bottom half.

// The low eight bits of a two's-complement value, as the instance GUIDs pack them.
uint32_t Low8(int32_t value)
{
	return static_cast<uint32_t>(value) & 0xFFu;
}

// Copies one prefab cell into quarter cell target of the world's rooms: its tiles (all five words, the
// rows the half takes) and its instances, each with the GUID and quarter cell of where it landed.
void PlacePrefab(TavrinWorld& world, const TavrinPrefab& prefab, const NPoint& target)
{
	NPoint room;
	NPoint half;
	UnpackQCoords(target, room, half);
	TavrinRoom& destination = world.RoomSlot(room.x, room.y);
	const int rows = half.y == 0 ? TopHalfRows : PrefabRows;
	for (int layer = 0; layer < TileLayerCount; ++layer)
		for (int column = 0; column < PrefabColumns; ++column)
			for (int row = 0; row < rows; ++row)
				destination.Tiles[layer][PrefabColumns * half.x + column][TopHalfRows * half.y + row] =
				    prefab.Tiles[layer][column][row];
	for (uint32_t k = 0; k < prefab.Entities.Count; ++k)
	{
		EntityInstance instance = prefab.Entities.Data[k];
		instance.GUID = static_cast<int32_t>((k % 256u) * 65536u + Low8(target.x) * 256u + Low8(target.y));
		instance.QuarterX = target.x;
		instance.QuarterY = target.y;
		destination.Entities.push(instance);
	}
}

} // namespace

uint32_t TavrinProcGen::PrefabLayoutCode(const uint8_t flags[9])
{
	uint32_t code = 0;
	if (flags[0] != 0)
		code |= 64;
	if (flags[1] != 0)
		code |= 2;
	if (flags[2] != 0)
		code |= 4;
	if (flags[3] != 0)
		code |= 16;
	if (flags[5] != 0)
		code |= 1;
	if (flags[7] != 0)
		code |= 32;
	if (flags[8] != 0)
		code |= 8;
	return code;
}

void TavrinProcGen::CopySession(NUtilVector<ProcGenDetails>& session, ProcGenStats*, ProcGenEditorHints*)
{
	session.clear();
	GenerationHost* game = GenerationHost::Installed();
	const NUtilVector<NDefFileNode>* maps = game != nullptr ? game->GetCampaignMaps() : nullptr;
	if (maps == nullptr)
		return;
	static const NHashedString nameKey("Name");
	for (uint32_t i = 0; i < maps->Count; ++i)
	{
		const NDefFileNode& map = maps->Data[i];
		ProcGenDetails record;
		record.mapName = NHashedString(map.GetKeyValue(nameKey).getString());
		record.music[PlanMusic_Main] =
		    map.GetChildByName(NHashedString("Metadata")).GetChildByName(NHashedString("BGMusic")).GetKeyValue(nameKey);
		session.push(record);
	}
}

void TavrinProcGen::CopyMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	TavrinWorld* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	const bool hintWanted = hints != nullptr && !hints->placed;
	NUtilMap<int, PartialLayout> layouts;
	for (NUtilMapIter<NUtilMap<TavrinPrefab, int>, int> column(world->Prefabs); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinPrefab, int> cell(column.GetValue()); cell.IsValid(); cell.next())
		{
			const NPoint target(column.GetKey(), cell.GetKey());
			PlacePrefab(*world, cell.GetValue(), target);
			if (hintWanted && !hints->placed && target.x == hints->prefabX && target.y == hints->prefabY)
			{
				NPoint room;
				NPoint half;
				UnpackQCoords(target, room, half);
				hints->placed = true;
				hints->boardX = room.x;
				hints->boardY = room.y;
			}
			if (stats != nullptr)
			{
				// Every prefab is a single cell here: a 1 × 1 footprint of its own code.
				PartialLayout layout;
				layout.width = 1;
				layout.height = 1;
				layout.cells[0][0] = PrefabLayoutCode(cell.GetValue().Flags);
				++layouts[layout];
			}
		}
	// One level region per map region (its prefab rectangle in whole rooms), in the map's order; then one
	// one-room region per room that none of them holds, in room order.
	for (uint32_t i = 0; i < world->MapRegions.Count; ++i)
	{
		const ScrollRegion& source = world->MapRegions.Data[i];
		ScrollRegion region;
		region.x0 = Div(source.x0, 2);
		region.y0 = Div(source.y0, 2);
		region.x1 = Div(source.x1 + 1, 2);
		region.y1 = Div(source.y1 + 1, 2);
		if (region.x1 <= region.x0 || region.y1 <= region.y0)
			continue;
		region.metadataText = source.metadataText;
		region.metadata = source.metadata;
		region.reviveTime = source.reviveTime;
		world->GeneratedRegions.push(region);
	}
	const uint32_t fromMap = world->GeneratedRegions.Count;
	for (NUtilMapIter<NUtilMap<TavrinRoom, int>, int> column(world->Rooms); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinRoom, int> room(column.GetValue()); room.IsValid(); room.next())
		{
			bool held = false;
			for (uint32_t i = 0; i < fromMap && !held; ++i)
				held = world->GeneratedRegions.Data[i].Contains(column.GetKey(), room.GetKey());
			if (held)
				continue;
			ScrollRegion region;
			region.x0 = column.GetKey();
			region.y0 = room.GetKey();
			region.x1 = region.x0 + 1;
			region.y1 = region.y0 + 1;
			world->GeneratedRegions.push(region);
		}
	if (hintWanted && hints->placed)
	{
		record.startRoomX = hints->boardX;
		record.startRoomY = hints->boardY;
	}
	if (stats != nullptr)
	{
		// Each placed cell is also the only layout its window offers.
		stats->layoutCounts.push(layouts);
		stats->boardLayoutCounts.push(layouts);
	}
}
