/*
 * Drives the fixture's time by hand: a step moves both clocks before ticking, so whatever ticks
 * reads the new time.
 */
#include "WorldObjectsSupport.h"

#include "components/NFacingComponent.h"
#include "core/NTickableManager.h"

namespace worldobjects
{

void WorldObjectsTest::SetUp()
{
	PlatformerTest::SetUp();
	Facing.emplace(&NFacingComponent::FacingScalarOf);
	Game.bGenerate = false;
}

void WorldObjectsTest::TearDown()
{
	PlatformerTest::TearDown();
}

void WorldObjectsTest::Step(float dt)
{
	Clock.Time += dt;
	Game.GameTime += dt;
	NTickableManager::GetInstance()->Tick(dt, ETickGroup_GameFixed);
}

void WorldObjectsTest::RenderFrame()
{
	// A zero delta runs the drawing passes without moving time.
	NTickableManager::GetInstance()->Tick(0.0f, ETickGroup_Render);
}

} // namespace worldobjects
