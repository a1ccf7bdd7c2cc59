// Prefab room choice: every quarter cell of a board gets a prefab cell of the loaded map whose layout
// code matches the board's layout there; multi-cell prefabs (the map's regions) land whole.
#include "procgen/TavrinProcGen.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "base/GameHost.h"
#include "world/TavrinRoom.h"
#include "world/TavrinWorld.h"

namespace
{

// Null while no host is installed or the host has no world, so callers must test the result before
// using it.
TavrinWorld* World()
{
	return GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
}

// Takes null as an empty list, because the index lookup by layout code yields null for a code that
// no prefab cell has.
bool Listed(const NUtilVector<NPoint>* list, const NPoint& cell)
{
	if (list == nullptr)
		return false;
	for (uint32_t i = 0; i < list->Count; ++i)
		if (list->Data[i] == cell)
			return true;
	return false;
}

int IndexOf(const NUtilVector<NPoint>& list, const NPoint& cell)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] == cell)
			return static_cast<int>(i);
	return -1;
}

// Only the presence of the child node counts; a value written on it is not looked at.
bool HasTag(const NDefFileNode& metadata, const char* name)
{
	return !metadata.GetChildByName(NHashedString(name)).IsDummy;
}

// The region index a fixed-door board's prefabs must come from.
int32_t SetPieceRegion(const GenBoard& board, const ProcGenDetails& plan)
{
	switch (board.intent)
	{
	case RoomIntent_FirstNarrator:
		return plan.narratorRegion[0];
	case RoomIntent_MiddleNarrator:
		return plan.narratorRegion[1];
	case RoomIntent_LastNarrator:
		return plan.narratorRegion[2];
	case RoomIntent_Miniboss:
		return plan.minibossRegion;
	// Other intents end up here too, so the result means something only for a board that
	// IsFixedDoorIntent accepts.
	default:
		return plan.bossRegion;
	}
}

// Whether every map region holding cell is no larger than board in quarter cells: a larger one has a
// sibling outside the board wherever it lands, and is never enumerated (a region's size is the map
// file's to say, up to the whole integer range).
bool RegionsFitBoard(const TavrinWorld& world, const NPoint& cell, const GenBoard& board)
{
	// A room is two quarter cells wide and high, so a board spanning x 3 to 5 (end excluded) is 4
	// wide. Widening before the subtraction keeps extreme bounds from overflowing.
	const int64_t width = 2 * (static_cast<int64_t>(board.x1) - board.x0);
	const int64_t height = 2 * (static_cast<int64_t>(board.y1) - board.y0);
	for (uint32_t i = 0; i < world.MapRegions.Count; ++i)
	{
		const ScrollRegion& region = world.MapRegions.Data[i];
		if (region.Contains(cell.x, cell.y) && (static_cast<int64_t>(region.x1) - region.x0 > width ||
		                                        static_cast<int64_t>(region.y1) - region.y0 > height))
			return false;
	}
	return true;
}

// Going through unsigned makes negative coordinates wrap instead of staying negative: -1 gives
// 255.
uint32_t Low8(int32_t value)
{
	return static_cast<uint32_t>(value) & 0xFFu;
}

} // namespace

// Groups the map's prefab cells by layout code, so BuildBoard finds the candidates for a code in
// one lookup. Entries are appended, so the map must come in empty or cells would be listed twice.
void TavrinProcGen::BuildPrefabIndex(NUtilMap<NUtilVector<NPoint>, unsigned int>& prefabIndex)
{
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	for (NUtilMapIter<NUtilMap<TavrinPrefab, int>, int> column(world->Prefabs); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinPrefab, int> cell(column.GetValue()); cell.IsValid(); cell.next())
			prefabIndex[PrefabLayoutCode(cell.GetValue().Flags)].push(NPoint(column.GetKey(), cell.GetKey()));
}

