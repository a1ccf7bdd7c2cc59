#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Where a teleport leads: a map, a room of it and the entity to arrive at.
struct TeleportDestination
{
	NString Map;
	NPoint Room;
	NString Entity;
};

// A teleport's named destinations; the empty name is the default one. The move itself belongs to
// the player; this least form keeps the destinations. Saves nothing.
class TeleportComponent : public NSerialComponent
{
	NRTTI_DECLARE(TeleportComponent, NSerialComponent)

public:
	explicit TeleportComponent(EEnforcement);
	~TeleportComponent() override = default;

	// Adds the destination under name; with wipe an earlier one of that name is replaced, without it
	// an earlier one stays.
	void AddDestination(const NString& map, const NPoint& room, const NString& entity, bool wipe,
	                    const NHashedString& name);
	// The destination under name, or null.
	const TeleportDestination* GetDestination(const NHashedString& name) const;

	// "Teleport".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	NUtilMap<TeleportDestination, NHashedString> Destinations;

	// The definition tag "Teleport".
	static const NComponentTableRow CreationRow;
};
