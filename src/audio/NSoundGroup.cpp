#include "audio/NSoundGroup.h"

#include "audio/NAudioInterface.h"

NSoundGroup::NSoundGroup(NHashedString groupName) : name(groupName) {}

void NSoundGroup::SetVolume(float newVolume)
{
	volume = newVolume;
	for (uint32_t i = 0; i < members.Count; ++i)
		members.Data[i]->TouchVolume();
}

void NSoundGroup::AddSound(NAudioInterface* sound)
{
	if (sound == nullptr)
		return;
	// A sound belongs to one group: a previous group lets it go, so its list never keeps a sound
	// that may be freed without it knowing.
	if (sound->group != nullptr && sound->group != this)
		sound->group->RemoveSound(sound);
	sound->group = this;
	members.push(sound);
}

void NSoundGroup::RemoveSound(NAudioInterface* sound)
{
	if (sound == nullptr)
		return;
	// The link is cleared even for a sound of another group; that group lets it go as well, so no
	// list keeps a sound whose link no longer names it (it could be freed without the list knowing).
	if (sound->group != nullptr && sound->group != this)
		sound->group->members.eraseElement(sound);
	sound->group = nullptr;
	members.eraseElement(sound);
}

void NSoundGroup::ReleaseMembers()
{
	for (uint32_t i = 0; i < members.Count; ++i)
	{
		if (members.Data[i]->group == this)
			members.Data[i]->group = nullptr;
	}
	members.clear();
}
