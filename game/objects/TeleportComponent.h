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
	// The map, room and arrival entity of the destination under name. A name not filed yet is filed
	// with an empty destination (no map, room (0, 0), no entity) first, so all three always answer;
	// an empty map or entity text reads as the null name.
	NHashedString GetTargetMap(const NHashedString& name);
	NPoint GetTargetRoom(const NHashedString& name);
	NHashedString GetTargetEntity(const NHashedString& name);

	// "Teleport".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	NUtilMap<TeleportDestination, NHashedString> Destinations;

	// The definition tag "Teleport".
	static const NComponentTableRow CreationRow;
};
