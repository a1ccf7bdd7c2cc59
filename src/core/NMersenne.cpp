/*
 * Generates pseudo-random numbers with a Mersenne Twister and shapes them into integers, fractions
 * and normal values. Seeding fills the state, Extract regenerates it whenever the index is back at
 * 0, and each of the other draws goes through Extract. A position in the sequence can be kept as
 * seed, regeneration count and index, or as the raw state in a file. Draws change the state
 * without locking, so threads sharing a generator must serialise their calls.
 */
#include "core/NMersenne.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace
{
// 2^-32 as an extended-precision factor.
constexpr long double kInv2Pow32 = 1.0L / 4294967296.0L;
// The double nearest 1 / (2^32 - 1).
constexpr long double kInv2Pow32Minus1 = 2.3283064370807974e-10;
} // namespace

NMersenne::NMersenne()
{
	// The clock is usually counted in whole seconds, so generators made within the same second can
	// produce the same sequence.
	Seed(static_cast<uint32_t>(std::time(nullptr)));
}

NMersenne::NMersenne(uint32_t seed)
{
	Seed(seed);
}

// Replays the position reported by GetInitializers. After one draw from a new seed that is one
// regeneration and index 1, so the next draw here is the second of the sequence.
NMersenne::NMersenne(uint32_t seed, int32_t regenerations, int32_t index)
{
	Seed(seed);
	for (int32_t i = 0; i < regenerations; ++i)
		GenerateNextSet();
	// A stored index outside the state would make the next draw read past it; start the set over.
	Index = (index >= 0 && index < StateSize) ? index : 0;
}

NMersenne::NMersenne(const NMersenne& other)
{
	*this = other;
}

NMersenne& NMersenne::operator=(const NMersenne& other)
{
	std::memcpy(State, other.State, sizeof(State));
	Index = other.Index;
	SeedValue = other.SeedValue;
	Regenerations = other.Regenerations;
	return *this;
}

NMersenne::~NMersenne()
{
	std::memset(State, 0, sizeof(State));
	Index = 0;
}

void NMersenne::Seed(uint32_t seed)
{
	Regenerations = 0;
	SeedValue = seed;
	State[0] = seed;
	for (uint32_t i = 1; i < static_cast<uint32_t>(StateSize); ++i)
		State[i] = i + 1812433253u * (State[i - 1] ^ (State[i - 1] >> 30));
	// Index 0 makes the next Extract regenerate first, so the raw seeded words are never handed
	// out.
	Index = 0;
}

void NMersenne::GenerateNextSet()
{
	++Regenerations;
	// The update is in place and must run upwards: later elements combine with ones already
	// renewed in this pass, reached through the modulo.
	for (int32_t i = 0; i < StateSize; ++i)
	{
		const uint32_t v = (State[i] & 0x80000000u) | (State[(i + 1) % StateSize] & 0x7fffffffu);
		State[i] = State[(i + 397) % StateSize] ^ (v >> 1);
		if ((v & 1u) != 0)
			State[i] ^= 0x9908b0dfu;
	}
}

uint32_t NMersenne::Extract()
{
	if (Index == 0)
		GenerateNextSet();
	uint32_t y = State[Index];
	Index = (Index + 1) % StateSize;
	// Tempering works on the copy y; feeding it back into State would change the sequence.
	y ^= y >> 11;
	y ^= (y << 7) & 0x9d2c5680u;
	y ^= (y << 15) & 0xefc60000u;
	y ^= y >> 18;
	return y;
}

int32_t NMersenne::GetRand(int32_t count, int32_t base)
{
	const long double y = Extract();
	// count must be positive. For count 6 and a raw draw of 2^31 the product is just above 3, so
	// base 1 gives 4; results run from base to base + count - 1.
	const long double scaled = std::floor((y + 0.5L) * kInv2Pow32 * static_cast<long double>(count));
	int32_t r = static_cast<int32_t>(scaled);
	// A product that rounds up to count stays inside the range.
	if (r == count)
		r -= 1;
	return base + r;
}

