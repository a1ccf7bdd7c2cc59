#pragma once

#include "core/NHandle.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Names the entity responsible for this one (its spawner, the entity whose animation attached it).
// A pass-through entity hands the role on to its own handler. Saves the handler as its GUID.
class NHandlerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NHandlerComponent, NSerialComponent)

public:
	explicit NHandlerComponent(EEnforcement);
	~NHandlerComponent() override = default;

	// MyHandler as stored, whether or not it still names a live entity.
	NHandle GetHandler() const { return MyHandler; }
	// The end of the handler chain: the last live entity reached through live handlers, stopping at
	// one without a handler component; this owner when MyHandler is none or gone. A chain that comes
	// back to an entity already passed ends at the last entity before the repeat.
	NHandle GetOutermostHandler() const;
	// Stores handler, then skips pass-through handlers: while the stored entity has a handler component
	// marked PassThrough, stores that component's handler instead (possibly none). A pass-through loop
	// stops at the first entity met twice.
	void SetHandler(NHandle handler);

	// Events, then "MyHandler" (a GUID in the "EZNode" child, stored as loaded, without the
	// pass-through walk), then "PassThrough" (GetBool; absent keeps the flag).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Handler".
	NHashedString GetSerialDataTag() override;
	// "MyHandler" as the GUID of its entity; PassThrough comes back from the definition.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Handler".
	static const NComponentTableRow CreationRow;

	// The handler; may name an entity that no longer exists.
	NHandle MyHandler;
	// Entities given this one as handler take this one's handler instead.
	bool PassThrough = false;
};
