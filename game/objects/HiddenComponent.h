#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Keeps its entity out of sight: every application of its definition hides the renderable, and an
// entity whose definition says "Fully" true (in any case) deletes itself, not for good, once built.
// Saves nothing.
class HiddenComponent : public NSerialComponent
{
	NRTTI_DECLARE(HiddenComponent, NSerialComponent)

public:
	explicit HiddenComponent(EEnforcement);
	~HiddenComponent() override = default;

	// Events, then "Fully" (only a text equal to "true" ignoring case sets it; nothing clears it),
	// then the renderable hidden.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then with bFully the delete component's TryDelete(false).
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Hidden".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Hides the owner's renderable when there is one.
	void UpdateVisibility();
	// Always false.
	bool ShouldBeVisible() const { return false; }

	bool bFully = false;

	// The definition tag "Hidden".
	static const NComponentTableRow CreationRow;
};