float NMersenne::GetRand()
{
	return static_cast<float>(static_cast<long double>(Extract()) * kInv2Pow32);
}

float NMersenne::GetRand_1Exc()
{
	return static_cast<float>(static_cast<long double>(Extract()) * kInv2Pow32);
}

float NMersenne::GetRand_1Inc()
{
	// Dividing by 2^32 - 1 lets the largest draw reach 1.
	return static_cast<float>(static_cast<long double>(Extract()) * kInv2Pow32Minus1);
}

float NMersenne::GetRand_0Exc()
{
	// Adding 1 turns a raw draw of 0 into 2^-32, which keeps 0 out of the results.
	return static_cast<float>((static_cast<long double>(Extract()) + 1.0L) * kInv2Pow32);
}

float NMersenne::GetRand_01Exc()
{
	return static_cast<float>((static_cast<long double>(Extract()) + 0.5L) * kInv2Pow32);
}

float NMersenne::GetRandomNormal(float mean, float spread, bool clamp)
{
	// The spread is six standard deviations wide, so clamping at 3 keeps results within half of it
	// either side: mean 10 and spread 6 give 7 to 13.
	const float sigma = spread / 6.0f;
	float u1 = static_cast<float>((static_cast<long double>(Extract()) + 1.0L) * kInv2Pow32);
	// The largest outputs round u1 to exactly 1, which would take the logarithm of 0 and make the
	// result infinite; the largest float below 1 keeps it finite.
	if (u1 >= 1.0f)
		u1 = std::nextafter(1.0f, 0.0f);
	// The Box-Muller method: this draw sets the radius and the next one the angle. Both are taken
	// whether or not clamp is set, so the flag does not shift the later sequence.
	const long double r = std::sqrt(-2.0L * std::log(1.0L - static_cast<long double>(u1)));
	const float u2 = static_cast<float>(static_cast<long double>(Extract()) * kInv2Pow32);
	float n = static_cast<float>(r) * std::cos(u2 * 6.2831855f);
	if (clamp)
	{
		if (n < -3.0f)
			n = -3.0f;
		else if (n > 3.0f)
			n = 3.0f;
	}
	return static_cast<float>(static_cast<long double>(n) * sigma + mean);
}

void NMersenne::GetInitializers(uint32_t& seed, int32_t& regenerations, int32_t& index) const
{
	seed = SeedValue;
	regenerations = Regenerations;
	index = Index;
}

namespace
{
bool WriteWord(FILE* file, uint32_t v)
{
	// The low byte goes first whatever the machine's byte order, matching ReadWord.
	const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
	                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
	return std::fwrite(bytes, 1, 4, file) == 4;
}

bool ReadWord(FILE* file, uint32_t& v)
{
	unsigned char bytes[4];
	if (std::fread(bytes, 1, 4, file) != 4)
		return false;
	v = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
	    (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
	return true;
}
} // namespace

bool NMersenne::WriteToFile(FILE* file) const
{
	if (file == nullptr)
		return false;
	for (int32_t i = 0; i < StateSize; ++i)
	{
		if (!WriteWord(file, State[i]))
			return false;
	}
	// The index follows the state words, the order ReadFromFile expects. A failed write leaves the
	// words already written in the file.
	return WriteWord(file, static_cast<uint32_t>(Index));
}

bool NMersenne::ReadFromFile(FILE* file)
{
	if (file == nullptr)
		return false;
	// Read into a copy first: a truncated file must not leave a half-replaced state behind.
	uint32_t state[StateSize];
	for (int32_t i = 0; i < StateSize; ++i)
	{
		if (!ReadWord(file, state[i]))
			return false;
	}
	uint32_t index = 0;
	// Extract uses the index directly on State, so a value outside it rejects the whole file and
	// leaves the generator as it was.
	if (!ReadWord(file, index) || index >= static_cast<uint32_t>(StateSize))
		return false;
	std::memcpy(State, state, sizeof(State));
	Index = static_cast<int32_t>(index);
	return true;
}
