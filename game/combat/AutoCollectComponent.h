#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Gives a spawned pickup one burst: on the first fixed step after it is set up, a speed of
// BurstSpeed in a direction drawn from the C library's rand() is added to its velocity. Reads nothing
// and saves nothing, so an entity rebuilt from a save bursts again.
class AutoCollectComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(AutoCollectComponent, NSerialComponent)

public:
	static constexpr float BurstSpeed = 100.0f;

	explicit AutoCollectComponent(EEnforcement);
	~AutoCollectComponent() override = default;

	// The base's; then the burst is due again.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "AutoCollect".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The first fixed step (mask with the game's fixed group) spends the burst: with a spatial
	// component its velocity gains the burst and its drawn states restart there; without one it is
	// spent for nothing. Rendered frames do nothing.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	bool bBurstDone = false;

	// The definition tag "AutoCollect".
	static const NComponentTableRow CreationRow;
};
