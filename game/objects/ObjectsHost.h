#pragma once

// What the world objects ask of the game beyond what every area asks (GameHost): the group manager
// that keeps the values of named groups. The game installs an adapter while it lives; a null
// Installed() means no game (no groups). Main thread only.
#include "base/HostSlot.h"
#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;

class ObjectsHost : public HostSlot<ObjectsHost>
{
public:
	virtual ~ObjectsHost() = default;

	// The entity that keeps the values of named groups (a GroupManager; null: none).
	virtual NEntity* GetGroupManager() = 0;
};
