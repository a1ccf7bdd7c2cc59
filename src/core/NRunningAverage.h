#pragma once

#include <cstdint>

// The average of the last SampleCount float samples, kept as a ring and a running sum. Slots not yet
// written count as zeros.
class NRunningAverage
{
public:
	explicit NRunningAverage(uint32_t sampleCount);
	~NRunningAverage();
	NRunningAverage(const NRunningAverage&) = delete;
	NRunningAverage& operator=(const NRunningAverage&) = delete;

	// Replaces the oldest sample with x and updates the sum (single precision, never recomputed).
	void AddSample(float x);
	// Sum / SampleCount (the ring size, not the number of samples added); 0 for an empty ring.
	float GetAverage() const;

	uint32_t SampleCount;
	float* Samples;
	uint32_t NextIndex = 0;
	float Sum = 0.0f;
};
