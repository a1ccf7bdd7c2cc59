#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's tags: distinct hashed names read from the "Tag" children of its blocks, in the
// order first read. Readers search the list themselves. Tags are never saved; they come back from
// the definitions.
class NTagComponent : public NSerialComponent
{
	NRTTI_DECLARE(NTagComponent, NSerialComponent)

public:
	explicit NTagComponent(EEnforcement);
	~NTagComponent() override = default;

	// Events, then the "Name" of every "Tag" child (children without one are skipped), appended
	// unless already held; with "Dynamic" true (GetBool) and a GUID component on the owner, the name
	// gets "_DYN_<a>_<b>", a and b the GUID's bits 8-15 and 0-7 as signed bytes.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Tag".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Tag".
	static const NComponentTableRow CreationRow;

	NUtilVector<NHashedString> Tags;

	// Whether the tag list holds tag.
	bool HasTag(const NHashedString& tag) const;
	// The query row of "hastag".
	static void AddQueryRows();
};
