#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Where a teleport leads: a map, a room of it and the entity to arrive at, and the destination's wipe
// flag.
struct TeleportDestination
{
	NHashedString Map;
	NPoint Room;
	NHashedString Entity;
	bool Wipe = false;
};

// A teleport's named destinations, ordered by the name's hashed id; the null name (gNullStr) is the
// unnamed one. Every lookup of a name not in the table enters it with default fields first, so the
// entry is answered and saved from then on. Saves the whole table.
class TeleportComponent : public NSerialComponent
{
	NRTTI_DECLARE(TeleportComponent, NSerialComponent)

public:
	explicit TeleportComponent(EEnforcement);
	~TeleportComponent() override;

	// Creates or overwrites the destination under name with all four fields.
	void AddDestination(NHashedString map, NPoint room, NHashedString entity, bool wipe, NHashedString name);
	// The destination under name (entered with defaults when new).
	TeleportDestination& GetDestination(NHashedString name);
	// Its Map, Room, Entity and Wipe (each entering the name when new).
	NHashedString GetTargetMap(NHashedString name);
	NPoint GetTargetRoom(NHashedString name);
	NHashedString GetTargetEntity(NHashedString name);
	bool GetWipe(NHashedString name);

	// The base, then the node's own keys as one destination, then each "Destination" child in order;
	// each block updates the destination of its "Name" (none: the unnamed one) field by field:
	// "Map", "Entity", "MapX" with "MapY" (only both), "Wipe" ("true" in any case).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Teleport".
	NHashedString GetSerialDataTag() override;
	// One "Destination" child per entry in map order: "Name" (left out for the unnamed one), "Map",
	// "Entity", "MapX", "MapY", "Wipe".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	NUtilMap<TeleportDestination, NHashedString> Destinations;

	// The definition tag "Teleport".
	static const NComponentTableRow CreationRow;

private:
	// Applies one block's keys to the destination its "Name" gives.
	void ApplyDestinationBlock(const NDefFileNode& block);
};
