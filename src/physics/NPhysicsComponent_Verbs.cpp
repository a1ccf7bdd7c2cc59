#include "physics/NPhysicsComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

namespace
{
// "suppressphysics" [flag]: self's physics suppressed or not by the flag; without it unchanged.
void Act_SuppressPhysics(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get());
	if (physics != nullptr && tokens.Count > 1)
		physics->bSuppressPhysics = tokens.Data[1].GetBool();
}
} // namespace

void NPhysicsComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("suppressphysics", Act_SuppressPhysics);
}
