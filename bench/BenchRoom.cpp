/*
 * Builds the benchmarks' rooms from definition blocks made in memory and drives their physics
 * bodies through fixed steps. Boxes are configured through the components' ApplyDefinitionData. A
 * RoomGlobals object sets the shared world up and clock while a room is in use. In a step,
 * WalkAndJump runs functions 1 to 3 on the bodies and CommitBodies then runs 4 to 7.
 */
#include "BenchRoom.h"

#include "entity/NDefinedComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace benchroom
{

NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, std::string>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first, false), key.second.c_str());
	return node;
}

NDefFileNode Vector(const NVec3& v)
{
	// Numbers travel as text with six decimals, so 0.5 is stored as "0.500000" and finer detail is
	// lost.
	return Block("Vector", {{"X", std::to_string(v.x)}, {"Y", std::to_string(v.y)}, {"Z", std::to_string(v.z)}});
}

// An entity with a spatial component at position and one box of the given half extents.
std::unique_ptr<NEntity> BoxEntity(const NVec3& position, const NVec3& extents, bool blocker, bool physics)
{
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	MakeBoxEntity(entity.get(), position, extents, blocker, physics);
	return entity;
}

void MakeBoxEntity(NEntity* entity, const NVec3& position, const NVec3& extents, bool blocker, bool physics)
{
	NDefFileNode spatial = Block("Spatial");
	NDefFileNode place = Block("Position");
	place.AddChild(Vector(position));
	spatial.AddChild(place);
	NDefFileNode collision = Block("Collision", {{"Blocker", blocker ? "True" : "False"}});
	NDefFileNode primitive = Block("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "True"}});
	NDefFileNode size = Block("Extents");
	size.AddChild(Vector(extents));
	primitive.AddChild(size);
	collision.AddChild(primitive);

	// Every component is made before the first receives its data, and the spatial data, with the
	// position, is applied first.
	const NUtilVector<NString> noTemplates;
	NDefinedComponent* spatialComponent = NSpatialComponent::CreationRow.Make(entity);
	NDefinedComponent* collisionComponent = NCollisionComponent::CreationRow.Make(entity);
	NDefinedComponent* physicsComponent = physics ? NPhysicsComponent::CreationRow.Make(entity) : nullptr;
	spatialComponent->ApplyDefinitionData(spatial, noTemplates, false);
	collisionComponent->ApplyDefinitionData(collision, noTemplates, false);
	if (physicsComponent != nullptr)
	{
		NDefFileNode block = Block("Physics");
		NDefFileNode constants =
		    Block("Constants", {{"FootSpeed", "60"}, {"JumpTime", "0.3"}, {"ShortJumpScalar", "0.5"}});
		constants.AddChild(Block("Jump", {{"Height", "32"}}));
		constants.AddChild(Block("Jump", {{"Height", "16"}}));
		block.AddChild(constants);
		physicsComponent->ApplyDefinitionData(block, noTemplates, false);
	}
}

// The old up vector is saved before the body overwrites it. Only the clock's address is kept, so
// the clock must outlive this object.
RoomGlobals::RoomGlobals(StepClock& clock) : OldUp(NPhysicsGlobals::WorldUp)
{
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	NPhysicsClock::Installed = &clock;
}

RoomGlobals::~RoomGlobals()
{
	// The clock pointer becomes null whatever it held before, while world up gets its saved value
	// back.
	NPhysicsClock::Installed = nullptr;
	NPhysicsGlobals::WorldUp = OldUp;
}

void AddTileRoom(std::vector<std::unique_ptr<NEntity>>& tiles, bool ceiling)
{
	for (int i = 0; i < 150; ++i)
		tiles.push_back(BoxEntity(NVec3(static_cast<float>(i) * 2.0f, 40.0f, 0.0f), NVec3(1, 1, 1), true, false));
	if (ceiling)
	{
		for (int i = 0; i < 100; ++i)
			tiles.push_back(BoxEntity(NVec3(static_cast<float>(i) * 3.0f, 0.0f, 0.0f), NVec3(1, 1, 1), true, false));
	}
	for (int i = 0; i < 50; ++i)
	{
		// Even i goes left and odd i right; i / 2 drops the remainder, so each pair shares a
		// height. The walls climb from y 40 to y -8 (i = 48 and 49), since up is negative y.
		const float x = i % 2 == 0 ? -2.0f : 300.0f;
		tiles.push_back(
		    BoxEntity(NVec3(x, 40.0f - static_cast<float>(i / 2) * 2.0f, 0.0f), NVec3(1, 1, 1), true, false));
	}
}

std::unique_ptr<NEntity> RoomBody(int i)
{
	// The box's underside starts at y 37 and the floor's top is y 39, so a body first drops 2
	// units. The last one stands at x 291.1, inside the right wall.
	return BoxEntity(NVec3(4.0f + static_cast<float>(i) * 2.9f, 36.0f, 0.0f), NVec3(0.5f, 1.0f, 0.5f), false, true);
}

void WalkAndJump(const std::vector<NPhysicsComponent*>& physics, int64_t step, float dt)
{
	for (size_t i = 0; i < physics.size(); ++i)
	{
		NPhysicsComponent* body = physics[i];
		// Seven steps of offset per body spread the turns and jumps out: at step 0, body 13 has
		// phase 91 and already walks left.
		const int64_t phase = step + static_cast<int64_t>(i) * 7;
		const NVec3 move((phase / 90) % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
		const bool pressed = phase % 50 == 0;
		// The button stays down for 15 steps, a quarter second at 60 steps a second, while pressed
		// is true on the first alone.
		const bool held = phase % 50 < 15;
		body->Function1_GravityUpkeep(held);
		body->Function2_ApplyMoveAttempt(move, pressed, held, false, dt, false);
		body->Function3_PrepareIntegration(move, pressed, false);
	}
}

void CommitBodies(const std::vector<NPhysicsComponent*>& physics, float dt)
{
	for (NPhysicsComponent* body : physics)
	{
		body->Function4_CommitUpkeep(dt);
		body->Function5_Integrate(dt);
		body->Function6_ApplyTerminalVelocity();
		body->Function7_TickGracePeriods(dt);
	}
}

} // namespace benchroom
