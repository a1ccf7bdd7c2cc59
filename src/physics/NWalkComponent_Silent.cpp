// Footsteps in the build without audio: no sound exists, so none plays.
#include "physics/NWalkComponent.h"

bool NWalkComponent::PlayFootstepSound(const NHashedString&, float)
{
	return false;
}
