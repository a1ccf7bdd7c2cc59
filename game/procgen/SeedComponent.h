#pragma once

// The fixed-time seed of a run, carried by the session entity and saved with it. Random streams that
// ask for the time seed combine it with their entity's GUID, so their draws repeat until a reroll.
#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class SeedComponent : public NSerialComponent
{
	NRTTI_DECLARE(SeedComponent, NSerialComponent)

public:
	explicit SeedComponent(EEnforcement);
	~SeedComponent() override = default;

	// Events, then FixedTimeSeed from the block's "EZNode" child; without it the seed is kept.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// After loading: a seed still 0 takes the clock (and is logged).
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Seed".
	NHashedString GetSerialDataTag() override;
	// FixedTimeSeed into the "EZNode" child, in decimal (a seed with the top bit set reads negative).
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Stepping a seed that is not 0 adds one (wrapping at 32 bits); anything else takes the clock.
	void Reroll(bool step);

	// The clock in seconds since 1970, truncated to 32 bits; tests may point it elsewhere.
	static uint32_t (*Clock)();

	// The game's creation-table row: "Seed".
	static const NComponentTableRow CreationRow;

	// 0: no seed taken yet.
	int32_t fixedTimeSeed = 0;
	// Whether PostLoad took the clock (no seed was saved or defined); never saved, never cleared.
	bool bSeededByClock = false;

private:
	void LogSeed() const;
};
