/*
 * Turns definition blocks into a template tree of dialog nodes and starts conversations from it.
 * ApplyDefinitionData passes format blocks to AppendFormatNode and trees to AppendTreeNode, which
 * has BuildTree_Rec make the nodes. TryInitFromTemplate clones the template into liveRoot and
 * hands over to AdvanceDialog, so the template stays whole for the next opening. currentNode
 * points into the live tree and is therefore cleared wherever that tree is deleted.
 */
#include "ui/NDialogProviderComponent.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NDefMgr.h"
#include "entity/NLogicCore.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NDialogHost.h"

const NComponentTableRow NDialogProviderComponent::CreationRow{&NComponentTableRow::Handle<NDialogProviderComponent>,
                                                               {"DialogProvider"}};

namespace
{
// Flags of dialog, option and action blocks: true only for the hashed name "True" (any case).
bool ReadFlag(const NDefFileNode& block, const char* key)
{
	// Other spellings of yes, such as "1", read as false here. The "Stack" and "Dynamic" keys in
	// BuildTree_Rec go through GetBool instead.
	const NString& value = block.GetKeyValue(NHashedString(key));
	return !value.IsEmpty() && NHashedString(value.getString()) == NHashedString("True");
}

// Hides an owned entity's renderables, or deletes them and destroys the entity.
void ReleaseOwnedEntity(NEntity*& entity)
{
	if (entity == nullptr)
		return;
	// The renderables are reached through the entity, so they must go before it is destroyed. The
	// pointer is nulled last, which makes a second call do nothing.
	if (NRenderableComponent* renderables = entity->GetComponent<NRenderableComponent>())
		renderables->DeleteRenderables();
	NEntityFactory::DestroyEntity(entity);
	entity = nullptr;
}

// Builds an entity from a single definition file and hides it at once if it has renderables. The
// result may be null; otherwise the caller owns it and gives it up through ReleaseOwnedEntity.
NEntity* BuildHiddenEntity(const NString& definition)
{
	NUtilVector<NHashedString> files;
	files.push(NHashedString(definition.getString()));
	NEntity* entity = NEntityFactory::BuildEntity<NEntity>(files, NHandle(), 0);
	if (entity != nullptr)
	{
		if (NRenderableComponent* renderables = entity->GetComponent<NRenderableComponent>())
			renderables->SetVisibility(false);
	}
	return entity;
}
} // namespace

NDialogProviderComponent::NDialogProviderComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// Panels are keyed by name, so a later "Panel" block named "Dialog" edits this entry instead
	// of adding a second one.
	DialogPanelInfo standard;
	standard.Name = NHashedString("Dialog");
	standard.UsageHint = NHashedString("Dialog");
	standard.W = 240.0f;
	standard.H = 0.0f;
	standard.X = 8.0f;
	standard.Y = 8.0f;
	panels[standard.Name] = standard;
}

NDialogProviderComponent::~NDialogProviderComponent()
{
	delete templateRoot;
	templateRoot = nullptr;
	delete liveRoot;
	liveRoot = nullptr;
	currentNode = nullptr;
	ReleaseOwnedEntity(portraitEntity);
	ReleaseOwnedEntity(itemIconEntity);
	// The stack owns its nodes through raw pointers, so they are deleted before clear() drops the
	// pointers.
	for (uint32_t i = 0; i < templateStack.Count; ++i)
		delete templateStack.Data[i].node;
	templateStack.clear();
}

NHashedString NDialogProviderComponent::GetSerialDataTag()
{
	static const NHashedString tag("DialogProvider", false);
	return tag;
}

void NDialogProviderComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NHandle NDialogProviderComponent::GetSelfHandle() const
{
	return NRTTIBase::GetHandle();
}

void NDialogProviderComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                                   bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	// The base class has already handled the block at this point; a block of another name adds no
	// panels and no nodes.
	if (block.Name != NHashedString("DialogProvider"))
		return;
	for (NDefFileNodeIterator it = block.IterBegin(NHashedString("Format")); it; it.Advance())
		AppendFormatNode(it.Get());
	for (NDefFileNodeIterator it = block.IterBegin(NHashedString("Tree")); it; it.Advance())
		AppendTreeNode(it.Get());
}

