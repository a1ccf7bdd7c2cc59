// Reading every entry of the built "Tavrin.npk" through the stream manager, set up as the game sets it
// up (the program's folder first, then the pack), against positioned reads of the same byte ranges
// straight from the file. The aim: the pack's rate at least half the positioned reads' rate.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{

struct Range
{
	std::string Name;
	int Offset = 0;
	int Size = 0;
};

// The pack mounted behind the working folder, its entries and their ranges, and a descriptor of the
// pack file for the plain reads.
struct Pack
{
	Pack()
	{
		const std::string path = testsupport::BuildPath("Tavrin.npk");
		NStreamMgr* streams = NStreamMgr::GetInstance();
		streams->AddSourceFolder("");
		streams->AddSourcePack(path.c_str());
		NUtilVector<NString> names;
		streams->ListFiles(names, "*", false);
		for (uint32_t i = 0; i < names.Count; ++i)
		{
			Range range;
			range.Name = names.Data[i].getString();
			char* packPath = nullptr;
			if (streams->GetFileInfo(range.Name.c_str(), range.Size, range.Offset, packPath, 1) != 1)
				continue;
			Bytes += static_cast<size_t>(range.Size);
			Largest = range.Size > Largest ? range.Size : Largest;
			Ranges.push_back(range);
		}
		Descriptor = open(path.c_str(), O_RDONLY);
		if (Ranges.empty() || Descriptor < 0)
		{
			std::fprintf(stderr, "no entries in %s\n", path.c_str());
			std::abort();
		}
		Buffer.resize(static_cast<size_t>(Largest) + 1);
	}

	// Every entry read whole through the stream manager with the loaders' flags.
	void ReadThroughStreams()
	{
		NStreamMgr* streams = NStreamMgr::GetInstance();
		for (const Range& range : Ranges)
		{
			char* bytes = nullptr;
			int length = -1;
			streams->ReadContentsAllocChar(range.Name.c_str(), bytes, length, 3, true);
			benchmark::DoNotOptimize(bytes);
			delete[] bytes;
		}
	}

	// The same ranges, each one positioned read into one buffer.
	void ReadPlain()
	{
		for (const Range& range : Ranges)
		{
			const ssize_t got = pread(Descriptor, Buffer.data(), static_cast<size_t>(range.Size), range.Offset);
			benchmark::DoNotOptimize(got);
		}
	}

	std::vector<Range> Ranges;
	std::vector<char> Buffer;
	size_t Bytes = 0;
	int Largest = 0;
	int Descriptor = -1;
};

Pack& Shared()
{
	static Pack* pack = new Pack();
	return *pack;
}

void BM_PackThroughStreams(benchmark::State& state)
{
	Pack& pack = Shared();
	for (auto _ : state)
		pack.ReadThroughStreams();
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pack.Bytes));
	state.counters["entries"] = static_cast<double>(pack.Ranges.size());
}
BENCHMARK(BM_PackThroughStreams);

void BM_PlainPositionedReads(benchmark::State& state)
{
	Pack& pack = Shared();
	for (auto _ : state)
		pack.ReadPlain();
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pack.Bytes));
}
BENCHMARK(BM_PlainPositionedReads);

// Both in turn, so both see the same load; "rate" is the pack's rate over the plain reads' rate.
void BM_PackRateOverPlainInTurn(benchmark::State& state)
{
	Pack& pack = Shared();
	using Clock = std::chrono::steady_clock;
	double packSeconds = 0.0;
	double plainSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point a = Clock::now();
		pack.ReadThroughStreams();
		const Clock::time_point b = Clock::now();
		pack.ReadPlain();
		const Clock::time_point c = Clock::now();
		packSeconds += std::chrono::duration<double>(b - a).count();
		plainSeconds += std::chrono::duration<double>(c - b).count();
	}
	state.counters["rate"] = packSeconds > 0.0 ? plainSeconds / packSeconds : 0.0;
}
BENCHMARK(BM_PackRateOverPlainInTurn);

} // namespace

BENCHMARK_MAIN();
