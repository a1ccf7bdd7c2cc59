// The per-map pipeline: a map's plan becomes boards of prefab rooms with their regions, palettes,
// opportunities, door links and exit, then the tile passes and the dressing.
#include "procgen/TavrinProcGen.h"

#include <cstdio>

#include "components/NRNGComponent.h"
#include "core/NCore.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/WeightedPicker.h"
#include "base/GameHost.h"
#include "procgen/GenerationHost.h"
#include "world/TavrinWorld.h"

namespace
{

// The attempts of one board. Every attempt draws the board's flow layout, prefabs and population afresh;
// the shipped libraries and lists build every board at its first attempt (hundreds of sessions sampled),
// so a board still failing after ten fails for its data, not for its draws. A whole map spending them
// on every board stays well within a second.
constexpr int MaxBoardAttempts = 10;

// A null string becomes an empty one, so the result can go straight to the %s of the log and
// message formats.
const char* Text(const NHashedString& name)
{
	return name.getString() != nullptr ? name.getString() : "";
}

// PopulateRegion calls this only to fill its function-local statics, so each one-name list is
// built once and then shared by every region.
NUtilVector<NHashedString> OneName(const char* name)
{
	NUtilVector<NHashedString> names;
	names.push(NHashedString(name, false));
	return names;
}

// The one-template list of a narrator, miniboss or boss board.
NUtilVector<OpStruct> OneEntryList(const NString& src, const char* tag, const char* option)
{
	// One template, wanted once, with one tag and one option: the draw for such a board has no
	// choice of what to place, only of where.
	OpStruct op;
	op.src = src;
	op.count = 1;
	op.spawnTags.push(NHashedString(tag));
	OpOption entry;
	entry.src = NString(option);
	op.options.push(entry);
	NUtilVector<OpStruct> list;
	list.push(op);
	return list;
}

// The index of the first board holding room, or -1.
int32_t BoardHolding(const NUtilVector<GenBoard>& boards, int32_t x, int32_t y, int32_t except = -1)
{
	// The lowest index wins. The door-link search passes the door board itself as except, so that
	// it can only find another board.
	for (uint32_t i = 0; i < boards.Count; ++i)
		if (static_cast<int32_t>(i) != except && boards.Data[i].Contains(x, y))
			return static_cast<int32_t>(i);
	return -1;
}

NPoint Step(const NPoint& room, int32_t direction)
{
	// Rows of rooms count downward, so up is y - 1. Any value other than 0, 1 or 2 is taken as
	// down.
	switch (direction)
	{
	case 0:
		return NPoint(room.x + 1, room.y);
	case 1:
		return NPoint(room.x, room.y - 1);
	case 2:
		return NPoint(room.x - 1, room.y);
	default:
		return NPoint(room.x, room.y + 1);
	}
}

// The room side (top 0, bottom 1, left 2, right 3) that direction leaves through.
int32_t SideOf(int32_t direction)
{
	// Directions and sides are numbered differently, so a direction must come through here before
	// it indexes a room's Edges. For example, direction 0 steps to x + 1 and leaves through side
	// 3.
	switch (direction)
	{
	case 0:
		return 3;
	case 1:
		return 0;
	case 2:
		return 2;
	default:
		return 1;
	}
}

int32_t OppositeSide(int32_t side)
{
	// The mask keeps the index inside the table. Right (3) gives left (2), and top (0) gives
	// bottom (1).
	static const int32_t opposite[4] = {1, 0, 3, 2};
	return opposite[side & 3];
}

// Step 4: the intents of the side boards (6 and 7), each half of the level favouring what it has not used.
void DrawSideIntents(NUtilVector<GenBoard>& boards, const NUtilVector<DoorLink>& links, NMersenne& rng)
{
	// Without a miniboss board the index stays -1, so every side board counts in the second half.
	// Without a boss board p is 0 in that half, which rules out its inns.
	int32_t miniIndex = -1;
	int32_t bossIndex = -1;
	// Both maps are filled for all boards before any intent is drawn. A door board may hang from a
	// branch board later in the list, and the drawing pass overwrites the side intents that this
	// pass tests for.
	NUtilMap<int32_t, int32_t> linkParent;
	NUtilMap<int32_t, int32_t> connectionParent;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		if (board.intent == RoomIntent_Miniboss)
			miniIndex = static_cast<int32_t>(b);
		if (board.intent == RoomIntent_Boss)
			bossIndex = static_cast<int32_t>(b);
		if (board.intent != RoomIntent_Side && board.intent != RoomIntent_SideWaiting)
			continue;
		// The door flag is tested first, so a board with both flags is placed by its door link and
		// gets no entry in connectionParent.
		if ((board.flags & GenBoardFlag_DoorRoom) != 0)
		{
			for (uint32_t l = 0; l < links.Count; ++l)
			{
				const DoorLink& link = links.Data[l];
				// Only a link that arrives in this board from outside it names a parent; a link
				// between two rooms of the same board is passed over.
				if (!board.Contains(link.toX, link.toY) || board.Contains(link.fromX, link.fromY))
					continue;
				const int32_t parent = BoardHolding(boards, link.fromX, link.fromY, static_cast<int32_t>(b));
				if (parent < 0)
					continue;
				linkParent[static_cast<int32_t>(b)] = parent;
				break;
			}
		}
		else if ((board.flags & GenBoardFlag_BranchRoom) != 0)
		{
			for (uint32_t c = 0; c < board.connections.Count; ++c)
			{
				const BoardConnection& connection = board.connections.Data[c];
				const NPoint next = Step(NPoint(connection.x, connection.y), connection.direction);
				const int32_t parent = BoardHolding(boards, next.x, next.y);
				if (parent < 0)
					continue;
				connectionParent[static_cast<int32_t>(b)] = parent;
				break;
			}
		}
	}