bool TavrinProcGen::IsAskedLayoutCode(uint32_t code)
{
	// The flow layout opens a quarter cell to at least one side unless it closes it whole (0) or makes it
	// a ladder cell (16, 32, 48 with a door bit or not); a cell open downwards never also climbs up.
	static const uint8_t asked[] = {0,  1,  2,  3,  5,  6,  7,  9,  10,  11,  13,  14,  15,  16,  17, 18, 19,
	                                32, 33, 34, 35, 37, 38, 39, 48, 49,  50,  51,  65,  66,  67,  69, 70, 71,
	                                80, 81, 82, 83, 96, 97, 98, 99, 101, 102, 103, 112, 113, 114, 115};
	// The table entry is widened for the comparison, not the code narrowed, so 256 does not pass
	// for 0.
	for (uint8_t known : asked)
		if (known == code)
			return true;
	return false;
}

// Marks the codes that some cell outside the regions has, then returns the asked codes left
// unmarked, in ascending order. An empty result means the library is complete.
NUtilVector<uint32_t> TavrinProcGen::MissingLayoutCodes(const TavrinWorld& world)
{
	// Only a cell outside every map region can fill any board: a region's cells land together and its
	// metadata may keep them off ordinary boards.
	bool covered[128] = {};
	for (NUtilMapIter<NUtilMap<TavrinPrefab, int>, int> column(world.Prefabs); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinPrefab, int> cell(column.GetValue()); cell.IsValid(); cell.next())
		{
			bool inRegion = false;
			for (uint32_t r = 0; r < world.MapRegions.Count && !inRegion; ++r)
				inRegion = world.MapRegions.Data[r].Contains(column.GetKey(), cell.GetKey());
			// The mask keeps the index within the 128 entries.
			if (!inRegion)
				covered[PrefabLayoutCode(cell.GetValue().Flags) & 127u] = true;
		}
	NUtilVector<uint32_t> missing;
	for (uint32_t code = 0; code < 128; ++code)
		if (IsAskedLayoutCode(code) && !covered[code])
			missing.push(code);
	return missing;
}

// Returns true when the map must be refused, with the reason stored in GenerationRefusal; a
// complete library returns false and leaves that field as it was.
bool TavrinProcGen::RefuseIncompleteLibrary(const NHashedString& mapName, TavrinWorld& world)
{
	const NUtilVector<uint32_t> missing = MissingLayoutCodes(world);
	if (missing.Count == 0)
		return false;
	char codes[512] = "";
	size_t used = 0;
	// An entry takes at most five characters, as in ", 115", so the margin of 8 rules out
	// truncation and snprintf's result is exactly what was written. All 49 asked codes fit in the
	// buffer.
	for (uint32_t i = 0; i < missing.Count && used + 8 < sizeof(codes); ++i)
		used += static_cast<size_t>(
		    std::snprintf(codes + used, sizeof(codes) - used, "%s%u", i == 0 ? "" : ", ", missing.Data[i]));
	const char* name = mapName.getString() != nullptr ? mapName.getString() : "";
	const char* noun = missing.Count == 1 ? "code" : "codes";
	NLogDevErrorf("Map \"%s\": its prefab library has no single room of the layout %s %s, which the level "
	              "layout asks for; the map cannot be generated.",
	              name, noun, codes);
	char message[768];
	std::snprintf(message, sizeof(message),
	              "The level cannot be generated: the prefab library of the map \"%s\" has no room of the layout "
	              "%s %s.",
	              name, noun, codes);
	world.GenerationRefusal = NString(message);
	return true;
}

// With overlapping regions the first in the list wins. The reference may point into MapRegions, so
// it must not be kept across changes to that list.
const NDefFileNode& TavrinProcGen::GetPrefabMetadata(NPoint cell)
{
	const TavrinWorld* world = World();
	if (world != nullptr)
		for (uint32_t i = 0; i < world->MapRegions.Count; ++i)
			if (world->MapRegions.Data[i].Contains(cell.x, cell.y))
				return world->MapRegions.Data[i].metadata;
	return NDefFileNode::GetDummyNode();
}

