#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The run's win and loss streak on the session event entity: consecutive wins as a positive count,
// consecutive losses as a negative one, 0 before the first result. Saved under "Streak".
class StreakComponent : public NSerialComponent
{
	NRTTI_DECLARE(StreakComponent, NSerialComponent)

public:
	explicit StreakComponent(EEnforcement);
	~StreakComponent() override = default;

	// The base, then "Streak" when the block's EZNode has it.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Streak".
	NHashedString GetSerialDataTag() override;
	// "Streak" ("%d").
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// A won run: a losing streak becomes 1, else the streak grows by 1 (held at the 32-bit limit).
	void AddWin();
	// A lost run: a winning streak becomes -1, else the streak shrinks by 1 (held at the 32-bit limit).
	void AddLoss();

	int32_t Streak = 0;

	// The definition tag "Streak".
	static const NComponentTableRow CreationRow;
};
