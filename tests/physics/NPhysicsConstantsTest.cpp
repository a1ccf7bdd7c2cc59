// Constant sets, definitions and the save form of the physics component.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsBodySupport.h"
#include "entity/EntityTestSupport.h"
#include "support/LogCapture.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

using entitytest::Node;
using entitytest::With;
using physicstest::PhysicsBlock;
using physicstest::PhysicsBody;
using physicstest::PlatformerTest;

namespace
{

// Checks how a set of jump and movement constants becomes the speeds and gravities the component
// works with, how definition blocks fill named sets, and how the state passes through a save.
// Hand-built sets go straight into InitConstants, while the definition and save tests pass node
// trees to a PhysicsBody or to ApplyDefinitionData and read the fields afterwards. MyConstants is
// the live set and DefConstants the home set; several tests watch both, since a set can go live
// without becoming the home set. A refused value shows as a logged line and a field that keeps its
// earlier value.
NPhysicsConstants Set(std::initializer_list<float> heights, float jumpTime, float shortScalar)
{
	NPhysicsConstants set;
	for (float height : heights)
		set.JumpHeights.push(height);
	set.JumpTime = jumpTime;
	set.ShortJumpScalar = shortScalar;
	return set;
}

class PhysicsConstantsTest : public PlatformerTest
{
};

TEST_F(PhysicsConstantsTest, OneHeightAndARiseTimeGiveTheJumpKinematics)
{
	NPhysicsComponent physics(EEnforcement_None);
	physics.InitConstants(Set({32.0f}, 0.3f, 0.5f), true);
	// A rise of h in time t under constant gravity needs a take-off speed of 2h/t and a gravity of
	// 2h/t²: 64 / 0.3 = 213.33 and 64 / 0.09 = 711.11. The short gravity divides that by the
	// short-jump scalar, 711.11 / 0.5 = 1422.22, so the same take-off speed reaches half the
	// height.
	EXPECT_NEAR(physics.CANON_JUMP_UP, 213.33333f, 1e-3f);
	EXPECT_NEAR(physics.CANON_GRAV_DOWN, 711.11111f, 1e-2f);
	EXPECT_NEAR(physics.CANON_GRAV_DOWN_SHORT, 1422.2222f, 1e-2f);
	EXPECT_FLOAT_EQ(physics.TERMINAL_VELOCITY, physics.CANON_JUMP_UP) << "one height: falls at its take-off speed";
	EXPECT_EQ(physics.NUM_JUMPS, 1);
	EXPECT_EQ(physics.DefConstants.JumpHeights.Count, 1u) << "also-default makes it the home set";

	physics.InitConstants(Set({32.0f, 16.0f}, 0.3f, 0.5f), false);
	// The fall limit is the speed gained by falling the sum of the heights under the first
	// height's gravity. Speed grows with the root of the height, so 32 + 16 = 48 against 32 gives
	// sqrt(48 / 32) = sqrt(1.5), about 261.3.
	EXPECT_NEAR(physics.TERMINAL_VELOCITY, 213.33333f * std::sqrt(1.5f), 1e-3f);
	EXPECT_FLOAT_EQ(physics.MULTI_JUMP_HEIGHT_SUM, 48.0f);
	EXPECT_EQ(physics.DefConstants.JumpHeights.Count, 1u) << "not also-default: the home set stays";
}

TEST_F(PhysicsConstantsTest, DegenerateSetsGiveZeroSpeeds)
{
	struct Case
	{
		const char* what;
		NPhysicsConstants set;
	};
	// The rise time is a divisor, and without a height there is nothing to divide. Either gap has
	// to end in plain zeros, as an infinity or NaN would spread into the velocities computed from
	// it.
	const Case cases[] = {
	    {"no heights", Set({}, 0.3f, 0.5f)},
	    {"no rise time", Set({32.0f}, 0.0f, 0.5f)},
	};
	for (const Case& c : cases)
	{
		NPhysicsComponent physics(EEnforcement_None);
		physics.InitConstants(c.set, true);
		EXPECT_EQ(physics.CANON_JUMP_UP, 0.0f) << c.what;
		EXPECT_EQ(physics.CANON_GRAV_DOWN, 0.0f) << c.what;
		EXPECT_EQ(physics.TERMINAL_VELOCITY, 0.0f) << c.what;
	}
	NPhysicsComponent physics(EEnforcement_None);
	// Height and rise time are good here, so the scalar as a divisor is the one thing left to
	// guard.
	physics.InitConstants(Set({32.0f}, 0.3f, 0.0f), true);
	EXPECT_EQ(physics.CANON_GRAV_DOWN_SHORT, 0.0f) << "a short-jump scalar of 0 gives no short gravity";
}

TEST_F(PhysicsConstantsTest, MovingJumpDeltaAndEffectsThreshold)
{
	NPhysicsComponent physics(EEnforcement_None);
	NPhysicsConstants set = Set({32.0f}, 0.3f, 0.5f);
	// The old form is a factor on the jump height, the new one a plain addition: 32 * 1.5 - 32 =
	// 16 extra units.
	set.MovingJumpScalar_DEPREC = 1.5f;
	physics.InitConstants(set, true);
	EXPECT_FLOAT_EQ(physics.CANON_MOVING_JUMP_DELTA, 16.0f) << "the old scalar without a delta";
	set.MovingJumpDelta = 8.0f;
	physics.InitConstants(set, true);
	EXPECT_FLOAT_EQ(physics.CANON_MOVING_JUMP_DELTA, 8.0f) << "a delta wins over the old scalar";

	// The sign given in the set does not matter. Both forms end as a negative share of the
	// take-off speed, -0.5 * 213.33 = -106.67, because falling counts as negative upward speed.
	for (float threshold : {0.5f, -0.5f})
	{
		set.EffectsThreshold = threshold;
		physics.InitConstants(set, true);
		EXPECT_FLOAT_EQ(physics.EFFECTS_THRESHOLD, -0.5f * physics.CANON_JUMP_UP) << "threshold " << threshold;
	}
}

TEST_F(PhysicsConstantsTest, InertiaBankTaps)
{
	struct Case
	{
		float minF, maxF;
		int taps;
		std::vector<float> frictions;
	};
	// The bank starts with a frictionless tap and then spaces the taps by a constant ratio, so
	// five taps from 1 to 16 grow by 16^(1/4) = 2 and the count is taps + 1. Equal ends, a zero
	// minimum or a single tap leave no usable ratio, and just the zero-friction entry remains.
	const Case cases[] = {
	    {1.0f, 16.0f, 5, {0.0f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f}},
	    {2.0f, 2.0f, 5, {0.0f}},
	    {0.0f, 16.0f, 5, {0.0f}},
	    {1.0f, 16.0f, 1, {0.0f}},
	};
	for (const Case& c : cases)
	{
		NPhysicsComponent physics(EEnforcement_None);
		physics.InitRefInertia(c.minF, c.maxF, c.taps);
		// Fatal on purpose: the loop below indexes the expected list with the bank's count.
		ASSERT_EQ(physics.ReferenceInertia.Count, c.frictions.size()) << c.minF << " " << c.maxF << " " << c.taps;
		for (uint32_t i = 0; i < physics.ReferenceInertia.Count; ++i)
			EXPECT_NEAR(physics.ReferenceInertia.Data[i].Friction, c.frictions[i], 1e-4f) << "tap " << i;
	}
}

TEST_F(PhysicsConstantsTest, DefinitionBlocksFillNamedSets)
{
	// Two blocks of one name: the second clears the heights and adds one.
	NDefFileNode block = With(
	    Node("Physics"),
	    {With(Node("Constants", {{"Name", "Run"}, {"Default", "True"}, {"GroundFriction", "-1"}, {"AirFriction", "2"}}),
	          {Node("Jump", {{"Height", "32"}}), Node("Jump", {{"Height", "16"}})}),
	     With(Node("Constants", {{"Name", "Run"}, {"JumpTime", "0.3"}}),
	          {Node("ClearJumps"), Node("Jump", {{"Height", "24"}})}),
	     With(Node("Constants", {{"Name", "Swim"}, {"Default", "False"}, {"FootSpeed", "20"}, {"JumpTime", "0.5"}}),
	          {Node("Jump", {{"Height", "8"}})})});
	PhysicsBody body(NVec3(), block);
	NPhysicsComponent* physics = body.Physics;

	// The name goes live through Default in the first block. The second block has no such key and
	// is merged into the set of the same name, which is why the friction keys of the first still
	// hold below.
	EXPECT_EQ(physics->LiveSetName, NHashedString("Run", false));
	ASSERT_EQ(physics->MyConstants.JumpHeights.Count, 1u) << "ClearJumps in the second block of the name";
	EXPECT_FLOAT_EQ(physics->MyConstants.JumpHeights.Data[0], 24.0f);
	EXPECT_FLOAT_EQ(physics->MyConstants.JumpTime, 0.3f) << "the live set was made live again by its name";
	// A negative friction in the definition means that the set gives none, and the flag records
	// this; the 2 for the air sets its own flag.
	EXPECT_FALSE(physics->MyConstants.bHasGroundFriction) << "GroundFriction -1";
	EXPECT_TRUE(physics->MyConstants.bHasAirFriction);
	EXPECT_FLOAT_EQ(physics->MOVEMENT_SPEED, 0.0f) << "the swim set is stored, not live";

	physics->InitNamedConstantsSet(NHashedString("Swim", false), false);
	EXPECT_FLOAT_EQ(physics->MOVEMENT_SPEED, 20.0f);
	EXPECT_EQ(physics->LiveSetName, NHashedString("Swim", false));
	// The home set still holds the 24 of the Run set, not the 8 of the Swim set that is now live.
	EXPECT_FLOAT_EQ(physics->DefConstants.JumpHeights.Data[0], 24.0f) << "not also-default";
}

TEST_F(PhysicsConstantsTest, InertiaAndBounceBlocks)
{
	struct Case
	{
		const char* what;
		NDefFileNode inertia;
		uint32_t taps;
	};
	// A node that cannot build a bank leaves the lone zero-friction tap. The huge count is turned
	// down rather than allocated, while 256 is still accepted and yields 256 + 1 entries.
	const Case cases[] = {
	    {"complete", Node("Inertia", {{"MinFriction", "1"}, {"MaxFriction", "16"}, {"NumTaps", "5"}}), 6u},
	    {"missing a key", Node("Inertia", {{"MinFriction", "1"}, {"NumTaps", "5"}}), 1u},
	    {"a huge tap count", Node("Inertia", {{"MinFriction", "1"}, {"MaxFriction", "16"}, {"NumTaps", "100000000"}}),
	     1u},
	    {"256 taps", Node("Inertia", {{"MinFriction", "1"}, {"MaxFriction", "16"}, {"NumTaps", "256"}}), 257u},
	};
	for (const Case& c : cases)
	{
		NDefFileNode block = With(Node("Physics", {{"SuppressTerminal", "True"}}),
		                          {c.inertia, Node("Bounce", {{"Remaining", "-1"}, {"Threshold", "3"}})});
		PhysicsBody body(NVec3(), block);
		EXPECT_EQ(body.Physics->ReferenceInertia.Count, c.taps) << c.what;
		EXPECT_EQ(body.Physics->BouncesRemaining, -1) << c.what;
		EXPECT_FLOAT_EQ(body.Physics->BounceThreshold, 3.0f) << c.what;
		// The Bounce node has no dampening key, so this is the component's default, left alone by
		// a partial block.
		EXPECT_FLOAT_EQ(body.Physics->BounceDampening, 1.0f) << c.what;
		EXPECT_TRUE(body.Physics->bSuppressTerminalVelocity) << c.what;
	}
}

TEST_F(PhysicsConstantsTest, SaveAndLoadRestoreEveryValueAsSaved)
{
	PhysicsBody body(NVec3(0.0f, 0.0f, 0.0f), PhysicsBlock(60.0f, {32.0f, 16.0f}));
	NPhysicsComponent* saved = body.Physics;
	body.Body->Game_Curr.Position = NVec3(3.0f, -5.5f, 0.0f);
	Clock.Time = 2.5f;
	// Index 1 picks the second height, 16, and the call records the current position as the start
	// of the jump, so the position must be set before it. The start height is expected back as
	// -5.5 below.
	saved->InitJumpConstants(1);
	// Derived values that no longer match the live set must come back as they were.
	saved->MyConstants.JumpHeights.Data[0] = 40.0f;
	saved->MyConstants.FootSpeed = 12.5f;
	saved->CANON_JUMP_UP = 99.25f;
	saved->MaxJumps = 2;
	saved->JumpsRemaining = 0;
	saved->bGrounded = true;
	saved->WallJumpNormal = NVec3(-1.0f, 0.0f, 0.0f);
	saved->LiveSetName = NHashedString("Run", false);
	saved->bSkipInitialGrounding = true;
	// Values a six-decimal text would move.
	saved->GravityAlpha = 1.0f / 3.0f;
	// Cut to six decimals this would read 2.516667, which is already a different float, as
	// neighbours near 2.5 lie about 0.00000024 apart.
	saved->THIS_JUMP_START_TIME = 2.5166667f;
	saved->GroundNormal = Normalize(NVec3(0.3f, -0.9f, 0.0f));
	saved->CANON_GRAV_DOWN = 711.1111f;
	// A jump waiting for the landing and the cooldown of the last one.
	saved->SetGracePeriod(GP_JumpBuffer, 0.0625f);
	saved->SetGracePeriod(GP_JumpCooldown, 1.0f / 30.0f);

	NDefFileNode block = Node("Physics");
	NUtilVector<NString> strings;
	saved->CollateSerialData(block, strings);
	const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode", false));
	// A key is the member's path, and a list is stored as a size key plus one indexed key for each
	// entry. The damaged-save tests below write such keys by hand and rely on the same spelling.
	for (const char* key : {"MyConstants.FootSpeed", "MyConstants.JumpHeights.size", "MyConstants.JumpHeights[1]",
	                        "DefConstants.JumpHeights[0]", "CANON_JUMP_UP", "THIS_JUMP_START_TIME", "LiveSetName"})
		EXPECT_NE(ez.KeyValues(NHashedString(key, false)), nullptr) << key;

	// The target starts from an empty Physics node at another position, so the distinctive values
	// checked below have to come from the saved block and the strings passed along with it.
	PhysicsBody loaded(NVec3(), Node("Physics"));
	loaded.Physics->ApplyDefinitionData(block, strings, true);
	NPhysicsComponent* restored = loaded.Physics;
	EXPECT_FLOAT_EQ(restored->MyConstants.JumpHeights.Data[0], 40.0f);
	ASSERT_EQ(restored->MyConstants.JumpHeights.Count, 2u);
	ASSERT_EQ(restored->DefConstants.JumpHeights.Count, 2u);
	// Compared exactly: a value that moved by one float step in a save and load could drift
	// further with each repetition.
	EXPECT_EQ(restored->MyConstants.FootSpeed, 12.5f);
	EXPECT_EQ(restored->CANON_JUMP_UP, 99.25f) << "restored as saved, not recomputed";
	EXPECT_EQ(restored->CANON_GRAV_DOWN, saved->CANON_GRAV_DOWN);
	// The jump under way was the second one, with height 16, while the live list now starts with
	// 40. Recomputing these fields from the first height would show up here.
	EXPECT_EQ(restored->THIS_JUMP_HEIGHT, 16.0f);
	EXPECT_EQ(restored->THIS_JUMP_UP, saved->THIS_JUMP_UP);
	EXPECT_EQ(restored->THIS_JUMP_START_HEIGHT, -5.5f);
	EXPECT_EQ(restored->THIS_JUMP_START_TIME, 2.5166667f);
	EXPECT_EQ(restored->GravityAlpha, 1.0f / 3.0f);
	EXPECT_EQ(restored->GroundNormal.y, saved->GroundNormal.y);
	EXPECT_EQ(restored->TERMINAL_VELOCITY, saved->TERMINAL_VELOCITY);
	EXPECT_EQ(restored->MaxJumps, 2);
	EXPECT_EQ(restored->JumpsRemaining, 0);
	EXPECT_TRUE(restored->bGrounded);
	EXPECT_EQ(restored->GroundNormal.x, saved->GroundNormal.x);
	EXPECT_EQ(restored->WallJumpNormal.x, -1.0f);
	EXPECT_EQ(restored->LiveSetName, NHashedString("Run", false));
	EXPECT_TRUE(restored->bSkipInitialGrounding);
	EXPECT_EQ(restored->GracePeriods[GP_JumpBuffer], 0.0625f);
	EXPECT_EQ(restored->GracePeriods[GP_JumpCooldown], 1.0f / 30.0f);
	EXPECT_EQ(restored->GracePeriods[GP_LedgeJump], -1.0f) << "an idle timer stays idle";
}

TEST_F(PhysicsConstantsTest, DamagedSavedHeightCountsAreBounded)
{
	struct Case
	{
		const char* what;
		const char* count;
		int indexedKeys;
		uint32_t expected;
	};
	// The count is held to 0 or more and to the indexed keys that are present: -5 gives 0, and 3
	// with one key gives 1. The body starts with three heights, a count no case expects, so a list
	// left over from the definition cannot pass.
	const Case cases[] = {
	    {"negative", "-5", 2, 0u},
	    {"huge", "2000000000", 2, 2u},
	    {"larger than the keys", "3", 1, 1u},
	    {"as many as the keys", "2", 2, 2u},
	};
	for (const Case& c : cases)
	{
		// Each set is damaged alone, so the bound has to hold for the home set as well as for the
		// live one.
		for (const char* prefix : {"MyConstants.", "DefConstants."})
		{
			NDefFileNode ez = Node("EZNode");
			ez.SetKeyValue(NHashedString((std::string(prefix) + "JumpHeights.size").c_str(), false), c.count);
			for (int i = 0; i < c.indexedKeys; ++i)
			{
				const std::string key = std::string(prefix) + "JumpHeights[" + std::to_string(i) + "]";
				ez.SetKeyValue(NHashedString(key.c_str(), false), "7.5");
			}
			NDefFileNode block = With(Node("Physics"), {ez});
			PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f, 16.0f, 8.0f}));
			NUtilVector<NString> strings;
			body.Physics->ApplyDefinitionData(block, strings, true);
			const NPhysicsConstants& set = prefix[0] == 'M' ? body.Physics->MyConstants : body.Physics->DefConstants;
			ASSERT_EQ(set.JumpHeights.Count, c.expected) << c.what << " " << prefix;
			for (uint32_t i = 0; i < set.JumpHeights.Count; ++i)
				EXPECT_EQ(set.JumpHeights.Data[i], 7.5f) << c.what << " " << prefix << i;
		}
	}
}

