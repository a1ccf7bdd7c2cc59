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

namespace
{
// The position the proxy's definitions write, as written: each Spatial block's, in the order the
// factory applies them, through the reader that takes every number.
NVec3 WrittenPosition(const NEntity& proxy)
{
	static const NHashedString PositionTag("Position", false);
	static const NHashedString VectorTag("Vector", false);
	NVec3 written;
	for (uint32_t d = 0; d < proxy.DefFiles.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(proxy.DefFiles.Data[d]);
		for (uint32_t b = 0; b < root.Children.Count; ++b)
		{
			const NDefFileNode& block = root.Children.Data[b];
			bool spatial = false;
			for (const char* tag : NSpatialComponent::CreationRow.Tags)
				spatial = spatial || (tag != nullptr && block.Name == NHashedString(tag, false));
			const NDefFileNode& vector = block.GetChildByName(PositionTag).GetChildByName(VectorTag);
			if (spatial && !vector.IsDummy)
				NDefinedComponent::AppendVector(vector, written);
		}
	}
	return written;
}
} // namespace

void DoorProxyComponent::PostLoad(NHandle creator, bool hadSavedData)
{
	NSerialComponent::PostLoad(creator, hadSavedData);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	NVec3 at = spatial != nullptr ? spatial->Game_Curr.Position : NVec3();
	// The spatial component leaves out a coordinate no step may take (not a number, an infinity, past its
	// bound), but such a coordinate still names the proxy's place, which lies in no room: it is taken as
	// written, so the door is left unbuilt and the Dev Error below names it.
	const NEntity* owner = Resolve<NEntity>(this);
	if (spatial != nullptr && owner != nullptr)
	{
		const NVec3 written = WrittenPosition(*owner);
		if (!NDefinedComponent::IsMotionNumber(written.x))
			at.x = written.x;
		if (!NDefinedComponent::IsMotionNumber(written.y))
			at.y = written.y;
	}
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
