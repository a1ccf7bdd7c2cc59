#pragma once

#include "base/DoorLink.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Wires the door a generated door proxy built: names it after the door link of the proxy's room and
// gives its teleport a default destination at the door on the other side. Acts once per build; saves
// nothing.
class TeleportHelperComponent : public NSerialComponent
{
	NRTTI_DECLARE(TeleportHelperComponent, NSerialComponent)

public:
	explicit TeleportHelperComponent(EEnforcement);
	~TeleportHelperComponent() override = default;

	// The base's, then: the owner gets a teleport and a name component when it lacks them; when the
	// builder is a door proxy, the teleport's default destination (wiped) is the other side's room
	// and door of the current map, and the owner is named after its own side.
	void PostLoad(NHandle builder, bool bHadPackage) override;
	// "TeleportHelper".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "TeleportHelper".
	static const NComponentTableRow CreationRow;
};
