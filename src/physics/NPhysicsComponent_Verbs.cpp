#include "physics/NPhysicsComponent.h"

#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionInterface.h"
#include "presentation/NPresentationLinks.h"

namespace
{
// "suppressphysics" [flag]: self's physics suppressed or not by the flag; without it unchanged.
void Act_SuppressPhysics(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get());
	if (physics != nullptr && tokens.Count > 1)
		physics->bSuppressPhysics = tokens.Data[1].GetBool();
}

// "rejump": other's physics (never self's) may jump again, so an event of one entity can grant the
// entity it met a further jump.
void Act_Rejump(const NUtilVector<NString>&, NHandle, NHandle other)
{
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(other.Get());
	if (physics != nullptr)
		physics->bAllowRejump = true;
}

// "initphysics" entity: the entity's physics set up again from the fixed loose constants.
void Act_InitPhysics(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NPhysicsComponent* physics = NLogicCore::ResolveFromToken<NPhysicsComponent>(tokens.Data[1], self, other);
	if (physics == nullptr)
		return;
	const float heights[1] = {32.0f};
	physics->InitConstants_DEPREC(0.0f, heights, 1, 0.3f, 1.0f, 0.0f);
}

// "setphysconsts" entity [name]: the entity's physics switched to the named set, or to the set of the
// empty name.
void Act_SetPhysConsts(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NPhysicsComponent* physics = NLogicCore::ResolveFromToken<NPhysicsComponent>(tokens.Data[1], self, other);
	if (physics == nullptr)
		return;
	const NHashedString set = tokens.Count > 2 ? NHashedString(tokens.Data[2].getString(), false) : gNullStr;
	physics->InitNamedConstantsSet(set, false);
}

// "rest": self comes to rest: its physics stops and its shadow stays where it is. A contact with a
// primitive whose filter lacks bit 0x80 (not a resting surface) does nothing.
void Act_Rest(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	NCollisionInterface* surface = Cast<NCollisionInterface>(other.Get());
	if (surface != nullptr && (surface->GetCollisionFilterType() & 0x80u) == 0)
		return;
	if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get()))
		physics->bPhysicsDisabled = true;
	NPresentationLinks::Get().SetShadowStatic(NLogicCore::GetEntityFromHandle(self), true);
}
} // namespace

void NPhysicsComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("initphysics", Act_InitPhysics);
	NDefaultActionCallbacks::AddRow("rejump", Act_Rejump);
	NDefaultActionCallbacks::AddRow("suppressphysics", Act_SuppressPhysics);
	NDefaultActionCallbacks::AddRow("setphysconsts", Act_SetPhysConsts);
	NDefaultActionCallbacks::AddRow("rest", Act_Rest);
}
