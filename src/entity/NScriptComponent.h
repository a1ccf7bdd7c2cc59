#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// An entity's named pieces of logic from its script blocks: "OnLoad" nodes run whenever a block is
// applied, "OnFullyLoaded" and "PostLoad" nodes once the entity is built and its saved data loaded
// (each may carry "WithSerial": then it runs only when that matches whether saved data was loaded),
// and "Function" nodes on request by their "Name". Every node runs through RunFunction_Internal.
// The component saves nothing of its own. Main thread only.
class NScriptComponent : public NSerialComponent
{
	NRTTI_DECLARE(NScriptComponent, NSerialComponent)

public:
	explicit NScriptComponent(EEnforcement);
	~NScriptComponent() override;

	// Appends the block's children to the script, merges its keys (a later value replaces an
	// earlier one), then runs every "OnLoad" node of the whole script, in order, for this
	// component's own handle and no other. A saved block adds nothing, so it only runs them again.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Runs the "PostLoad" nodes that pass the WithSerial filter for the owning entity and other.
	void PostLoad(NHandle other, bool bWithSerial) override;
	// "Script".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Runs every "OnLoad" node, in order.
	void LoadScript(NHandle self, NHandle other);
	// Runs the "OnFullyLoaded" nodes that pass the WithSerial filter.
	void PostSerial(NHandle self, NHandle other, bool bWithSerial);
	// Runs every "Function" node whose "Name" equals name without regard to case (a node without
	// "Name" matches only the empty name), in script order.
	void RunFunction(const NString& name, NHandle self, NHandle other);
	// Runs the node, which need not belong to the script.
	void RunFunctionNode(const NDefFileNode& node, NHandle self, NHandle other);

	// Every applied block's children in application order, and their keys merged.
	NDefFileNode script;

	// The engine's creation-table row: "Script", "Scripts", "Scripted", "Scripting".
	static const NComponentTableRow CreationRow;

private:
	// Runs the script's children named name, in order, that pass the WithSerial filter when
	// bFilter is set; stops when the component is deleted meanwhile.
	void RunNodesNamed(const NHashedString& name, NHandle self, NHandle other, bool bFilter, bool bWithSerial);
};
