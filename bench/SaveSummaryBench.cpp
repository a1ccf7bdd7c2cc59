// A save-slot summary (ReconcileSaves: the build check, then three packages read straight from the
// file) of a 200-package save against reading the same file whole, in turn, one run. The save holds the
// summary's three packages among 197 others of the size a room's entities leave, in the persistent set
// and in the live set. The aim is at most ten times the whole read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/NBinaryReader.h"
#include "data/NFileIO.h"
#include "entity/NSaveBuildHost.h"
#include "entity/NSerialResource.h"
#include "objects/SaveResolution.h"

namespace
{

// The changelists of a build new enough for its saves to be summarised.
class BenchBuild final : public NSaveBuildHost
{
public:
	uint32_t GetEngineChangelist() override { return 3500; }
	uint32_t GetProjectChangelist() override { return 1100; }
};

// A block named name with an "EZNode" of count keys.
NDefFileNode Block(const char* name, int count)
{
	NDefFileNode block;
	block.Name = NHashedString(name, false);
	NDefFileNode values;
	values.Name = NHashedString("EZNode", false);
	for (int i = 0; i < count; ++i)
	{
		char key[16];
		std::snprintf(key, sizeof(key), "Value%d", i);
		values.SetKeyValue(NHashedString(key, false), static_cast<float>(i) * 1.5f);
	}
	block.AddChild(values);
	return block;
}

struct Fixture
{
	Fixture()
	{
		char folder[] = "/tmp/tavrin_summarybench_XXXXXX";
		if (mkdtemp(folder) == nullptr)
			std::abort();
		Folder = folder;
		setenv("XDG_DATA_HOME", folder, 1);
		NSaveBuildHost::Install(&Build);
		NSerialResource* store = NSerialResource::GetInstance();
		const NHashedString persistent("set_persistent_metadata", false);
		for (uint32_t i = 0; i < 200; ++i)
		{
			const uint32_t guid = i < 3 ? (i == 0 ? 0x80000001u : i == 1 ? 0x80000002u : 0x80000007u) : 0xC0000000u + i;
			NSerialDataPackage package;
			package.TopNode.AddChild(Block("Spatial", 6));
			package.TopNode.AddChild(Block("Health", 4));
			package.TopNode.AddChild(Block("Streak", 1));
			package.TopNode.AddChild(Block("PlayTime", 1));
			store->SetSerialData(guid, package, persistent);
			store->SetSerialData(guid, package, gNullStr);
		}
		Profile = NPlayerProfile(NHashedString("slot1", false));
		if (!store->Save(Profile, store->GetSavedGame(Profile, NHashedString("defaultsave", false))))
			std::abort();
		store->ClearMemory();
		char path[NFILEIO_PATH_SIZE];
		if (!store->FillOutNSDFilename(path, Profile, store->GetSavedGame(Profile, NHashedString("defaultsave", false)),
		                               false))
			std::abort();
		Path = path;
		SnoopedData check;
		SaveResolution::ReconcileSaves(check, Profile);
		if (!check.bValid)
			std::abort();
	}
	~Fixture()
	{
		NSaveBuildHost::Install(nullptr);
		const std::string command = "rm -rf '" + Folder + "'";
		if (std::system(command.c_str()) != 0)
			std::fprintf(stderr, "could not remove %s\n", Folder.c_str());
	}

	BenchBuild Build;
	std::string Folder;
	std::string Path;
	NPlayerProfile Profile;
	std::vector<unsigned char> Buffer;
};

Fixture& Shared()
{
	static Fixture fixture;
	return fixture;
}

void Summarise(Fixture& f)
{
	SnoopedData data;
	SaveResolution::ReconcileSaves(data, f.Profile);
	benchmark::DoNotOptimize(data.streak);
}

void ReadWhole(Fixture& f)
{
	FILE* file = std::fopen(f.Path.c_str(), "rb");
	if (file == nullptr)
		std::abort();
	std::fseek(file, 0, SEEK_END);
	f.Buffer.resize(static_cast<size_t>(std::ftell(file)));
	std::fseek(file, 0, SEEK_SET);
	if (std::fread(f.Buffer.data(), 1, f.Buffer.size(), file) != f.Buffer.size())
		std::abort();
	std::fclose(file);
	benchmark::DoNotOptimize(f.Buffer.data());
}

void BM_ReconcileSaves(benchmark::State& state)
{
	Fixture& f = Shared();
	for (auto _ : state)
		Summarise(f);
}
BENCHMARK(BM_ReconcileSaves);

void BM_ReadSaveWhole(benchmark::State& state)
{
	Fixture& f = Shared();
	for (auto _ : state)
		ReadWhole(f);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.Buffer.size()));
}
BENCHMARK(BM_ReadSaveWhole);

// Both in turn, batches of 10 each, so both see the same load; reports their ratio.
void BM_SummaryOverWholeReadInTurn(benchmark::State& state)
{
	Fixture& f = Shared();
	using Clock = std::chrono::steady_clock;
	double summarySeconds = 0.0;
	double readSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point a = Clock::now();
		for (int i = 0; i < 10; ++i)
			Summarise(f);
		const Clock::time_point b = Clock::now();
		for (int i = 0; i < 10; ++i)
			ReadWhole(f);
		const Clock::time_point c = Clock::now();
		summarySeconds += std::chrono::duration<double>(b - a).count();
		readSeconds += std::chrono::duration<double>(c - b).count();
	}
	state.counters["ratio"] = readSeconds > 0.0 ? summarySeconds / readSeconds : 0.0;
}
BENCHMARK(BM_SummaryOverWholeReadInTurn);

} // namespace

BENCHMARK_MAIN();
