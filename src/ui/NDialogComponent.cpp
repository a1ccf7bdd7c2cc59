/*
 * Carries out what a dialog-tree node does when the walk reaches it. Actions, queries, template
 * references, callbacks and collections are consumed: they leave their parent, splice their result
 * into the gap and return the node now at that index, so the walk goes on with the result. Options
 * and dialogs stay in the tree; an option also records itself with the provider. Template
 * references and dialogs work together through the provider: the reference leaves a pending
 * description and perhaps a stack entry, which a later dialog picks up or pops.
 */
#include "ui/NDialogComponent.h"

#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
// The handle of the box that provider's consumer designates, for the logic's other.
NHandle OtherOf(NDialogProviderComponent* provider)
{
	return provider != nullptr ? provider->consumer : NHandle();
}

NHandle SelfOf(NDialogProviderComponent* provider)
{
	return provider != nullptr ? provider->GetSelfHandle() : NHandle();
}
} // namespace

BaseNode::~BaseNode()
{
	for (uint32_t i = 0; i < children.Count; ++i)
		delete children.Data[i];
	children.clear();
}

NDialogProviderComponent* BaseNode::GetProvider()
{
	return parent != nullptr ? parent->GetProvider() : nullptr;
}

BaseNode* BaseNode::GetProviderNode()
{
	return parent != nullptr ? parent->GetProviderNode() : nullptr;
}

BaseNode* BaseNode::OnTraversed(bool&)
{
	return this;
}

BaseNode* BaseNode::Clone(BaseNode* newParent)
{
	BaseNode* copy = new BaseNode();
	copy->parent = newParent;
	CloneChildrenInto(copy);
	return copy;
}

int BaseNode::IndexOfChild(const BaseNode* child) const
{
	for (uint32_t i = 0; i < children.Count; ++i)
	{
		if (children.Data[i] == child)
			return static_cast<int>(i);
	}
	return -1;
}

// The child's own parent pointer is left set. Consumed nodes rely on this: after removing
// themselves they still reach the parent to insert their replacement and to continue the walk.
int BaseNode::RemoveChild(BaseNode* child)
{
	const int index = IndexOfChild(child);
	if (index >= 0)
		children.erase(static_cast<uint32_t>(index), 1);
	return index;
}

void BaseNode::InsertChild(BaseNode* child, int index)
{
	if (child == nullptr)
		return;
	// The child is not taken out of a former parent's list. The caller must have done that, or
	// both parents would delete it.
	child->parent = this;
	if (index < 0 || static_cast<uint32_t>(index) >= children.Count)
		children.push(child);
	else
		children.insert(child, static_cast<uint32_t>(index));
}

void BaseNode::AppendChild(BaseNode* child)
{
	InsertChild(child, -1);
}

void BaseNode::CloneChildrenInto(BaseNode* copy)
{
	for (uint32_t i = 0; i < children.Count; ++i)
	{
		// A plain push is enough, as Clone has already set the parent to copy.
		if (children.Data[i] != nullptr)
			copy->children.push(children.Data[i]->Clone(copy));
	}
}

int BaseNode::RemoveFromParent()
{
	return parent != nullptr ? parent->RemoveChild(this) : -1;
}

// Null entries are skipped and use up no index. Two nodes moved to k 1 land at 1 and 2, and 3 is
// returned. Without a parent the nodes are deleted, since nothing else would own them.
int BaseNode::MoveIntoParent(NUtilVector<BaseNode*>& nodes, int k)
{
	for (uint32_t i = 0; i < nodes.Count; ++i)
	{
		if (nodes.Data[i] == nullptr)
			continue;
		if (parent != nullptr)
			parent->InsertChild(nodes.Data[i], k++);
		else
			delete nodes.Data[i];
	}
	// Emptied so that the destructor of the node that held the list does not delete what the
	// parent now owns.
	nodes.clear();
	return k;
}

