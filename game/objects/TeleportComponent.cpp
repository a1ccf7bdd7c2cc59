#include "objects/TeleportComponent.h"

const NComponentTableRow TeleportComponent::CreationRow{&NComponentTableRow::Handle<TeleportComponent>, {"Teleport"}};

TeleportComponent::TeleportComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void TeleportComponent::AddDestination(const NString& map, const NPoint& room, const NString& entity, bool wipe,
                                       const NHashedString& name)
{
	if (!wipe && Destinations.exists(name))
		return;
	TeleportDestination& destination = Destinations[name];
	destination.Map = map;
	destination.Room = room;
	destination.Entity = entity;
}

const TeleportDestination* TeleportComponent::GetDestination(const NHashedString& name) const
{
	return Destinations.exists(name) ? &Destinations[name] : nullptr;
}

namespace
{
NHashedString NameOrNull(const NString& text)
{
	return text.IsEmpty() ? gNullStr : NHashedString(text.getString(), false);
}
} // namespace

NHashedString TeleportComponent::GetTargetMap(const NHashedString& name)
{
	return NameOrNull(Destinations[name].Map);
}

NPoint TeleportComponent::GetTargetRoom(const NHashedString& name)
{
	return Destinations[name].Room;
}

NHashedString TeleportComponent::GetTargetEntity(const NHashedString& name)
{
	return NameOrNull(Destinations[name].Entity);
}

NHashedString TeleportComponent::GetSerialDataTag()
{
	static const NHashedString tag("Teleport", false);
	return tag;
}

void TeleportComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
