/*
 * Runs an entity's remaining time down in the fixed step and has it deleted at the end, while
 * rendered frames near the end switch its visibility on and off. Both ticks share
 * LifetimeRemaining, but the flicker itself follows engine time.
 */
#include "components/NLifetimeComponent.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "components/NCameraComponent.h"
#include "core/NTableSine.h"
#include "components/NDeleteComponent.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsClock.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow NLifetimeComponent::CreationRow{&NComponentTableRow::Handle<NLifetimeComponent>, {"Lifetime"}};

NLifetimeComponent::NLifetimeComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The two factors are 1/2^31 and one full turn in radians, so where RAND_MAX is 2^31-1 the
	// phase can fall anywhere in the turn.
	FlickerStagger = static_cast<float>(std::rand()) * 4.656613e-10f * 6.2831855f;
}

void NLifetimeComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	static const NHashedString lifetimeKey("Lifetime");
	static const NHashedString slowKey("Slow");
	static const NHashedString fastKey("Fast");
	// An absent key leaves its field as it was, at first 10, 3 and 1 seconds.
	if (node.KeyValues.exists(lifetimeKey))
		LifetimeRemaining = node.GetKeyValue(lifetimeKey).GetFloat();
	if (node.KeyValues.exists(slowKey))
		SlowFlickerTime = node.GetKeyValue(slowKey).GetFloat();
	if (node.KeyValues.exists(fastKey))
		FastFlickerTime = node.GetKeyValue(fastKey).GetFloat();
	(void)DoEZLoad(node, NHashedString("LifetimeRemaining"), LifetimeRemaining);
	(void)DoEZLoad(node, NHashedString("FlickerStagger"), FlickerStagger);
}

NHashedString NLifetimeComponent::GetSerialDataTag()
{
	static const NHashedString tag("Lifetime", false);
	return tag;
}

void NLifetimeComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, NHashedString("LifetimeRemaining"), LifetimeRemaining);
	DoEZSave(block, NHashedString("FlickerStagger"), FlickerStagger);
}

void NLifetimeComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	LifetimeRemaining -= dt;
	if (LifetimeRemaining > 0.0f)
		return;
	// Without a delete component the entity stays and the countdown simply goes on below 0.
	if (NDeleteComponent* deleter = Resolve<NDeleteComponent>(Owner))
		deleter->TryDelete(true);
}

void NLifetimeComponent::Tick_CommitUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_Render) == 0)
		return;
	NRenderableComponent* renderable = Resolve<NRenderableComponent>(Owner);
	if (renderable == nullptr)
		return;
	// Outside both bands visibility is left alone, so a hidden entity is not shown again from
	// here.
	if (!(FastFlickerTime > LifetimeRemaining) && !(SlowFlickerTime > LifetimeRemaining))
		return;
	renderable->SetVisibility(FlickerVisibleAt(NPhysicsClock::EngineTime()));
}

bool NLifetimeComponent::FlickerVisibleAt(float t) const
{
	float rate = 0.0f;
	// The fast band is tested first because the bands overlap: at 0.5 seconds left with the
	// default times, both conditions hold. The rates are 20 and 10 turns a second, in radians.
	if (FastFlickerTime > LifetimeRemaining)
		rate = 125.66371f;
	else if (SlowFlickerTime > LifetimeRemaining)
		rate = 62.831856f;
	else
		return true;
	// Visible for the half of each turn where the sine is not negative, about 0.025 seconds on and
	// 0.025 off at the fast rate.
	return TableSine(FlickerStagger + rate * t) >= 0.0f;
}

float NLifetimeComponent::TableSine(float angle)
{
	return TableSine256(angle);
}
