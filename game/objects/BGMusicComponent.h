#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The room's background music. Only the class is here so far: it reads nothing and saves nothing.
// Ticked each fixed step and rendered frame; does nothing yet.
class BGMusicComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BGMusicComponent, NSerialComponent)

public:
	explicit BGMusicComponent(EEnforcement);
	~BGMusicComponent() override = default;

	// "BGMusic".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The definition tags "Music" and "BGMusic".
	static const NComponentTableRow CreationRow;
};
