/*
 * Guards a whole-number pool behind two gates: a drain must come from a hostile source, and it
 * must find points left and no cooldown running. Once accepted, the new state is stored first and
 * listeners are told afterwards, so they see the pool as it now stands. The fixed tick runs the
 * cooldown out, and definition data sets the starting values.
 */
#include "components/NManaComponent.h"

#include <algorithm>
#include <cstdint>

#include "components/NAllegianceComponent.h"
#include "core/NEntity.h"

const NComponentTableRow NManaComponent::CreationRow{&NComponentTableRow::Handle<NManaComponent>, {"Mana"}};

namespace
{
// Amounts are unbounded; sums saturate at the 32-bit range rather than wrap.
int32_t SaturatedSum(int64_t value)
{
	// Clamped in 64 bits before the narrowing cast: 2147483647 + 1 stays 2147483647 instead of
	// turning negative.
	return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}
} // namespace

NManaComponent::NManaComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NManaComponent::SetMana(int value)
{
	Mana = std::min(std::max(value, 0), MaxMana);
}

void NManaComponent::SetMaxMana(int value)
{
	MaxMana = value;
	Mana = std::min(std::max(Mana, 0), value);
}

void NManaComponent::ResetMana()
{
	Mana = MaxMana;
}

void NManaComponent::Heal(int amount, NHandle)
{
	if (Mana < MaxMana)
		Mana = std::min(MaxMana, SaturatedSum(static_cast<int64_t>(Mana) + amount));
}

void NManaComponent::Damage(int amount, NHandle source)
{
	NAllegianceComponent* own = Resolve<NAllegianceComponent>(this);
	NRTTIBase* sourceObject = source.Get();
	if (sourceObject != nullptr && own != nullptr)
	{
		NAllegianceComponent* theirs = Resolve<NAllegianceComponent>(sourceObject);
		// Once sides are compared, a source without an allegiance component counts as no enemy.
		if (theirs == nullptr || !NAllegianceComponent::IsEnemy(own, theirs))
			return;
	}
	if (Mana <= 0 || DrainCooldown > 0.0f)
		return;

	// Set before the events run, so a handler that calls Damage on this component again is refused
	// instead of recursing.
	DrainCooldown = own != nullptr && own->MyAllegiance == NAllegianceComponent::Allegiance_Player ? 1.0f : 0.275f;
	// Not capped at the maximum: a negative drain fills past it.
	Mana = std::max(SaturatedSum(static_cast<int64_t>(Mana) - amount), 0);

	NEntity* owner = Owner;
	const NHandle self = owner != nullptr ? owner->GetHandle() : NHandle();
	RunEvent(NHashedString("OnDamaged", false), self, source);
	dOnDamaged(owner, source);
	// Read again after the handlers: one that refills the pool during "OnDamaged" suppresses
	// "OnDepleted".
	if (Mana != 0)
		return;
	RunEvent(NHashedString("OnDepleted", false), self, source);
	dOnDepleted(owner, source);
}

void NManaComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) != 0)
		DrainCooldown -= dt;
}

void NManaComponent::Tick_CommitUpdate(float, unsigned char) {}

void NManaComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// "Max" alone does not fill the pool: a fresh component given "Max" 10 keeps 3 points.
	if (const NString* max = node.KeyValues(NHashedString("Max", false)))
		SetMaxMana(max->GetInt());
	if (const NString* value = node.KeyValues(NHashedString("Default", false)))
		Mana = std::min(std::max(value->GetInt(), 0), MaxMana);
}

NHashedString NManaComponent::GetSerialDataTag()
{
	static const NHashedString tag("Mana", false);
	return tag;
}

void NManaComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
