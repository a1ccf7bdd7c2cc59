#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/NEntity.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsClock.h"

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

// A definition block of the given keys.
NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, std::string>> keys = {});
// A "Vector" block of v.
NDefFileNode Vector(const NVec3& v);
// An entity with a spatial component at position and one box of the given half extents; physics adds
// a physics component that walks at 60 and jumps 32 or 16 high.
std::unique_ptr<NEntity> BoxEntity(const NVec3& position, const NVec3& extents, bool blocker, bool physics);
// The same components given to an entity made elsewhere (an entity class of the game).
void MakeBoxEntity(NEntity* entity, const NVec3& position, const NVec3& extents, bool blocker, bool physics);

} // namespace benchroom
