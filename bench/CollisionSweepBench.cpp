// One box swept through a space of N static boxes that lie off its path: the broad phase walks
// every primitive once per pass, so the time per primitive should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"

namespace
{

class StillController : public NCollisionInterfaceController
{
public:
	explicit StillController(const NVec3& position) : Position(position) {}
	NVec3 GetPosition() const override { return Position; }
	NQuat GetRotation() const override { return NQuat(1.0f, NVec3()); }
	NVec3 GetScale() const override { return NVec3(1.0f, 1.0f, 1.0f); }
	NRTTIBase* GetCollisionOwner() override { return nullptr; }
	void OverrideCollisionResult(NCollisionResult&) override {}
	void OverrideSlideAlphas(float&, float&, bool) override {}

	NVec3 Position;
};

void BM_SweepAgainstStaticBoxes(benchmark::State& state)
{
	const int count = static_cast<int>(state.range(0));
	std::vector<std::unique_ptr<StillController>> places;
	std::vector<std::unique_ptr<NCollisionBox>> boxes;
	for (int i = 0; i < count; ++i)
	{
		// A grid above the mover's path: every box is rejected by the x-y overlap test.
		places.emplace_back(new StillController(
		    NVec3(static_cast<float>(i % 32) * 4.0f, 10.0f + static_cast<float>(i / 32) * 4.0f, 0.0f)));
		boxes.emplace_back(new NCollisionBox(EEnforcement_None));
		boxes.back()->HalfExtents = NVec3(1.0f, 1.0f, 1.0f);
		boxes.back()->SetController(places.back().get());
	}
	StillController moverPlace{NVec3()};
	NCollisionBox mover(EEnforcement_None);
	mover.HalfExtents = NVec3(1.0f, 1.0f, 1.0f);
	mover.SetController(&moverPlace);
	NUtilVector<NCollisionResult> results;
	results.setNoShrink(true);
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	for (auto _ : state)
	{
		results.setSize(0);
		benchmark::DoNotOptimize(space->Sweep(results, &mover, NVec3(), NVec3(120.0f, 0.0f, 0.0f), 0, 0xffffffffu));
	}
	state.counters["per_primitive"] = benchmark::Counter(
	    static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SweepAgainstStaticBoxes)->RangeMultiplier(2)->Range(128, 1024);

BENCHMARK_MAIN();
