#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Names, for the entity's dialog text, the string-table section of each localizable key: each "LocProxy"
// block maps its "Key" to its "Section". Built from the definition only; writes nothing to saves.
class NLocProxyComponent : public NSerialComponent
{
	NRTTI_DECLARE(NLocProxyComponent, NSerialComponent)

public:
	explicit NLocProxyComponent(EEnforcement);
	~NLocProxyComponent() override = default;

	// Maps the block's "Key" to its "Section" (a later block with the same key wins). A block without
	// "Key", "Section" or "Text" maps nothing.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "LocProxy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Loc", "LocProxy".
	static const NComponentTableRow CreationRow;

	// Section by key, both letter case ignored. Read with operator[]: a key no block named answers the
	// null section (and is entered with it).
	NUtilMap<NHashedString, NHashedString> SectionOfKey;
};
