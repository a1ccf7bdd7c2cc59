#pragma once

#include <cstdint>
#include <cstdio>

// The reproducible random generator: MT19937 with the standard seeding. Its position is the triple
// (seed, regenerations, index), which GetInitializers reports and the three-number constructor replays.
// Every draw takes exactly one 32-bit output (GetRandomNormal two); float draws are computed in
// extended precision and rounded to float, so every build draws the same values.
class NMersenne
{
public:
	static constexpr int32_t StateSize = 624;

	// Seeded with the current calendar time in whole seconds.
	NMersenne();
	explicit NMersenne(uint32_t seed);
	// Seeds, regenerates the state regenerations times, then continues at index (0 to 623; anything
	// else starts at 0). Restores a stream saved with GetInitializers.
	NMersenne(uint32_t seed, int32_t regenerations, int32_t index);
	NMersenne(const NMersenne& other);
	NMersenne& operator=(const NMersenne& other);
	virtual ~NMersenne();

	// Restarts the stream: standard MT19937 initialisation, Regenerations 0, Index 0.
	void Seed(uint32_t seed);
	// Regenerates all 624 state words and counts the regeneration.
	void GenerateNextSet();
	// The next tempered 32-bit output.
	uint32_t Extract();

	// base + floor((y + 0.5) / 2^32 * count), kept below base + count; count 0 gives base - 1.
	int32_t GetRand(int32_t count, int32_t base);
	// The float draws. Each range holds before the result is rounded to float; the rounding turns
	// values within 2^-25 of 1 into exactly 1, so even the draws that exclude 1 can return it.
	// y / 2^32, in [0, 1).
	float GetRand();
	float GetRand_1Exc();
	// y / (2^32 - 1), in [0, 1].
	float GetRand_1Inc();
	// (y + 1) / 2^32, in (0, 1].
	float GetRand_0Exc();
	// (y + 0.5) / 2^32, in (0, 1).
	float GetRand_01Exc();
	// A normal draw (Box-Muller, two outputs) of standard deviation spread / 6 around mean; with clamp
	// the result stays within mean +- spread / 2. Always finite.
	float GetRandomNormal(float mean, float spread, bool clamp);

	// The triple that the three-number constructor restores.
	void GetInitializers(uint32_t& seed, int32_t& regenerations, int32_t& index) const;

	// Writes the 624 state words and Index as little-endian 32-bit words (2500 bytes); Seed and
	// Regenerations are not written. Returns false when the stream refused a byte.
	[[nodiscard]] bool WriteToFile(FILE* file) const;
	// Reads what WriteToFile wrote. On a short read or a stored index outside 0 to 623 nothing changes
	// and the result is false.
	[[nodiscard]] bool ReadFromFile(FILE* file);

	uint32_t State[StateSize];
	int32_t Index = 0;
	uint32_t SeedValue = 0;
	int32_t Regenerations = 0;
};
