// The generator's inputs followed into a new run of the shipped City, on the build's packs, as two targets:
//   FUZZ_NEWRUN_KIND 0 (fuzz_newrun_oplists): the input, as a cooked definition, is read as each of the
//     seven option lists in front of the packs, bounded by what the City's level holds and drawn for every
//     board of that level as the pipeline populates it (enemies, narrators, shops, inns, both outposts,
//     challenges, treasure, miniboss and boss);
//   FUZZ_NEWRUN_KIND 1 (fuzz_newrun_library): the input is the City's prefab library, checked for the
//     layout codes the level asks for and, when it has them, every board of the level filled from it
//     (at most ten attempts a board, as the pipeline) and populated from the shipped lists.
//
// The expensive state is made once per process: the packs mounted behind the input's folder, the session
// planned, the City loaded (its palettes stay) and its level laid out and filled with prefabs (its side
// boards given the side kinds in turn, as the pipeline's draw would). Per input only the input is read
// and the boards filled or populated; the library target keeps the definitions read from the packs.
// Without the build's packs (this build's own or the native build's) every input is passed over.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "mapgen/HeadlessGame.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinRoom.h"

#include <sys/stat.h>

namespace
{

const char* const ListNames[TavrinProcGen::OpListCount] = {
    "OpList_Treasure.ndd", "OpList_Enemies.ndd",           "OpList_Rewards.ndd",        "OpList_Shops.ndd",
    "OpList_Inns.ndd",     "OpList_Outposts_Vanguard.ndd", "OpList_Outposts_Seeker.ndd"};

bool HasPacks(const std::string& folder)
{
	struct stat info;
	return stat((folder + "/Tavrin.npk").c_str(), &info) == 0 && stat((folder + "/Engine.npk").c_str(), &info) == 0;
}

struct Level
{
	Level()
	{
		fuzzsupport::UseFolderAsStreamSource();
		std::string packs;
		for (const char* folder : {TAVRIN_FUZZ_PACKS, TAVRIN_FUZZ_NATIVE_PACKS})
			if (packs.empty() && HasPacks(folder))
				packs = folder;
		if (packs.empty())
			return;
		NStreamMgr::GetInstance()->AddSourcePack((packs + "/Engine.npk").c_str());
		NStreamMgr::GetInstance()->AddSourcePack((packs + "/Tavrin.npk").c_str());
		Game.Stream.Seed(0x5eed);
		Game.SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
		Game.Generator.ProcGenSession(Game.World.SessionDetails, nullptr, nullptr);
		if (Game.World.SessionDetails.Count == 0)
			return;
		Plan = Game.World.SessionDetails.Data[0];
		Game.World.Reset();
		Game.LoadMap(NString("City"));
		Game.World.ResetForNewProcGen();
		NPoint endRoom;
		TavrinProcGen::BuildLevelLayout(Plan, Boards, Links, Game.Stream, Game.World, endRoom);
		static const RoomIntent sides[] = {RoomIntent_Shop, RoomIntent_Inn, RoomIntent_OutpostVanguard,
		                                   RoomIntent_OutpostSeeker, RoomIntent_Treasure};
		int side = 0;
		for (uint32_t b = 0; b < Boards.Count; ++b)
			if (Boards.Data[b].intent == RoomIntent_Side || Boards.Data[b].intent == RoomIntent_SideWaiting)
				Boards.Data[b].intent = sides[side++ % 5];
		NUtilMap<NUtilVector<NPoint>, unsigned int> index;
		TavrinProcGen::BuildPrefabIndex(index);
		const NUtilVector<GenBoard> frozen = Boards;
		NUtilMap<int, PartialLayout> choices;
		for (uint32_t b = 0; b < Boards.Count; ++b)
		{
			for (int attempt = 0; attempt < 10; ++attempt)
			{
				Boards.Data[b].BuildFlowLayout(Links, Game.Stream, frozen);
				NUtilVector<const TavrinPrefab*> prefabs;
				Game.Generator.BuildBoard(Boards.Data[b], Plan, &Game.Stream, Boards, nullptr, nullptr, index, choices,
				                          prefabs);
				if (Game.Generator.ValidateBoard(Boards.Data[b], prefabs))
					break;
			}
			Regions.push(Boards.Data[b].ToScrollRegion(&Game.Stream, Plan));
		}
		NDefMgr::DestroyInstance();
		Ready = true;
	}

	HeadlessGame Game;
	ProcGenDetails Plan;
	NUtilVector<GenBoard> Boards;
	NUtilVector<DoorLink> Links;
	NUtilVector<ScrollRegion> Regions;
	bool Ready = false;
};

#if FUZZ_NEWRUN_KIND == 1
// The input as the City's library: refused for missing codes, else every board filled (ten attempts at
// most) and populated from the shipped lists.
void FollowLibrary(Level& level, const uint8_t* data, size_t size)
{
	fuzzsupport::WriteInput(data, size, "XP_City.map");
	TavrinWorld& world = level.Game.World;
	world.Reset();
	char name[] = "XP_City.map";
	world.OpenMapFile(name);
	if (TavrinProcGen::RefuseIncompleteLibrary(level.Plan.mapName, world))
		return;
	NUtilVector<GenBoard> boards = level.Boards;
	NUtilMap<NUtilVector<NPoint>, unsigned int> index;
	TavrinProcGen::BuildPrefabIndex(index);
	NUtilMap<int, PartialLayout> choices;
	NMersenne rng(static_cast<uint32_t>(size));
	NUtilVector<OpStruct> lists[TavrinProcGen::OpListCount];
	TavrinProcGen::LoadOpLists(level.Plan, boards, lists);
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		bool filled = false;
		for (int attempt = 0; attempt < 10 && !filled; ++attempt)
		{
			boards.Data[b].BuildFlowLayout(level.Links, rng, level.Boards);
			NUtilVector<const TavrinPrefab*> prefabs;
			level.Game.Generator.BuildBoard(boards.Data[b], level.Plan, &rng, boards, nullptr, nullptr, index, choices,
			                                prefabs);
			filled = level.Game.Generator.ValidateBoard(boards.Data[b], prefabs);
		}
		if (!filled)
			continue;
		ScrollRegion region = boards.Data[b].ToScrollRegion(&rng, level.Plan);
		const char* listName = "";
		(void)TavrinProcGen::PopulateRegion(region, boards.Data[b], boards, level.Plan, lists, rng, listName);
	}
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Level level;
	if (!level.Ready)
		return 0;
#if FUZZ_NEWRUN_KIND == 1
	// The definitions stay: the input is no definition, and the instance definitions and option lists
	// of the packs read by one input serve the next.
	FollowLibrary(level, data, size);
	level.Game.World.ResetForNewProcGen();
#else
	for (const char* name : ListNames)
		fuzzsupport::WriteInput(data, size, name);
	NDefMgr::DestroyInstance();
	NUtilVector<OpStruct> lists[TavrinProcGen::OpListCount];
	TavrinProcGen::LoadOpLists(level.Plan, level.Boards, lists);
	NMersenne rng(static_cast<uint32_t>(size));
	for (uint32_t b = 0; b < level.Boards.Count; ++b)
	{
		ScrollRegion region = level.Regions.Data[b];
		const char* listName = "";
		(void)TavrinProcGen::PopulateRegion(region, level.Boards.Data[b], level.Boards, level.Plan, lists, rng,
		                                    listName);
	}
	NDefMgr::DestroyInstance();
#endif
	return 0;
}
