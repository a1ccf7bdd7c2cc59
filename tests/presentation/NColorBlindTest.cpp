// The colour-blindness tables: the built simulation and correction matrices in the column form the
// final pass's shader takes, the correction rule, and the vector rescaling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "presentation/NColorBlind.h"
#include "presentation/PostPassTestSupport.h"

using posttest::Identity;
using posttest::SameMatrix;

namespace
{

NMat4 RowForm(const NVec3& r0, const NVec3& r1, const NVec3& r2)
{
	return NMat4(NVec4(r0.x, r0.y, r0.z, 0), NVec4(r1.x, r1.y, r1.z, 0), NVec4(r2.x, r2.y, r2.z, 0), NVec4(0, 0, 0, 1));
}

std::string Describe(const NMat4& m)
{
	std::string text;
	for (int i = 0; i < 16; ++i)
		text += std::to_string(m.m[i]) + (i % 4 == 3 ? "; " : ", ");
	return text;
}

class NColorBlindTest : public testing::Test
{
protected:
	void SetUp() override { NColorBlind::InitMatrices(); }
};

} // namespace

TEST_F(NColorBlindTest, TablesHoldColumnFormOfEveryKind)
{
	// Simulation rows of each kind as the viewer's eye mixes them (output i = row i . rgb).
	const NMat4 simulationRows[NColorBlind::KindCount] = {
	    Identity(),
	    RowForm(NVec3(0.567f, 0.433f, 0), NVec3(0.558f, 0.442f, 0), NVec3(0, 0.242f, 0.758f)),
	    RowForm(NVec3(0.625f, 0.375f, 0), NVec3(0.7f, 0.3f, 0), NVec3(0, 0.3f, 0.7f)),
	    RowForm(NVec3(0.95f, 0.05f, 0), NVec3(0, 0.433f, 0.567f), NVec3(0, 0.475f, 0.525f)),
	    RowForm(NVec3(0.299f, 0.587f, 0.114f), NVec3(0.299f, 0.587f, 0.114f), NVec3(0.299f, 0.587f, 0.114f)),
	};
	const NMat4 redGreen = RowForm(NVec3(1, 0, 0), NVec3(1, 0, 0), NVec3(0, 0.8373752f, 0.16262482f));
	const NMat4 blue = RowForm(NVec3(0.72397095f, 0, 0.27602905f), NVec3(0, 1, 0), NVec3(0, 1, 0));
	const NMat4 correctionRows[NColorBlind::KindCount] = {Identity(), redGreen, redGreen, blue, Identity()};
	for (int kind = 0; kind < NColorBlind::KindCount; ++kind)
	{
		EXPECT_TRUE(SameMatrix(NColorBlind::SimulationMatrix[kind], simulationRows[kind].getTranspose()))
		    << "simulation " << kind << ": " << Describe(NColorBlind::SimulationMatrix[kind]);
		EXPECT_TRUE(SameMatrix(NColorBlind::CorrectionMatrix[kind], correctionRows[kind].getTranspose()))
		    << "correction " << kind << ": " << Describe(NColorBlind::CorrectionMatrix[kind]);
	}
	// In storage order the first vector is the transposed first column.
	const float* sim = NColorBlind::SimulationMatrix[1].m;
	EXPECT_EQ(NVec4(sim[0], sim[1], sim[2], sim[3]), NVec4(0.567f, 0.558f, 0, 0));
	const float* cor = NColorBlind::CorrectionMatrix[1].m;
	EXPECT_EQ(NVec4(cor[0], cor[1], cor[2], cor[3]), NVec4(1, 1, 0, 0));
	EXPECT_TRUE(SameMatrix(NColorBlind::CorrectionMatrix[4], Identity()))
	    << "no colour vision: nothing to correct although the simulation is not the identity";
}

TEST_F(NColorBlindTest, InitMatricesTwiceGivesTheSameTables)
{
	NMat4 first[NColorBlind::KindCount];
	for (int kind = 0; kind < NColorBlind::KindCount; ++kind)
		first[kind] = NColorBlind::SimulationMatrix[kind];
	NColorBlind::InitMatrices();
	for (int kind = 0; kind < NColorBlind::KindCount; ++kind)
		EXPECT_TRUE(SameMatrix(first[kind], NColorBlind::SimulationMatrix[kind]))
		    << "kind " << kind << " is rebuilt from its rows, not transposed back";
}

