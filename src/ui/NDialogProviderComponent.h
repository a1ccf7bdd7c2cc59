#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "ui/NDialogComponent.h"

class NEntity;

// Gives an entity something to say: reads dialog trees from its "DialogProvider" block into a template
// tree, clones it into a live tree for each opening and walks that tree destructively, node by node,
// keeping what the dialog box shows (texts, options). Saves nothing. Main thread only.
class NDialogProviderComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDialogProviderComponent, NSerialComponent)

public:
	typedef NDelegate<BaseNode*, NDialogProviderComponent*, NHandle, const NDefFileNode&, BaseNode*> TreeBuilder;

	// Most OnTraversed calls one advance (its nested advances included) may make before the walk is
	// judged endless and the dialog ends.
	static constexpr int32_t MaxTraversalsPerAdvance = 20000;

	// Holds the standard "Dialog" panel (240 wide, at (8, 8)).
	explicit NDialogProviderComponent(EEnforcement);
	// Deletes both trees, the portrait and item-icon entities and the template stack's nodes.
	~NDialogProviderComponent() override;

	// The events first; then, for a "DialogProvider" block, its "Format" children and then its "Tree"
	// children, accumulating over calls.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "DialogProvider".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The first tree becomes the template root; a later one's children extend it.
	void AppendTreeNode(const NDefFileNode& tree);
	// The node (with its subtree) that block describes, with parent set; null when it builds nothing.
	// Not added to parent.
	BaseNode* BuildTree_Rec(const NDefFileNode& block, BaseNode* parentNode);
	// Clones the template into a new live tree and walks to its first dialog node: false when there is
	// no template or it holds no dialog node, and (refused, logged) while this provider's walk runs.
	[[nodiscard]] bool TryInitFromTemplate();
	// Deletes both trees, so that the next definition builds a new template.
	void ClearTemplate();
	// Reads one "Format" block: panels, the speaking character, the item icon entity and atlas.
	void AppendFormatNode(const NDefFileNode& format);
	// Adds the atlas's "Icon" children to icons under their "Name" (a later icon of a name replaces an
	// earlier one); a missing key reads as 0 or the empty name.
	static void ReadItemIconAtlas(const NDefFileNode& atlas, NUtilMap<ItemIconInfo, NHashedString>& icons);

	// Applies option optionIndex (none when negative), then walks to the next dialog node: true when
	// one was made current, false when the dialog ended (also without a live tree). See the box.
	[[nodiscard]] bool AdvanceDialog(int optionIndex, bool rememberSelection, bool& returnedFromTemplate,
	                                 StackedTemplate& restored, bool append, bool noBreak);
	// Makes node current and computes the shown text, description and icon.
	void SetCurrentNode(BaseNode* node, bool append, bool noBreak);
	// The walk from node down (true: node is the found dialog node) and on up from node under parent.
	bool RecurseDown(BaseNode*& node);
	bool RecurseUp(BaseNode*& node, BaseNode* parentNode);
	// True when no node is shown or the shown one lacks "NoClose".
	bool CanCloseDialog() const;

	// Replaces every "[name]" or "[name:format]" by its value, then the control codes.
	void ParseVariables(NString& target);
	// Replaces every "{group:control}" and "{img:set:glyph}"; resolves the markup when any was image.
	void ParseControls(NString& target);
	// ParseVariables on the value of keyName in block and in every descendant.
	void RecParseVariables(NDefFileNode& block, const NHashedString& keyName);

	// The handle of this component, for the logic's self.
	NHandle GetSelfHandle() const;
	// Appends text to the box's deferred actions, or runs it now when consumer designates no box.
	void DeferOrRunAction(const NString& text);
	// Counts one OnTraversed against the advance's budget; false once it is spent.
	bool SpendTraversal();

	// The engine's creation-table row: "DialogProvider".
	static const NComponentTableRow CreationRow;

	NHandle consumer;
	NString characterName;
	NEntity* portraitEntity = nullptr;
	NEntity* itemIconEntity = nullptr;
	NUtilMap<ItemIconInfo, NHashedString> itemIcons;
	NDefFileNode pendingOptDesc;
	NUtilMap<TreeBuilder, NHashedString> treeBuilders;
	NString dialogText;
	NString descriptionText;
	NString iconName;
	NUtilVector<DialogOption> options;
	int defaultOption = 0;
	BaseNode* templateRoot = nullptr;
	BaseNode* liveRoot = nullptr;
	BaseNode* currentNode = nullptr;
	NUtilVector<StackedTemplate> templateStack;
	NUtilMap<DialogPanelInfo, NHashedString> panels;

private:
	// One advance without the "NoStop" chaining.
	bool AdvanceOnce(int optionIndex, bool rememberSelection, bool& returnedFromTemplate, StackedTemplate& restored,
	                 bool append, bool noBreak);
	// Ends the walk for good after a spent budget: logs once and leaves no current node.
	void AbandonWalk();
	// From node under parentNode to the next sibling the walk may enter, of node or of an ancestor:
	// true with node there; false with node null when the tree is done.
	bool ClimbToNextSibling(BaseNode*& node, BaseNode* parentNode);
	// A variable's printed value, or the miss text.
	NString RenderVariable(const NString& name, const NString& format);

	int32_t TraversalsLeft = MaxTraversalsPerAdvance;
	bool bBudgetSpent = false;
	int32_t AdvanceDepth = 0;
};