void NDialogProviderComponent::AppendTreeNode(const NDefFileNode& tree)
{
	if (templateRoot == nullptr)
	{
		templateRoot = BuildTree_Rec(tree, nullptr);
		return;
	}
	// A later tree gives up only its children, and its own node is not built. A first tree with
	// two dialogs and a second with one leave a single root with three children. Children that
	// build nothing are skipped.
	for (uint32_t i = 0; i < tree.Children.Count; ++i)
	{
		if (BaseNode* node = BuildTree_Rec(tree.Children.Data[i], templateRoot))
			templateRoot->AppendChild(node);
	}
}

// Picks the node class by the block's name and recurses into child blocks with the new node as
// their parent. An unknown name leaves node null, so its whole subtree is passed over. The caller
// owns the result and must link it into a tree, since setting the parent pointer here does not add
// it to the parent's children.
BaseNode* NDialogProviderComponent::BuildTree_Rec(const NDefFileNode& block, BaseNode* parentNode)
{
	static const NHashedString Event("Event");
	static const NHashedString Provider("DialogProvider");
	static const NHashedString Tree("Tree");
	static const NHashedString Dialog("Dialog");
	static const NHashedString Option("Option");
	static const NHashedString Action("Action");
	static const NHashedString Query("Query");
	static const NHashedString TempSrc("TempSrc");
	static const NHashedString TempDest("TempDest");
	static const NHashedString Callback("Callback");
	static const NHashedString Collection("Collection");
	static const NHashedString OptDesc("OptDesc");
	static const NHashedString True("True");
	static const NHashedString False("False");

	const NHashedString tag = block.Name;
	BaseNode* node = nullptr;
	// Children of a container block, built with the new node as their parent.
	auto buildChildren = [this, &block](BaseNode* into, bool optDescsToo, NDefFileNode* optDescs)
	{
		for (uint32_t i = 0; i < block.Children.Count; ++i)
		{
			const NDefFileNode& child = block.Children.Data[i];
			// Dialogs and options keep their descriptions as definition data, in authored order.
			// Passing such a child on to BuildTree_Rec would drop it, because that branch stores a
			// description only in a TempSrcNode.
			if (optDescsToo && child.Name == OptDesc)
			{
				optDescs->AddChild(child);
				continue;
			}
			if (BaseNode* built = BuildTree_Rec(child, into))
				into->AppendChild(built);
		}
	};

	if (tag == Event)
		return nullptr;
	if (tag == Provider || tag == Tree)
	{
		ProviderNode* root = new ProviderNode();
		buildChildren(root, false, nullptr);
		node = root;
	}
	else if (tag == Dialog)
	{
		DialogNode* dialog = new DialogNode();
		dialog->text = block.GetKeyValue(NHashedString("Text"));
		dialog->section = block.GetKeyValue(NHashedString("Section"));
		dialog->file = block.GetKeyValue(NHashedString("File"));
		dialog->noClose = ReadFlag(block, "NoClose");
		dialog->noStop = ReadFlag(block, "NoStop");
		dialog->noBreak = ReadFlag(block, "NoBreak");
		dialog->noLoc = ReadFlag(block, "NoLoc");
		dialog->unstack = ReadFlag(block, "Unstack");
		buildChildren(dialog, true, &dialog->optDescs);
		node = dialog;
	}
	else if (tag == Option)
	{
		OptionNode* option = new OptionNode();
		option->text = block.GetKeyValue(NHashedString("Text"));
		option->section = block.GetKeyValue(NHashedString("Section"));
		option->file = block.GetKeyValue(NHashedString("File"));
		option->isDefault = ReadFlag(block, "Default");
		option->noLoc = ReadFlag(block, "NoLoc");
		option->hidden = ReadFlag(block, "Hidden");
		option->noSelect = ReadFlag(block, "NoSelect");
		buildChildren(option, true, &option->optDescs);
		node = option;
	}
	else if (tag == Action)
	{
		ActionNode* action = new ActionNode();
		action->action = block.GetKeyValue(NHashedString("Text"));
		action->defer = ReadFlag(block, "Defer");
		node = action;
	}
	else if (tag == Query)
	{
		QueryNode* query = new QueryNode();
		query->query = block;
		for (uint32_t i = 0; i < block.Children.Count; ++i)
		{
			const NDefFileNode& branch = block.Children.Data[i];
			// Only children named "True" or "False" count as branches; others are ignored. A
			// repeated branch extends the same list, so two "True" blocks with one dialog each
			// give two trueChildren. The built nodes have the query as parent but are held in
			// these lists, not added through AppendChild.
			NUtilVector<BaseNode*>* into = branch.Name == True    ? &query->trueChildren
			                               : branch.Name == False ? &query->falseChildren
			                                                      : nullptr;
			if (into == nullptr)
				continue;
			for (uint32_t j = 0; j < branch.Children.Count; ++j)
			{
				if (BaseNode* built = BuildTree_Rec(branch.Children.Data[j], query))
					into->push(built);
			}
		}
		node = query;
	}
	else if (tag == TempSrc)
	{
		TempSrcNode* source = new TempSrcNode();
		source->name = block.GetKeyValue(NHashedString("Name"));
		// Variables are replaced while the tree is built. If consumer designates no box at that
		// time, a "[name]" stays as written, though control codes in braces are still replaced.
		ParseVariables(source->name);
		source->stack = block.HasKey("Stack") && block.GetKeyValue(NHashedString("Stack")).GetBool();
		// The node is its children's parent while they are built, so an "OptDesc" child lands in it.
		source->parent = parentNode;
		buildChildren(source, false, nullptr);
		node = source;
	}
	else if (tag == TempDest)
	{
		TempDestNode* dest = new TempDestNode();
		dest->name = block.GetKeyValue(NHashedString("Name"));
		node = dest;
	}
	else if (tag == Callback)
	{
		if (block.KeyValues.Count == 0 || !block.HasKey("Name"))
			return nullptr;
		// A dynamic callback only stores its block here and needs no registered builder. Any other
		// callback runs its builder now, and the nodes it returns become part of the tree being
		// built.
		if (block.HasKey("Dynamic") && block.GetKeyValue(NHashedString("Dynamic")).GetBool())
		{
			DynamicCallbackNode* dynamic = new DynamicCallbackNode();
			dynamic->callback = block;
			node = dynamic;
		}
		else
		{
			TreeBuilder& builder = treeBuilders[NHashedString(block.GetKeyValue(NHashedString("Name")).getString())];
			// The lookup yields an entry even for a name nobody registered. An entry without bound
			// functions marks that case, and the callback then builds nothing.
			if (builder.Functions.Count == 0)
				return nullptr;
			NHandle box = consumer;
			node = builder(this, box, block, parentNode);
		}
	}
	else if (tag == Collection)
	{
		CollectionNode* collection = new CollectionNode();
		buildChildren(collection, false, nullptr);
		node = collection;
	}
	else if (tag == OptDesc)
	{
		// Type 6 is TempSrcNode, so the test must come before the cast. A second description
		// replaces the first here, whereas dialogs and options collect all of theirs. Under any
		// other parent the block is dropped.
		if (parentNode != nullptr && parentNode->GetType() == 6)
			static_cast<TempSrcNode*>(parentNode)->optDesc = block;
		return nullptr;
	}
	if (node != nullptr)
		node->parent = parentNode;
	return node;
}

