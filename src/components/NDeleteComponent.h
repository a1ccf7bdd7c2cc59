#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Takes its entity out of play: TryDelete marks it deleted (for good when Permanent) and at once
// hides it, turns its collision off, unbases it and its riders and runs "OnDeleted"; the game destroys the
// entity at the end of the fixed step. A permanent deletion is saved as "Dead" = "true", and the
// entity factory then refuses to build the entity again.
class NDeleteComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDeleteComponent, NSerialComponent)

public:
	// Also installs the basing layer's dead-state look-up.
	explicit NDeleteComponent(EEnforcement);
	~NDeleteComponent() override = default;

	// Whether entity has a delete component that is Deleted (its dead state).
	static bool IsEntityDead(NEntity* entity);

	// When deletable and not yet deleted: Permanent = permanent, Deleted = true, renderables
	// hidden, collision off,
	// riders and own base released (forced), then "OnDeleted" for (owner, null). Else nothing.
	void TryDelete(bool permanent);
	// The action row of "delete".
	static void AddActionRows();

	// Events, then "Dead" ("true" ignoring case: deleted for good at once, as TryDelete(true)),
	// then "Deletable" (GetBool). The same keys are read from the saved block.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// True: the component still saves once its entity died for good.
	bool PostDeleteRelevant() override;
	// "Delete".
	NHashedString GetSerialDataTag() override;
	// "Dead" = "true" when Deleted and Permanent; nothing else.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Delete", "Deletion".
	static const NComponentTableRow CreationRow;

	bool Deleted = false;
	bool Deletable = true;
	// Meaningful only while Deleted: the deletion is for good.
	bool Permanent = false;
};