// Returns the cells that must land together with this one, without the cell itself; a cell outside
// every region gets an empty list. A region spanning x 4 to 6 and y 2 to 3 gives (5, 2) for cell
// (4, 2). The work grows with the region's area, so BuildBoard calls RegionsFitBoard first.
NUtilVector<NPoint> TavrinProcGen::GetSiblings(NPoint cell)
{
	NUtilVector<NPoint> siblings;
	const TavrinWorld* world = World();
	if (world == nullptr)
		return siblings;
	for (uint32_t i = 0; i < world->MapRegions.Count; ++i)
	{
		const ScrollRegion& region = world->MapRegions.Data[i];
		if (!region.Contains(cell.x, cell.y))
			continue;
		for (int32_t y = region.y0; y < region.y1; ++y)
			for (int32_t x = region.x0; x < region.x1; ++x)
				if (x != cell.x || y != cell.y)
					siblings.push(NPoint(x, y));
	}
	return siblings;
}

// Decides by tags alone whether a candidate may land on the target; whether it fits by shape and
// layout is BuildBoard's check. The tags add up: one failed condition is enough to refuse.
bool TavrinProcGen::MetadataPassed(const GenBoard& board, ProcGenDetails&, ProcGenStats*, ProcGenEditorHints* hints,
                                   const NUtilVector<GenBoard>& boards, NMersenne* rng, const NPoint& target,
                                   const NPoint& candidate, const NDefFileNode& metadata)
{
	const bool boss = HasTag(metadata, "BossRoom");
	const bool miniboss = HasTag(metadata, "MinibossRoom");
	const bool narrative = HasTag(metadata, "Narrative");
	bool passed;
	// Special boards refuse the tags of the other kinds but do not demand their own; BuildBoard's
	// region filter picks the right set piece.
	switch (board.intent)
	{
	case RoomIntent_Boss:
		passed = !miniboss && !narrative;
		break;
	case RoomIntent_Miniboss:
		passed = !boss && !narrative;
		break;
	case RoomIntent_FirstNarrator:
	case RoomIntent_MiddleNarrator:
	case RoomIntent_LastNarrator:
		passed = !boss && !miniboss;
		break;
	default:
		passed = !boss && !miniboss && !narrative;
		break;
	}
	// Such a prefab is kept out of the normal draw and passes only when the editor hints point at
	// a cell of the same region.
	if (HasTag(metadata, "Ignore"))
	{
		int candidateRegion = -1;
		int hintRegion = -1;
		GetScrollRegionIndex(candidate, candidateRegion);
		if (hints != nullptr)
			GetScrollRegionIndex(NPoint(hints->prefabX, hints->prefabY), hintRegion);
		passed = passed && hints != nullptr && candidateRegion == hintRegion;
	}
	NPoint room;
	NPoint half;
	UnpackQCoords(target, room, half);
	if (HasTag(metadata, "FrontSideOnly"))
		passed = passed && (board.flags & GenBoardFlag_DoorRoom) == 0;
	if (HasTag(metadata, "BackSideOnly"))
		passed = passed && (board.flags & GenBoardFlag_DoorRoom) != 0;
	if (HasTag(metadata, "TopRowOnly"))
		passed = passed && half.y == 0;
	if (HasTag(metadata, "BottomRowOnly"))
		passed = passed && half.y == 1;
	const NDefFileNode& branch = metadata.GetChildByName(NHashedString("BranchOnly"));
	if (branch.IsDummy)
		return passed;
	// Without a Side key, or with a value other than these two, either side will do.
	bool allowLeft = true;
	bool allowRight = true;
	static const NHashedString sideKey("Side");
	if (branch.HasKey(sideKey))
	{
		const NString& side = branch.GetKeyValue(sideKey);
		if (side ^ "left")
			allowRight = false;
		else if (side ^ "right")
			allowLeft = false;
	}
	// The branch room sought lies outside this board, so only the board's outermost room columns
	// can touch it.
	if (room.x != board.x0 && room.x != board.x1 - 1)
		return false;
	const uint32_t code = SampleLayout(target, board, *rng, boards);
	NPoint neighbour;
	// Bit 1 of the code opens the cell to the left, bit 2 to the right, and only the outer half of
	// an edge room qualifies. On a board spanning x 4 to 6, quarter column 8 looks at room 3 and
	// quarter column 11 at room 6.
	if (room.x == board.x0 && half.x == 0 && (code & 1u) && allowLeft)
		neighbour = NPoint(room.x - 1, room.y);
	else if (room.x == board.x1 - 1 && half.x == 1 && (code & 2u) && allowRight)
		neighbour = NPoint(room.x + 1, room.y);
	else
		return false;
	return passed && (GetBoardAt(neighbour, boards).flags & GenBoardFlag_BranchRoom) != 0;
}

