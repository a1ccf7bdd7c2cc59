#pragma once

#include <cstdint>

#include "entity/NDefinedComponent.h"
#include "entity/NDefinitionApplicator.h"

// The entity's GUID: 0xFFFFFFFF for none, fixed values from definition files, 0xC0000000 and up
// assigned at run time. Never saved itself; serial components write handles as this GUID.
class NGUIDComponent : public NDefinedComponent
{
	NRTTI_DECLARE(NGUIDComponent, NDefinedComponent)

public:
	static constexpr uint32_t NoGUID = 0xFFFFFFFFu;

	// No GUID yet. Installs the GUID lookup of the serial components (NGUIDLookupHost).
	explicit NGUIDComponent(EEnforcement);
	~NGUIDComponent() override = default;

	// Events, then the key "GUID": "assign" (any case) draws the live set's next assigned GUID
	// when the component has none, else keeps it; any other text is read as hexadecimal and
	// becomes the GUID (every other character counts 0, only the last eight digits stay), after an
	// assigned GUID held so far has been given back to the store. The shared empty node reads nothing.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;

	// Stores the GUID, unchecked.
	void SetGUID(uint32_t guid) { GUID = guid; }
	uint32_t GetGUID() const { return GUID; }
	// The component's GUID, or 0xFFFFFFFF for a null component: callers may ask an entity without a
	// GUID component without testing first.
	static uint32_t GetGUID(const NGUIDComponent* component) { return component != nullptr ? component->GUID : NoGUID; }

	// The engine's creation-table row: "GUID".
	static const NComponentTableRow CreationRow;

	uint32_t GUID = NoGUID;
};
