/*
 * Builds entities from collision definitions and checks what the component stores, which primitive
 * is active, and what sweeps and ticks do with it. Primitives are kept by name and one of them is
 * active; ActivatePrimitive changes which, or queues the request while a blocker is in the way.
 * SetCollision raises touch events before it returns, so delegates and logged actions run inside
 * that call. The outcome is read from the primitives, from the shared collision space, from the
 * captured log and from globals written by the delegates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "core/NTickableManager.h"
#include "entity/EntityTestSupport.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

using physicstest::BoxPrimitive;
using physicstest::BuildEntity;
using physicstest::Collision;
using physicstest::CollisionBlock;
using physicstest::PhysicsTest;
using physicstest::Spatial;
using physicstest::SpatialBlock;

namespace
{

NHashedString Name(const char* text)
{
	return NHashedString(text, false);
}

// A physics component that lets shallow ledges through.
class LedgeIgnoringPhysics : public NPhysicsComponent
{
	NRTTI_DECLARE(LedgeIgnoringPhysics, NPhysicsComponent)

public:
	explicit LedgeIgnoringPhysics(EEnforcement) : NPhysicsComponent(EEnforcement_None) {}
	bool IgnoreShallowLedges() override { return true; }
};

// Counts calls of the plain delegate function below, which has no state of its own; the test that
// uses it sets it back to zero first.
int gOtherHits = 0;
void CountHitOther(NEntity*, NCollisionInterface*, NCollisionInterface*, const NCollisionResult&)
{
	++gOtherHits;
}

} // namespace

TEST_F(PhysicsTest, BodyIsActiveAndSwitchingCollisionOnKeepsOnlyTheActivePrimaryOn)
{
	std::unique_ptr<NEntity> entity = BuildEntity(
	    {SpatialBlock(NVec3()), CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 2, 1), {{"Default", "True"}}),
	                                                BoxPrimitive("Crouch", NVec3(1, 1, 1))})});
	NCollisionComponent* c = Collision(entity);
	NCollisionInterface* body = c->GetPrimitiveByName(Name("Body"));
	NCollisionInterface* crouch = c->GetPrimitiveByName(Name("Crouch"));
	ASSERT_NE(body, nullptr);
	ASSERT_NE(crouch, nullptr);
	EXPECT_EQ(c->GetActivePrimitive(), body);
	EXPECT_EQ(c->GetPrimitiveByName(gEmptyStr), body) << "the empty name stands for the default";
	EXPECT_TRUE(body->GetCollision());
	EXPECT_TRUE(crouch->GetCollision());
	EXPECT_TRUE(crouch->GetPrimary());
	EXPECT_EQ(body->GetController(), Spatial(entity));
	// Both primitives are on after building, so this call isn't a repeat without effect: it keeps
	// the active Body on and turns the other primary off.
	c->SetCollision(true);
	EXPECT_TRUE(body->GetCollision());
	EXPECT_FALSE(crouch->GetCollision()) << "primary and not active";
	c->SetCollision(false);
	EXPECT_FALSE(body->GetCollision());
}

TEST_F(PhysicsTest, BoxBlocksReadExtentsOffsetsFiltersAndResponses)
{
	// This block gives no Filter, and the checks below expect a filter of 0 and a primitive that
	// is not primary.
	NDefFileNode point = entitytest::Node("Primitive", {{"Name", "Feet"}, {"Type", "Point"}});
	std::unique_ptr<NEntity> entity = BuildEntity(
	    {SpatialBlock(NVec3()),
	     CollisionBlock({{"Sweep", "0000000F"}},
	                    {BoxPrimitive("Odd", NVec3(3.5f, 8, 0), {{"Filter", "6"}, {"Response", "BOUNCE"}}), point,
	                     entitytest::Node("Primitive", {{"Name", "Odd"}, {"Response", "nonsense"}})})});
	NCollisionComponent* c = Collision(entity);
	EXPECT_EQ(c->SweepFilter, 15u);
	NCollisionBox* odd = Cast<NCollisionBox>(c->GetPrimitiveByName(Name("Odd")));
	ASSERT_NE(odd, nullptr);
	// Extents are half sizes, so the full width is 2 * 3.5 = 7, and an odd width shifts the box by
	// half a unit. The height 2 * 8 = 16 is even and gives no shift.
	EXPECT_FLOAT_EQ(odd->GetLocalOffset().x, 0.5f) << "twice 3.5 is odd";
	EXPECT_FLOAT_EQ(odd->GetLocalOffset().y, 0.0f) << "twice 8 is even";
	// The definition gives 0 for z, yet the box ends up with a half extent of 1.
	EXPECT_FLOAT_EQ(odd->HalfExtents.z, 1.0f);
	EXPECT_EQ(odd->GetCollisionFilterType(), 6u);
	EXPECT_EQ(odd->GetCollisionResponseType(), CollisionResponse_Slide) << "a later block changed only the response";
	EXPECT_EQ(odd->GetDefaultCollisionResponseType(), CollisionResponse_Slide);
	NCollisionInterface* feet = c->GetPrimitiveByName(Name("Feet"));
	ASSERT_NE(feet, nullptr);
	EXPECT_EQ(feet->GetCollisionFilterType(), 0u);
	EXPECT_FALSE(feet->GetPrimary());

	// Extents a definition gives that no 32-bit width holds: the box is built, its offset left alone, and
	// its width never converted (the sanitizer build checks float-to-integer conversions).
	const float infinity = std::numeric_limits<float>::infinity();
	for (const float extent :
	     {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, 1e30f, -1e30f, 1073741824.0f, 3e9f})
	{
		std::unique_ptr<NEntity> huge =
		    BuildEntity({SpatialBlock(NVec3()), CollisionBlock({}, {BoxPrimitive("Huge", NVec3(extent, extent, 1))})});
		NCollisionBox* box = Cast<NCollisionBox>(Collision(huge)->GetPrimitiveByName(Name("Huge")));
		ASSERT_NE(box, nullptr) << extent;
		EXPECT_FLOAT_EQ(box->GetLocalOffset().x, 0.0f) << extent;
		EXPECT_FLOAT_EQ(box->GetLocalOffset().y, 0.0f) << extent;
	}

	const NUtilVector<NString> none;
	struct Word
	{
		const char* Text;
		bool Sets;
	};
	// Only the word "true", in any case, sets the flag. "1" comes after three words that set it,
	// so false there shows that the flag was cleared and not merely left alone.
	for (const Word& w :
	     {Word{"True", true}, Word{"TRUE", true}, Word{"true", true}, Word{"1", false}, Word{"yes", false}})
	{
		c->ApplyDefinitionData(entitytest::Node("Collision", {{"Blocker", w.Text}, {"Sweep", "ff"}}), none, false);
		EXPECT_EQ(c->bBlocker, w.Sets) << w.Text;
	}
	EXPECT_EQ(c->SweepFilter, 255u);
}

// A box's extents or offset, or a point's offset, given a text no step may take: the primitive reads as
// with the key left out and one Dev Error line names the key and the text; a large number within the
// bound is taken. The mover so built, its box swept past a blocker for three seconds of steps, stays at
// a finite place.
TEST_F(PhysicsTest, APrimitivesNumberNoStepMayTakeReadsAsTheKeyLeftOut)
{
	struct Key
	{
		const char* Name;
		const char* Primitive; // "Body" (the box) or "Feet" (the point)
		const char* Block;     // "Extents" or "Offset"
		const char* Axis;
	};
	const Key keys[] = {{"the box's Extents X", "Body", "Extents", "X"},
	                    {"the box's Extents Y", "Body", "Extents", "Y"},
	                    {"the box's Offset Y", "Body", "Offset", "Y"},
	                    {"the point's Offset X", "Feet", "Offset", "X"}};
	struct Text
	{
		const char* Text;
		bool Taken;
	};
	// "1e39" is beyond the largest float, about 3.4e38. The next two fit in a float, but doubling
	// them doesn't: 2 * -1.8e38 is -3.6e38. "-5e11" is large and negative and is still taken.
	const Text texts[] = {{"nan", false},   {"inf", false},     {"-inf", false}, {"1e39", false},
	                      {"-3e38", false}, {"-1.8e38", false}, {"-5e11", true}};
	// The mover's blocks, the key given text (left out for null).
	const auto blocks = [](const Key& k, const char* text)
	{
		const auto vector = [&](const char* primitive, const char* block, const char* x, const char* y)
		{
			NDefFileNode v = entitytest::Node("Vector");
			const std::pair<const char*, const char*> keys[] = {{"X", x}, {"Y", y}};
			for (const auto& key : keys)
			{
				// True for the single combination of primitive, block and axis named by k; all
				// other keys keep their normal text.
				const bool damaged = std::string(primitive) == k.Primitive && std::string(block) == k.Block &&
				                     std::string(key.first) == k.Axis;
				// For a null text the chosen key is not written at all, which gives the reference
				// build.
				if (!damaged || text != nullptr)
					v.SetKeyValue(Name(key.first), damaged ? text : key.second);
			}
			return entitytest::With(entitytest::Node(block), {v});
		};
		NDefFileNode box = entitytest::Node("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "True"}});
		box.AddChild(vector("Body", "Extents", "6", "5"));
		box.AddChild(vector("Body", "Offset", "0", "-2"));
		NDefFileNode point = entitytest::Node("Primitive", {{"Name", "Feet"}, {"Type", "Point"}});
		point.AddChild(vector("Feet", "Offset", "3", "5"));
		NDefFileNode spatial = SpatialBlock(NVec3());
		// At 60 units a second the three seconds of steps below allow 180 units, enough to reach
		// the wall, which covers x 92 to 108.
		spatial.AddChild(entitytest::With(entitytest::Node("Velocity"), {physicstest::Vector(60, 0, 0)}));
		return std::vector<NDefFileNode>{spatial, CollisionBlock({}, {box, point})};
	};
	const std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(100, 0, 0), NVec3(8, 40, 1));
	for (const Key& k : keys)
	{
		// Returns copies of the offset and the half extents, so the result outlives the entity it
		// was read from. A point has no half extents and reports a zero vector.
		const auto read = [&](const std::unique_ptr<NEntity>& mover)
		{
			NCollisionInterface* primitive = Collision(mover)->GetPrimitiveByName(Name(k.Primitive));
			NCollisionBox* box = Cast<NCollisionBox>(primitive);
			return std::make_pair(primitive != nullptr ? primitive->GetLocalOffset() : NVec3(),
			                      box != nullptr ? box->HalfExtents : NVec3());
		};
		// The entity built here is gone at the end of this statement, so it can't get in the way
		// of the movers made below.
		const std::pair<NVec3, NVec3> leftOut = read(BuildEntity(blocks(k, nullptr)));
		for (const Text& t : texts)
		{
			const std::string what = std::string(k.Name) + " \"" + t.Text + "\"";
			std::unique_ptr<NEntity> mover;
			// The mover is declared outside the lambda so that it survives the log capture and can
			// then be stepped.
			const std::string said = entitytest::LoggedDuring([&]() { mover = BuildEntity(blocks(k, t.Text)); });
			ASSERT_NE(Collision(mover)->GetPrimitiveByName(Name(k.Primitive)), nullptr) << what << ": built";
			const std::pair<NVec3, NVec3> built = read(mover);
			if (t.Taken)
			{
				EXPECT_EQ(entitytest::CountOf(said, "Dev Error: "), 0u) << what << ": " << said;
				// In the pair from read, the offset comes first and the half extents second.
				const NVec3& vector = std::string(k.Block) == "Extents" ? built.second : built.first;
				EXPECT_EQ(std::string(k.Axis) == "X" ? vector.x : vector.y, -5e11f) << what << ": taken";
			}
			else
			{
				// Offset and extents are both compared, since a refused extent must not disturb
				// the offset worked out from it either.
				EXPECT_EQ(built.first, leftOut.first) << what << ": the offset as without the key";
				EXPECT_EQ(built.second, leftOut.second) << what << ": the extents as without the key";
				EXPECT_EQ(entitytest::CountOf(said, "Dev Error: "), 1u) << what << ": " << said;
				// For the first key and text this looks for: Extents X "nan".
				EXPECT_NE(said.find(std::string(k.Block) + " " + k.Axis + " \"" + t.Text + "\""), std::string::npos)
				    << what << ": names the key and the text: " << said;
			}
			NCollisionInterface* box = Collision(mover)->GetActivePrimitive();
			ASSERT_NE(box, nullptr) << what;
			bool finite = true;
			// 192 steps of 1/64 make exactly 3 seconds. The loop stops at the first bad step, so a
			// broken case reports one failure instead of one for each remaining step.
			for (int step = 0; step < 192 && finite; ++step)
			{
				Spatial(mover)->Integrate(1.0f / 64.0f);
				const NVec3 at = box->GetStandardPosition();
				const NAABB rest = box->GetStandardRestingAABB();
				// The resting bounds are checked as well as the position, since an extent can
				// spoil the bounds while the position stays finite.
				finite = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(rest.Min.x) &&
				         std::isfinite(rest.Min.y) && std::isfinite(rest.Max.x) && std::isfinite(rest.Max.y);
				EXPECT_TRUE(finite) << what << ": step " << step << ", the box at (" << at.x << ", " << at.y << ")";
			}
		}
	}
}

TEST_F(PhysicsTest, ATypedBlockOverAStoredNameReplacesAndDeletesTheOldPrimitive)
{
	std::unique_ptr<NEntity> entity =
	    BuildEntity({SpatialBlock(NVec3()), CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 1, 1))})});
	NCollisionComponent* c = Collision(entity);
	// One primitive leaves the space for each one that enters, so an unchanged count shows that
	// the replaced box didn't stay behind.
	const uint32_t before = NCollisionSpace::GetInstance()->GetPrimitiveCount();
	const NUtilVector<NString> none;
	c->ApplyDefinitionData(CollisionBlock({}, {BoxPrimitive("Body", NVec3(2, 2, 1))}), none, false);
	EXPECT_EQ(NCollisionSpace::GetInstance()->GetPrimitiveCount(), before) << "the old box left the space";
	NCollisionBox* replacement = new NCollisionBox(EEnforcement_None);
	c->AddPrimitive(replacement, Name("Body"));
	// The stored primitive and the new one are the same object here. Handling this as a normal
	// replacement would delete the very box being stored.
	c->AddPrimitive(replacement, Name("Body"));
	EXPECT_EQ(NCollisionSpace::GetInstance()->GetPrimitiveCount(), before) << "storing the same one again keeps it";
	EXPECT_EQ(c->GetPrimitiveByName(Name("Body")), replacement);
}

TEST_F(PhysicsTest, AShallowLedgeBlocksOnlyFromAbove)
{
	// Up is -y, so the mover's start at y = -10 is above the ledge and its sweep to y = 10 goes
	// down.
	NPhysicsGlobals::WorldUp = NVec3(0, -1, 0);
	std::unique_ptr<NEntity> ledge = BuildEntity(
	    {SpatialBlock(NVec3()),
	     CollisionBlock({{"ShallowLedge", "True"}}, {BoxPrimitive("Body", NVec3(4, 1, 1), {{"Default", "True"}})})});
	std::unique_ptr<NEntity> mover = physicstest::MoverBox(NVec3(0, -10, 0), NVec3(1, 1, 1));
	NCollisionInterface* body = Collision(mover)->GetActivePrimitive();
	struct Case
	{
		const char* What;
		NVec3 From;
		NVec3 To;
		bool Blocked;
	};
	const Case cases[] = {
	    {"landing from above", NVec3(0, -10, 0), NVec3(0, 10, 0), true},
	    {"rising from below", NVec3(0, 10, 0), NVec3(0, -10, 0), false},
	    {"from the side", NVec3(-20, 0, 0), NVec3(20, 0, 0), false},
	};
	for (const Case& c : cases)
	{
		NUtilVector<NCollisionResult> results;
		(void)NCollisionSpace::GetInstance()->Sweep(results, body, c.From, c.To, 0, 0xffffffffu);
		// The last result holds the place where the sweep ended, which equals the requested end
		// only if nothing stopped it.
		const bool stopped = results.Data[results.Count - 1].Position != c.To;
		EXPECT_EQ(stopped, c.Blocked) << c.What;
	}
	LedgeIgnoringPhysics* physics = new LedgeIgnoringPhysics(EEnforcement_None);
	// Stored under the base class's name, so that code asking the entity for an NPhysicsComponent
	// finds this derived one.
	mover->AdoptComponent(physics, NPhysicsComponent::StaticGetClassName());
	// This repeats the sweep that was blocked in the first case. Only the added physics component
	// differs, so it alone explains the free passage.
	NUtilVector<NCollisionResult> results;
	(void)NCollisionSpace::GetInstance()->Sweep(results, body, NVec3(0, -10, 0), NVec3(0, 10, 0), 0, 0xffffffffu);
	EXPECT_EQ(results.Data[results.Count - 1].Position, NVec3(0, 10, 0)) << "a mover that ignores ledges passes";
}

TEST_F(PhysicsTest, ABlockedActivationWaitsForTheFirstFreeTick)
{
	std::unique_ptr<NEntity> entity = BuildEntity(
	    {SpatialBlock(NVec3()), CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 1, 1), {{"Default", "True"}}),
	                                                BoxPrimitive("Tall", NVec3(1, 4, 1))})});
	// The wall covers y 3.5 to 5.5. Body reaches only to 1, but Tall reaches to 4 and would
	// overlap it by half a unit.
	std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(0, 4.5f, 0), NVec3(2, 1, 1));
	NCollisionComponent* c = Collision(entity);
	// Leaves Body on and Tall off, so the later check that Tall is on shows that the state moved
	// with the activation.
	c->SetCollision(true);
	c->ActivatePrimitive(Name("Tall"));
	EXPECT_EQ(c->GetActivePrimitiveName(), Name("Body")) << "Tall would overlap the wall";
	EXPECT_EQ(c->QueuedPrimitiveName, Name("Tall"));
	// The component retries the queued name on its tick. Nothing has moved yet, so the request has
	// to stay queued.
	NTickableManager::GetInstance()->Tick(1.0f / 60.0f, 2);
	EXPECT_EQ(c->QueuedPrimitiveName, Name("Tall")) << "still blocked";
	Spatial(wall)->Game_Curr.Position = NVec3(0, 20, 0);
	NTickableManager::GetInstance()->Tick(1.0f / 60.0f, 2);
	EXPECT_EQ(c->GetActivePrimitiveName(), Name("Tall"));
	// The null name means that nothing is queued. The empty name is a real request for the default
	// primitive, so the two must not be mixed up.
	EXPECT_EQ(c->QueuedPrimitiveName, gNullStr);
	EXPECT_TRUE(c->GetActivePrimitive()->GetCollision()) << "the collision state moved over";
	EXPECT_FALSE(c->GetPrimitiveByName(Name("Body"))->GetCollision());

	// The wall now covers y 0.5 to 2.5, which overlaps Body's top at 1 and blocks the way back.
	Spatial(wall)->Game_Curr.Position = NVec3(0, 1.5f, 0);
	c->ActivatePrimitive(gEmptyStr);
	EXPECT_EQ(c->QueuedPrimitiveName, gEmptyStr) << "back to Body is blocked now";
	c->ActivatePrimitive(Name("Tall"));
	EXPECT_EQ(c->QueuedPrimitiveName, gNullStr) << "asking for the active override clears the queue";

	entity->AddComponent<NAttachmentComponent>();
	EXPECT_TRUE(c->GetMayIntersectBlockers());
	// The wall still overlaps Body, so this switch goes through only because an attached entity
	// may intersect blockers.
	c->ActivatePrimitive(gEmptyStr);
	EXPECT_EQ(c->GetActivePrimitiveName(), Name("Body")) << "attached entities switch regardless";
}

TEST_F(PhysicsTest, SwitchingCollisionOnInsideAnotherRaisesTheTouchEventsOnBoth)
{
	entitytest::LogicTables tables;
	NLogicApplicator::AddActionCallback(&entitytest::ActionLog::Callback);
	entitytest::ActionLog::Entries.clear();
	// The prefix goes in front of the event name in each logged text, which tells a's events from
	// b's.
	auto touchBlock = [](const char* prefix)
	{
		NDefFileNode block = CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 1, 1), {{"Default", "True"}})});
		for (const char* event : {"OnTouchedOther", "OnTouchedByOther", "OnTouch"})
		{
			const std::string text = std::string(prefix) + event;
			block.AddChild(
			    entitytest::With(entitytest::Node("Event", {{"Name", event}}), {entitytest::ActionNode(text.c_str())}));
		}
		return block;
	};
	std::unique_ptr<NEntity> a = BuildEntity({SpatialBlock(NVec3()), touchBlock("a")});
	// With half extents of 1, a covers x -1 to 1 and b covers 0 to 2, so they overlap from the
	// start.
	std::unique_ptr<NEntity> b = BuildEntity({SpatialBlock(NVec3(1, 0, 0)), touchBlock("b")});
	gOtherHits = 0;
	Collision(b)->OnHitOtherDelegate.Functions.push(&CountHitOther);
	// Collision is on after building, so it is switched off first to make the later call a real
	// change. The log is cleared after that, leaving only events from switching on.
	Collision(a)->SetCollision(false);
	entitytest::ActionLog::Entries.clear();
	Collision(a)->SetCollision(true);
	const std::vector<std::string> texts = entitytest::ActionLog::Texts();
	// Looks each text up without regard to order or repeats, so the order in which the two sides
	// are told is left open.
	for (const char* expected :
	     {"aOnTouchedOther", "aOnTouchedByOther", "aOnTouch", "bOnTouchedOther", "bOnTouchedByOther", "bOnTouch"})
		EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
	// The delegate sits on b while a did the switching, so one call shows that the other side is
	// told as well, and only once.
	EXPECT_EQ(gOtherHits, 1);
}

namespace
{
// The component that the next touch should switch on, or null for none. The delegate uses it once
// and clears it.
NCollisionComponent* gSwitchFromTouch = nullptr;
std::vector<NCollisionInterface*> gTouchedByA;

void RecordAndSwitchAnother(NEntity*, NCollisionInterface*, NCollisionInterface* other, const NCollisionResult&)
{
	gTouchedByA.push_back(other);
	NCollisionComponent* another = gSwitchFromTouch;
	// Cleared before the nested switch, because that switch touches a and runs this same delegate
	// again. Clearing it afterwards would make the two calls repeat without end.
	gSwitchFromTouch = nullptr;
	if (another != nullptr)
		another->SetCollision(true);
}
} // namespace

TEST_F(PhysicsTest, ATouchEventThatSwitchesCollisionLeavesTheRunningSwitchIntact)
{
	std::unique_ptr<NEntity> a = physicstest::MoverBox(NVec3(), NVec3(2, 2, 1));
	std::unique_ptr<NEntity> b = physicstest::MoverBox(NVec3(1, 0, 0), NVec3(1, 1, 1));
	std::unique_ptr<NEntity> c = physicstest::MoverBox(NVec3(-1, 0, 0), NVec3(1, 1, 1));
	// Covers x -3 to -1 and y 2 to 4, so it meets a, whose top edge is y = 2, exactly along that
	// edge and stays clear of b and c. Its own switch therefore reports a alone.
	std::unique_ptr<NEntity> d = physicstest::MoverBox(NVec3(-2, 3, 0), NVec3(1, 1, 1));
	gTouchedByA.clear();
	Collision(a)->OnHitOtherDelegate.Functions.push(&RecordAndSwitchAnother);
	// Armed only now, after all four are built, so that the first touch raised by a's switch is
	// the one that uses it.
	gSwitchFromTouch = Collision(d);
	Collision(a)->SetCollision(true);
	EXPECT_EQ(gSwitchFromTouch, nullptr) << "the nested switch ran";
	NCollisionInterface* pb = Collision(b)->GetActivePrimitive();
	NCollisionInterface* pc = Collision(c)->GetActivePrimitive();
	NCollisionInterface* pd = Collision(d)->GetActivePrimitive();
	// b, then d's own switch (raised inside a's first touch) touching a, then the rest of a's.
	const std::vector<NCollisionInterface*> expected = {pb, pd, pc, pd};
	const std::vector<NCollisionInterface*>& ownTouches = gTouchedByA;
	EXPECT_EQ(ownTouches, expected) << "a's own switch still met b, c and d in order";
}