// Clears the board's rooms, lists the candidates that fit each quarter cell, then fills the cells
// in random order until none is open. A failure stops midway: rooms and prefabs keep what was
// placed so far, and LastMissing holds the layout code that could not be filled.
void TavrinProcGen::BuildBoard(const GenBoard& board, ProcGenDetails& plan, NMersenne* rng,
                               const NUtilVector<GenBoard>& boards, ProcGenStats* stats, ProcGenEditorHints* hints,
                               const NUtilMap<NUtilVector<NPoint>, unsigned int>& prefabIndex,
                               NUtilMap<int, PartialLayout>& layoutChoices, NUtilVector<const TavrinPrefab*>& prefabs)
{
	// Reset before anything else, since ValidateBoard reads any value from 0 up as a failed
	// attempt.
	LastMissing = -1;
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	// The hinted prefab was placed on this board by an earlier attempt whose rooms are removed
	// below, so it counts as unplaced again.
	if (hints != nullptr && hints->placed && board.Contains(hints->boardX, hints->boardY))
		hints->placed = false;
	for (int32_t x = board.x0; x < board.x1; ++x)
	{
		NUtilMap<TavrinRoom, int>* column = world->Rooms(x);
		if (column == nullptr)
			continue;
		for (int32_t y = board.y0; y < board.y1; ++y)
			column->remove(y);
		if (column->Count == 0)
			world->Rooms.remove(x);
	}

	// Candidates per quarter cell, in the order the cells were listed.
	const bool setPiece = IsFixedDoorIntent(board.intent);
	const int32_t pieceRegion = SetPieceRegion(board, plan);
	// candidates and codes run parallel to the order in which cells are pushed here, while open
	// shrinks as cells are filled.
	NUtilVector<NPoint> open;
	NUtilVector<NUtilVector<NPoint>> candidates;
	NUtilVector<uint32_t> codes;
	const auto insideBoard = [&board](const NPoint& t)
	{ return t.x >= 2 * board.x0 && t.x < 2 * board.x1 && t.y >= 2 * board.y0 && t.y < 2 * board.y1; };
	for (int32_t x = board.x0; x < board.x1; ++x)
		for (int32_t y = board.y0; y < board.y1; ++y)
			for (int hx = 0; hx < 2; ++hx)
				for (int hy = 0; hy < 2; ++hy)
				{
					const NPoint q(2 * x + hx, 2 * y + hy);
					const uint32_t code = SampleLayout(q, board, *rng, boards);
					// The erasing below works on this cell's own list; prefabIndex must stay whole
					// for the cells that follow.
					NUtilVector<NPoint> list;
					if (const NUtilVector<NPoint>* indexed = prefabIndex(code))
						list = *indexed;
					// The index moves on only past a kept candidate, because erasing puts an
					// unchecked one in the same slot.
					for (uint32_t i = 0; i < list.Count;)
					{
						const NPoint c = list.Data[i];
						bool fits = RegionsFitBoard(*world, c, board);
						const NUtilVector<NPoint> siblings = fits ? GetSiblings(c) : NUtilVector<NPoint>();
						for (uint32_t s = 0; s < siblings.Count && fits; ++s)
						{
							// The sibling keeps its offset from the candidate: with q (6, 4), c
							// (10, 2) and sibling (11, 2), it lands on (7, 4).
							const NPoint t(q.x + siblings.Data[s].x - c.x, q.y + siblings.Data[s].y - c.y);
							fits = insideBoard(t) &&
							       Listed(prefabIndex(SampleLayout(t, board, *rng, boards)), siblings.Data[s]);
						}
						if (fits && setPiece)
						{
							int region = -1;
							fits = GetScrollRegionIndex(c, region) && region == pieceRegion;
						}
						if (fits)
							++i;
						else
							list.erase(i, 1);
					}
					// Pushed even when empty, or the positions would no longer match those in
					// codes and open.
					candidates.push(list);
					codes.push(code);
					open.push(q);
				}
	// The cells in listing order, to find a cell's candidates once it has been drawn from the open list.
	const NUtilVector<NPoint> listed = open;

	NUtilMap<NPoint, NPoint> placed;
	while (open.Count > 0)
	{
		const NPoint q = open.Data[rng->GetRand(static_cast<int32_t>(open.Count), 0)];
		const int at = IndexOf(listed, q);
		// Prefab cells not yet placed on this board are tried first; a repeat is drawn only once
		// every fresh one has been ruled out.
		NUtilVector<NPoint> fresh;
		NUtilVector<NPoint> used;
		for (uint32_t i = 0; i < candidates.Data[at].Count; ++i)
		{
			const NPoint c = candidates.Data[at].Data[i];
			bool isUsed = false;
			for (NUtilMapIter<NPoint, NPoint> it(placed); it.IsValid() && !isUsed; it.next())
				isUsed = it.GetValue() == c;
			(isUsed ? used : fresh).push(c);
		}
		bool chosen = false;
		NPoint c;
		NUtilVector<NPoint> region;
		while (!chosen)
		{
			NUtilVector<NPoint>& current = fresh.Count > 0 ? fresh : used;
			if (current.Count == 0)
				break;
			const uint32_t j = static_cast<uint32_t>(rng->GetRand(static_cast<int32_t>(current.Count), 0));
			c = current.Data[j];
			region = GetSiblings(c);
			region.push(c);
			bool fits = true;
			// Earlier placements may have taken cells that were free when the candidates were
			// listed, so the whole region is checked again.
			for (uint32_t s = 0; s < region.Count && fits; ++s)
				fits = IndexOf(open, NPoint(q.x + region.Data[s].x - c.x, q.y + region.Data[s].y - c.y)) >= 0;
			if (!fits || !MetadataPassed(board, plan, stats, hints, boards, rng, q, c, GetPrefabMetadata(c)))
			{
				// Each refusal removes one candidate, which guarantees that the loop ends.
				current.erase(j, 1);
				continue;
			}
			chosen = true;
		}
		if (!chosen)
		{
			// No candidate fits: the attempt fails (ValidateBoard says so) and the pipeline names the code.
			LastMissing = static_cast<int32_t>(codes.Data[at]);
			return;
		}

		if (stats != nullptr)
		{
			int32_t minX = region.Data[0].x, maxX = minX, minY = region.Data[0].y, maxY = minY;
			for (uint32_t s = 1; s < region.Count; ++s)
			{
				minX = region.Data[s].x < minX ? region.Data[s].x : minX;
				maxX = region.Data[s].x > maxX ? region.Data[s].x : maxX;
				minY = region.Data[s].y < minY ? region.Data[s].y : minY;
				maxY = region.Data[s].y > maxY ? region.Data[s].y : maxY;
			}
			// Only shapes of at most two by two quarter cells are counted. Codes are stored
			// relative to the smallest x and y, so equal layouts from different places on the map
			// share one count.
			if (maxX - minX < 2 && maxY - minY < 2)
			{
				PartialLayout layout;
				layout.width = maxX - minX + 1;
				layout.height = maxY - minY + 1;
				for (uint32_t s = 0; s < region.Count; ++s)
					layout.cells[region.Data[s].x - minX][region.Data[s].y - minY] =
					    PrefabLayoutCode(world->Prefabs[region.Data[s].x][region.Data[s].y].Flags);
				++layoutChoices[layout];
			}
		}

		for (uint32_t s = 0; s < region.Count; ++s)
		{
			const NPoint source = region.Data[s];
			const NPoint t(q.x + source.x - c.x, q.y + source.y - c.y);
			if (hints != nullptr && !hints->placed && source.x == hints->prefabX && source.y == hints->prefabY)
			{
				hints->placed = true;
				hints->boardX = board.x0;
				hints->boardY = board.y0;
			}
			placed[t] = source;
			// The fit check found all these cells open, so a miss here means overlapping regions
			// listed the same cell twice; skipping it avoids adding its entities again.
			const int openAt = IndexOf(open, t);
			if (openAt < 0)
				continue;
			NPoint room;
			NPoint half;
			UnpackQCoords(t, room, half);
			TavrinRoom& destination = world->RoomSlot(room.x, room.y);
			const TavrinPrefab& prefab = world->Prefabs[source.x][source.y];
			// The pointer refers into the world's prefab map and holds only while that map is left
			// alone.
			prefabs.push(&prefab);
			// The lower half starts at row TopHalfRows, so an upper cell must stop there or it
			// would write into the lower cell's rows.
			const int rows = half.y == 0 ? TopHalfRows : PrefabRows;
			// A column's rows lie together in both, so each is copied whole (by memcpy: the sanitizer
			// build's memmove goes byte by byte).
			static_assert(std::is_trivially_copyable_v<TavrinTile>, "tiles are copied as bytes");
			for (int layer = 0; layer < TileLayerCount; ++layer)
				for (int column = 0; column < PrefabColumns; ++column)
					std::memcpy(&destination.Tiles[layer][PrefabColumns * half.x + column][TopHalfRows * half.y],
					            prefab.Tiles[layer][column], sizeof(TavrinTile) * static_cast<size_t>(rows));
			for (uint32_t k = 0; k < prefab.Entities.Count; ++k)
			{
				EntityInstance instance;
				instance.InstanceID = prefab.Entities.Data[k].InstanceID;
				// Packs entity index, x and y into one byte each: index 2 at (7, 4) gives 2 *
				// 65536 + 7 * 256 + 4 = 132868. Each part wraps at 256, so the value always fits a
				// positive int32_t.
				instance.GUID = static_cast<int32_t>((k % 256u) * 65536u + Low8(t.x) * 256u + Low8(t.y));
				instance.QuarterX = t.x;
				instance.QuarterY = t.y;
				destination.Entities.push(instance);
			}
			open.erase(static_cast<uint32_t>(openAt), 1);
		}
	}
}

