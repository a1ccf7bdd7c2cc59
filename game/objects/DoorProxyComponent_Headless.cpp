// The door proxy without a renderer: no factory builds its door and nothing deletes it.
#include "objects/DoorProxyComponent.h"

void DoorProxyComponent::PostLoad(NHandle creator, bool hadSavedData)
{
	NSerialComponent::PostLoad(creator, hadSavedData);
}
