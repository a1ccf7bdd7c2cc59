// A string-table lookup that hits against the INI lookup it is made of: GetString looks for the file's
// localized table, then its default table, copies the text and marks its character class; the bare
// NINIFile::GetEntry of the same key copies the text. The aim is at most twice the bare lookup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/NINIFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"

namespace
{

// 40 sections of 25 keys, the looked-up key in the middle.
std::string TableText()
{
	std::string text;
	for (int s = 0; s < 40; ++s)
	{
		text += "[Section" + std::to_string(s) + "]\r\n";
		for (int k = 0; k < 25; ++k)
			text += "Key" + std::to_string(k) + " = The text of key " + std::to_string(k) + " in its menu\r\n";
	}
	return text;
}

struct Tables
{
	Tables()
	{
		char folder[] = "/tmp/tavrin_locbench_XXXXXX";
		if (mkdtemp(folder) == nullptr)
			std::abort();
		Folder = folder;
		const std::string text = TableText();
		FILE* file = std::fopen((Folder + "/Menus.txt").c_str(), "wb");
		if (file == nullptr)
			std::abort();
		std::fwrite(text.data(), 1, text.size(), file);
		std::fclose(file);
		NStreamMgr::GetInstance()->AddSourceFolder(Folder.c_str());
		NLocMgr::GetInstance()->AddStringFile("Menus.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		Bare.BuildINIFile(text.c_str(), static_cast<int>(text.size()), false, false);
		std::remove((Folder + "/Menus.txt").c_str());
		std::remove(Folder.c_str());
	}
	std::string Folder;
	NINIFile Bare;
	const NHashedString File{"Menus", false};
	const NHashedString Section{"Section20", false};
	const NHashedString Key{"Key12", false};
};

Tables& Shared()
{
	static Tables tables;
	return tables;
}

void BM_GetStringHit(benchmark::State& state)
{
	Tables& t = Shared();
	NLocMgr* loc = NLocMgr::GetInstance();
	for (auto _ : state)
	{
		NString text = loc->GetString(t.File, t.Section, t.Key);
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_GetStringHit);

void BM_INIGetEntry(benchmark::State& state)
{
	Tables& t = Shared();
	for (auto _ : state)
	{
		NString text;
		benchmark::DoNotOptimize(t.Bare.GetEntry(t.Section, t.Key, text));
		benchmark::DoNotOptimize(text);
	}
}
BENCHMARK(BM_INIGetEntry);

// Both lookups in turn, batches of 1000 each, so both see the same load; reports their ratio.
void BM_GetStringOverGetEntryInTurn(benchmark::State& state)
{
	Tables& t = Shared();
	NLocMgr* loc = NLocMgr::GetInstance();
	using Clock = std::chrono::steady_clock;
	double locSeconds = 0.0;
	double iniSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point a = Clock::now();
		for (int i = 0; i < 1000; ++i)
		{
			NString text = loc->GetString(t.File, t.Section, t.Key);
			benchmark::DoNotOptimize(text);
		}
		const Clock::time_point b = Clock::now();
		for (int i = 0; i < 1000; ++i)
		{
			NString text;
			benchmark::DoNotOptimize(t.Bare.GetEntry(t.Section, t.Key, text));
			benchmark::DoNotOptimize(text);
		}
		const Clock::time_point c = Clock::now();
		locSeconds += std::chrono::duration<double>(b - a).count();
		iniSeconds += std::chrono::duration<double>(c - b).count();
	}
	state.counters["ratio"] = iniSeconds > 0.0 ? locSeconds / iniSeconds : 0.0;
}
BENCHMARK(BM_GetStringOverGetEntryInTurn);

} // namespace

BENCHMARK_MAIN();
