#include "physics/NPhysicsComponent.h"

#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

namespace
{
// "canmove": self's physics is not suppressed; false without physics.
bool Que_CanMove(const NUtilVector<NString>&, NHandle self, NHandle)
{
	const NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get());
	return physics != nullptr && !physics->bSuppressPhysics;
}

// "grounded": self's grounded state; false without physics.
bool Que_Grounded(const NUtilVector<NString>&, NHandle self, NHandle)
{
	const NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get());
	return physics != nullptr && physics->bGrounded;
}
} // namespace

void NPhysicsComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("canmove", Que_CanMove);
	NDefaultQueryCallbacks::AddRow("grounded", Que_Grounded);
}
