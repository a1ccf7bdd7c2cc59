#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"

// What the logic asks of the game above it: the player, its stand-in and the world entity, and the
// game's achievement calls. The base game installs its host while its engine hooks are in place.
// Without a host each static call answers the default named beside it. Main thread only.
class NLogicHost
{
public:
	virtual ~NLogicHost() = default;

	// The game's player, its stand-in while there is no player, and the world entity.
	virtual NHandle GetPlayerHandle() = 0;
	virtual NHandle GetPlayerProxyHandle() = 0;
	virtual NHandle GetWorldHandle() = 0;
	// The game's achievement calls.
	virtual void CheckAchievements(const NString& text) = 0;
	virtual void UnlockAchievement(NHashedString name) = 0;

	// The installed host (not owned), or null.
	static NLogicHost* Installed();
	// Installs host (null removes it).
	static void Install(NLogicHost* host);

	// The installed host's answers; without one: empty handles and nothing.
	static NHandle CallGetPlayerHandle();
	static NHandle CallGetPlayerProxyHandle();
	static NHandle CallGetWorldHandle();
	static void CallCheckAchievements(const NString& text);
	static void CallUnlockAchievement(NHashedString name);
};
