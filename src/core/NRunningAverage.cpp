#include "core/NRunningAverage.h"

NRunningAverage::NRunningAverage(uint32_t sampleCount)
    : SampleCount(sampleCount), Samples(sampleCount > 0 ? new float[sampleCount]() : nullptr)
{
}

NRunningAverage::~NRunningAverage()
{
	delete[] Samples;
	Samples = nullptr;
}

void NRunningAverage::AddSample(float x)
{
	// A ring of no slots has nowhere to keep the sample (and the index step would divide by zero).
	if (Samples == nullptr)
		return;
	Sum = Sum - Samples[NextIndex];
	Samples[NextIndex] = x;
	Sum = x + Sum;
	NextIndex = (NextIndex + 1) % SampleCount;
}

float NRunningAverage::GetAverage() const
{
	if (SampleCount == 0)
		return 0.0f;
	return Sum / static_cast<float>(SampleCount);
}
