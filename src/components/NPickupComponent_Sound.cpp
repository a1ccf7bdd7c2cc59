// The pickup sounds through the audio manager: the build with audio.
#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "components/NPickupComponent.h"

bool NPickupComponent::PlayAtVolume(const NHashedString& name, float volume)
{
	NAudioInterface* playing = NAudioMgr::GetInstance()->PlaySound(name, false);
	if (playing == nullptr)
		return false;
	playing->SetVolume(volume);
	return true;
}
