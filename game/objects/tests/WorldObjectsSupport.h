#pragma once

// The world objects' tests: entities assembled from definition blocks in a real collision space
// (the physics tests' builders), the game's seam answered by the recording fake, steps of 1/60 s
// with WorldUp (0, -1, 0).
#include <memory>
#include <optional>
#include <vector>

#include "procgen/tests/FakeWorldHost.h"
#include "PhysicsBodySupport.h"
#include "PhysicsTestSupport.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/EntityTestSupport.h"
#include "entity/NSerialComponent.h"

namespace worldobjects
{

inline const NUtilVector<NString>& NoStrings()
{
	static const NUtilVector<NString> none;
	return none;
}

// The component of class T added to entity and given block (a definition, or a saved block with
// fromSave).
template <class T> T* Give(NEntity* entity, const NDefFileNode& block, bool fromSave = false)
{
	T* component = entity->AddComponent<T>();
	component->ApplyDefinitionData(block, NoStrings(), fromSave);
	return component;
}
template <class T> T* Give(const std::unique_ptr<NEntity>& entity, const NDefFileNode& block, bool fromSave = false)
{
	return Give<T>(entity.get(), block, fromSave);
}

// The block a component writes into a save.
inline NDefFileNode Saved(NSerialComponent* component)
{
	NDefFileNode block = entitytest::Node(component->GetSerialDataTag().getString());
	NUtilVector<NString> strings;
	component->CollateSerialData(block, strings);
	return block;
}

// The fixture: the platformer's globals, the action log and the fake game (time 0, no player).
class WorldObjectsTest : public physicstest::PlatformerTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// One fixed step: the clock and the game time advance by dt, then the tick manager ticks group 2.
	void Step(float dt = 1.0f / 60.0f);
	// Only the render group's passes (mask 4).
	void RenderFrame();

	entitytest::RecordingTables Tables;
	FakeWorldHost Game;
	// The facing components' scalars, as their own host answers them; installed by SetUp, after the
	// base fixture has emptied the slot.
	std::optional<physicstest::FakeFacingHost> Facing;
};

} // namespace worldobjects
