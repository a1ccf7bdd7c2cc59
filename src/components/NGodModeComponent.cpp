/*
 * Moves three switches between the component and its serial block, with one set of hashed keys for
 * both directions, so what CollateSerialData writes is what ApplyDefinitionData reads back.
 */
#include "components/NGodModeComponent.h"

const NComponentTableRow NGodModeComponent::CreationRow{&NComponentTableRow::Handle<NGodModeComponent>,
                                                        {"God", "GodMode"}};

namespace
{
// A function-local static is built on the first call, so the key does not depend on the order in
// which files initialise their globals.
const NHashedString& EnabledKey()
{
	static const NHashedString key("bEnabled", false);
	return key;
}
const NHashedString& InfiniteLivesKey()
{
	static const NHashedString key("bInfiniteLivesEnabled", false);
	return key;
}
const NHashedString& NoGameOverKey()
{
	static const NHashedString key("bNoGameOverEnabled", false);
	return key;
}
} // namespace

NGodModeComponent::NGodModeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NGodModeComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, EnabledKey(), bEnabled);
	(void)DoEZLoad(node, InfiniteLivesKey(), bInfiniteLivesEnabled);
	(void)DoEZLoad(node, NoGameOverKey(), bNoGameOverEnabled);
}

void NGodModeComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
}

NHashedString NGodModeComponent::GetSerialDataTag()
{
	static const NHashedString tag("GodMode", false);
	return tag;
}

// A switch added here needs its DoEZLoad with the same key in ApplyDefinitionData, otherwise it is
// written but not restored.
void NGodModeComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, EnabledKey(), bEnabled);
	DoEZSave(block, InfiniteLivesKey(), bInfiniteLivesEnabled);
	DoEZSave(block, NoGameOverKey(), bNoGameOverEnabled);
}
