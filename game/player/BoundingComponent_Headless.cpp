#include "player/BoundingComponent.h"

// The headless build has no delete component: no entity can be deleted by leaving the view.
bool BoundingComponent::HasDeleter()
{
	return false;
}

void BoundingComponent::DeleteOwner() {}
