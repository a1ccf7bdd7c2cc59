/*
 * Answers yes-or-no questions about entities, items and the world, each chosen by a verb.
 * ExtendedQuery fills a shared map from the row table on first use, looks the verb up by its hash
 * and runs the function found, keeping "verb known" apart from the answer itself. The functions
 * share one signature and fetch what they need from the tokens, the two handles or the running
 * game. Where a component they need is missing they answer false, except that Que_Offscreen, a
 * plain negation, then answers true.
 */
#include "tables/TavrinQueryCallbacks.h"

#include "app/NBaseGame.h"
#include "combat/EquipmentComponent.h"
#include "combat/VendorComponent.h"
#include "components/NAnimComponent.h"
#include "components/NHealthComponent.h"
#include "entity/NLogicCore.h"
#include "objects/SecretComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "world/EventLockComponent.h"
#include "base/GameHost.h"
#include "world/WorldComponent.h"

namespace
{
// The keyword stays plain text here and is hashed only when TryInitMap copies the row into TagMap.
struct QueryRow
{
	const char* Keyword;
	TavrinQueryCallbacks::QueryFunction Function;
};

using Q = TavrinQueryCallbacks;
// A query can be reached by its verb only through a row here. Two keywords may share a function,
// as "hasinv" and "hasinventory" do.
const QueryRow QueryRows[] = {
    {"whatever", &Q::Que_Whatever},
    {"secret", &Q::Que_Secret},
    {"onscreen", &Q::Que_Onscreen},
    {"offscreen", &Q::Que_Offscreen},
    {"isequippable", &Q::Que_IsEquippable},
    {"issalable", &Q::Que_IsSalable},
    {"hasinv", &Q::Que_HasInventory},
    {"hasinventory", &Q::Que_HasInventory},
    {"hasnoinv", &Q::Que_HasNoInventory},
    {"hasnoinventory", &Q::Que_HasNoInventory},
    {"haseventlock", &Q::Que_HasEventLock},
    {"needshealing", &Q::Que_NeedsHealing},
    {"dead", &Q::Que_Dead},
    {"stunned", &Q::Que_Stunned},
    {"hasprimaryweapon", &Q::Que_HasPrimaryWeapon},
};

// Guards the reads of Data[n]. Arguments count from 1, after token 0: with three tokens, arguments
// 1 and 2 exist and 3 does not.
bool HasArg(const NUtilVector<NString>& tokens, uint32_t n)
{
	return tokens.Count > n;
}

// The component of class T of the entity argument 1 names; null without the argument.
template <class T> T* FromEntityArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	return HasArg(tokens, 1) ? NLogicCore::ResolveFromToken<T>(tokens.Data[1], self, other) : nullptr;
}

// Whether the box from min to max lies wholly outside the view (touching an edge is inside).
bool Outside(float minX, float minY, float maxX, float maxY, float left, float top, float right, float bottom)
{
	// Expects top to be the smaller number, as y grows downward in the view Que_Onscreen builds. A
	// NaN coordinate fails its comparisons and so never puts a box outside.
	return maxX < left || minX > right || maxY < top || minY > bottom;
}
} // namespace

// The function is the value and the hashed keyword the key, in that order both in the template
// arguments and in insert.
NUtilMap<TavrinQueryCallbacks::QueryFunction, NHashedString> TavrinQueryCallbacks::TagMap;

void TavrinQueryCallbacks::TryInitMap()
{
	// The count doubles as the "already filled" flag, so TagMap must receive no entry from
	// elsewhere before this runs.
	if (TagMap.Count > 0)
		return;
	for (const QueryRow& row : QueryRows)
		TagMap.insert(row.Function, NHashedString(row.Keyword, false));
}

bool TavrinQueryCallbacks::ExtendedQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens,
                                         NHandle self, NHandle other)
{
	TryInitMap();
	const QueryFunction* function = TagMap(verb);
	// For an unknown verb the caller's result is left untouched; only the return value tells this
	// apart from a query that answered false.
	if (function == nullptr || *function == nullptr)
		return false;
	result = (*function)(tokens, self, other);
	return true;
}

bool TavrinQueryCallbacks::Que_Whatever(const NUtilVector<NString>&, NHandle, NHandle)
{
	// The verb is still a known one: ExtendedQuery returns true with a result of false.
	return false;
}

bool TavrinQueryCallbacks::Que_Secret(const NUtilVector<NString>&, NHandle self, NHandle)
{
	SecretComponent* secret = Resolve<SecretComponent>(NLogicCore::GetEntityFromHandle(self));
	// Only self is asked, whatever the arguments say. An entity that is no secret gives false,
	// just as a secret already visible does.
	return secret != nullptr && !secret->bVisible;
}

