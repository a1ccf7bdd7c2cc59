// Writing a deep definition as XML text (NDefFile::OutputXMLText, what "defcook dump" does) for chains
// of 250 to 2000 levels, each level one element with one key, beside reading the same text back
// (NDefFile::BuildFromXMLText). The indented text grows with the square of the depth (a level's tabs),
// so the writer is timed per byte: BM_WriteOverCopyInTurn reports writing time over the time to copy
// the written text once, which stays about the same at every depth for a writer linear in its text
// (one that copied the whole text on every append would see it grow with the depth). Prints figures only.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "ThreadClock.h"
#include "data/NDefFile.h"

namespace
{

NDefFile Chain(int depth)
{
	NDefFile def;
	NDefFileNode* node = &def;
	for (int i = 0; i < depth; ++i)
	{
		node = &node->GetChildForOutput(NHashedString("Level"));
		node->SetKeyValue(NHashedString("Depth"), i);
	}
	return def;
}

void Write(const NDefFile& def, NString& text)
{
	text = NString();
	def.OutputXMLText(text, 0);
	benchmark::DoNotOptimize(text.getString());
}

void Read(const NString& text)
{
	NDefFileNode node;
	NDefFile::BuildFromXMLText(node, text.getString(), text.GetLength());
	benchmark::DoNotOptimize(node.Children.Count);
}

void BM_WriteDeepDefinitionAsXML(benchmark::State& state)
{
	const NDefFile def = Chain(static_cast<int>(state.range(0)));
	NString text;
	for (auto _ : state)
		Write(def, text);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.GetLength());
}
BENCHMARK(BM_WriteDeepDefinitionAsXML)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ReadDeepDefinitionFromXML(benchmark::State& state)
{
	NString text;
	Write(Chain(static_cast<int>(state.range(0))), text);
	for (auto _ : state)
		Read(text);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.GetLength());
}
BENCHMARK(BM_ReadDeepDefinitionFromXML)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// Writing and copying the written text in turn (ten copies a round, the copy being short), so both see
// the same machine; reports writing time over the time of one copy, both in processor time.
void BM_WriteOverCopyInTurn(benchmark::State& state)
{
	const NDefFile def = Chain(static_cast<int>(state.range(0)));
	NString text;
	Write(def, text);
	double writeSeconds = 0.0;
	double copySeconds = 0.0;
	for (auto _ : state)
	{
		const double a = ThreadSeconds();
		Write(def, text);
		const double b = ThreadSeconds();
		for (int i = 0; i < 10; ++i)
		{
			const NString copy(text);
			benchmark::DoNotOptimize(copy.getString());
		}
		const double c = ThreadSeconds();
		writeSeconds += b - a;
		copySeconds += (c - b) / 10.0;
	}
	state.counters["ratio"] = copySeconds > 0.0 ? writeSeconds / copySeconds : 0.0;
	state.counters["bytes"] = text.GetLength();
}
BENCHMARK(BM_WriteOverCopyInTurn)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
