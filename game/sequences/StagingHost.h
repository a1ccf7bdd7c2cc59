#pragma once

// What the game's sequences (the intro, the transitions, the attract demo, the staging cards and the
// end of a run) ask of the game beyond what every area asks (GameHost): the steps of a fresh game and
// of a room change, the session's entities, the staging cards' texts and the player's HUD, game time's
// dilation, the default save and the music's hold. The game installs an adapter while it lives; a null
// Installed() means no game, and the sequences ask nothing. Main thread only.
#include "base/HostSlot.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"

class NEntity;
class NGameMenu;
struct LoadFlags;

class StagingHost : public HostSlot<StagingHost>
{
public:
	virtual ~StagingHost() = default;

	// ---- A fresh game and the return to the title ----

	// Selects the zero-content campaign and its first character before anything is loaded.
	virtual void PreSelectZeroContent() = 0;
	// The game's reset: with full, the player and the pending room contents go too.
	virtual void ResetGame(bool full) = 0;
	// A new game begins (the session's seed, the profile's records); false when none began.
	virtual bool OnNewGameStart() = 0;
	// After an attract demo's save is loaded, before the world takes it over: plans the session the
	// demo plays in, the campaign's maps with their hand-made rooms as they are (a generated level is
	// not in the save and would not come out the same again).
	virtual void PlanAttractSession() = 0;
	// Destroys the player entity, if any, and forgets it.
	virtual void DestroyPlayer() = 0;
	// Destroys the session, world-loot, procedural-generation and session-event entities, in order.
	virtual void DestroySessionEntities() = 0;
	// The pause control opens no pause menu in this frame.
	virtual void SuppressPauseMenuThisFrame() = 0;
	// The title-screen menu (with pressStart false, the variant that shows its press-start stage
	// first); null: none.
	virtual NGameMenu* GetTitleScreenMenu(bool pressStart) = 0;
	// The intro sequence started: the game's work after the intro begins.
	virtual void PostIntro() = 0;

	// ---- A room change ----

	// Moves to map and room through the commit, then places the player at entry.
	virtual void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString entry, LoadFlags flags) = 0;
	// Builds the entities a room compilation queued (earlyPass: only the early ones).
	virtual void CreatePendingEntities(bool earlyPass) = 0;
	// A room transition ended: the outgoing world meshes go.
	virtual void EndCycleMeshes() = 0;

	// ---- The staging cards and the end of a run ----

	// The session event entity, which carries the streak, the succession and the play time (null: none).
	virtual NEntity* GetSessionEventEntity() = 0;
	// The entity that keeps the values of named groups (a GroupManager; null: none).
	virtual NEntity* GetGroupManager() = 0;
	// The current map's level-title text of key: "NameHeader", "Name", "DescHeader", "Desc",
	// "ShortName" (the map's strings) or "SepBar", as the last map load filled them; empty for another
	// key.
	virtual NString GetLevelTitleText(NHashedString key) = 0;
	// Adds reason to (on) or removes it from the suppression set of the player's HUD, which draws
	// nothing while the set is not empty; nothing without a player or its HUD.
	virtual void SetHUDSuppression(NHashedString reason, bool on) = 0;
	// Adds (true) or removes (false) "StagingSuppression" in the player's HUD suppression set.
	virtual void SetStagingSuppression(bool suppressed) = 0;
	// Sets the game's time-dilation factor of that name (the game's time runs at the product of all).
	virtual void SetTimeDilationFactor(NHashedString name, float factor) = 0;
	// Switches the camera effects pass by the filmic amount of this moment.
	virtual void RefreshCameraEffects() = 0;
	// Writes the live and persistent data sets as the current profile's "defaultsave"; false when the
	// file could not be written.
	virtual bool WriteDefaultSave() = 0;
	// Whether a tune of that name plays on the voice (false without the voice).
	virtual bool IsSynthTunePlaying(NHashedString name) = 0;
	// The ending asks the music to stay as it is until the credits let it go.
	virtual void HoldEndingMusic() = 0;
};