bool NDialogProviderComponent::TryInitFromTemplate()
{
	// An action of the walk reopening this provider would delete the tree being walked.
	if (AdvanceDepth > 0)
	{
		NLogDevErrorf("a dialog action reopened the dialog of %s while it was being walked; ignored\n",
		              Owner != nullptr ? Owner->GetClassName().getString() : "(no entity)");
		return false;
	}
	// The previous conversation ends here even if no new one can start. currentNode pointed into
	// the deleted tree and must not outlive it.
	delete liveRoot;
	liveRoot = nullptr;
	currentNode = nullptr;
	// Nothing to clone: no dialog opens.
	if (templateRoot == nullptr)
	{
		// The options of the previous opening would otherwise remain for the box to show.
		options.clear();
		defaultOption = 0;
		return false;
	}
	liveRoot = templateRoot->Clone(nullptr);
	// Type 5 is ProviderNode. The link back to this component is set on the clone, while the
	// template's own root is left as it was built.
	if (liveRoot->GetType() == 5)
		static_cast<ProviderNode*>(liveRoot)->provider = this;
	bool returnedFromTemplate = false;
	StackedTemplate restored;
	// Index -1 applies no option, so the walk simply runs to the first dialog. The two output
	// arguments are required by the call and their values are not used here.
	return AdvanceDialog(-1, false, returnedFromTemplate, restored, false, false);
}

