/*
 * Advances a dialog by walking a live node tree depth first and editing that tree on the way.
 * AdvanceDialog sets up a visit budget shared by nested advances and repeats AdvanceOnce over
 * chained nodes. AdvanceOnce applies the picked option, lets RecurseDown and ClimbToNextSibling
 * search for the next dialog node, and falls back on the stack of saved templates when the tree
 * runs out. SetCurrentNode turns the node found into text, description and icon. Once bBudgetSpent
 * is set, the walk has given up and its callers must stop too.
 */
#include "ui/NDialogProviderComponent.h"

#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/NDataComponent.h"
#include "ui/NDialogConsumerComponent.h"

namespace
{
bool IsDialogNode(const BaseNode* node)
{
	return node != nullptr && node->GetType() == 4;
}
} // namespace

// The counter is lowered before the test, so a budget of 3 allows three visits and refuses the
// fourth. After that the flag answers alone until an outermost advance resets both.
bool NDialogProviderComponent::SpendTraversal()
{
	if (bBudgetSpent)
		return false;
	if (--TraversalsLeft >= 0)
		return true;
	bBudgetSpent = true;
	return false;
}

void NDialogProviderComponent::AbandonWalk()
{
	NLogDevErrorf("the dialog of %s never settles (more than %d nodes walked in one advance); "
	              "it is ended\n",
	              Owner != nullptr ? Owner->GetClassName().getString() : "(no entity)",
	              static_cast<int>(MaxTraversalsPerAdvance));
	currentNode = nullptr;
	options.clear();
	defaultOption = 0;
}

bool NDialogProviderComponent::AdvanceDialog(int optionIndex, bool rememberSelection, bool& returnedFromTemplate,
                                             StackedTemplate& restored, bool append, bool noBreak)
{
	// Without a live tree there is nothing to walk: the dialog is over.
	if (liveRoot == nullptr)
	{
		returnedFromTemplate = false;
		currentNode = nullptr;
		options.clear();
		defaultOption = 0;
		return false;
	}
	// The budget covers the whole advance: the actions it runs may advance this provider again.
	if (AdvanceDepth == 0)
	{
		TraversalsLeft = MaxTraversalsPerAdvance;
		bBudgetSpent = false;
	}
	++AdvanceDepth;
	bool found = AdvanceOnce(optionIndex, rememberSelection, returnedFromTemplate, restored, append, noBreak);
	// "NoStop" chains on to the next dialog node at once and appends its text (a loop, so that a long
	// chain cannot exhaust the stack).
	while (!bBudgetSpent && IsDialogNode(currentNode) && static_cast<DialogNode*>(currentNode)->noStop)
		found = AdvanceOnce(-1, false, returnedFromTemplate, restored, true,
		                    static_cast<DialogNode*>(currentNode)->noBreak);
	--AdvanceDepth;
	if (bBudgetSpent)
	{
		// The outermost advance ends the dialog and reports it once.
		if (AdvanceDepth == 0)
			AbandonWalk();
		// A nested advance returns with the flag still set, which stops the advances around it in
		// turn.
		return false;
	}
	return found;
}

bool NDialogProviderComponent::AdvanceOnce(int optionIndex, bool rememberSelection, bool& returnedFromTemplate,
                                           StackedTemplate& restored, bool append, bool noBreak)
{
	BaseNode* start = currentNode != nullptr ? currentNode : liveRoot;
	returnedFromTemplate = false;

	// The box's scroll position and selection are recorded once per template entry; later picks
	// leave the first record alone. An entry without a record is thrown away when the stack
	// unwinds below.
	if (rememberSelection && templateStack.Count != 0)
	{
		StackedTemplate& top = templateStack.Data[templateStack.Count - 1];
		NDialogConsumerComponent* box = Resolve<NDialogConsumerComponent>(consumer.Get());
		if (box != nullptr && !top.saved)
		{
			top.saved = true;
			top.firstVisible = box->FirstVisibleOption;
			top.selected = box->SelectedOption;
		}
	}

	// Picking splices the chosen option out of the tree: with options A and B under the current
	// node and index 1, A is deleted and B's children are appended to the current node. A negative
	// index keeps the option nodes in the tree and only the list is emptied.
	if (currentNode != nullptr && optionIndex >= 0)
	{
		for (uint32_t i = 0; i < options.Count; ++i)
		{
			BaseNode* option = options.Data[i].node;
			if (option == nullptr)
				continue;
			if (static_cast<int>(i) == optionIndex)
			{
				NEntity* owner = Owner;
				if (NDataComponent* data = owner != nullptr ? owner->GetComponent<NDataComponent>() : nullptr)
				{
					if (option->GetType() == 2)
						data->DataMap = static_cast<OptionNode*>(option)->dataSnapshot;
				}
				if (option->parent != nullptr)
					option->parent->RemoveChild(option);
				for (uint32_t c = 0; c < option->children.Count; ++c)
					currentNode->AppendChild(option->children.Data[c]);
				// The children now belong to the current node, so the option must let go of them
				// before it is deleted.
				option->children.clear();
				delete option;
			}
			else
			{
				if (option->parent != nullptr)
					option->parent->RemoveChild(option);
				delete option;
			}
			options.Data[i].node = nullptr;
		}
	}
	options.clear();
	defaultOption = 0;

	bool found = RecurseDown(start);
	if (bBudgetSpent)
		return false;
	if (found)
	{
		SetCurrentNode(start, append, noBreak);
		return true;
	}

	// Out of nodes: unwind to the newest saved template loop.
	while (templateStack.Count != 0)
	{
		const uint32_t top = templateStack.Count - 1;
		StackedTemplate entry = templateStack.Data[top];
		templateStack.erase(top, 1);
		if (!entry.saved)
		{
			delete entry.node;
			continue;
		}
		// The failed walk may have consumed the current node, in which case RecurseDown cleared
		// currentNode and the search resumes at the root.
		BaseNode* resumeAt = currentNode != nullptr ? currentNode : liveRoot;
		if (resumeAt->IndexOfChild(entry.node) < 0)
			resumeAt->AppendChild(entry.node);
		else
			entry.node->parent = resumeAt;
		BaseNode* node = resumeAt;
		found = RecurseDown(node);
		if (bBudgetSpent)
			return false;
		if (!found)
			break;
		SetCurrentNode(node, append, noBreak);
		returnedFromTemplate = true;
		// The template's node is back in the tree, so restored carries only the scroll position
		// and the selection.
		restored.node = nullptr;
		restored.saved = true;
		restored.firstVisible = entry.firstVisible;
		restored.selected = entry.selected;
		return true;
	}
	currentNode = nullptr;
	return false;
}