	NUtilMap<int32_t, int32_t> counts[2];
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		GenBoard& board = boards.Data[b];
		if (board.intent != RoomIntent_Side && board.intent != RoomIntent_SideWaiting)
			continue;
		// From here i is the board's place in the level, not always its own index: an attached
		// board takes the place of the board it hangs from. Door board 9, linked from branch board
		// 7, which connects to board 2, ends with i = 2. A missing parent counts as board 0.
		int32_t i = static_cast<int32_t>(b);
		if ((board.flags & GenBoardFlag_DoorRoom) != 0)
		{
			const int32_t* parent = linkParent(i);
			i = parent != nullptr ? *parent : 0;
			// Only one further step is taken, for a door that opens from a side branch board; the
			// parent's own entry in connectionParent supplies it.
			if (const int32_t* grand = connectionParent(i))
				i = *grand;
		}
		else if ((board.flags & GenBoardFlag_BranchRoom) != 0)
		{
			const int32_t* parent = connectionParent(i);
			i = parent != nullptr ? *parent : 0;
		}
		float p;
		NUtilMap<int32_t, int32_t>* half;
		// Each half keeps its own counts, so a shop drawn before the miniboss does not make one
		// after it less likely. p is how far into the level the board lies and is used for the inn
		// weight alone.
		if (i < miniIndex)
		{
			half = &counts[0];
			p = static_cast<float>(i) / static_cast<float>(miniIndex - 1);
		}
		else
		{
			half = &counts[1];
			p = i < bossIndex ? static_cast<float>(i - miniIndex - 1) / static_cast<float>(bossIndex - 1) : 0.0f;
		}
		WeightedPicker<RoomIntent> picker;
		for (RoomIntent candidate : {RoomIntent_Shop, RoomIntent_Outpost, RoomIntent_Treasure})
		{
			const int32_t* drawn = (*half)(static_cast<int32_t>(candidate));
			// Each earlier draw of the same intent in this half divides its weight by ten. After
			// two shops and no treasure, a shop weighs 100 against 10000 for a treasure.
			float weight = 10000.0f;
			for (int32_t n = drawn != nullptr ? *drawn : 0; n > 0; --n)
				weight /= 10.0f;
			if (weight > 0.0f)
				picker.Add(candidate, weight);
		}
		const int32_t* inns = (*half)(static_cast<int32_t>(RoomIntent_Inn));
		// A half gets at most one inn, and it grows likelier further in. With the miniboss at
		// index 5, a board at i = 2 has p = 2 / 4 = 0.5 and an inn weight of 20000, twice that of
		// an undrawn shop.
		const float innWeight = inns == nullptr || *inns == 0 ? 40000.0f * p : 0.0f;
		if (innWeight > 0.0f)
			picker.Add(RoomIntent_Inn, innWeight);
		const RoomIntent* drawn = picker.GetElement(&rng);
		if (drawn == nullptr)
			continue;
		// The count must rise before the next board is handled, since its weights are read from
		// it.
		++(*half)[static_cast<int32_t>(*drawn)];
		board.intent = *drawn;
	}
}

