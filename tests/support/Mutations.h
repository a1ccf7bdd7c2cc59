#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{

// One damaged copy of a file, with a short description of the damage for failure messages.
struct Mutation
{
	std::string What;
	std::string Bytes;
};

// Damaged copies of a well-formed file, the same for the same seed on every build: cut short at
// every length up to 64 bytes and at spread points after; single bytes set to 0x00, 0xFF, 0x7F and
// 0x80; 32-bit words overwritten with huge, negative and zero values; random bit flips; a run of
// bytes repeated. Readers must refuse or survive each copy without reading past it.
std::vector<Mutation> Mutations(const std::string& original, uint32_t seed, int randomCount = 200);

} // namespace testsupport
