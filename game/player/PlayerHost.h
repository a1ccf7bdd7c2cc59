#pragma once

// What the player asks of the game beyond what every area asks (GameHost): the sequences its room
// exits and its death start, the room changes and the camera, the start points' order, the control
// state, the menus and the running subroutines, and its dialog box, which the play tiers do not link.
// The game installs an adapter while it lives; a null Installed() means no game (nothing happens,
// nothing is open, nothing is held). Main thread only.
#include "base/HostSlot.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "base/EdgeTransition.h"

class NEntity;

class PlayerHost : public HostSlot<PlayerHost>
{
public:
	virtual ~PlayerHost() = default;

	// ---- Room changes ----

	// Makes target the current room: the outgoing meshes kept for the scroll, the commit of the new
	// room (its early entities built).
	virtual void LoadRoom(NPoint target) = 0;
	// Finishes a running "Room Transition" and runs a new one of type, scrolling scroll cells with the
	// position shift.
	virtual void RunRoomTransition(TransitionType type, NPoint scroll, NVec3 shift) = 0;
	// Moves the player's camera by delta (the picture stays while the coordinates change cell).
	virtual void ShiftCamera(NVec3 delta) = 0;
	// Puts the start points of a room load in the order the player tries them.
	virtual void SortStarts(NUtilVector<NHandle>& starts) = 0;
	// Finishes a running "Door Transition" and runs a new one to map, room and entrance, priority 0.
	virtual void RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance) = 0;
	// Finishes a running "Instant Transition" and queues a new one to start after the subroutines'
	// present update, priority 0.
	virtual void DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance) = 0;
	// Finishes a running "Level Complete Outro" and runs a new one that leads to nextMap, or to the end
	// of the run when final.
	virtual void RunLevelComplete(NHashedString nextMap, bool final) = 0;

	// ---- Death, the run and the state of the game ----

	// Runs the death card ("Death and Dying") for the dying player.
	virtual void RunDeathCard(NHandle player) = 0;
	// Ends a running recorded-input playback at once ("The Attract Mode").
	virtual void EndInputPlayback() = 0;
	// The session event entity, which carries the streak, the succession and the play time (null: none).
	virtual NEntity* GetSessionEventEntity() = 0;
	// Whether a control of a group is held (the input layer is not part of every build).
	virtual bool IsControlDown(NHashedString group, NHashedString control) = 0;
	// Whether a subroutine of that name runs.
	virtual bool IsSubroutineRunning(NHashedString name) = 0;
	// Whether the menu manager has at least one menu open.
	virtual bool IsMenuOpen() = 0;
	// Shows or hides the player entity's renderables.
	virtual void SetPlayerVisible(NEntity* player, bool visible) = 0;

	// ---- The player's dialog box ----

	// The player's dialog wiring after its definition: the provider's "PlayerInventory" and
	// "PlayerLegacy" tree builders, any open dialog closed at once, the closed-dialog callback.
	virtual void WirePlayerDialogs(NEntity* player) = 0;
	// One rendered frame of the player's dialog box and popups: their Tick, then their Render.
	virtual void TickPlayerDialogs(NEntity* player, float dt) = 0;
	// Whether the player's dialog consumer shows a text or is closing a dialog.
	virtual bool IsPlayerDialogShowing(NEntity* player) = 0;
	// Opens the "DialogProvider" tree of the definition file on the player's own provider and consumer
	// (an empty tree when the file lacks it); nothing without both.
	virtual void OpenPlayerDialog(NEntity* player, const NString& file) = 0;
	// When the entity's dialog consumer shows a dialog or closes one, drives it by one fixed step of
	// the entity's controls (the selection, backing out, advancing, with their dialog sounds) and
	// answers true; false, nothing done, otherwise.
	virtual bool DriveOpenDialog(NEntity* entity) = 0;
};
