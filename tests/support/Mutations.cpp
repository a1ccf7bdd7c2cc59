/*
 * Builds the damaged copies in two passes: first truncations, which depend on the size alone, then
 * random edits steered by a seeded generator. Every copy starts from the intact original, so
 * damage does not add up from one copy to the next.
 */
#include "support/Mutations.h"

#include <algorithm>
#include <cstring>

namespace testsupport
{

namespace
{

// A small generator of our own so the copies never depend on a library's sequence.
struct NXorShift
{
	uint32_t State;
	// A state of 0 would stay 0 through every shift and xor, so seed 0 is replaced.
	explicit NXorShift(uint32_t seed) : State(seed != 0 ? seed : 0x9E3779B9u) {}
	uint32_t Next()
	{
		State ^= State << 13;
		State ^= State >> 17;
		State ^= State << 5;
		return State;
	}
	size_t Below(size_t n) { return n == 0 ? 0 : Next() % n; }
};

void PutWord(std::string& bytes, size_t at, uint32_t value)
{
	// The end check trims a word at the tail: with 10 bytes and at = 8, only bytes 8 and 9 are
	// written.
	for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
		bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::vector<Mutation> Mutations(const std::string& original, uint32_t seed, int randomCount)
{
	std::vector<Mutation> out;
	const size_t size = original.size();

	// Cut short: every length near the start, where headers live, then spread points.
	for (size_t length = 0; length < size && length <= 64; ++length)
		out.push_back({"cut to " + std::to_string(length), original.substr(0, length)});
	// At most 32 further cuts: 1000 bytes give step 31 and lengths 65, 96, 127 and on.
	for (size_t step = std::max<size_t>(size / 32, 1), length = 65; length < size; length += step)
		out.push_back({"cut to " + std::to_string(length), original.substr(0, length)});

	NXorShift random(seed);
	static const uint8_t Bytes[] = {0x00, 0xFF, 0x7F, 0x80};
	static const uint32_t Words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00000000u, 0x0000FFFFu, 0x00010000u};
	for (int i = 0; i < randomCount && size > 0; ++i)
	{
		Mutation m;
		m.Bytes = original;
		// Each draw moves the one sequence on, so an added or reordered draw changes the later
		// copies for a given seed.
		const size_t at = random.Below(size);
		switch (random.Below(4))
		{
		case 0:
		{
			const uint8_t value = Bytes[random.Below(sizeof(Bytes))];
			m.Bytes[at] = static_cast<char>(value);
			m.What = "byte " + std::to_string(at) + " set to " + std::to_string(value);
			break;
		}
		case 1:
		{
			// Words on 4-byte boundaries hit the counts and sizes of binary headers.
			const size_t aligned = at & ~static_cast<size_t>(3);
			const uint32_t value = Words[random.Below(sizeof(Words) / sizeof(Words[0]))];
			PutWord(m.Bytes, aligned, value);
			m.What = "word at " + std::to_string(aligned) + " set to " + std::to_string(value);
			break;
		}
		case 2:
		{
			const int flips = 1 + static_cast<int>(random.Below(8));
			for (int f = 0; f < flips; ++f)
				m.Bytes[random.Below(size)] ^= static_cast<char>(1u << random.Below(8));
			m.What = std::to_string(flips) + " bits flipped (seed " + std::to_string(seed) + ", copy " +
			         std::to_string(i) + ")";
			break;
		}
		default:
		{
			// at is below size, so the limit is at least 1: with 10 bytes and at = 7 the run is 1
			// to 3 bytes.
			const size_t length = 1 + random.Below(std::min<size_t>(size - at, 64));
			m.Bytes.insert(at, original, at, length);
			m.What = std::to_string(length) + " bytes at " + std::to_string(at) + " repeated";
			break;
		}
		}
		out.push_back(std::move(m));
	}
	return out;
}

} // namespace testsupport
