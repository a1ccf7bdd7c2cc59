/*
 * Wires up a door entity once it is loaded: it gives the owner a teleport and a name component,
 * finds the room the door stands in and fills both components from the world's door links. The
 * work happens in PostLoad and needs a door proxy as builder. This component saves nothing itself.
 */
#include "objects/TeleportHelperComponent.h"

#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "objects/TeleportComponent.h"
#include "physics/NSpatialComponent.h"
#include "world/DoorWiring.h"
#include "world/WorldComponent.h"

const NComponentTableRow TeleportHelperComponent::CreationRow{&NComponentTableRow::Handle<TeleportHelperComponent>,
                                                              {"TeleportHelper"}};

TeleportHelperComponent::TeleportHelperComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void TeleportHelperComponent::PostLoad(NHandle builder, bool bHadPackage)
{
	NSerialComponent::PostLoad(builder, bHadPackage);
	NEntity* owner = Resolve<NEntity>(this);
	if (owner == nullptr)
		return;
	// Both components are added before the proxy is checked, so the owner has them even when no
	// wiring follows.
	TeleportComponent* teleport = owner->AddComponent<TeleportComponent>();
	NNameComponent* name = owner->AddComponent<NNameComponent>();

	NString map;
	NPoint room(0, 0);
	// This room is only a starting value: a proxy with a spatial component has it replaced by the
	// room of its position, and one without keeps it.
	if (!WorldComponent::CurrentMapAndRoom(map, room))
		room = NPoint(0, 0);
	NRTTIBase* proxy = builder.Get();
	if (proxy == nullptr || !proxy->IsA("DoorProxyComponent"))
		return;
	// A proxy whose position lies in no room leaves its door without a destination and a name.
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(proxy))
		if (!GetDoorProxyRoom(room, spatial->GetPosition(), Resolve<NEntity>(proxy), "unwired", room))
			return;
	const NUtilVector<DoorLink>* links = WorldComponent::WorldDoorLinks();
	// Without links a default wiring is used, and the destination and name are still written from
	// it.
	const DoorWiring wiring = links != nullptr ? WireDoor(*links, room) : DoorWiring();
	if (teleport != nullptr)
	{
		// An empty text is the null name.
		const auto hashed = [](const NString& text)
		{ return text.IsEmpty() ? gNullStr : NHashedString(text.getString(), false); };
		// The door's own destination replaces the unnamed one.
		teleport->AddDestination(hashed(map), wiring.TargetRoom, hashed(wiring.TargetName), true, gNullStr);
	}
	if (name != nullptr)
	{
		const char* text = wiring.OwnName.getString();
		// A null text is turned into an empty one before it is hashed.
		name->MyName = NHashedString(text != nullptr ? text : "");
	}
}

NHashedString TeleportHelperComponent::GetSerialDataTag()
{
	static const NHashedString tag("TeleportHelper", false);
	return tag;
}

void TeleportHelperComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
