#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's one name, read and written directly by game code. Saved as the name's text.
class NNameComponent : public NSerialComponent
{
	NRTTI_DECLARE(NNameComponent, NSerialComponent)

public:
	explicit NNameComponent(EEnforcement);
	~NNameComponent() override = default;

	// Events, then "Name" (the block's own key), then "MyName" from the "EZNode" child, which wins.
	// An absent key keeps the name.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Name".
	NHashedString GetSerialDataTag() override;
	// "MyName" = the name's text into the "EZNode" child ("NULL" for a component never named).
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Name".
	static const NComponentTableRow CreationRow;

	// The default hashed string (text "NULL") until named.
	NHashedString MyName;
};
