#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Makes its entity a member of a named group: members share named values through the game's group
// manager. The group name comes from the definition each time the entity is built; nothing is saved.
class GroupComponent : public NSerialComponent
{
	NRTTI_DECLARE(GroupComponent, NSerialComponent)

public:
	explicit GroupComponent(EEnforcement);
	~GroupComponent() override = default;

	// The base, then "Name" from the block's own keys when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Group".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Copies the entity's data value name into the group (created there when missing; an untyped
	// value when the entity has none). Nothing without a data component or a group manager.
	void SetData(NHashedString name);
	// Writes the group's value name, when the group holds it, else the entity's own value, back into
	// the entity's value name (its write notifications run either way). Nothing without a data
	// component or a group manager.
	void GetData(NHashedString name);

	// The group; members without a "Name" key share the group "NULL".
	NHashedString GroupName = gNullStr;

	// The definition tag "Group".
	static const NComponentTableRow CreationRow;
};
