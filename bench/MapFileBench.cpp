// Reading a map file into the tile world against reading the same bytes whole: a version 5.1 map of
// 64 prefabs (8 x 8, each with a floor, walls and four entity instances whose definitions are already
// in the definition manager's cache) and four tagged regions. The aim is at most ten times the raw read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/NBinaryReader.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "tilepack/TilePackTool.h"
#include "world/TavrinWorld.h"

namespace
{

std::string MapText()
{
	std::string text = "map 5.1\nlegend # 0 0 0 0 0\nlegend - 1 0 0 0 3\n";
	for (int p = 0; p < 64; ++p)
	{
		text += "prefab " + std::to_string(p % 8) + " " + std::to_string(p / 8) + "\n";
		for (int i = 0; i < 4; ++i)
			text += "instance " + std::to_string(0x100 + (p * 4 + i) % 16) + " a \"Spawn\" b \"\"\n";
		text += "grid 1\n";
		for (int row = 0; row < 14; ++row)
			text += row == 0 || row == 13 ? std::string(16, '#') + "\n"
			        : row == 8            ? "#...------.....#\n"
			                              : "#..............#\n";
		text += "edge 0 0\nedge 0 0\nedge 0 2 name \"East\"\nedge 0 0\nflags 1 0 0 0 0 0 0 0 0\ntail 0\n";
	}
	text += "region 0 0 2 2 byte 1 color 0xff000000 meta \"<BossRoom/><Crumble Revive=\\\"3.5\\\"/>\"\n"
	        "region 2 0 2 2 meta \"<Narrative/>\"\nregion 4 0 4 4\nregion 0 4 4 4\n";
	return text;
}

struct Fixture
{
	Fixture()
	{
		char folder[] = "/tmp/tavrin_mapbench_XXXXXX";
		if (mkdtemp(folder) == nullptr)
			std::abort();
		Folder = folder;
		std::string bytes, error;
		if (!TilePackText(MapText(), "bench", "", bytes, error))
		{
			fprintf(stderr, "%s\n", error.c_str());
			std::abort();
		}
		Size = bytes.size();
		Write("Bench.map", bytes);
		// Sixteen instance definitions, spawn points with tags.
		for (int id = 0x100; id < 0x110; ++id)
		{
			char name[64];
			snprintf(name, sizeof(name), "EntInst_%08x.ndd", id);
			NDefFile def;
			def.GetChildForOutput(NHashedString("EntInst")).SetKeyValue(NHashedString("Template"), "Enemy Spawn Point");
			NDefFileNode tag;
			tag.Name = NHashedString("Tag");
			tag.SetKeyValue(NHashedString("Name"), "Enemy");
			def.GetChildForOutput(NHashedString("Tag")).AddChild(tag);
			if (!def.SaveCooked((Folder + "/" + name).c_str()))
				std::abort();
			Files.push_back(Folder + "/" + name);
		}
		NStreamMgr::GetInstance()->AddSourceFolder(Folder.c_str());
		// Warm the definition cache.
		World.OpenMapFile(Name);
	}
	~Fixture()
	{
		for (const std::string& file : Files)
			std::remove(file.c_str());
		std::remove(Folder.c_str());
	}
	void Write(const char* name, const std::string& bytes)
	{
		const std::string path = Folder + "/" + name;
		FILE* file = std::fopen(path.c_str(), "wb");
		if (file == nullptr)
			std::abort();
		std::fwrite(bytes.data(), 1, bytes.size(), file);
		std::fclose(file);
		Files.push_back(path);
	}

	std::string Folder;
	std::vector<std::string> Files;
	size_t Size = 0;
	char Name[10] = "Bench.map";
	TavrinWorld World;
	std::vector<unsigned char> Buffer;
};

Fixture& Shared()
{
	static Fixture fixture;
	return fixture;
}

void OpenMap(Fixture& f)
{
	f.World.OpenMapFile(f.Name);
	benchmark::DoNotOptimize(f.World.Prefabs.Count);
}

void ReadRaw(Fixture& f)
{
	NBinaryReader file;
	if (!file.Open(f.Name))
		std::abort();
	f.Buffer.resize(static_cast<size_t>(file.GetSize()));
	if (!file.ReadBytes(f.Buffer.data(), file.GetSize()))
		std::abort();
	benchmark::DoNotOptimize(f.Buffer.data());
}

void BM_OpenMapFile(benchmark::State& state)
{
	Fixture& f = Shared();
	for (auto _ : state)
		OpenMap(f);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.Size));
}
BENCHMARK(BM_OpenMapFile);

void BM_ReadRawMap(benchmark::State& state)
{
	Fixture& f = Shared();
	for (auto _ : state)
		ReadRaw(f);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.Size));
}
BENCHMARK(BM_ReadRawMap);

// Both in turn, batches of 20 each, so both see the same load; reports their ratio. Each map load frees
// the last map's 64 prefabs (about 860 KB) first; with the C library's default settings that memory
// goes back to the kernel and the next load faults it in again, which on a virtual machine costs
// more than the reading. Argument 1 has the allocator keep freed memory for the run (the reading
// alone); argument 0 measures with the defaults.
void BM_OpenMapOverRawReadInTurn(benchmark::State& state)
{
	Fixture& f = Shared();
	if (state.range(0) == 1)
		mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
	using Clock = std::chrono::steady_clock;
	double mapSeconds = 0.0;
	double rawSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point a = Clock::now();
		for (int i = 0; i < 20; ++i)
			OpenMap(f);
		const Clock::time_point b = Clock::now();
		for (int i = 0; i < 20; ++i)
			ReadRaw(f);
		const Clock::time_point c = Clock::now();
		mapSeconds += std::chrono::duration<double>(b - a).count();
		rawSeconds += std::chrono::duration<double>(c - b).count();
	}
	state.counters["ratio"] = rawSeconds > 0.0 ? mapSeconds / rawSeconds : 0.0;
	if (state.range(0) == 1)
		mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}
BENCHMARK(BM_OpenMapOverRawReadInTurn)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
