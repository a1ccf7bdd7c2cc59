#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The localised title of its entity. Only the class is here so far: it reads nothing and saves
// nothing.
class TitleComponent : public NSerialComponent
{
	NRTTI_DECLARE(TitleComponent, NSerialComponent)

public:
	explicit TitleComponent(EEnforcement);
	~TitleComponent() override = default;

	// "Title".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Title".
	static const NComponentTableRow CreationRow;
};
