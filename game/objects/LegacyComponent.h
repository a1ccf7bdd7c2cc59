#pragma once

#include "core/NHandle.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class BaseNode;
class NDialogProviderComponent;

// The run's legacy options. Only the class is here so far: it reads nothing and saves nothing.
class LegacyComponent : public NSerialComponent
{
	NRTTI_DECLARE(LegacyComponent, NSerialComponent)

public:
	explicit LegacyComponent(EEnforcement);
	~LegacyComponent() override = default;

	// "Legacy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The dialog tree builder of the player's legacy choices ("PlayerLegacy"): the node that takes the
	// callback block's place. Builds nothing yet: null, an empty subtree.
	static BaseNode* OutputDialogTree(NDialogProviderComponent* provider, NHandle handle,
	                                  NDefFileNode const& callbackBlock, BaseNode* parent);

	// The definition tag "Legacy".
	static const NComponentTableRow CreationRow;
};