// Panels, item icons, registered builders and the owned entities are kept; only the trees go.
void NDialogProviderComponent::ClearTemplate()
{
	delete templateRoot;
	templateRoot = nullptr;
	delete liveRoot;
	liveRoot = nullptr;
	currentNode = nullptr;
}

void NDialogProviderComponent::AppendFormatNode(const NDefFileNode& format)
{
	for (NDefFileNodeIterator it = format.IterBegin(NHashedString("Panel")); it; it.Advance())
	{
		const NDefFileNode& panel = it.Get();
		if (!panel.HasKey("Name"))
			continue;
		const NHashedString name(panel.GetKeyValue(NHashedString("Name")).getString());
		// The lookup creates the panel on first sight, so blocks of one name from several
		// definitions end up in one entry.
		DialogPanelInfo& info = panels[name];
		info.Name = name;
		panel.ReadKey("UsageHint", info.UsageHint);
		panel.ReadKey("X", info.X);
		panel.ReadKey("Y", info.Y);
		panel.ReadKey("W", info.W);
		panel.ReadKey("H", info.H);
	}
	for (NDefFileNodeIterator it = format.IterBegin(NHashedString("Character")); it; it.Advance())
	{
		const NDefFileNode& character = it.Get();
		// Both keys are needed to look the name up. It is resolved now and stored as text, and
		// with several characters the last one that has both keys wins.
		if (character.HasKey("Section") && character.HasKey("Text"))
			characterName = NDialogHost::CallResolveLocSource(
			    "Strings", NHashedString(character.GetKeyValue(NHashedString("Section")).getString()),
			    NHashedString(character.GetKeyValue(NHashedString("Text")).getString()));
		// The portrait goes the other way: the first one built is kept and later ones are ignored.
		// A value of "Guard" loads "Guard.ndd". If the build gives null, the next portrait is
		// tried.
		if (character.HasKey("Portrait") && portraitEntity == nullptr)
			portraitEntity = BuildHiddenEntity(character.GetKeyValue(NHashedString("Portrait")) + ".ndd");
	}
	// Built once for any "Format" block, even an empty one, and shared by later blocks.
	if (itemIconEntity == nullptr)
		itemIconEntity = BuildHiddenEntity(NString("ItemIcon.ndd"));
	// An atlas that yields no icons leaves the map empty, so the next "Format" block reads it
	// again.
	if (itemIcons.Count == 0)
		ReadItemIconAtlas(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("ItemIcon_Atlas.ndd")), itemIcons);
}

void NDialogProviderComponent::ReadItemIconAtlas(const NDefFileNode& atlas,
                                                 NUtilMap<ItemIconInfo, NHashedString>& icons)
{
	for (NDefFileNodeIterator it = atlas.IterBegin(NHashedString("Icon")); it; it.Advance())
	{
		const NDefFileNode& icon = it.Get();
		ItemIconInfo info;
		info.X = icon.GetKeyValue(NHashedString("X")).GetFloat();
		info.Y = icon.GetKeyValue(NHashedString("Y")).GetFloat();
		info.SubPal = NHashedString(icon.GetKeyValue(NHashedString("SubPal")).getString());
		icons[NHashedString(icon.GetKeyValue(NHashedString("Name")).getString())] = info;
	}
}

// Queues the text on the box, in call order, and not on this component, which keeps no list of its
// own. The handle is resolved on each call, so a box that has gone away leads to the immediate
// run.
void NDialogProviderComponent::DeferOrRunAction(const NString& text)
{
	if (NDialogConsumerComponent* box = Resolve<NDialogConsumerComponent>(consumer.Get()))
	{
		box->DeferredActions.push(text);
		return;
	}
	// The deferred list belongs to a box; without one the action cannot wait for a close.
	NLogicCore::Action(text, GetSelfHandle(), consumer);
}

bool NDialogProviderComponent::CanCloseDialog() const
{
	// Type 4 is DialogNode, the only node with a noClose flag to ask, so the cast depends on this
	// test.
	if (currentNode == nullptr || currentNode->GetType() != 4)
		return true;
	return !static_cast<const DialogNode*>(currentNode)->noClose;
}
