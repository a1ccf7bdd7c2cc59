#pragma once

#include "core/NVector.h"

class NEntity;

// What the collision primitives and the basing ask of the facing components above them: an entity's
// facing scalar, which mirrors offsets. Each facing component installs the host as it is made, since
// no entity has a facing before the first one exists. Without a host no entity has a facing. Main
// thread only.
class NFacingHost
{
public:
	virtual ~NFacingHost() = default;

	// The entity's facing scalar: (-1, 1, 1) while it faces opposite its art's source direction,
	// else (1, 1, 1). entity is non-null.
	virtual NVec3 FacingScalar(NEntity* entity) = 0;

	// The installed host (not owned), or null.
	static NFacingHost* Installed();
	// Installs host (null removes it).
	static void Install(NFacingHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NFacingHost* host);

	// The installed host's answer; (1, 1, 1) for a null entity or without a host.
	static NVec3 CallFacingScalar(NEntity* entity);
};
