/*
 * Builds a boxed, walking actor from component blocks and advances it by fixed steps, moving the
 * shared clock on first and then running the calculate pass before the commit pass.
 */
#include "TileActorSupport.h"

#include "player/TavrinEntity.h"

namespace tiletest
{

std::unique_ptr<NEntity> Actor(const NVec3& position, float jumpTime)
{
	std::unique_ptr<NEntity> actor(new TavrinEntity(EEnforcement_None));
	physicstest::ApplyBlocks(
	    actor.get(),
	    {physicstest::SpatialBlock(position),
	     physicstest::CollisionBlock({}, {physicstest::BoxPrimitive("Body", NVec3(3, 4, 1), {{"Default", "True"}})}),
	     physicstest::PhysicsBlock(60.0f, {32.0f}, jumpTime)});
	return actor;
}

void Step(physicstest::TestClock& clock, NEntity& actor)
{
	const float dt = 1.0f / 60.0f;
	clock.Time += dt;
	clock.Step = dt;
	// The cast is unchecked: pass only a TavrinEntity, such as Actor returns.
	TavrinEntity& entity = static_cast<TavrinEntity&>(actor);
	entity.Tick_CalcUpdate(dt, 2);
	entity.Tick_CommitUpdate(dt, 2);
}

} // namespace tiletest