// Judges the latest BuildBoard call, so it must run before another board is built, with the
// prefabs gathered for this one.
bool TavrinProcGen::ValidateBoard(const GenBoard& board, const NUtilVector<const TavrinPrefab*>& prefabs) const
{
	if (LastMissing >= 0)
		return false;
	int64_t enemies = 0, npcs = 0, chests = 0, rewards = 0;
	for (uint32_t i = 0; i < prefabs.Count; ++i)
	{
		const TavrinPrefab& prefab = *prefabs.Data[i];
		// A walled-in cell's spawn points are never used (OpportunityComponent leaves them out).
		if (PrefabLayoutCode(prefab.Flags) == 0)
			continue;
		// Widening the first operand makes the whole sum 64-bit, so large tag counts cannot
		// overflow it.
		enemies += int64_t(prefab.EnemyTags) + prefab.HangingTags + prefab.FlyingTags;
		npcs += prefab.NPCTags;
		chests += prefab.ChestTags;
		rewards += prefab.ChallengeRewardTags;
	}
	switch (board.intent)
	{
	case RoomIntent_Ordinary:
		return enemies > 0;
	case RoomIntent_Shop:
	case RoomIntent_Inn:
	case RoomIntent_Outpost:
	case RoomIntent_OutpostVanguard:
	case RoomIntent_OutpostSeeker:
		return npcs > 0;
	case RoomIntent_Challenge:
		return rewards > 0 && enemies > 0;
	case RoomIntent_Treasure:
		return chests > 0;
	// Boss, miniboss and narrator boards need no particular spawn point; for them a completed
	// build is enough.
	default:
		return true;
	}
}
