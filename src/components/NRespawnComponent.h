#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Rebuilds its entity in place from the definitions it was built from: the entity factory copies
// the entity's definition names here after every build with a non-empty list.
class NRespawnComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRespawnComponent, NSerialComponent)

public:
	explicit NRespawnComponent(EEnforcement);
	~NRespawnComponent() override = default;

	// When the component has an owner and a non-empty list: takes every component off the owner, this
	// one included (parked, deleted at the end of the outermost logic call or of the fixed step),
	// applies the definitions again and runs the factory's post-build step with a null caller. The
	// entity keeps its handle; no "Dead" test comes first. Otherwise nothing.
	static void Respawn(NRespawnComponent* component);
	// The action row of "respawn".
	static void AddActionRows();

	// "Respawn".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Respawn".
	static const NComponentTableRow CreationRow;

	// The names of the definition files the entity was last built from, in build order.
	NUtilVector<NHashedString> DefinitionFiles;
};
