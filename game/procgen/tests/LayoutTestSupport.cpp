/*
 * Turns fixture files into layout inputs, lays out a level from them and compares random streams.
 * The plan and door text goes through the real readers, and a refusal fails the calling test. One
 * stream, held in the Level, feeds the level layout and then the flow layouts, so the order of
 * those calls decides the result.
 */
#include "LayoutTestSupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "procgen/LayoutInputs.h"
#include "support/TestSupport.h"

namespace layouttest
{

std::string Fixture(const std::string& name)
{
	// Binary mode keeps line ends as they are in the file.
	std::ifstream file(testsupport::SourcePath("game/procgen/tests/fixtures/" + name), std::ios::binary);
	EXPECT_TRUE(file.good()) << name;
	std::ostringstream content;
	content << file.rdbuf();
	return content.str();
}

ProcGenDetails PlanFixture(const std::string& name)
{
	const std::string text = Fixture(name);
	ProcGenDetails plan;
	NString error;
	EXPECT_TRUE(ReadLayoutPlan(text.data(), static_cast<int32_t>(text.size()), name.c_str(), plan, error))
	    << name << ": " << (error.getString() != nullptr ? error.getString() : "");
	return plan;
}

NDefFileNode DoorsFixture(const std::string& name)
{
	const std::string text = Fixture(name);
	NDefFileNode doors;
	NString error;
	EXPECT_TRUE(ReadDoorList(text.data(), static_cast<int32_t>(text.size()), name.c_str(), doors, error))
	    << name << ": " << (error.getString() != nullptr ? error.getString() : "");
	return doors;
}

void Build(Level& level, const ProcGenDetails& plan, const NDefFileNode& doors, uint32_t seed, bool flow)
{
	level.plan = plan;
	// Emptied first so that a Level can be built again.
	level.boards.clear();
	level.doorLinks.clear();
	level.rng.Seed(seed);
	TavrinProcGen::BuildLevelLayout(level.plan, doors, level.boards, level.doorLinks, level.rng, level.endRoom);
	if (!flow)
		return;
	for (uint32_t i = 0; i < level.boards.Count; ++i)
		level.boards.Data[i].BuildFlowLayout(level.doorLinks, level.rng, level.boards);
}

bool SameStreamPosition(const NMersenne& a, const NMersenne& b)
{
	// Copies are drawn from, so the caller's streams stay where they are.
	NMersenne ca(a);
	NMersenne cb(b);
	for (int i = 0; i < 4; ++i)
		if (ca.Extract() != cb.Extract())
			return false;
	return true;
}

} // namespace layouttest
