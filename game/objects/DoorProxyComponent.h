#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The stand-in of a door in a generated room: it builds the real door from its definition and passes
// itself as the builder. Class only so far.
class DoorProxyComponent : public NSerialComponent
{
	NRTTI_DECLARE(DoorProxyComponent, NSerialComponent)

public:
	explicit DoorProxyComponent(EEnforcement);
	~DoorProxyComponent() override = default;

	// "DoorProxy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "DoorProxy".
	static const NComponentTableRow CreationRow;
};
