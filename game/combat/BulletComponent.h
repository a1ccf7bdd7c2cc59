#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Emits its entity's bullets. Only the class is here so far: it reads nothing and saves nothing.
// Ticked each fixed step and rendered frame; does nothing yet.
class BulletComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BulletComponent, NSerialComponent)

public:
	explicit BulletComponent(EEnforcement);
	~BulletComponent() override = default;

	// "Bullet".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "Bullet".
	static const NComponentTableRow CreationRow;
};
