#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <cstdint>

#include "core/NEntity.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsClock.h"

class NPhysicsComponent;

// What the room benchmarks share: a clock of 1/60 s steps and the boxes their rooms are built of.
namespace benchroom
{

class StepClock : public NPhysicsClock
{
public:
	float GetGameTime() const override { return Time; }
	float GetStepLength() const override { return 1.0f / 60.0f; }
	float GetInterpolationFraction() const override { return 1.0f; }
	float Time = 0.0f;
};

// For its lifetime: world up is (0, -1, 0) and clock is the physics clock; both are put back after.
class RoomGlobals
{
public:
	explicit RoomGlobals(StepClock& clock);
	~RoomGlobals();
	RoomGlobals(const RoomGlobals&) = delete;
	RoomGlobals& operator=(const RoomGlobals&) = delete;

private:
	NVec3 OldUp;
};

// A definition block of the given keys.
NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, std::string>> keys = {});
// A "Vector" block of v.
NDefFileNode Vector(const NVec3& v);
// An entity with a spatial component at position and one box of the given half extents; physics adds
// a physics component that walks at 60 and jumps 32 or 16 high.
std::unique_ptr<NEntity> BoxEntity(const NVec3& position, const NVec3& extents, bool blocker, bool physics);
// The same components given to an entity made elsewhere (an entity class of the game).
void MakeBoxEntity(NEntity* entity, const NVec3& position, const NVec3& extents, bool blocker, bool physics);

// The step benchmarks' static tiles, appended in this order: a floor of 150 at y 40, with ceiling a
// row of 100 platforms at y 0, and 50 wall tiles at both ends.
void AddTileRoom(std::vector<std::unique_ptr<NEntity>>& tiles, bool ceiling);
// Body i of the room's walkers: a physics box standing on the floor, 2.9 to the right of the last.
std::unique_ptr<NEntity> RoomBody(int i);
// Every body's calculate pass on the script of step: each walks back and forth for 90 steps at a time
// and jumps now and then, on its own phase.
void WalkAndJump(const std::vector<NPhysicsComponent*>& physics, int64_t step, float dt);
// Every body's commit pass.
void CommitBodies(const std::vector<NPhysicsComponent*>& physics, float dt);

} // namespace benchroom
