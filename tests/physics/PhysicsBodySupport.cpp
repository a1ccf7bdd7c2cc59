#include "PhysicsBodySupport.h"

#include <string>

#include "entity/EntityTestSupport.h"

namespace physicstest
{

NDefFileNode PhysicsBlock(float footSpeed, std::initializer_list<float> heights, float jumpTime, float shortJumpScalar)
{
	const std::string foot = std::to_string(footSpeed);
	const std::string time = std::to_string(jumpTime);
	const std::string scalar = std::to_string(shortJumpScalar);
	NDefFileNode constants = entitytest::Node(
	    "Constants", {{"FootSpeed", foot.c_str()}, {"JumpTime", time.c_str()}, {"ShortJumpScalar", scalar.c_str()}});
	for (float height : heights)
	{
		const std::string text = std::to_string(height);
		constants.AddChild(entitytest::Node("Jump", {{"Height", text.c_str()}}));
	}
	return entitytest::With(entitytest::Node("Physics"), {constants});
}

PhysicsBody::PhysicsBody(const NVec3& position, const NDefFileNode& physicsBlock, std::vector<NDefFileNode> moreBlocks)
{
	std::vector<NDefFileNode> blocks = {
	    SpatialBlock(position),
	    CollisionBlock({}, {BoxPrimitive("Body", NVec3(0.5f, 1.0f, 0.5f), {{"Default", "True"}})}), physicsBlock};
	for (const NDefFileNode& block : moreBlocks)
		blocks.push_back(block);
	Entity = BuildEntity(blocks);
	Physics = Entity->GetComponent<NPhysicsComponent>();
	Body = Entity->GetComponent<NSpatialComponent>();
}

void PhysicsBody::Step(TestClock& clock, const NVec3& move, bool jumpPressed, bool jumpHeld, float dt)
{
	clock.Time += dt;
	clock.Step = dt;
	Physics->Function1_GravityUpkeep(jumpHeld);
	Physics->Function2_ApplyMoveAttempt(move, jumpPressed, jumpHeld, false, dt, false);
	Physics->Function3_PrepareIntegration(move, jumpPressed, false);
	Physics->Function4_CommitUpkeep(dt);
	Physics->Function5_Integrate(dt);
	Physics->Function6_ApplyTerminalVelocity();
	Physics->Function7_TickGracePeriods(dt);
}

void PlatformerTest::SetUp()
{
	PhysicsTest::SetUp();
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	NPhysicsHealthHost::Install(nullptr);
}

} // namespace physicstest
