#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"

class NPlayerProfile;

// The summary of one save slot that the save screen shows: picked from three packages of the profile's
// "defaultsave" read straight from disk, never loaded into the game.
class SnoopedData
{
public:
	// Every number 0, both flags false, secondary empty, both names the null name.
	SnoopedData() = default;
	~SnoopedData() = default;

	// Filled from a save (even one whose packages were all missing).
	bool bValid = false;
	// The fromMetadata argument it was filled with.
	bool bFromMetadata = false;
	float health = 0.0f;
	float maxHealth = 0.0f;
	float shield = 0.0f;
	int32_t keys = 0;
	int32_t bombs = 0;
	int32_t ammo = 0;
	int32_t coins = 0;
	int32_t keysCap = 0;
	int32_t bombsCap = 0;
	int32_t ammoCap = 0;
	int32_t coinsCap = 0;
	// The "Definition" of the secondary weapon.
	NString secondary;
	// Seconds played.
	float playTime = 0.0f;
	int32_t lives = 0;
	int32_t actualLevel = 0;
	// The map to come.
	NHashedString mapName;
	// The campaign's string table: the campaign name up to its first "_", then "_Strings".
	NHashedString stringsTable;
	int32_t streak = 0;
};

// Fills save-slot summaries from a profile's save file. Main thread only.
class SaveResolution
{
public:
	// Whether the profile's "defaultsave" holds the persistent package (GUID 0x80000007) in its data set
	// "set_persistent_metadata" and was written by a build above engine changelist 3469 and project
	// changelist 1095; then name becomes "set_persistent_metadata", else it is left as it was.
	static bool GetBothSaves(const NPlayerProfile& profile, NHashedString& name);
	// data reset, then, when GetBothSaves answers, filled from the persistent data set (fromMetadata true).
	static void ReconcileSaves(SnoopedData& data, const NPlayerProfile& profile);
	// Fills data from the packages of GUIDs 0x80000001, 0x80000002 and 0x80000007 in the data set dataSet
	// of the profile's "defaultsave"; a missing package or block leaves its members as they were.
	static void FillOutSlotFromSave(SnoopedData& data, const NPlayerProfile& profile, const NHashedString& dataSet,
	                                bool fromMetadata);

	// The saved-package GUIDs read.
	static constexpr uint32_t PlayerGUID = 0x80000001u;
	static constexpr uint32_t WorldGUID = 0x80000002u;
	static constexpr uint32_t SessionEventGUID = 0x80000007u;
};
