/*
 * Holds an entity's name and carries it through definition data and saves; loading accepts two
 * keys, while saving writes only "MyName".
 */
#include "components/NNameComponent.h"

const NComponentTableRow NNameComponent::CreationRow{&NComponentTableRow::Handle<NNameComponent>, {"Name"}};

NNameComponent::NNameComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NNameComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	static const NHashedString NameKey("Name", false);
	static const NHashedString MyNameKey("MyName", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Has to come before DoEZLoad, so that a saved name overrides the authored one: "Name" A with
	// a saved "MyName" B ends as B.
	if (const NString* name = node.KeyValues(NameKey))
		MyName = name->GetHashed(false);
	(void)DoEZLoad(node, MyNameKey, MyName);
}

NHashedString NNameComponent::GetSerialDataTag()
{
	static const NHashedString tag("Name", false);
	return tag;
}

void NNameComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString MyNameKey("MyName", false);
	DoEZSave(block, MyNameKey, MyName);
}
