#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

// The kinds of statistic AddStatistic takes; the values mean nothing to the empty interface.
enum NSteamStatisticType
{
	NSteamStatisticType_Int = 0,
	NSteamStatisticType_Float = 1,
	NSteamStatisticType_AverageRate = 2,
};

// The storefront client interface: achievements, statistics and the overlay. No storefront
// client runs with this build: every operation does nothing, and the ones that report success
// report failure, so callers behave as without a client.
class NSteamworks
{
public:
	NSteamworks() = default;
	~NSteamworks() = default;

	// The interface, created on first use.
	static NSteamworks* GetInstance();
	// Deletes the interface (nothing when there is none); the next GetInstance makes a new one.
	static void DestroyInstance();

	void Init() {}
	void Tick() {}

	void AddAchievement(const NHashedString&) {}
	// False: nothing is unlocked.
	bool SetAchievement(const NHashedString&) { return false; }
	void ResetAchievements() {}

	void AddStatistic(const NHashedString&, NSteamStatisticType) {}
	// False: nothing is stored.
	bool SetStatistic(const NHashedString&, int) { return false; }
	bool SetStatistic(const NHashedString&, float) { return false; }
	bool IncrementStatistic(const NHashedString&, int) { return false; }
	bool IncrementStatistic(const NHashedString&, float) { return false; }
	bool StoreStats() { return false; }

	// Empties lines and adds nothing.
	void GetDebugDisplayLines(NUtilVector<NString>& lines) { lines.clear(); }

	// The client is never running, its application id is 0 and its overlay is never active.
	bool IsRunning() const { return false; }
	int GetAppID() const { return 0; }
	bool IsOverlayActive() const { return false; }

	static NSteamworks* Instance;
};
