#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

class NEntity;

// What the animation takes from the layers built with the renderer: the entity factory its attachment
// points spawn through, and the sprite whose sheet its frames are measured on. The headless build has
// neither, so nothing is built there and no sprite exists.
struct NAnimServices
{
	// size = the texture size in texels of the owner's sprite component (0 without a texture); false
	// when the owner has no sprite component.
	static bool SpriteTextureSize(NEntity* owner, NVec2& size);
	// The entity built from the definitions as the class (GUID from the definitions), or null.
	static NEntity* Build(const NUtilVector<NHashedString>& definitions, NHashedString className);
	// Whether any of the definitions has a block named tag.
	static bool HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag);
	// Destroys the entity as the factory does.
	static void Destroy(NEntity* entity);
	// Hands what spawner's own attachment point spawned under name to spawner's spawn component, which
	// keeps it when the name is one of its trap names (spawners come with the factory).
	static void TryTrapping(NEntity* spawner, NEntity* spawned, const NHashedString& name);
};
