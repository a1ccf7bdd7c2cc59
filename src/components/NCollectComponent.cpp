/*
 * Reads an entity's collecting role from its definition and answers the "trycollect" action. The
 * action runs on the entity being collected, with the collector as other, and does no more than
 * raise "OnCollected"; what collecting means is left to that event.
 */
#include "components/NCollectComponent.h"

#include "entity/NDefaultActionCallbacks.h"

const NComponentTableRow NCollectComponent::CreationRow{&NComponentTableRow::Handle<NCollectComponent>, {"Collect"}};

NCollectComponent::NCollectComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NCollectComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	static const NHashedString RoleKey("Role", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	const NString* role = node.KeyValues(RoleKey);
	if (role == nullptr)
		return;
	// The tests only ever set a flag, so one block saying "collectable" and a later one saying
	// "collector" leave the entity with both roles.
	if (*role ^ "collectable")
		IsCollectable = true;
	if (*role ^ "collector")
		IsCollector = true;
}

NHashedString NCollectComponent::GetSerialDataTag()
{
	static const NHashedString tag("Collect", false);
	return tag;
}

void NCollectComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

namespace
{
// "trycollect": self's "OnCollected" for (self, other) when self is collectable and other a collector.
void Act_TryCollect(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	static const NHashedString OnCollected("OnCollected", false);
	NCollectComponent* collected = Resolve<NCollectComponent>(self.Get());
	const NCollectComponent* collector = Resolve<NCollectComponent>(other.Get());
	// Either handle may resolve to no component, so both are tested before the roles are read. The
	// roles are not interchangeable: a collector running the action on a collectable other raises
	// nothing.
	if (collected != nullptr && collector != nullptr && collected->IsCollectable && collector->IsCollector)
		collected->RunEvent(OnCollected, self, other);
}
} // namespace

void NCollectComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("trycollect", Act_TryCollect);
}