bool NDialogProviderComponent::RecurseDown(BaseNode*& node)
{
	// Iterative form of the depth-first walk: descend into a settled node's first enterable child, else
	// climb to the next enterable sibling of the node or of an ancestor.
	while (node != nullptr)
	{
		// A node counts as settled once OnTraversed returns that same node without consuming it; a
		// different node returned is traversed in its turn.
		BaseNode* previous = nullptr;
		while (node != nullptr && node != previous)
		{
			if (!SpendTraversal())
			{
				node = nullptr;
				return false;
			}
			bool consumed = false;
			BaseNode* next = node->OnTraversed(consumed);
			if (consumed)
			{
				if (node->parent != nullptr)
					node->parent->RemoveChild(node);
				if (node == currentNode)
					currentNode = nullptr;
				delete node;
				previous = nullptr;
			}
			else
			{
				previous = node;
			}
			node = next;
		}
		if (node == nullptr)
			return false;
		// The current node has already been shown, so the walk passes through it to its children
		// instead of finding it again.
		if (IsDialogNode(node) && node != currentNode)
			return true;
		BaseNode* child = nullptr;
		if (node->TraverseChildren())
		{
			for (uint32_t i = 0; i < node->children.Count && child == nullptr; ++i)
			{
				if (node->children.Data[i] != nullptr && node->children.Data[i]->Traverse())
					child = node->children.Data[i];
			}
		}
		if (child != nullptr)
		{
			node = child;
			continue;
		}
		if (!ClimbToNextSibling(node, node->parent))
			return false;
	}
	return false;
}

// If A holds B and D, and B holds C, starting from C finds nothing after it in B, moves up to B
// and then picks D. A parent whose TraverseChildren is false has its remaining children passed
// over. On failure node becomes null.
bool NDialogProviderComponent::ClimbToNextSibling(BaseNode*& node, BaseNode* parentNode)
{
	while (parentNode != nullptr)
	{
		const int j = parentNode->IndexOfChild(node) + 1;
		if (parentNode->TraverseChildren())
		{
			for (uint32_t i = static_cast<uint32_t>(j); i < parentNode->children.Count; ++i)
			{
				BaseNode* sibling = parentNode->children.Data[i];
				if (sibling != nullptr && sibling->Traverse())
				{
					node = sibling;
					return true;
				}
			}
		}
		node = parentNode;
		parentNode = parentNode->parent;
	}
	node = nullptr;
	return false;
}

bool NDialogProviderComponent::RecurseUp(BaseNode*& node, BaseNode* parentNode)
{
	if (!ClimbToNextSibling(node, parentNode))
		return false;
	return RecurseDown(node);
}

void NDialogProviderComponent::SetCurrentNode(BaseNode* node, bool append, bool noBreak)
{
	currentNode = node;
	if (!IsDialogNode(node))
		return;
	DialogNode* dialog = static_cast<DialogNode*>(node);
	NString shown = NDialogHelper::GetNodeText(dialog->text, dialog->section, dialog->file, dialog->noLoc);
	// Variables are filled in first, so that escapes and image markup coming from their values are
	// resolved as well.
	ParseVariables(shown);
	if (shown.Find(NString("\\n"), 0) >= 0)
		shown = NString::ResolveEscapeChars(shown);
	if (shown.Find(NString("<img>"), 0) >= 0)
		shown = NString::ResolveMarkup(shown);
	if (!append)
	{
		dialogText = shown;
	}
	else if (!shown.IsEmpty())
	{
		if (!noBreak)
			dialogText += "\n";
		dialogText += shown;
	}
	NString description;
	NString icon;
	// The last OptDesc entry supplies the description, while the icon comes from the last entry
	// that has one.
	for (NDefFileNodeIterator it = dialog->optDescs.IterBegin(NHashedString("OptDesc")); it; it.Advance())
	{
		description = NDialogHelper::GetAnyNodeText(it.Get());
		if (it.Get().KeyValues.exists(NHashedString("Icon")))
			icon = it.Get().GetKeyValue(NHashedString("Icon"));
	}
	descriptionText = description;
	ParseVariables(descriptionText);
	iconName = icon;
}
