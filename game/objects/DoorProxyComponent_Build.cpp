// The door proxy's build of its door: the build with the renderer (the factory and the delete
// component come with it).
#include "objects/DoorProxyComponent.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "physics/NSpatialComponent.h"
#include "world/DoorWiring.h"
#include "base/GameHost.h"
#include "world/WorldComponent.h"

void DoorProxyComponent::PostLoad(NHandle creator, bool hadSavedData)
{
	NSerialComponent::PostLoad(creator, hadSavedData);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	const NVec3 at = spatial != nullptr ? spatial->Game_Curr.Position : NVec3();
	// Deleted for good before the door is built: a revisit builds neither the proxy nor, from it, a second
	// door. The entity only leaves at the end of the step, so its handle still resolves for the door.
	if (NDeleteComponent* deletion = Resolve<NDeleteComponent>(this))
		deletion->TryDelete(true);

	NString map;
	NPoint room(0, 0);
	if (!WorldComponent::CurrentMapAndRoom(map, room))
		room = NPoint(0, 0);
	// A position in no room is damaged content: the proxy goes all the same, without a door.
	if (spatial != nullptr && !GetDoorProxyRoom(room, at, Resolve<NEntity>(this), "unbuilt", room))
		return;
	const NUtilVector<DoorLink>* links = WorldComponent::WorldDoorLinks();
	NUtilVector<NHashedString> definitions;
	definitions.push(links != nullptr ? DoorDefinitionFor(*links, room) : gNullStr);
	definitions.push(NHashedString("XK_Assigned GUID.ndd", false));

	// The class is "NEntity" unless a "Class" block of the listed files names another (the last wins).
	NHashedString className("NEntity", false);
	static const NHashedString ClassTag("Class", false);
	static const NHashedString NameKey("Name", false);
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		if (root.IsDummy)
			continue;
		for (NDefFileNodeIterator it = root.IterBegin(ClassTag); it; it.Advance())
			if (!it.Get().IsDummy)
				if (const NString* name = it.Get().KeyValues(NameKey))
					className = NHashedString(name->getString(), false);
	}
	// The factory refuses a list naming a file that does not exist, the null name of "no link" among them.
	NEntity* door = NEntityFactory::BuildEntity(definitions, className, GetHandle(), 0xFFFFFFFFu);
	if (door == nullptr || !door->IsA("NEntity"))
		return;
	if (GameHost* game = GameHost::Installed())
		game->AddDynamicEntity(door);
	if (NSpatialComponent* doorSpatial = door->GetComponent<NSpatialComponent>())
	{
		doorSpatial->Game_Curr.Position.x = at.x;
		doorSpatial->Game_Curr.Position.y = at.y;
	}
}
