#pragma once

// What the world objects ask of the game beyond what every area asks (GameHost): the group manager
// that keeps the values of named groups, and the text of the game's string tables. The game installs
// an adapter while it lives; a null Installed() means no game (no groups, empty texts). Main thread
// only.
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
	// The text of key in section of the string table named by the kernel's prefix and file, else by
	// the campaign's prefix and file, else the miss text "[Unable to resolve string file.section.key.]".
	virtual NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) = 0;
};
