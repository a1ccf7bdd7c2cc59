#pragma once

#include "core/NHashedString.h"

// Who is told of the achievements the achievements component pushes to the storefront. The
// storefront interface itself records nothing, so this is where a watcher (a test) sees the pushes;
// nothing is installed by default. Main thread only.
class NAchievementsHost
{
public:
	virtual ~NAchievementsHost() = default;

	// Told of each achievement pushed to the storefront, after the storefront call.
	virtual void OnAchievementPushed(const NHashedString& name) = 0;

	// The installed host (not owned), or null.
	static NAchievementsHost* Installed();
	// Installs host (null removes it).
	static void Install(NAchievementsHost* host);

	// The installed host's answer; nothing without one.
	static void CallOnAchievementPushed(const NHashedString& name);
};