// Step 12: every window of the board's layout bits, counted into one map per call.
void CountWindows(const NUtilVector<GenBoard>& boards, const NMersenne& rng, NUtilMap<int, PartialLayout>& counts)
{
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const int32_t intent = board.intent;
		// Boards of these intents add nothing to the window statistics.
		if (intent == 2 || intent == 3 || intent == 4 || intent == 15 || intent == 16)
			continue;
		// Layout cells are quarter cells, two per room in each direction. A board of one room has
		// 2 x 2 of them and yields nine windows: four of 1 x 1, two of 1 x 2, two of 2 x 1 and one
		// of 2 x 2.
		for (int32_t qx = 2 * board.x0; qx < 2 * board.x1; ++qx)
			for (int32_t qy = 2 * board.y0; qy < 2 * board.y1; ++qy)
				for (int32_t w = 1; w <= 2; ++w)
					for (int32_t h = 1; h <= 2; ++h)
					{
						// A window must lie wholly inside the board, so cells of a neighbouring
						// board are never counted with it.
						if (qx + w > 2 * board.x1 || qy + h > 2 * board.y1)
							continue;
						PartialLayout layout;
						layout.width = w;
						layout.height = h;
						for (int32_t i = 0; i < w; ++i)
							for (int32_t j = 0; j < h; ++j)
								layout.cells[i][j] =
								    TavrinProcGen::SampleLayout(NPoint(qx + i, qy + j), board, rng, boards);
						++counts[layout];
					}
	}
}

} // namespace

NMersenne& TavrinProcGen::GenerationStream()
{
	GenerationHost* game = GenerationHost::Installed();
	if (game != nullptr)
		if (NMersenne* stream = game->GetGenerationStream())
			return *stream;
	NLogDevErrorf("The proc-gen entity has no random stream \"nondet\"; generation draws from a stream of seed 0.");
	// The fallback is seeded again on every call, which rewinds it. A caller must fetch the stream
	// once and pass the reference on, as ProcGenMap does; a second call halfway would repeat the
	// draws already made.
	FallbackStream.Seed(0);
	return FallbackStream;
}

void TavrinProcGen::LoadOpLists(const ProcGenDetails& plan, const NUtilVector<GenBoard>& boards,
                                NUtilVector<OpStruct> (&lists)[OpListCount])
{
	// The order is a contract with PopulateRegion, which picks its lists by these indices. Index 1
	// must stay the enemies list, because the bounding below treats that index as the enemy type.
	static const char* const listFiles[OpListCount] = {
	    "OpList_Treasure.ndd", "OpList_Enemies.ndd",           "OpList_Rewards.ndd",        "OpList_Shops.ndd",
	    "OpList_Inns.ndd",     "OpList_Outposts_Vanguard.ndd", "OpList_Outposts_Seeker.ndd"};
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	// Counts, weights and tags bounded by what this level can hold (the enemies list is the one drawn in
	// role passes).
	const SpawnPointSurvey survey = OpportunityComponent::SurveySpawnPoints(*world);
	const int32_t capacity = OpportunityComponent::SpawnPointCapacity(survey, boards);
	for (int i = 0; i < OpListCount; ++i)
	{
		lists[i].clear();
		OpportunityComponent::ParseOpsList(NDefMgr::GetInstance()->GetDefMapRef(NHashedString(listFiles[i])), lists[i]);
		// An empty list is reported but does not stop the map.
		if (lists[i].Count == 0)
			NLogDevErrorf("Map \"%s\": the option list \"%s\" holds no templates; its boards get nothing.",
			              Text(plan.mapName), listFiles[i]);
		OpportunityComponent::BoundOpsList(listFiles[i], i == 1 ? OpportunityType_Enemy : OpportunityType_Plain,
		                                   capacity, survey.tags, lists[i]);
	}
}