BaseNode* BaseNode::ContinueAt(int k) const
{
	if (parent == nullptr)
		return nullptr;
	// After the change, k names the first spliced node or, when nothing was spliced in, the next
	// sibling. If the consumed node was the last and left nothing, k equals Count and the walk
	// returns to the parent.
	if (k >= 0 && static_cast<uint32_t>(k) < parent->children.Count)
		return parent->children.Data[k];
	return parent;
}

BaseNode* ActionNode::OnTraversed(bool& consumed)
{
	NDialogProviderComponent* provider = GetProvider();
	if (provider != nullptr)
		provider->ParseVariables(action);
	const int k = RemoveFromParent();
	if (provider != nullptr)
	{
		if (defer)
			provider->DeferOrRunAction(action);
		else
			NLogicCore::Action(action, SelfOf(provider), OtherOf(provider));
	}
	// The children follow the action in the tree, at the index it held, and are walked next.
	MoveIntoParent(children, k);
	consumed = true;
	return ContinueAt(k);
}

BaseNode* ActionNode::Clone(BaseNode* newParent)
{
	ActionNode* copy = new ActionNode();
	copy->parent = newParent;
	copy->action = action;
	copy->defer = defer;
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* OptionNode::OnTraversed(bool&)
{
	NDialogProviderComponent* provider = GetProvider();
	if (provider == nullptr)
		return this;
	// A consumed node that was its parent's last child hands the walk back to the parent, which walks
	// its children again: an option met twice is offered once, or choosing it would delete it twice.
	for (uint32_t i = 0; i < provider->options.Count; ++i)
	{
		if (provider->options.Data[i].node == this)
			return this;
	}
	// Variables are parsed twice: first in the text, which may serve as a lookup key, then in the
	// looked-up string, which can hold variables of its own.
	provider->ParseVariables(text);
	DialogOption record;
	record.text = NDialogHelper::GetNodeText(text, section, file, noLoc);
	provider->ParseVariables(record.text);
	record.node = this;
	provider->options.push(record);
	// The index of the record just pushed: 2 for the third option. If several are marked default,
	// the last one reached wins.
	if (isDefault)
		provider->defaultOption = static_cast<int>(provider->options.Count) - 1;
	// Cleared first, so that an owner without a data component leaves the snapshot empty and not
	// with older data.
	dataSnapshot.clear();
	NEntity* owner = provider->Owner;
	if (NDataComponent* data = owner != nullptr ? owner->GetComponent<NDataComponent>() : nullptr)
		dataSnapshot = data->DataMap;
	return this;
}

BaseNode* OptionNode::Clone(BaseNode* newParent)
{
	OptionNode* copy = new OptionNode();
	copy->parent = newParent;
	copy->text = text;
	copy->section = section;
	copy->file = file;
	copy->isDefault = isDefault;
	copy->noLoc = noLoc;
	copy->optDescs = optDescs;
	copy->hidden = hidden;
	copy->noSelect = noSelect;
	CloneChildrenInto(copy);
	return copy;
}

QueryNode::~QueryNode()
{
	for (uint32_t i = 0; i < trueChildren.Count; ++i)
		delete trueChildren.Data[i];
	for (uint32_t i = 0; i < falseChildren.Count; ++i)
		delete falseChildren.Data[i];
}

BaseNode* QueryNode::OnTraversed(bool& consumed)
{
	NDialogProviderComponent* provider = GetProvider();
	// Variables are filled into a copy, and the node's own query stays as it was.
	NDefFileNode copy(query);
	if (provider != nullptr)
		provider->RecParseVariables(copy, NHashedString("Text"));
	const int k = RemoveFromParent();
	const bool holds = NLogicCore::QueryAmbiguous(copy, SelfOf(provider), OtherOf(provider));
	NUtilVector<BaseNode*>& taken = holds ? trueChildren : falseChildren;
	NUtilVector<BaseNode*>& dropped = holds ? falseChildren : trueChildren;
	// A query at index 1 whose taken branch has two nodes leaves them at 1 and 2, and the walk
	// goes on at 1. With an empty branch it goes on with the query's next sibling.
	MoveIntoParent(taken, k);
	for (uint32_t i = 0; i < dropped.Count; ++i)
		delete dropped.Data[i];
	// The destructor goes through both branch lists, so the deleted nodes must not stay in this
	// one.
	dropped.clear();
	consumed = true;
	return ContinueAt(k);
}

BaseNode* QueryNode::Clone(BaseNode* newParent)
{
	QueryNode* copy = new QueryNode();
	copy->parent = newParent;
	copy->query = query;
	// Branch nodes point at the query as parent without being among its children; MoveIntoParent
	// gives them their real parent when the branch is taken.
	for (uint32_t i = 0; i < trueChildren.Count; ++i)
		copy->trueChildren.push(trueChildren.Data[i]->Clone(copy));
	for (uint32_t i = 0; i < falseChildren.Count; ++i)
		copy->falseChildren.push(falseChildren.Data[i]->Clone(copy));
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* DialogNode::OnTraversed(bool&)
{
	NDialogProviderComponent* provider = GetProvider();
	if (unstack)
	{
		// The flag changes over so that reaching this dialog again does not pop a second entry.
		// TryCloseDialog accepts either flag as the sign of a template loop.
		unstack = false;
		unstacked = true;
		if (provider != nullptr && provider->templateStack.Count != 0)
		{
			const uint32_t top = provider->templateStack.Count - 1;
			// The entry owns its clone, and erasing the entry alone would leak it.
			delete provider->templateStack.Data[top].node;
			provider->templateStack.erase(top, 1);
		}
	}
	if (provider != nullptr)
	{
		provider->ParseVariables(text);
		if (provider->pendingOptDesc.KeyValues.Count != 0 || provider->pendingOptDesc.Children.Count != 0)
		{
			// The description left by a template reference goes to the first dialog reached after
			// it; emptying it keeps later dialogs from getting it too.
			optDescs.AddChild(provider->pendingOptDesc);
			provider->pendingOptDesc = NDefFileNode();
		}
	}
	return this;
}

BaseNode* DialogNode::Clone(BaseNode* newParent)
{
	DialogNode* copy = new DialogNode();
	copy->parent = newParent;
	copy->text = text;
	copy->section = section;
	copy->file = file;
	copy->noClose = noClose;
	copy->noStop = noStop;
	copy->noBreak = noBreak;
	copy->noLoc = noLoc;
	copy->unstack = unstack;
	copy->unstacked = unstacked;
	copy->optDescs = optDescs;
	CloneChildrenInto(copy);
	return copy;
}

NDialogProviderComponent* ProviderNode::GetProvider()
{
	if (provider != nullptr)
		return provider;
	return BaseNode::GetProvider();
}

BaseNode* ProviderNode::Clone(BaseNode* newParent)
{
	ProviderNode* copy = new ProviderNode();
	copy->parent = newParent;
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* TempSrcNode::OnTraversed(bool&)
{
	if (NDialogProviderComponent* provider = GetProvider())
		provider->ParseVariables(name);
	return this;
}

BaseNode* TempSrcNode::Clone(BaseNode* newParent)
{
	TempSrcNode* copy = new TempSrcNode();
	copy->parent = newParent;
	copy->name = name;
	copy->stack = stack;
	copy->optDesc = optDesc;
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* TempDestNode::OnTraversed(bool& consumed)
{
	NDialogProviderComponent* provider = GetProvider();
	if (provider != nullptr)
		provider->ParseVariables(name);
	TempSrcNode* source = nullptr;
	if (BaseNode* root = GetProviderNode())
	{
		// Only direct children of the nearest provider node are searched, and the first template
		// with the name wins. The type is tested before the cast.
		for (uint32_t i = 0; i < root->children.Count && source == nullptr; ++i)
		{
			BaseNode* child = root->children.Data[i];
			if (child != nullptr && child->GetType() == 6 && static_cast<TempSrcNode*>(child)->name == name)
				source = static_cast<TempSrcNode*>(child);
		}
	}
	const int k = RemoveFromParent();
	consumed = true;
	// Without its template the reference stands for an empty collection.
	if (source == nullptr || parent == nullptr)
		return ContinueAt(k);
	if (provider != nullptr && (source->optDesc.KeyValues.Count != 0 || source->optDesc.Children.Count != 0))
		provider->pendingOptDesc = source->optDesc;
	// The template's children are cloned, so the template remains for further references. Three of
	// them at k 2 land at 2, 3 and 4; k itself is kept so that the walk starts with the first.
	int at = k;
	for (uint32_t i = 0; i < source->children.Count; ++i)
	{
		if (source->children.Data[i] != nullptr)
			parent->InsertChild(source->children.Data[i]->Clone(parent), at++);
	}
	if (source->stack && provider != nullptr)
	{
		StackedTemplate entry;
		// The clone carries the name with its variables already parsed. It points at the parent
		// but is not among its children: the stack entry owns it.
		entry.node = Clone(parent);
		provider->templateStack.push(entry);
	}
	return ContinueAt(k);
}

BaseNode* TempDestNode::Clone(BaseNode* newParent)
{
	TempDestNode* copy = new TempDestNode();
	copy->parent = newParent;
	copy->name = name;
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* DynamicCallbackNode::OnTraversed(bool& consumed)
{
	NDialogProviderComponent* provider = GetProvider();
	const int k = RemoveFromParent();
	consumed = true;
	BaseNode* built = nullptr;
	const NString& name = callback.GetKeyValue(NHashedString("Name"));
	if (provider != nullptr && parent != nullptr)
	{
		NDialogProviderComponent::TreeBuilder& builder = provider->treeBuilders[NHashedString(name.getString())];
		// A name without a registered builder has no functions to call, so only the callback's own
		// children take its place.
		if (builder.Functions.Count != 0)
		{
			NHandle box = provider->consumer;
			built = builder(provider, box, callback, parent);
		}
	}
	int at = k;
	if (built != nullptr && parent != nullptr)
		parent->InsertChild(built, at++);
	// Children the node was given follow what the builder made.
	MoveIntoParent(children, at);
	return ContinueAt(k);
}

BaseNode* DynamicCallbackNode::Clone(BaseNode* newParent)
{
	DynamicCallbackNode* copy = new DynamicCallbackNode();
	copy->parent = newParent;
	copy->callback = callback;
	CloneChildrenInto(copy);
	return copy;
}

BaseNode* CollectionNode::OnTraversed(bool& consumed)
{
	const int k = RemoveFromParent();
	MoveIntoParent(children, k);
	consumed = true;
	return ContinueAt(k);
}

BaseNode* CollectionNode::Clone(BaseNode* newParent)
{
	CollectionNode* copy = new CollectionNode();
	copy->parent = newParent;
	CloneChildrenInto(copy);
	return copy;
}

NString NDialogHelper::GetNodeText(const NString& text, const NString& section, const NString& file, bool noLoc)
{
	if (noLoc)
		return text;
	// A single space, not an empty string: the box treats empty text as nothing to show, and a
	// space as text that is revealed at once.
	if (section.IsEmpty() && text.IsEmpty())
		return NString(" ");
	if (!file.IsEmpty())
		return NLocMgr::GetInstance()->GetString(NHashedString(file.getString()), NHashedString(section.getString()),
		                                         NHashedString(text.getString()));
	return NDialogHost::CallResolveLocSource("Strings", NHashedString(section.getString()),
	                                         NHashedString(text.getString()));
}

NString NDialogHelper::GetAnyNodeText(const NDefFileNode& block)
{
	const NString& noLoc = block.GetKeyValue(NHashedString("NoLoc"));
	return GetNodeText(block.GetKeyValue(NHashedString("Text")), block.GetKeyValue(NHashedString("Section")),
	                   block.GetKeyValue(NHashedString("File")), !noLoc.IsEmpty() && noLoc.GetBool());
}
