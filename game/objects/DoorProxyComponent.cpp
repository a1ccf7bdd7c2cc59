/*
 * Chooses the door definition file for a room by comparing the room with both ends of each door
 * link.
 */
#include "objects/DoorProxyComponent.h"

const NComponentTableRow DoorProxyComponent::CreationRow{&NComponentTableRow::Handle<DoorProxyComponent>,
                                                         {"DoorProxy"}};

DoorProxyComponent::DoorProxyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString DoorProxyComponent::GetSerialDataTag()
{
	static const NHashedString tag("DoorProxy", false);
	return tag;
}

void DoorProxyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NHashedString DoorProxyComponent::DoorDefinitionFor(const NUtilVector<DoorLink>& links, NPoint room)
{
	NHashedString definition = gNullStr;
	const auto named = [](const NHashedString& side)
	{
		const NString file = NString("XK_") + NString(side.getString() != nullptr ? side.getString() : "") + ".ndd";
		return NHashedString(file.getString(), false);
	};
	// The loop has no early exit, so a later match overwrites an earlier one: if link 0 starts in
	// the room with side A "Red" and link 1 ends there with side B "Blue", the result is
	// "XK_Blue.ndd".
	for (uint32_t i = 0; i < links.Count; ++i)
	{
		const DoorLink& link = links.Data[i];
		if (NPoint(link.fromX, link.fromY) == room)
			definition = named(link.sideA);
		else if (NPoint(link.toX, link.toY) == room)
			definition = named(link.sideB);
	}
	return definition;
}
