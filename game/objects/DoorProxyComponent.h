#pragma once

#include "base/DoorLink.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The stand-in of a door in a generated room. Once its entity is built it deletes that entity for good
// and builds the real door in its place: the door definition "XK_<name>.ndd" of the side of the world's
// door link that touches the proxy's room (the last such link wins; side A before side B within one),
// with "XK_Assigned GUID.ndd", built with this component's handle as its builder so the door's
// teleport helper finds its room, placed at the proxy's x and y and handed to the game's dynamic
// entities. No link, no door: the proxy goes all the same; nor for a position in no room as its
// definitions write it (a coordinate the spatial component leaves out among them), which a Dev Error line
// names. Reads no keys and saves nothing.
class DoorProxyComponent : public NSerialComponent
{
	NRTTI_DECLARE(DoorProxyComponent, NSerialComponent)

public:
	explicit DoorProxyComponent(EEnforcement);
	~DoorProxyComponent() override = default;

	// Deletes the proxy for good, then builds and places its door (see above). Nothing more in the
	// build without a renderer, which has neither the factory nor the delete component.
	void PostLoad(NHandle creator, bool hadSavedData) override;
	// "DoorProxy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The door definition of the side of the last link of links that touches room: "XK_" + side A's
	// name + ".ndd" when side A's room is room, else side B's when side B's is; the null name when no
	// link touches it.
	static NHashedString DoorDefinitionFor(const NUtilVector<DoorLink>& links, NPoint room);

	// The definition tag "DoorProxy".
	static const NComponentTableRow CreationRow;
};
