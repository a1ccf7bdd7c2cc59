/*
 * Tests how an entity's spatial state is stepped, drawn, loaded and saved. A test writes Game_Curr
 * and calls Integrate, which keeps the old state in Game_Prev; Interpolate then mixes the two into
 * Render_Curr. With basing components in place, a step or a rounding of the base also reaches the
 * riders, which have to be attached with TryBaseOn first. The load tests build entities from
 * definition blocks, apply saves over them, and compare the result with known numbers or with an
 * entity built with the damaged key left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "core/NTickableManager.h"
#include "data/NDefFileNode.h"
#include "entity/EntityTestSupport.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"

using physicstest::PhysicsTest;
using physicstest::Spatial;

namespace
{

void ExpectVec(const NVec3& actual, const NVec3& expected, const char* what, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

std::unique_ptr<NEntity> Plain(const NVec3& position)
{
	return physicstest::BuildEntity({physicstest::SpatialBlock(position)});
}

// The delegate is given a plain function, which cannot capture a local counter, so the count lives
// here and must be set to 0 before a test relies on it.
int gBaseMoved = 0;
void CountBaseMoved(NEntity*, NEntity*)
{
	++gBaseMoved;
}

} // namespace

TEST_F(PhysicsTest, IntegrationIsVelocityVerletWithThePreviousAcceleration)
{
	std::unique_ptr<NEntity> entity = Plain(NVec3(1, 2, 3));
	NSpatialComponent* s = Spatial(entity);
	s->Game_Curr.Velocity = NVec3(10, 0, 0);
	s->Integrate(0.5f);
	ExpectVec(s->Game_Curr.Position, NVec3(6, 2, 3), "moved by 5");
	ExpectVec(s->Game_Curr.Velocity, NVec3(10, 0, 0), "velocity unchanged");
	ExpectVec(s->Game_Prev.Position, NVec3(1, 2, 3), "previous state");

	s->Game_Curr.Velocity = NVec3();
	s->Game_Curr.Acceleration = NVec3(0, -20, 0);
	// Init makes the acceleration just written count as the previous one too. The step then moves
	// by 0.5 * -20 * 0.1 * 0.1 = -0.1, and the velocity gets the full -20 * 0.1 = -2.
	s->Init();
	s->Integrate(0.1f);
	ExpectVec(s->Game_Curr.Position - s->Game_Prev.Position, NVec3(0, -0.1f, 0), "displacement");
	ExpectVec(s->Game_Curr.Velocity, NVec3(0, -2, 0), "velocity");

	// An acceleration written without Init: half effect on the velocity, none on the step.
	std::unique_ptr<NEntity> fresh = Plain(NVec3());
	NSpatialComponent* f = Spatial(fresh);
	f->Game_Curr.Acceleration = NVec3(0, -20, 0);
	// Here the previous acceleration is still zero. The displacement uses only that one and stays
	// 0, while the velocity uses the mean of 0 and -20, so it changes by -10 * 0.1 = -1.
	f->Integrate(0.1f);
	ExpectVec(f->Game_Curr.Position, NVec3(), "no displacement");
	ExpectVec(f->Game_Curr.Velocity, NVec3(0, -1, 0), "half the velocity change");
}

TEST_F(PhysicsTest, ABaseCarriesItsFreeRiderAndTurnsEveryRider)
{
	std::unique_ptr<NEntity> base = physicstest::BuildEntity(
	    {physicstest::SpatialBlock(NVec3()), entitytest::Node("Basing", {{"Role", "parent"}})});
	std::unique_ptr<NEntity> free =
	    physicstest::MoverBox(NVec3(0, 20, 0), NVec3(1, 1, 1), {entitytest::Node("Basing")});
	std::unique_ptr<NEntity> fixed =
	    physicstest::MoverBox(NVec3(0, -20, 0), NVec3(1, 1, 1), {entitytest::Node("Basing")});
	free->GetComponent<NBasingComponent>()->TryBaseOn(base->GetHandle());
	fixed->GetComponent<NBasingComponent>()->TryBaseOn(base->GetHandle());
	// From here on the fixed rider still turns with the base, but the base's step does not sweep
	// it along and its callback stays silent.
	fixed->GetComponent<NBasingComponent>()->HardAttach();
	gBaseMoved = 0;
	free->GetComponent<NBasingComponent>()->dBaseMoved.Functions.push(&CountBaseMoved);
	fixed->GetComponent<NBasingComponent>()->dBaseMoved.Functions.push(&CountBaseMoved);

	const NQuat turn(NVec3(0, 0, 1), 0.5f);
	// The base turns and moves in the same step. Its riders take over the turn as their own
	// rotation, but the free one is not swung around the base: it goes straight from (0, 20, 0) to
	// (3, 20, 0).
	Spatial(base)->Game_Curr.Rotation = turn;
	Spatial(base)->Game_Curr.Velocity = NVec3(3, 0, 0);
	Spatial(base)->Integrate(1.0f);
	ExpectVec(Spatial(base)->Game_Curr.Position, NVec3(3, 0, 0), "the base moved");
	ExpectVec(Spatial(free)->Game_Curr.Position, NVec3(3, 20, 0), "the free rider was swept along");
	ASSERT_EQ(Spatial(free)->CarriedDeltas.Count, 1u);
	ExpectVec(Spatial(free)->CarriedDeltas.Data[0], NVec3(3, 0, 0), "carried delta");
	ExpectVec(Spatial(fixed)->Game_Curr.Position, NVec3(0, -20, 0), "the hard-attached rider is not swept");
	EXPECT_EQ(gBaseMoved, 1) << "only the carried rider hears of it";
	EXPECT_NEAR(Spatial(free)->Game_Curr.Rotation.z, turn.z, 1e-5f);
	EXPECT_NEAR(Spatial(fixed)->Game_Curr.Rotation.z, turn.z, 1e-5f);

	// The rider's own step takes the carry out of its interpolation start.
	Spatial(free)->Integrate(1.0f / 60.0f);
	// The step starts from (3, 20, 0), and the carried (3, 0, 0) is subtracted to get the start
	// for drawing. The list must be empty afterwards, or the next step would subtract the same
	// carry again.
	ExpectVec(Spatial(free)->Game_Prev.Position, NVec3(0, 20, 0), "drawn moving through the carry");
	EXPECT_EQ(Spatial(free)->CarriedDeltas.Count, 0u);

	// No displacement: nothing is carried.
	Spatial(base)->Game_Curr.Velocity = NVec3();
	Spatial(base)->Integrate(1.0f);
	ExpectVec(Spatial(free)->Game_Curr.Position, NVec3(3, 20, 0), "not carried");
}

TEST_F(PhysicsTest, InterpolationAndTheTickOfTheDrawingPass)
{
	std::unique_ptr<NEntity> entity = Plain(NVec3());
	NSpatialComponent* s = Spatial(entity);
	s->Game_Curr.Velocity = NVec3(6, 0, 0);
	s->Integrate(1.0f);
	s->Interpolate(0.0f);
	ExpectVec(s->Render_Curr.Position, NVec3(), "alpha 0 is the previous step");
	// Each call first hands Render_Curr on to Render_Prev, so after this one the previous frame
	// holds the 0 from the call before and the current frame holds 6.
	s->Interpolate(1.0f);
	ExpectVec(s->Render_Prev.Position, NVec3(), "the previous frame");
	ExpectVec(s->Render_Curr.Position, NVec3(6, 0, 0), "alpha 1 is the current step");
	// Set before both ticks, so only the pass differs: the one given as 2 leaves Render_Curr at 6,
	// and the one given as 4 draws halfway from 0 to 6, at 3.
	Clock.Fraction = 0.5f;
	NTickableManager::GetInstance()->Tick(1.0f / 60.0f, 2);
	ExpectVec(s->Render_Curr.Position, NVec3(6, 0, 0), "the fixed step does not interpolate");
	NTickableManager::GetInstance()->Tick(1.0f / 60.0f, 4);
	ExpectVec(s->Render_Curr.Position, NVec3(3, 0, 0), "the drawing pass uses the clock's fraction");
}

TEST_F(PhysicsTest, QuantizedMatricesSnapToWholeUnits)
{
	std::unique_ptr<NEntity> entity = Plain(NVec3());
	NSpatialComponent* s = Spatial(entity);
	// Written straight into the render state, which the matrices are built from. X and y get
	// rounded, with 4.5 going up to 5, while z keeps its 2.2.
	s->Render_Curr.Position = NVec3(10.3f, 4.5f, 2.2f);
	NMat4 m = s->GetWorldMatrixQuantized(false, NVec3());
	ExpectVec(NVec3(m.m[12], m.m[13], m.m[14]), NVec3(10, 5, 2.2f), "rounded");
	// With the flag on, the position is snapped relative to the given point and the sum is snapped
	// again: 10.3 - 5.9 = 4.4 becomes 4, and 4 + 5.9 = 9.9 becomes 10. With 5.7 the values are
	// 4.6, 5, 10.7 and 11, so the same position lands one unit further.
	m = s->GetWorldMatrixQuantized(true, NVec3(5.9f, 0, 0));
	EXPECT_NEAR(m.m[12], 10.0f, 1e-5f) << "9.9 rounded";
	m = s->GetWorldMatrixQuantized(true, NVec3(5.7f, 0, 0));
	EXPECT_NEAR(m.m[12], 11.0f, 1e-5f) << "10.7 rounded";
	ExpectVec(s->GetWorldMatrix().GetTranslation(), NVec3(10.3f, 4.5f, 2.2f), "plain matrix");
}

TEST_F(PhysicsTest, RoundingMovesEveryRiderOnceEvenThroughACycleWrittenIntoTheFields)
{
	std::unique_ptr<NEntity> base = physicstest::BuildEntity(
	    {physicstest::SpatialBlock(NVec3(10.5f, -2.5f, 7.25f)), entitytest::Node("Basing", {{"Role", "both"}})});
	std::unique_ptr<NEntity> rider = physicstest::BuildEntity(
	    {physicstest::SpatialBlock(NVec3(0, 0, 0)), entitytest::Node("Basing", {{"Role", "both"}})});
	std::unique_ptr<NEntity> top =
	    physicstest::BuildEntity({physicstest::SpatialBlock(NVec3(1, 1, 0)), entitytest::Node("Basing")});
	rider->GetComponent<NBasingComponent>()->TryBaseOn(base->GetHandle());
	top->GetComponent<NBasingComponent>()->TryBaseOn(rider->GetHandle());
	// Halves go up, not away from zero: 10.5 to 11 and -2.5 to -2, a delta of (0.5, 0.5, 0). The
	// riders are moved by that delta and not rounded themselves, so the one at 0 ends at 0.5.
	Spatial(base)->HACK_RoundToInteger();
	ExpectVec(Spatial(base)->Game_Curr.Position, NVec3(11, -2, 7.25f), "rounded");
	ExpectVec(Spatial(rider)->Game_Curr.Position, NVec3(0.5f, 0.5f, 0), "rider");
	ExpectVec(Spatial(top)->Game_Curr.Position, NVec3(1.5f, 1.5f, 0), "rider of the rider");
	ExpectVec(Spatial(base)->Game_Prev.Position, NVec3(10.5f, -2.5f, 7.25f), "only the current state moves");

	// A cycle written straight into the lists (as pickups write fields) still moves each once.
	top->GetComponent<NBasingComponent>()->Children.push(base.get());
	// The lists now lead from base to rider to top and back to base. Unless visited entities are
	// skipped, the walk would come round again and push the base past 12.
	Spatial(base)->HACK_ApplyRoundingDelta(NVec3(1, 0, 0));
	ExpectVec(Spatial(base)->Game_Curr.Position, NVec3(12, -2, 7.25f), "moved once");
	top->GetComponent<NBasingComponent>()->Children.setSize(0);
}

TEST_F(PhysicsTest, TheDefinitionAndTheSaveForm)
{
	NDefFileNode block = physicstest::SpatialBlock(NVec3(1, 2, 3));
	block.AddChild(entitytest::With(entitytest::Node("Velocity"), {entitytest::Node("Vector", {{"Y", "4"}})}));
	NDefFileNode rotation = entitytest::With(
	    entitytest::Node("Rotation"),
	    {entitytest::With(entitytest::Node("Vector", {{"Angle", "1.5"}}), {entitytest::Node("Axis", {{"Z", "1"}})})});
	block.AddChild(rotation);
	std::unique_ptr<NEntity> entity = physicstest::BuildEntity({block});
	NSpatialComponent* s = Spatial(entity);
	ExpectVec(s->Game_Curr.Position, NVec3(1, 2, 3), "position");
	ExpectVec(s->Game_Curr.Velocity, NVec3(0, 4, 0), "only the key given");
	// A quaternion holds the sine of half the angle along its axis: 1.5 about z gives sin(0.75),
	// about 0.68.
	EXPECT_NEAR(s->Game_Curr.Rotation.z, std::sin(0.75f), 1e-5f);
	ExpectVec(s->Render_Curr.Position, NVec3(1, 2, 3), "placed without motion");

	// Values the definition does not hold, so finding them in the reloaded entity shows that they
	// came through the save.
	s->Game_Curr.Position = NVec3(7, 8, 9);
	s->Game_Curr.Scale = NVec3(2, 2, 2);
	NDefFileNode saved;
	NUtilVector<NString> strings;
	s->CollateSerialData(saved, strings);
	std::unique_ptr<NEntity> reloaded = physicstest::BuildEntity({block});
	const NUtilVector<NString> none;
	Spatial(reloaded)->ApplyDefinitionData(saved, none, true);
	ExpectVec(Spatial(reloaded)->Game_Curr.Position, NVec3(7, 8, 9), "saved position");
	ExpectVec(Spatial(reloaded)->Game_Curr.Scale, NVec3(2, 2, 2), "saved scale");
	EXPECT_NEAR(Spatial(reloaded)->Game_Curr.Rotation.z, std::sin(0.75f), 1e-5f) << "rotation from the definition";
	EXPECT_EQ(s->GetSerialDataTag(), NHashedString("Spatial", false));
}

namespace
{
// The texts a damaged definition or save may give a number that places, moves or sizes an entity:
// those no step may take (not a number, an infinity, beyond the float range, or so large that a step's
// sums leave it) and a large one within what is taken.
struct MotionText
{
	const char* Text;
	bool Taken;
};
// 1e39 is above the largest float, about 3.4e38. -3e38 and -1.8e38 still fit, but two of them
// added do not: 1.8e38 + 1.8e38 = 3.6e38. -5e11 is far from that edge and has to be accepted.
const MotionText MotionTexts[] = {{"nan", false},   {"inf", false},     {"-inf", false}, {"1e39", false},
                                  {"-3e38", false}, {"-1.8e38", false}, {"-5e11", true}};

// A Spatial block with a vector of each kind: the key of the kind named key given text (left out
// for null), the others as written here.
NDefFileNode MovingSpatialBlock(const char* key, const char* axis, const char* text)
{
	struct Written
	{
		const char* Kind;
		const char* X;
		const char* Y;
		const char* Z;
	};
	const Written written[] = {{"Position", "1", "2", "3"},
	                           {"Velocity", "4", "-5", "6"},
	                           {"Acceleration", "0", "-7", "0"},
	                           {"Scale", "2", "2", "2"}};
	NDefFileNode block = entitytest::Node("Spatial");
	for (const Written& w : written)
	{
		NDefFileNode vector = entitytest::Node("Vector");
		const std::pair<const char*, const char*> keys[] = {{"X", w.X}, {"Y", w.Y}, {"Z", w.Z}};
		for (const auto& k : keys)
		{
			// For a saved key the axis is null. A name such as Game_Curr.Position matches none of
			// the four kinds, so the first test fails and the second strcmp is not reached with a
			// null pointer. The order of the two tests must stay.
			const bool damaged = std::strcmp(w.Kind, key) == 0 && std::strcmp(k.first, axis) == 0;
			if (!damaged || text != nullptr)
				vector.SetKeyValue(NHashedString(k.first, false), damaged ? text : k.second);
		}
		block.AddChild(entitytest::With(entitytest::Node(w.Kind), {vector}));
	}
	return block;
}

// A saved Spatial block with a vector of each kind: the one named key given text in place of its x
// (left out for null).
NDefFileNode SavedSpatialBlock(const char* key, const char* text)
{
	// All four differ from the vectors in MovingSpatialBlock, so a state shows which of the two
	// blocks it was read from.
	const std::pair<const char*, const char*> saved[] = {{"Game_Curr.Position", "7 8 9"},
	                                                     {"Game_Curr.Velocity", "-10 11 0"},
	                                                     {"Game_Curr.Acceleration", "0 12 0"},
	                                                     {"Game_Curr.Scale", "3 3 3"}};
	NDefFileNode ez = entitytest::Node("EZNode");
	for (const auto& s : saved)
	{
		// Only x is replaced, because strchr keeps the saved text from its first space on: "nan"
		// put into "7 8 9" gives "nan 8 9".
		if (std::strcmp(s.first, key) != 0)
			ez.SetKeyValue(NHashedString(s.first, false), s.second);
		else if (text != nullptr)
			ez.SetKeyValue(NHashedString(s.first, false), (std::string(text) + std::strchr(s.second, ' ')).c_str());
	}
	return entitytest::With(entitytest::Node("Spatial"), {ez});
}

void ExpectSameState(const NSpatialState& actual, const NSpatialState& expected, const std::string& what)
{
	EXPECT_EQ(actual.Position, expected.Position) << what << ": position";
	EXPECT_EQ(actual.Velocity, expected.Velocity) << what << ": velocity";
	EXPECT_EQ(actual.Acceleration, expected.Acceleration) << what << ": acceleration";
	EXPECT_EQ(actual.Scale, expected.Scale) << what << ": scale";
}

bool IsFinite(const NVec3& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Each motion number of the Spatial block, and each saved one, given a text no step may take: the entity
// reads as with the key left out, one Dev Error line names the key and the text, and three seconds of
// steps keep it at a finite place; a large number within the bound is taken, and moves it finitely too.
TEST_F(PhysicsTest, AMotionNumberNoStepMayTakeReadsAsTheKeyLeftOut)
{
	struct Key
	{
		const char* Name;
		const char* Axis; // the damaged key of a definition's vector; null for a saved vector (its x)
		int Kind;         // position, velocity, acceleration, scale
	};
	const Key keys[] = {{"Position", "X", 0},
	                    {"Velocity", "X", 1},
	                    {"Acceleration", "Y", 2},
	                    {"Scale", "Z", 3},
	                    {"Game_Curr.Position", nullptr, 0},
	                    {"Game_Curr.Velocity", nullptr, 1},
	                    {"Game_Curr.Acceleration", nullptr, 2},
	                    {"Game_Curr.Scale", nullptr, 3}};
	const NUtilVector<NString> none;
	// The entity of the definition (and the save) with the key given text, or left out for null.
	const auto build = [&](const Key& k, const char* text)
	{
		const bool saved = k.Axis == nullptr;
		std::unique_ptr<NEntity> entity = physicstest::BuildEntity({MovingSpatialBlock(k.Name, k.Axis, text)});
		if (saved)
			Spatial(entity)->ApplyDefinitionData(SavedSpatialBlock(k.Name, text), none, true);
		return entity;
	};
	for (const Key& k : keys)
	{
		// Built once for each key and not stepped, so it stays a fixed reference for the texts
		// tried below.
		const std::unique_ptr<NEntity> leftOut = build(k, nullptr);
		for (const MotionText& t : MotionTexts)
		{
			const std::string what =
			    std::string(k.Name) + (k.Axis != nullptr ? std::string(" ") + k.Axis : "") + " \"" + t.Text + "\"";
			std::unique_ptr<NEntity> entity;
			// Only the build runs inside the log capture, so the error count leaves out whatever
			// the steps further down may print.
			const std::string said = entitytest::LoggedDuring([&]() { entity = build(k, t.Text); });
			NSpatialComponent* s = Spatial(entity);
			if (t.Taken)
			{
				EXPECT_EQ(entitytest::CountOf(said, "Dev Error: "), 0u) << what << ": " << said;
				const NVec3& vector = k.Kind == 0   ? s->Game_Curr.Position
				                      : k.Kind == 1 ? s->Game_Curr.Velocity
				                      : k.Kind == 2 ? s->Game_Curr.Acceleration
				                                    : s->Game_Curr.Scale;
				// The null test has to come first, since a saved key has no axis to read. There
				// the number is in x, where SavedSpatialBlock puts the text.
				EXPECT_EQ(k.Axis == nullptr || *k.Axis == 'X' ? vector.x
				          : *k.Axis == 'Y'                    ? vector.y
				                                              : vector.z,
				          -5e11f)
				    << what << ": taken";
			}
			else
			{
				ExpectSameState(s->Game_Curr, Spatial(leftOut)->Game_Curr, what + ", as without the key");
				EXPECT_EQ(entitytest::CountOf(said, "Dev Error: "), 1u) << what << ": " << said;
				EXPECT_NE(said.find(std::string(k.Name)), std::string::npos) << what << ": names the key: " << said;
				// A saved vector is one key holding three numbers, so the damaged text in its own
				// quotes is looked for only with definition keys.
				if (k.Axis != nullptr)
				{
					EXPECT_NE(said.find(std::string("\"") + t.Text + "\""), std::string::npos)
					    << what << ": names the text: " << said;
				}
			}
			bool finite = true;
			// 192 steps of 1/64 s make 3 s. Testing finite in the loop condition ends it at the
			// first bad step, so one failure is reported instead of up to 192. A taken velocity of
			// -5e11 covers about 1.5e12 in that time, well inside the float range.
			for (int step = 0; step < 192 && finite; ++step)
			{
				s->Integrate(1.0f / 64.0f);
				finite = IsFinite(s->Game_Curr.Position) && IsFinite(s->Game_Curr.Velocity);
				EXPECT_TRUE(finite) << what << ": step " << step << " at (" << s->Game_Curr.Position.x << ", "
				                    << s->Game_Curr.Position.y << ", " << s->Game_Curr.Position.z << ")";
			}
		}
	}
}
