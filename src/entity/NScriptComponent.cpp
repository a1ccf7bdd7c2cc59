/*
 * Gathers script blocks into one tree and runs chosen children of it. ApplyDefinitionData grows
 * the tree; the load methods pass a fixed node name to RunNodesNamed, while RunFunction selects
 * "Function" nodes by their "Name" key. Both loops hold the component's own handle, because a node
 * that runs may delete the component.
 */
#include "entity/NScriptComponent.h"

#include "core/NEntity.h"

const NComponentTableRow NScriptComponent::CreationRow{&NComponentTableRow::Handle<NScriptComponent>,
                                                       {"Script", "Scripts", "Scripted", "Scripting"}};

namespace
{

// The WithSerial filter: a node without the key always runs.
bool PassesWithSerial(const NDefFileNode& node, bool bWithSerial)
{
	static const NHashedString WithSerialKey("WithSerial", false);
	const NString* value = node.KeyValues(WithSerialKey);
	// With "WithSerial" set to false, a node runs only when bWithSerial is false; set to true,
	// only when it is true.
	return value == nullptr || value->GetBool() == bWithSerial;
}

} // namespace

NScriptComponent::NScriptComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NScriptComponent::~NScriptComponent() = default;

void NScriptComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		script.AddChild(node.Children.Data[i]);
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
		script.KeyValues.insert(it.GetValue(), it.GetKey());

	static const NHashedString OnLoadTag("OnLoad", false);
	// The whole script: the "OnLoad" nodes of earlier blocks run again after each later block.
	RunNodesNamed(OnLoadTag, GetHandle(), NHandle(), false, false);
}

void NScriptComponent::PostLoad(NHandle other, bool bWithSerial)
{
	static const NHashedString PostLoadTag("PostLoad", false);
	// The :: is needed: a plain GetHandle would find the component's member and pass the component
	// instead of its owner.
	RunNodesNamed(PostLoadTag, ::GetHandle(Owner), other, true, bWithSerial);
}

NHashedString NScriptComponent::GetSerialDataTag()
{
	static const NHashedString StdTagScript("Script", false);
	return StdTagScript;
}

// As nothing is written, SaveToSerialData removes the block unless it still has keys from an
// earlier save.
void NScriptComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void NScriptComponent::LoadScript(NHandle self, NHandle other)
{
	static const NHashedString OnLoadTag("OnLoad", false);
	RunNodesNamed(OnLoadTag, self, other, false, false);
}

void NScriptComponent::PostSerial(NHandle self, NHandle other, bool bWithSerial)
{
	static const NHashedString OnFullyLoadedTag("OnFullyLoaded", false);
	RunNodesNamed(OnFullyLoadedTag, self, other, true, bWithSerial);
}

void NScriptComponent::RunFunction(const NString& name, NHandle self, NHandle other)
{
	static const NHashedString FunctionTag("Function", false);
	static const NHashedString NameKey("Name", false);
	// Copies: a function may apply more script and so move the script's nodes.
	NUtilVector<NDefFileNode> functions;
	// Matches are collected before the first one runs, so functions added by a running one wait
	// for the next call.
	for (uint32_t i = 0; i < script.Children.Count; ++i)
	{
		const NDefFileNode& child = script.Children.Data[i];
		if (child.Name == FunctionTag && (child.GetKeyValue(NameKey) ^ name))
			functions.push(child);
	}
	const NHandle me = GetHandle();
	for (uint32_t i = 0; i < functions.Count; ++i)
	{
		RunFunction_Internal(functions.Data[i], self, other);
		// After a deletion the members are gone, so the loop must end before it calls
		// RunFunction_Internal again.
		if (me.Get() == nullptr)
			return;
	}
}

void NScriptComponent::RunFunctionNode(const NDefFileNode& node, NHandle self, NHandle other)
{
	RunFunction_Internal(node, self, other);
}

void NScriptComponent::RunNodesNamed(const NHashedString& name, NHandle self, NHandle other, bool bFilter,
                                     bool bWithSerial)
{
	// Taken while the component is surely alive; Get returns null once it has been deleted.
	const NHandle me = GetHandle();
	// By index with the count read afresh; RunFunction_Internal copies the node before it runs.
	for (uint32_t i = 0; i < script.Children.Count; ++i)
	{
		// Fetched anew on each pass and not used after the run, since added script may move the
		// children. Nodes appended meanwhile are reached by this same loop.
		const NDefFileNode& child = script.Children.Data[i];
		if (child.Name != name || (bFilter && !PassesWithSerial(child, bWithSerial)))
			continue;
		RunFunction_Internal(child, self, other);
		// This must come before the next loop test, which reads the script member.
		if (me.Get() == nullptr)
			return;
	}
}
