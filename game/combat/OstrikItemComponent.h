#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The special items that have already dropped for its entity (the player). Loot tables marked
// OstrikHack leave these names out (ignoring case) and append what they drop (unless the exact name
// is held), so each special item drops once while the entity lives. Reads nothing and saves nothing:
// a loaded or new player starts with an empty list.
class OstrikItemComponent : public NSerialComponent
{
	NRTTI_DECLARE(OstrikItemComponent, NSerialComponent)

public:
	explicit OstrikItemComponent(EEnforcement);
	~OstrikItemComponent() override = default;

	// "OstrikItem".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Drop names, in the order they dropped.
	NUtilVector<NString> HeldItems;

	// The definition tag "OstrikItem".
	static const NComponentTableRow CreationRow;
};