bool TavrinProcGen::PopulateRegion(ScrollRegion& region, const GenBoard& board, const NUtilVector<GenBoard>& boards,
                                   const ProcGenDetails& plan, const NUtilVector<OpStruct> (&lists)[OpListCount],
                                   NMersenne& rng, const char*& listName)
{
	const NUtilVector<OpStruct>& treasure = lists[0];
	const NUtilVector<OpStruct>& enemies = lists[1];
	const NUtilVector<OpStruct>& rewards = lists[2];
	const NUtilVector<OpStruct>& shops = lists[3];
	const NUtilVector<OpStruct>& inns = lists[4];
	const NUtilVector<OpStruct>& vanguard = lists[5];
	const NUtilVector<OpStruct>& seeker = lists[6];
	static const NUtilVector<NHashedString> none;
	static const NUtilVector<NHashedString> vendor = OneName("XK_Vendor.ndd");
	static const NUtilVector<NHashedString> healer = OneName("XK_Healer.ndd");
	static const NUtilVector<NHashedString> eventLockEnemy = OneName("XK_Event Lock Enemy.ndd");
	// This lives for one call, so points reserved for one region do not carry over to the next or
	// to a later attempt.
	NUtilVector<unsigned int> reserved;
	// Every draw of the region shares its opportunities and reserved points, and names its list first.
	const auto assign = [&](const char* name, OpportunityType type, const NUtilVector<OpStruct>& list,
	                        const NUtilVector<NHashedString>& extraDefs)
	{
		// The name is set before the draw so that after a failure it still names the list that
		// failed; ProcGenMap puts it in its log line.
		listName = name;
		return OpportunityComponent::AssignOpportunities(region.opportunities, reserved, &rng, board, boards, type,
		                                                 list, extraDefs);
	};
	// A kind without a case below counts as populated with nothing, so it never causes another
	// attempt.
	bool ok = true;
	listName = "";
	switch (region.kind)
	{
	case RoomIntent_Ordinary:
		ok = assign("OpList_Enemies.ndd", OpportunityType_Enemy, enemies, none);
		break;
	case RoomIntent_FirstNarrator:
	case RoomIntent_MiddleNarrator:
	case RoomIntent_LastNarrator:
		// The subtraction turns the kind into an index of narratorFile, so the three narrator
		// intents must stay consecutive and in this order.
		ok = assign(
		    "NPC", OpportunityType_Plain,
		    OneEntryList(plan.narratorFile[region.kind - RoomIntent_FirstNarrator], "NPC", "Vure Dialog Stub.ndd"),
		    none);
		break;
	case RoomIntent_Shop:
		ok = assign("OpList_Shops.ndd", OpportunityType_Plain, shops, vendor);
		break;
	case RoomIntent_Inn:
		ok = assign("OpList_Inns.ndd", OpportunityType_Plain, inns, healer);
		break;
	case RoomIntent_OutpostVanguard:
		ok = assign("OpList_Outposts_Vanguard.ndd", OpportunityType_Plain, vanguard, none);
		break;
	case RoomIntent_OutpostSeeker:
		ok = assign("OpList_Outposts_Seeker.ndd", OpportunityType_Plain, seeker, none);
		break;
	case RoomIntent_Challenge:
		// Rewards are drawn first and so have first choice of the spawn points. If they fail, the
		// enemies are not drawn and listName stays on the rewards list.
		ok = assign("OpList_Rewards.ndd", OpportunityType_Plain, rewards, none) &&
		     assign("OpList_Enemies.ndd", OpportunityType_Enemy, enemies, eventLockEnemy);
		break;
	case RoomIntent_Treasure:
		ok = assign("OpList_Treasure.ndd", OpportunityType_Plain, treasure, none);
		break;
	case RoomIntent_Miniboss:
		ok = assign("Miniboss", OpportunityType_Plain,
		            OneEntryList(plan.minibossFile, "Miniboss", "Event Lock Miniboss.ndd"), none);
		break;
	case RoomIntent_Boss:
		ok = assign("Boss", OpportunityType_Plain, OneEntryList(plan.bossFile, "Boss", "Event Lock Boss.ndd"), none);
		break;
	default:
		break;
	}
	return ok;
}

