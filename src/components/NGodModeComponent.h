#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Three developer switches saved with the entity: bEnabled makes hits other than kills leave health
// and shield alone; the other two are read by the game's staging screens. Definition files carry no
// saved state, so the switches start off and change only through code or a save.
class NGodModeComponent : public NSerialComponent
{
	NRTTI_DECLARE(NGodModeComponent, NSerialComponent)

public:
	explicit NGodModeComponent(EEnforcement);
	~NGodModeComponent() override = default;

	// Events, then the saved "bEnabled", "bInfiniteLivesEnabled" and "bNoGameOverEnabled" of the
	// node's "EZNode" child; keys directly in the block are not read.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's only.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "GodMode".
	NHashedString GetSerialDataTag() override;
	// The three switches, in the order above.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "God", "GodMode".
	static const NComponentTableRow CreationRow;

	bool bEnabled = false;
	bool bInfiniteLivesEnabled = false;
	bool bNoGameOverEnabled = false;
};
