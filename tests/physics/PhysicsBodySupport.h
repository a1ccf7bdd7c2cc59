#pragma once

#include <memory>
#include <vector>

#include "PhysicsTestSupport.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace physicstest
{

// A "Physics" block with one unnamed "Constants" set: foot speed, rise time, short-jump scalar and
// one "Jump" child per height.
NDefFileNode PhysicsBlock(float footSpeed, std::initializer_list<float> heights, float jumpTime = 0.3f,
                          float shortJumpScalar = 0.5f);

// The small test entity: a 1 x 2 x 1 box body with spatial, collision and physics components,
// stepped the way an owner calls the step functions in its two passes. The clock advances by the
// step before the passes run, as the fixed game step does.
class PhysicsBody
{
public:
	PhysicsBody(const NVec3& position, const NDefFileNode& physicsBlock, std::vector<NDefFileNode> moreBlocks = {});

	// One fixed step of dt with this input.
	void Step(TestClock& clock, const NVec3& move, bool jumpPressed, bool jumpHeld, float dt = 1.0f / 60.0f);

	std::unique_ptr<NEntity> Entity;
	NPhysicsComponent* Physics = nullptr;
	NSpatialComponent* Body = nullptr;
};

// The physics tests' fixture: the game's world plane (WorldUp (0, -1, 0)), and no health host.
class PlatformerTest : public PhysicsTest
{
protected:
	void SetUp() override;
};

} // namespace physicstest
