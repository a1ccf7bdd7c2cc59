/*
 * Looks the delete component up afresh on each call, so DeleteOwner does nothing when there is
 * none.
 */
#include "player/BoundingComponent.h"

#include "components/NDeleteComponent.h"
#include "core/NEntity.h"

bool BoundingComponent::HasDeleter()
{
	return Resolve<NDeleteComponent>(Owner) != nullptr;
}

void BoundingComponent::DeleteOwner()
{
	if (NDeleteComponent* deleter = Resolve<NDeleteComponent>(Owner))
		deleter->TryDelete(true);
}
