#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

class NAudioInterface;

// A named set of sounds whose volume multiplies into theirs. Members are not owned; a member's
// group link names this group.
class NSoundGroup
{
public:
	explicit NSoundGroup(NHashedString groupName);
	NSoundGroup(const NSoundGroup&) = delete;
	NSoundGroup& operator=(const NSoundGroup&) = delete;

	// Stores the volume, then touches every member's volume in list order.
	void SetVolume(float newVolume);
	// Links the sound to this group and appends it (no check for a repeat).
	void AddSound(NAudioInterface* sound);
	// Clears the sound's group link (member or not) and removes its first occurrence.
	void RemoveSound(NAudioInterface* sound);
	// Clears the group link of every member and empties the list; run before the group is deleted.
	void ReleaseMembers();

	float volume = 1.0f;
	NUtilVector<NAudioInterface*> members;
	NHashedString name;
};