bool TavrinQueryCallbacks::Que_Onscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NBaseGame* game = NBaseGame::GetInstance();
	NCamera* camera = game != nullptr ? game->GetDefaultCameraForComponents() : nullptr;
	NSpatialComponent* spatial = FromEntityArg<NSpatialComponent>(tokens, self, other);
	if (camera == nullptr || spatial == nullptr)
		return false;
	// A positive margin widens the view on all four sides and a negative one shrinks it. With the
	// camera at x 1000 and a margin of 16, the left edge lies at 984 minus ViewHalfWidth.
	const float margin = HasArg(tokens, 2) ? tokens.Data[2].GetFloat() : 0.0f;
	const float left = camera->Pos.x - ViewHalfWidth - margin;
	const float right = camera->Pos.x + ViewHalfWidth + margin;
	const float top = camera->Pos.y - ViewHalfHeight - margin;
	const float bottom = camera->Pos.y + ViewHalfHeight + margin;
	const NVec3 at = spatial->Game_Curr.Position;

	// Stays false without an active primitive, and the last line then answers true wherever the
	// sprite is.
	bool boxOff = false;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(spatial);
	if (NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr)
	{
		const NAABB box = primitive->GetStandardTraversalAABB(at, at, 3);
		boxOff = Outside(box.Min.x, box.Min.y, box.Max.x, box.Max.y, left, top, right, bottom);
	}

	NAnimComponent* anim = Resolve<NAnimComponent>(spatial);
	// Without an animation component the answer is true, even if the collision box was found
	// outside.
	if (anim == nullptr)
		return true;
	const NMat4 world = anim->GetWorldMatrix();
	// The matrix translation is taken as an offset from the entity's position and its scale as the
	// sprite's full size: a centre at x 100 with scale 64 spans 68 to 132.
	const NVec3 centre = at + world.GetTranslation();
	const NVec3 size = world.GetScale();
	const bool spriteOff = Outside(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f,
	                               centre.y + size.y * 0.5f, left, top, right, bottom);
	// Sprite and box must both be outside; either one reaching into the view is enough for true.
	return !(spriteOff && boxOff);
}

bool TavrinQueryCallbacks::Que_Offscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// Also true when the camera, argument 1 or the spatial component is missing, so a true does
	// not prove that the entity exists.
	return !Que_Onscreen(tokens, self, other);
}

bool TavrinQueryCallbacks::Que_IsEquippable(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	return HasArg(tokens, 1) && VendorComponent::IsEquippable(tokens.Data[1]);
}

bool TavrinQueryCallbacks::Que_IsSalable(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	return HasArg(tokens, 1) && VendorComponent::IsSalable(tokens.Data[1]);
}

bool TavrinQueryCallbacks::Que_HasInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	return equipment != nullptr && HasArg(tokens, 2) && equipment->HasItem(tokens.Data[2]);
}

bool TavrinQueryCallbacks::Que_HasNoInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	// Not the negation of Que_HasInventory: without an equipment component or argument 2, both
	// answer false.
	return equipment != nullptr && HasArg(tokens, 2) && !equipment->HasItem(tokens.Data[2]);
}

bool TavrinQueryCallbacks::Que_HasEventLock(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	EventLockComponent* lock = game != nullptr ? Resolve<EventLockComponent>(game->GetWorldComponent()) : nullptr;
	// The lock is a counter on the world component, and any value above zero counts as locked.
	return lock != nullptr && lock->LockCounter > 0;
}

bool TavrinQueryCallbacks::Que_NeedsHealing(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	NHealthComponent* health = game != nullptr ? Resolve<NHealthComponent>(game->GetPlayer()) : nullptr;
	// Asks about the player only, whatever entity the line names. Health equal to the maximum
	// gives false.
	return health != nullptr && health->MaxHealth > health->Health;
}

bool TavrinQueryCallbacks::Que_Dead(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NHealthComponent* health = FromEntityArg<NHealthComponent>(tokens, self, other);
	// The shield counts as life: health 0 with shield 5 is not dead, health 0 with shield 0 is. An
	// entity without health is never dead.
	return health != nullptr && health->Health + health->Shield <= 0.0f;
}

bool TavrinQueryCallbacks::Que_Stunned(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NHealthComponent* health = FromEntityArg<NHealthComponent>(tokens, self, other);
	// A remaining time of exactly 0 means the stun is over.
	return health != nullptr && health->RemStunTime > 0.0f;
}

bool TavrinQueryCallbacks::Que_HasPrimaryWeapon(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	// Any item in the "Primary" list is enough; which one it is does not matter.
	return equipment != nullptr && equipment->GetEquipmentList(NHashedString("Primary", false)).Items.Count > 0;
}
