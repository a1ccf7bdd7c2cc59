// A new session of the shipped campaign as the map commit makes it, against the map loads alone:
// BM_GenerateSession plans the session (which loads both maps) and generates both maps, each loaded
// afresh first; BM_LoadSessionMaps makes the same four loads without planning or generating. Run beside
// the packs (the build folder). The aim is a session under 100 ms.
#include <benchmark/benchmark.h>

#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "mapgen/HeadlessGame.h"

namespace
{

bool MountPacks()
{
	static bool mounted = false;
	if (!mounted)
	{
		NStreamMgr::GetInstance()->AddSourcePack("Engine.npk");
		NStreamMgr::GetInstance()->AddSourcePack("Tavrin.npk");
		mounted = true;
	}
	return NStreamMgr::GetInstance()->FileExistsS("XP_Tavrin Prefabs.xdd", 3);
}

void BM_GenerateSession(benchmark::State& state)
{
	if (!MountPacks())
	{
		state.SkipWithError("run beside Engine.npk and Tavrin.npk");
		return;
	}
	HeadlessGame game;
	game.SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
	uint32_t seed = 1;
	for (auto _ : state)
	{
		game.Stream.Seed(seed++);
		NUtilVector<ProcGenDetails>& session = game.World.SessionDetails;
		game.World.ResetForNewProcGen();
		game.Generator.ProcGenSession(session, nullptr, nullptr);
		for (uint32_t i = 0; i < session.Count; ++i)
		{
			game.World.Reset();
			game.LoadMap(NString(session.Data[i].mapName.getString()));
			game.World.ResetForNewProcGen();
			game.Generator.ProcGenMap(session.Data[i], nullptr, nullptr);
		}
		benchmark::DoNotOptimize(game.World.GeneratedRegions.Count);
	}
}
BENCHMARK(BM_GenerateSession)->Unit(benchmark::kMillisecond);

void BM_LoadSessionMaps(benchmark::State& state)
{
	if (!MountPacks())
	{
		state.SkipWithError("run beside Engine.npk and Tavrin.npk");
		return;
	}
	HeadlessGame game;
	game.SelectCampaign(NString("XP_Tavrin Prefabs.xdd"));
	for (auto _ : state)
	{
		for (const char* map : {"City", "Wilderness", "City", "Wilderness"})
		{
			game.World.Reset();
			game.LoadMap(NString(map));
		}
		benchmark::DoNotOptimize(game.World.Prefabs.Count);
	}
}
BENCHMARK(BM_LoadSessionMaps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
