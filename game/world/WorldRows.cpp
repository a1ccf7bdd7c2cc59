// The tile world's rows: the world entities, the world's components, the event lock's verb and
// question, and whether an entity is in view.
#include "world/WorldRows.h"

#include "base/GameHost.h"
#include "components/NAnimComponent.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "world/DynEntRecComponent.h"
#include "world/DynWorldEntity.h"
#include "world/EventLockComponent.h"
#include "world/ScriptArgs.h"
#include "world/TeleportEntryComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{
// The view "onscreen" tests against: one room (256 x 208 units) centred on the sprite camera, widened
// by margin on each side.
constexpr float ViewHalfWidth = 128.0f;
constexpr float ViewHalfHeight = 104.0f;

// The component of class T of the entity argument 1 names; null without the argument.
template <class T> T* FromEntityArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	return ScriptArgs::HasArg(tokens, 1) ? NLogicCore::ResolveFromToken<T>(tokens.Data[1], self, other) : nullptr;
}

// Whether the box from min to max lies wholly outside the view (touching an edge is inside).
bool Outside(float minX, float minY, float maxX, float maxY, float left, float top, float right, float bottom)
{
	return maxX < left || minX > right || maxY < top || minY > bottom;
}

// The verbs and questions, on the argument rules every one shares.
class WorldVerbs : public ScriptArgs
{
public:
	static void Act_EventLock(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Whatever(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Onscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Offscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasEventLock(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// In the order the names are tried.
const NEntityTableRow* const Entities[] = {
    &WorldEntity::CreationRow,
    &DynWorldEntity::CreationRow,
};

const NComponentTableRow* const Components[] = {
    &TeleportEntryComponent::CreationRow,
    &DynEntRecComponent::CreationRow,
    &WorldComponent::CreationRow,
    &EventLockComponent::CreationRow,
};

const ScriptVerbRow Verbs[] = {
    {"eventlock", &WorldVerbs::Act_EventLock},
};

const ScriptQuestionRow Questions[] = {
    {"whatever", &WorldVerbs::Que_Whatever},
    {"onscreen", &WorldVerbs::Que_Onscreen},
    {"offscreen", &WorldVerbs::Que_Offscreen},
    {"haseventlock", &WorldVerbs::Que_HasEventLock},
};

} // namespace

void WorldVerbs::Act_EventLock(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	EventLockComponent* lock = game != nullptr ? Resolve<EventLockComponent>(game->GetWorldComponent()) : nullptr;
	if (lock == nullptr || !HasArg(tokens, 1))
		return;
	lock->SetLocked(tokens.Data[1].GetBool());
}

bool WorldVerbs::Que_Whatever(const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

bool WorldVerbs::Que_Onscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	GameHost* game = GameHost::Installed();
	NCamera* camera = game != nullptr ? game->GetSpriteCamera() : nullptr;
	NSpatialComponent* spatial = FromEntityArg<NSpatialComponent>(tokens, self, other);
	if (camera == nullptr || spatial == nullptr)
		return false;
	const float margin = HasArg(tokens, 2) ? tokens.Data[2].GetFloat() : 0.0f;
	const float left = camera->Pos.x - ViewHalfWidth - margin;
	const float right = camera->Pos.x + ViewHalfWidth + margin;
	const float top = camera->Pos.y - ViewHalfHeight - margin;
	const float bottom = camera->Pos.y + ViewHalfHeight + margin;
	const NVec3 at = spatial->Game_Curr.Position;

	bool boxOff = false;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(spatial);
	if (NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr)
	{
		const NAABB box = primitive->GetStandardTraversalAABB(at, at, 3);
		boxOff = Outside(box.Min.x, box.Min.y, box.Max.x, box.Max.y, left, top, right, bottom);
	}

	NAnimComponent* anim = Resolve<NAnimComponent>(spatial);
	if (anim == nullptr)
		return true;
	const NMat4 world = anim->GetWorldMatrix();
	const NVec3 centre = at + world.GetTranslation();
	const NVec3 size = world.GetScale();
	const bool spriteOff = Outside(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f,
	                               centre.y + size.y * 0.5f, left, top, right, bottom);
	return !(spriteOff && boxOff);
}

bool WorldVerbs::Que_Offscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	return !Que_Onscreen(tokens, self, other);
}

bool WorldVerbs::Que_HasEventLock(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	EventLockComponent* lock = game != nullptr ? Resolve<EventLockComponent>(game->GetWorldComponent()) : nullptr;
	return lock != nullptr && lock->LockCounter > 0;
}

const AreaRows& WorldRows()
{
	static const AreaRows rows{Entities, Components, Verbs, Questions};
	return rows;
}
