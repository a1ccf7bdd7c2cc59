#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Sine-wave motion. Only the class is here so far: it reads nothing and saves nothing. Ticked each
// fixed step and rendered frame; does nothing yet.
class SineWaveComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(SineWaveComponent, NSerialComponent)

public:
	explicit SineWaveComponent(EEnforcement);
	~SineWaveComponent() override = default;

	// "SineWave".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tag "SineWave".
	static const NComponentTableRow CreationRow;
};
