#pragma once

#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// What the entity stands on and what stands on it. Reads the events of its block; saves nothing
// yet.
class NBasingComponent : public NSerialComponent
{
	NRTTI_DECLARE(NBasingComponent, NSerialComponent)

public:
	explicit NBasingComponent(EEnforcement);
	// Lets go of its base and of its riders.
	~NBasingComponent() override;

	// Bases rider on this component's owner (both sides recorded); nothing for a null rider, one
	// without a basing component, or one already based here.
	void AddBased(NEntity* rider);
	// Releases every rider (each one's base becomes null). forced also releases hard attachments.
	void TryUnbaseChildren(bool forced);
	// Leaves the entity this one is based on. forced also releases a hard attachment.
	void TryUnbase(bool forced);

	// "Basing".
	NHashedString GetSerialDataTag() override;
	// Writes nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Base", "Basing".
	static const NComponentTableRow CreationRow;

	// Whether the entity may carry others, and stand on others.
	bool bCanBeParent = true;
	bool bCanBeChild = true;
	// The entities based on this one, in the order they were added.
	NUtilVector<NEntity*> BasedEntities;
	// The entity this one is based on; null when none.
	NEntity* BasedOn = nullptr;
};
