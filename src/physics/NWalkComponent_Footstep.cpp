// Footsteps through the audio manager: the build with audio.
#include "physics/NWalkComponent.h"

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"

bool NWalkComponent::PlayFootstepSound(const NHashedString& name, float volume)
{
	NAudioInterface* playing = NAudioMgr::GetInstance()->PlaySound(name, false);
	if (playing == nullptr)
		return false;
	playing->SetVolume(volume);
	return true;
}