TEST(NColorBlindCorrectFor, OrthogonalOrTiedRowsGiveTheIdentity)
{
	struct Case
	{
		const char* Name;
		NMat4 Simulation;
	};
	const Case cases[] = {
	    {"identity", Identity()},
	    {"swapped orthogonal rows", RowForm(NVec3(0, 1, 0), NVec3(0, 0, 2), NVec3(3, 0, 0))},
	    {"all rows alike", RowForm(NVec3(1, 1, 1), NVec3(1, 1, 1), NVec3(1, 1, 1))},
	    {"zero matrix", NMat4()},
	};
	for (const Case& c : cases)
		EXPECT_TRUE(SameMatrix(NColorBlind::CorrectFor(c.Simulation), Identity())) << c.Name;
}

TEST(NColorBlindCorrectFor, TheLeastAlikeRowPicksTheCorrection)
{
	// In each case one row is unlike the two others, which makes its likeness sum strictly least.
	struct Case
	{
		const char* Name;
		NMat4 Simulation;
		NVec3 ExpectedRow1;
	};
	const Case cases[] = {
	    // Rows 1 and 2 alike, row 0 apart: d12 large, so Sa = d01 + d02 is least.
	    {"row 0 apart", RowForm(NVec3(1, 0, 0), NVec3(0, 1, 1), NVec3(0, 1, 1)), NVec3(0, 1, 0)},
	    // Rows 0 and 2 alike: Sb = d01 + d12 least.
	    {"row 1 apart", RowForm(NVec3(0, 1, 1), NVec3(1, 0, 0), NVec3(0, 1, 1)), NVec3(0.33747178f, 0.6625282f, 0)},
	    // Rows 0 and 1 alike: Sc = d02 + d12 least.
	    {"row 2 apart", RowForm(NVec3(0, 1, 1), NVec3(0, 1, 1), NVec3(1, 0, 0)), NVec3(1, 0, 0)},
	};
	for (const Case& c : cases)
	{
		const NMat4 correction = NColorBlind::CorrectFor(c.Simulation);
		EXPECT_EQ(NVec3(correction.m[4], correction.m[5], correction.m[6]), c.ExpectedRow1) << c.Name;
		EXPECT_EQ(NVec4(correction.m[12], correction.m[13], correction.m[14], correction.m[15]), NVec4(0, 0, 0, 1))
		    << c.Name;
	}
}

TEST(NColorBlindNormalizeVector, RescalesToZeroMinimumAndUnitSum)
{
	struct Case
	{
		const char* Name;
		NVec3 In;
		NVec3 Out;
	};
	const Case cases[] = {
	    {"spread", NVec3(1, 2, 3), NVec3(0, 0.5f / 1.5f, 1.0f / 1.5f)},
	    {"negative", NVec3(-2, 0, 2), NVec3(0, 0.5f / 1.5f, 1.0f / 1.5f)},
	    {"one high", NVec3(0, 0, 5), NVec3(0, 0, 1)},
	    // Equal components have no spread: the zero vector, not a division by zero.
	    {"equal", NVec3(0.4f, 0.4f, 0.4f), NVec3(0, 0, 0)},
	    {"zero", NVec3(0, 0, 0), NVec3(0, 0, 0)},
	    {"not finite", NVec3(0, INFINITY, 1), NVec3(0, 0, 0)},
	    {"not a number", NVec3(NAN, 1, 2), NVec3(0, 0, 0)},
	};
	for (const Case& c : cases)
	{
		NVec3 v = c.In;
		NColorBlind::NormalizeVector(v);
		EXPECT_NEAR(v.x, c.Out.x, 1e-6f) << c.Name;
		EXPECT_NEAR(v.y, c.Out.y, 1e-6f) << c.Name;
		EXPECT_NEAR(v.z, c.Out.z, 1e-6f) << c.Name;
	}
}

TEST(NColorBlindClampKind, OutOfRangeKindsStayInTheTable)
{
	const int cases[][2] = {{-7, 0}, {-1, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 4}, {9, 4}, {INT32_MIN, 0}, {INT32_MAX, 4}};
	for (const auto& c : cases)
		EXPECT_EQ(NColorBlind::ClampKind(c[0]), c[1]) << c[0];
}
