#pragma once

#include "entity/NDefinitionApplicator.h"
#include "core/NUtilMap.h"
#include "entity/NSerialComponent.h"

// The entity's named random streams. Sorts first (key -100), so its streams load and save before the components that
// draw from them. Saves nothing yet.
class NRNGComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRNGComponent, NSerialComponent)

public:
	explicit NRNGComponent(EEnforcement);
	~NRNGComponent() override = default;

	// "RNG".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The next number in [0, 1) of the named stream, advancing it. A stream starts on first use,
	// seeded from its name, so the same draws repeat from run to run.
	float GetFloat_1Exc(const NHashedString& stream);
	// The query row of "roll".
	static void AddQueryRows();

	// The engine's creation-table row: "RNG".
	static const NComponentTableRow CreationRow;

private:
	// The state of each named stream.
	NUtilMap<uint32_t, NHashedString> Streams;
};
