#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// A pool of whole mana points with a maximum, drained by Damage from an enemy source with a short
// cooldown after each accepted drain, refilled by Heal, ResetMana and SetMana. A drain raises
// "OnDamaged" and, when it empties the pool, "OnDepleted", each followed by its callbacks. Not
// saved. Ticks in the fixed step to count the cooldown down. Main thread only.
class NManaComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NManaComponent, NSerialComponent)

public:
	explicit NManaComponent(EEnforcement);
	~NManaComponent() override = default;

	// Mana = value clamped to [0, MaxMana].
	void SetMana(int value);
	// MaxMana = value (any value), then Mana clamped to [0, value].
	void SetMaxMana(int value);
	void ResetMana();
	// Below the maximum: Mana = min(MaxMana, Mana + amount); else nothing. Raises no event.
	void Heal(int amount, NHandle source);
	// Drains amount (floored at 0) when the source is an enemy of the owner (sides are skipped when
	// the source names nothing or the owner has no side), the pool is not empty and no cooldown
	// runs. The cooldown (1 s for a player owner, else 0.275 s) and the new pool are in place before
	// "OnDamaged", the damaged callbacks and, on an empty pool, "OnDepleted" and its callbacks.
	void Damage(int amount, NHandle source);

	// Fixed step (mask bit 2): DrainCooldown -= dt, without a floor.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Nothing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Events, then "Max" (SetMaxMana) and "Default" (clamped to the new maximum).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Mana".
	NHashedString GetSerialDataTag() override;
	// Writes nothing: the pool is not saved.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Mana".
	static const NComponentTableRow CreationRow;

	// (owner entity, source), after "OnDepleted" and "OnDamaged".
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnDepleted;
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnDamaged;
	int32_t Mana = 3;
	int32_t MaxMana = 3;
	// Seconds; Damage is refused while above 0.
	float DrainCooldown = 0.0f;
};
