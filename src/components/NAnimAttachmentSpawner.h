#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

class NEntity;

// The entity factory as the animation's attachment points use it. With the renderer these are the
// factory's own calls; the headless build has no factory, so nothing is built there.
struct NAnimAttachmentSpawner
{
	// The entity built from the definitions as the class (GUID from the definitions), or null.
	static NEntity* Build(const NUtilVector<NHashedString>& definitions, NHashedString className);
	// Whether any of the definitions has a block named tag.
	static bool HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag);
	// Destroys the entity as the factory does.
	static void Destroy(NEntity* entity);
};
