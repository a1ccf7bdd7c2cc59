#pragma once

// Which saves of the game exist and when they are written: the usable default save, the persistent
// metadata, the checkpoint, the save order and the end of an abandoned run.
#include "core/NHandle.h"
#include "core/NString.h"

#include <cstdint>

class NEntity;
class NPlayerProfile;
struct NSerialDataSet;
class NSubroutine;
class TavrinGame;

class TavrinSaves
{
public:
	explicit TavrinSaves(TavrinGame& game) : Game(game) {}

	// The persistent package, the one part of a profile's data that outlives a run.
	static constexpr unsigned int PersistentPackageGUID = 0x80000007u;
	// Whether the profile's "defaultsave" holds the persistent package in "set_persistent_metadata"
	// and was written by engine changelist 3470 or later and project changelist 1096 or later; on true
	// name becomes "set_persistent_metadata", else it is left alone.
	bool GetBothSaves(const NPlayerProfile& profile, NHashedString& name);
	// Removes every package of the set but the persistent package.
	void ValidatePersistentMetadata(NSerialDataSet& set);
	// The game's checkpoint (after the engine's): the checkpoint's entity becomes the world component's
	// next checkpoint while every live entity is saved; cleared again after. Nothing without a world
	// component.
	void DoCheckpoint(NHandle checkpoint);
	// The save order: a "WorldEntity" after every other entity; 0 for null pointers or entities.
	static int GameCompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b);
	// The reset's warning: empty while the three-slot screen runs, else "TerminationWarning" of
	// "PauseMenu" in "TavrinMenus".
	NString AdditionalDataForReset();
	// While the three-slot screen is open, its preview character; else the null handle.
	NHandle PlayerProxyHandle();
	// An abandoned run ends like a game over: (unless the three-slot screen runs) the player's level
	// begins again and its script's "OnSessionCompleted" runs, every entity is saved, the session event
	// entity's streak records a loss and its succession closes the run as lost, that entity is saved once
	// more, the live set keeps only the persistent package, which is copied to "set_persistent_metadata",
	// and "defaultsave" of the profile is written. With no run in progress (IsRunInProgress) nothing is
	// written and every save stays as it was.
	void TerminateGameInProgress();
	// The engine's and the game's changelists from "Version.ini" ("EngineVersion", "GameVersion"), as the
	// save store records them in every save it writes (0 for none or a negative number).
	static uint32_t SavedEngineChangelist();
	static uint32_t SavedProjectChangelist();
	// The persistent save: the live set keeps only the persistent package, is copied over
	// "set_persistent_metadata" (kept to that package) and the profile's "defaultsave" is written.
	void WritePersistentSave();
	// The profile a run from the title plays in (the first of the three save slots).
	static constexpr const char* RunProfileName = "slot1";
	// Whether a run is in progress: the world component holds a current map (a new game or a quick
	// start committed one; the title screen clears it).
	bool IsRunInProgress();
	// Set while the three-slot save screen runs.
	NSubroutine* threeSlotScreen = nullptr;

private:
	TavrinGame& Game;
};
