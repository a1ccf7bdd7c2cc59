#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionInterface;
class NCollisionResult;

// A hidden block that pops out when struck from below: undrawn and passable until a contact whose
// normal points more than 45 degrees below the horizontal (against WorldUp) reveals it; that
// contact is blocked, the block is drawn, "OnPop" runs, and from then on it blocks every contact.
// The revealed state is the data component's bool "POPCOMPVIS", saved with the entity; the
// component's own block stays empty.
class PopComponent : public NSerialComponent
{
	NRTTI_DECLARE(PopComponent, NSerialComponent)

public:
	explicit PopComponent(EEnforcement);
	~PopComponent() override = default;

	// The base's, then the renderable drawn as IsVisible says, then BlocksOtherResult made the only
	// blocks-other-result handler of the active primitive (when it is a collision instance).
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Pop".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The revealed state; "POPCOMPVIS" is created as false when absent. False without a data component.
	bool IsVisible();
	// Stores true, shows the renderable and runs "OnPop"; does not look at the state first.
	void Pop();

	// The contact decision of the block's primitive own against a mover's.
	static bool BlocksOtherResult(NCollisionInterface* own, NCollisionInterface* other, const NCollisionResult& result);

	// The dot product with WorldUp below which a contact reveals the block.
	static constexpr float RevealThreshold = -0.707107f;

	// The definition tag "Pop".
	static const NComponentTableRow CreationRow;
};
