#pragma once

#include <string>

#include "core/NMersenne.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "procgen/TavrinProcGen.h"

namespace layouttest
{

// The bytes of a file of game/procgen/tests/fixtures.
std::string Fixture(const std::string& name);
// The plan read from a plan fixture (the test fails when it is refused).
ProcGenDetails PlanFixture(const std::string& name);
// The door list read from a door list fixture.
NDefFileNode DoorsFixture(const std::string& name);

// One laid-out map: the outputs of BuildLevelLayout and the stream after it.
struct Level
{
	ProcGenDetails plan;
	NUtilVector<GenBoard> boards;
	NUtilVector<DoorLink> doorLinks;
	NPoint endRoom;
	NMersenne rng;
};
// Lays out plan with doors from a stream seeded with seed; with flow, every board's flow layout follows in
// board order on the same stream.
void Build(Level& level, const ProcGenDetails& plan, const NDefFileNode& doors, uint32_t seed, bool flow);

// Stored bits of a quarter cell of a board.
inline uint32_t Stored(const GenBoard& board, int32_t qx, int32_t qy)
{
	return board.GetCell(qx, qy);
}
// Whether two streams are at the same position (their next outputs agree), without moving them.
bool SameStreamPosition(const NMersenne& a, const NMersenne& b);

} // namespace layouttest