void TavrinProcGen::ProcGenMap(ProcGenDetails& plan, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	// 1. The stream, and its seed in the log.
	NMersenne& rng = GenerationStream();
	if (NCore* core = NCore::GetInstance(); core != nullptr && core->DoLogging())
		NLogf("#### Generation seed is 0x%08x.", rng.SeedValue);
	// 2.
	world->GeneratedRegions.clear();
	// An earlier run's refusal is wiped here, so a text found after this call belongs to this map.
	world->GenerationRefusal = NString();
	BoardAttempts.clear();
	// A library without a room of a code the flow layout asks for can never fill every board.
	if (RefuseIncompleteLibrary(plan.mapName, *world))
		return;

	// 3. Level layout.
	NUtilVector<GenBoard> boards;
	NUtilVector<DoorLink> links;
	NPoint endRoom;
	BuildLevelLayout(plan, boards, links, rng, *world, endRoom);

	// 4. Side intents; 5. door links; 6. the prefab index; 7. the option lists.
	DrawSideIntents(boards, links, rng);
	world->DoorLinks = links;
	NUtilMap<NUtilVector<NPoint>, unsigned int> prefabIndex;
	BuildPrefabIndex(prefabIndex);
	NUtilVector<OpStruct> lists[OpListCount];
	LoadOpLists(plan, boards, lists);

	// 8.
	const NUtilVector<GenBoard> frozenBoards = boards;
	NUtilMap<int, PartialLayout> layoutChoices;

	// 9. The boards.
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		GenBoard& board = boards.Data[b];
		// An attempt may turn an outpost into one of its two variants. Each new attempt restores
		// the laid intent; otherwise the palette switch would miss its outpost case and fall to
		// the default pair 0.
		const int32_t laidIntent = board.intent;
		// The loop has no condition of its own. It ends by keeping a region or by refusing the
		// map, and any other outcome builds the whole board again.
		for (int attempt = 1;; ++attempt)
		{
			board.intent = static_cast<RoomIntent>(laidIntent);
			NUtilVector<const TavrinPrefab*> prefabs;
			// The flow layout reads the copy taken before this loop, so it does not see what the
			// loop has done to other boards. BuildBoard below gets the live list instead.
			board.BuildFlowLayout(links, rng, frozenBoards);
			BuildBoard(board, plan, &rng, boards, stats, hints, prefabIndex, layoutChoices, prefabs);
			const bool last = attempt >= MaxBoardAttempts;
			const bool validated = ValidateBoard(board, prefabs);
			if (!validated)
			{
				if (!last)
					continue;
				// Zero or more is a layout code no prefab fitted, which refuses the map. A
				// negative value means only spawn points are lacking, and the board is then kept
				// without population.
				const int32_t code = LastMissingCode();
				if (code >= 0)
				{
					// Rooms with a quarter left unfilled cannot be played: the map is refused.
					NLogDevErrorf("Map \"%s\", board %u (intent %d): no prefab of the library fits layout code %d "
					              "in %d attempts; the map cannot be generated.",
					              Text(plan.mapName), b, laidIntent, code, MaxBoardAttempts);
					// A very long map name is cut to fit, and the text still ends in a terminator.
					char message[512];
					std::snprintf(message, sizeof(message),
					              "The level cannot be generated: no room of the prefab library of the map \"%s\" "
					              "fits layout code %d.",
					              Text(plan.mapName), code);
					world->GenerationRefusal = NString(message);
					// The refused board records its attempts too. Regions of earlier boards stay
					// in the world, but none of the later steps, from the cut edges to the
					// dressing, is run.
					BoardAttempts.push(attempt);
					return;
				}
				NLogDevErrorf("Map \"%s\", board %u (intent %d): no attempt in %d holds the spawn points the board "
				              "needs; the last is kept unpopulated.",
				              Text(plan.mapName), b, laidIntent, MaxBoardAttempts);
			}
			ScrollRegion region = board.ToScrollRegion(&rng, plan);

			// e. Palette slots by intent.
			int32_t pair = 0;
			// pair picks two neighbouring entries of the plan's palettes: pair 4, the seeker
			// outpost, takes entries 8 and 9.
			switch (board.intent)
			{
			case RoomIntent_Shop:
				pair = 1;
				break;
			case RoomIntent_Inn:
				pair = 2;
				break;
			case RoomIntent_Outpost:
				if (rng.GetRand(2, 0) == 0)
				{
					board.intent = RoomIntent_OutpostVanguard;
					pair = 3;
				}
				else
				{
					board.intent = RoomIntent_OutpostSeeker;
					pair = 4;
				}
				// PopulateRegion switches on the region's kind, not on the board's intent. Left as
				// the plain outpost it would match no case and the region would get nothing.
				region.kind = board.intent;
				break;
			case RoomIntent_Challenge:
			case RoomIntent_Treasure:
				pair = 5;
				break;
			default:
				pair = 0;
				if (board.intent == RoomIntent_Boss)
					region.reviveTime = 4.0f;
				break;
			}
			// The pair's first palette fills slots 59, 46 and 44, the second only slot 61. Tiles
			// written by ResolveQuantumTiles carry 59 when solid and 61 when open.
			region.paletteSlots[59] = plan.palettes[2 * pair];
			region.paletteSlots[61] = plan.palettes[2 * pair + 1];
			region.paletteSlots[46] = region.paletteSlots[59];
			region.paletteSlots[44] = region.paletteSlots[59];

			// Only the last attempt gets here unvalidated. Its region is still kept, so that every
			// board of a finished map has one region, in board order.
			if (!validated)
			{
				world->GeneratedRegions.push(region);
				BoardAttempts.push(attempt);
				break;
			}

			// f. Population.
			const char* listName = "";
			// A failure before the last attempt drops this region unpushed and goes back to a new
			// flow layout, not merely to a new draw of opportunities.
			const bool ok = PopulateRegion(region, board, boards, plan, lists, rng, listName);
			// g.
			if (ok || last)
			{
				if (!ok)
				{
					NLogDevErrorf("Map \"%s\", board %u (intent %d): no population in %d attempts (%s finds no spawn "
					              "point); the last is kept unpopulated.",
					              Text(plan.mapName), b, laidIntent, MaxBoardAttempts, listName);
					// A failed population may have placed part of its opportunities already, such
					// as a challenge's rewards before its enemies failed, so the region is
					// emptied.
					region.opportunities.clear();
				}
				world->GeneratedRegions.push(region);
				BoardAttempts.push(attempt);
				break;
			}
		}
	}

	// 10. Connection edges between boards are cut, not scrolled.
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		if ((board.flags & GenBoardFlag_BranchRoom) == 0)
			continue;
		for (uint32_t c = 0; c < board.connections.Count; ++c)
		{
			const BoardConnection& connection = board.connections.Data[c];
			const NPoint room(connection.x, connection.y);
			const NPoint next = Step(room, connection.direction);
			const int32_t side = SideOf(connection.direction);
			// Both rooms get the cut, so it holds whichever way the player crosses. For direction
			// 0 from room (4, 2), these are side 3 of (4, 2) and side 2 of (5, 2).
			world->RoomSlot(room.x, room.y).Edges[side].TransType = TransitionType_Cut;
			world->RoomSlot(next.x, next.y).Edges[OppositeSide(side)].TransType = TransitionType_Cut;
		}
	}

	// 11. The editor's prefab.
	if (hints != nullptr && hints->placed)
	{
		// A placed editor prefab moves the plan's start room to its own position; this changes the
		// caller's plan.
		plan.startRoomX = hints->boardX;
		plan.startRoomY = hints->boardY;
	}

	// 12. Statistics.
	if (stats != nullptr)
	{
		// Each map adds one entry to both lists: the windows counted over the finished boards, and
		// the choices BuildBoard gathered, which include those of discarded attempts.
		NUtilMap<int, PartialLayout> windows;
		CountWindows(boards, rng, windows);
		stats->layoutCounts.push(windows);
		stats->boardLayoutCounts.push(layoutChoices);
	}

	// 13. The end room's exit leads to the other map.
	EdgeTransition& exit = world->RoomSlot(endRoom.x, endRoom.y).Edges[3];
	exit.bHasRoom = true;
	exit.Room = NPoint(0, 0);
	exit.bLoadMap = true;
	exit.Map = plan.otherMapName;
	exit.bHasEntrance = true;
	exit.Entrance = NHashedString("Unused");
	// Exactly one of the two flags is set: the first map's exit ends the level, the second map's
	// is the final one.
	exit.bLevelExit = !plan.isSecondMap;
	exit.bFinalExit = plan.isSecondMap;

	// 14. Tile passes and dressing.
	ResolveQuantumTiles(boards, rng);
	RepairBoardSeams(boards);
	AlignPassages(boards, rng);
	ClearUnseenKillSurfaces(boards);
	DressBoards(plan, boards, rng);
}