TEST_F(PhysicsConstantsTest, SavedValuesNoStepCanMoveKeepTheDefinitions)
{
	// A damaged or edited save: each value is read alone into a body made from its definition.
	struct Case
	{
		const char* key;
		const char* text;
		bool kept; // taken as saved; otherwise the definition's value stays, with a "Dev Error: " line
	};
	// The accepted range depends on the value. GravityAlpha takes 0.25 and 1 but not -0.5. Speeds
	// and gravities refuse sizes that are finite yet absurd, such as 3.4e38, just under the float
	// maximum, while a start time of 100000000 passes. A grace timer takes -1, its idle mark, but
	// not -3, and one NaN component refuses a whole vector.
	const Case cases[] = {
	    {"GravityAlpha", "2147483647", false},
	    {"GravityAlpha", "nan", false},
	    {"GravityAlpha", "-0.5", false},
	    {"GravityAlpha", "0.25", true},
	    {"GravityAlpha", "1", true},
	    {"TERMINAL_VELOCITY", "1e30", false},
	    {"TERMINAL_VELOCITY", "-inf", false},
	    {"TERMINAL_VELOCITY", "640.5", true},
	    {"CANON_GRAV_DOWN", "3.4e38", false},
	    {"MyConstants.FootSpeed", "nan", false},
	    {"DefConstants.JumpTime", "inf", false},
	    {"BounceDampening", "1e9", false},
	    {"THIS_JUMP_START_TIME", "100000000", true},
	    {"THIS_JUMP_START_TIME", "inf", false},
	    {"GroundNormal", "nan -1 0", false},
	    {"WallJumpNormal", "-1 0 0", true},
	    {"GracePeriods[2]", "0.0625", true},
	    {"GracePeriods[2]", "-1", true},
	    {"GracePeriods[2]", "-3", false},
	    {"GracePeriods[0]", "nan", false},
	    {"GracePeriods[1]", "1e30", false},
	};
	for (const Case& c : cases)
	{
		const std::string what = std::string(c.key) + " " + c.text;
		NDefFileNode ez = Node("EZNode");
		ez.SetKeyValue(NHashedString(c.key, false), c.text);
		const NDefFileNode block = With(Node("Physics"), {ez});
		PhysicsBody body(NVec3(), PhysicsBlock(60.0f, {32.0f}));
		NDefFileNode before = Node("Physics");
		NUtilVector<NString> strings;
		// A snapshot in the save's own text form lets one comparison serve floats, vectors and
		// timers alike, with no member lookup for each key.
		body.Physics->CollateSerialData(before, strings);
		// Capturing starts after the body is built, so lines from its definition cannot be
		// mistaken for a refusal of the saved value.
		testsupport::NLogCapture log;
		body.Physics->ApplyDefinitionData(block, strings, true);
		NDefFileNode after = Node("Physics");
		body.Physics->CollateSerialData(after, strings);
		const NString& was =
		    before.GetChildByName(NHashedString("EZNode", false)).GetKeyValue(NHashedString(c.key, false));
		const NString& now =
		    after.GetChildByName(NHashedString("EZNode", false)).GetKeyValue(NHashedString(c.key, false));
		const bool refused =
		    log.Text().find(std::string("Dev Error: Physics value \"") + c.key + "\"") != std::string::npos;
		EXPECT_EQ(refused, !c.kept) << what << "\n" << log.Text();
		// stod stops at the space, so the kept vector "-1 0 0" is compared by its x alone. The
		// kept numbers, such as 0.0625 and 640.5, are exact in a float, which is what lets the
		// doubles be compared for equality.
		if (c.kept)
			EXPECT_EQ(std::stod(now.getString()), std::stod(c.text)) << what;
		else
			EXPECT_STREQ(now.getString(), was.getString()) << what << ": the definition's value stays";
	}
}

