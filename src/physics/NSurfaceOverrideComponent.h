#pragma once

#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets the entity see some surface types as others: every surface type recorded for the entity's
// own contacts passes through its table once. Saves nothing.
class NSurfaceOverrideComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSurfaceOverrideComponent, NSerialComponent)

public:
	explicit NSurfaceOverrideComponent(EEnforcement);
	~NSurfaceOverrideComponent() override = default;

	// Replaces surface by its table entry (once: the result is not looked up again), then calls
	// every OnOverrideSurface callback with it.
	void OverrideSurface(NHashedString& surface);

	// Events, then each "Override" child with both "In" and "Out": the entry for In becomes Out.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "SurfaceOverride".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "SurfaceOverride".
	static const NComponentTableRow CreationRow;

	NDelegate<VOID_TYPE, NHashedString&> OnOverrideSurface;
	// Surface type in to surface type out.
	NUtilMap<NHashedString, NHashedString> SurfaceOverrides;
};
