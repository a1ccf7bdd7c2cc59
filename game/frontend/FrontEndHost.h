#pragma once

// What the front end's menus ask of the game beyond what every area asks (GameHost): the choices of a
// fresh game (campaign, map, character, save profile), the start of a run from a slot, the title's
// theme and the tuner's quads. The game installs an adapter while it lives; a null Installed() means no
// game, and the menus ask nothing. Main thread only.
#include "base/HostSlot.h"
#include "core/NHashedString.h"
#include "core/NString.h"

class NGameMenu;
class NSubroutine;
struct NSerialDataSet;

class FrontEndHost : public HostSlot<FrontEndHost>
{
public:
	virtual ~FrontEndHost() = default;

	// ---- A fresh game ----

	// The game's reset: with full, the player and the pending room contents go too.
	virtual void ResetGame(bool full) = 0;
	// A new game begins (the session's seed, the profile's records); false when none began.
	virtual bool OnNewGameStart() = 0;
	// Selects the zero-content campaign and its first character before anything is loaded.
	virtual void PreSelectZeroContent() = 0;
	// The title-screen menu (with pressStart false, the variant that shows its press-start stage
	// first); null: none.
	virtual NGameMenu* GetTitleScreenMenu(bool pressStart) = 0;
	// The campaign file the next run selects (the front end's campaign choice); empty: none chosen.
	virtual NString GetCampaignFile() = 0;
	virtual void SetCampaignFile(const NString& file) = 0;
	// The map chosen on the map menu; kept for the run, which starts where the campaign says.
	virtual void SetSelectedMap(const NString& map) = 0;
	// The player's definition on side-view maps and on overworld maps for the next run.
	virtual void SetPlayerDefinitions(const NString& definition, const NString& mapDefinition) = 0;
	// The player's definition on side-view maps for the next run.
	virtual void SetPlayerDefinition(const NString& definition) = 0;

	// ---- The save slots ----

	// The save profile the game writes and reads its saves in ("slot1" to "slot3", "etc").
	virtual NHashedString GetSaveProfile() = 0;
	virtual void SetSaveProfile(const NHashedString& profile) = 0;
	// The three-slot save screen while it runs (null: none); the game asks it for nothing.
	virtual void SetThreeSlotScreen(NSubroutine* screen) = 0;
	// Keeps only the persistent package in the set (the set a profile's save is recognised by).
	virtual void ValidatePersistentSet(NSerialDataSet& set) = 0;
	// A run begins in the current profile from the save in memory (hadSave: a used slot's save was
	// loaded): the selected campaign committed as a new session, the player placed and hidden, its
	// "OnNewGameStart" and the session events applied, every entity saved, the persistent save written
	// and the level's title card started.
	virtual void StartRunFromSlot(bool hadSave) = 0;

	// ---- The title and the CRT menus ----

	// The title's theme starts or stops.
	virtual void PlayTitleTheme() = 0;
	virtual void StopTitleTheme() = 0;
	// When the voice plays "CutsceneTune": stops it and clears the ending's hold on the music; else
	// nothing.
	virtual void StopCutsceneTune() = 0;
	// Shows or hides the CRT tuner's back plate and ball, each only when it exists.
	virtual void SetTunerQuadsVisible(bool visible) = 0;
};
