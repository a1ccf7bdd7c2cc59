#pragma once

#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class BaseNode;
class NDialogProviderComponent;

// The player's legacy options: dialog-tree blocks that the previous run's session events hand to the
// new player when a new game starts, shown as one list in the player's dialogs (the dialog callback
// "PlayerLegacy"). The options are not saved: a continued game has none.
class LegacyComponent : public NSerialComponent
{
	NRTTI_DECLARE(LegacyComponent, NSerialComponent)

public:
	// An empty list.
	explicit LegacyComponent(EEnforcement);
	~LegacyComponent() override = default;

	// "Legacy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing, so the package holds no "Legacy" block.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Appends a deep copy of option (its name, keys and children).
	void AddLegacyOption(const NDefFileNode& option);
	// The block the list shows as: a "Collection" of copies of legacy's options, in order, followed by the
	// children of "Legacy.ndd"'s first "EndOfList"; with no option (or no legacy), the children of its first
	// "Empty" instead. A missing file or block adds nothing.
	static NDefFileNode BuildCollection(const LegacyComponent* legacy);
	// The dialog callback: the tree of BuildCollection for the LegacyComponent of provider's entity, else
	// of handle's, under parent (provider's BuildTree_Rec). callbackBlock is not used. Only in builds with
	// the dialog box.
	static BaseNode* OutputDialogTree(NDialogProviderComponent* provider, NHandle handle,
	                                  const NDefFileNode& callbackBlock, BaseNode* parent);

	// Copies of the option blocks, in the order they were added.
	NUtilVector<NDefFileNode> LegacyOptions;

	// The definition tag "Legacy".
	static const NComponentTableRow CreationRow;
};
