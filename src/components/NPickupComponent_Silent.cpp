// The pickup sounds without an audio manager: the headless build stays silent.
#include "components/NPickupComponent.h"

bool NPickupComponent::PlayAtVolume(const NHashedString&, float)
{
	return false;
}