TEST_F(PhysicsConstantsTest, DefinedValuesNoStepCanMoveAreLeftOut)
{
	// Good and bad values share one block, so a refused value must not take its neighbours with
	// it: JumpTime 0.3 and the height 24 still arrive.
	NDefFileNode block =
	    With(Node("Physics"),
	         {With(Node("Constants", {{"FootSpeed", "1e30"}, {"JumpTime", "0.3"}, {"ShortJumpScalar", "nan"}}),
	               {Node("Jump", {{"Height", "inf"}}), Node("Jump", {{"Height", "24"}})})});
	// The capture has to exist before the body, because the definition is parsed while the body is
	// constructed.
	testsupport::NLogCapture log;
	PhysicsBody body(NVec3(), block);
	EXPECT_EQ(body.Physics->MyConstants.FootSpeed, 0.0f) << "the default";
	EXPECT_EQ(body.Physics->MyConstants.ShortJumpScalar, 1.0f) << "the default";
	EXPECT_EQ(body.Physics->MyConstants.JumpTime, 0.3f);
	// A refused height is dropped, not replaced by a default as FootSpeed is, so the list closes
	// up and 24 moves to index 0.
	ASSERT_EQ(body.Physics->MyConstants.JumpHeights.Count, 1u);
	EXPECT_EQ(body.Physics->MyConstants.JumpHeights.Data[0], 24.0f);
	EXPECT_NE(log.Text().find("Dev Error: Physics value \"FootSpeed\""), std::string::npos) << log.Text();
	EXPECT_NE(log.Text().find("Dev Error: Physics value \"Jump Height\""), std::string::npos) << log.Text();
}

} // namespace
