#pragma once

// The game's answers to the player (PlayerHost): the sequences of its room exits and its death, the
// room loads and the camera, the start order, the control state, the menus and its dialog box.
#include "player/PlayerHost.h"

class TavrinGame;

class TavrinPlayerHost : public PlayerHost
{
public:
	explicit TavrinPlayerHost(TavrinGame& game) : Game(game) {}

	// The outgoing meshes stay for the scroll, the world camera starts where the view is, and the
	// commit ("Transition") builds the room's early entities (the rest come when the transition ends).
	// Nothing without a world component.
	void LoadRoom(NPoint target) override;
	// Finishes the running "Room Transition" and runs a new Transition under that name.
	void RunRoomTransition(TransitionType type, NPoint scroll, NVec3 shift) override;
	// The player's follow camera, else the game's sprite camera.
	void ShiftCamera(NVec3 delta) override;
	// Sorts two or more starts with TavrinGame::SortDebugStartHandles.
	void SortStarts(NUtilVector<NHandle>& starts) override;
	void RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance) override;
	void DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance) override;
	void RunLevelComplete(NHashedString nextMap, bool final) override;
	// Logs "Death card: the player died".
	void RunDeathCard(NHandle player) override;
	void EndInputPlayback() override;
	NEntity* GetSessionEventEntity() override;
	// The control configuration's answer; a control counts as held from half its travel.
	bool IsControlDown(NHashedString group, NHashedString control) override;
	// The subroutine manager's answer (false without one).
	bool IsSubroutineRunning(NHashedString name) override;
	bool IsMenuOpen() override;
	void SetPlayerVisible(NEntity* player, bool visible) override;
	void WirePlayerDialogs(NEntity* player) override;
	void TickPlayerDialogs(NEntity* player, float dt) override;
	bool IsPlayerDialogShowing(NEntity* player) override;
	// With the game's dialog sound of cue 0.
	void OpenPlayerDialog(NEntity* player, const NString& file) override;
	// One step of the controller's "Gameplay" and "Menus" controls: "NavUp"/"NavDown" repeating move
	// the selection; "Cancel" or "Status" completes the revealing text or closes the dialog (the press
	// then opens no pause menu); "Jump", "Enter", "Interact" or "Accept" advances it; each with the
	// game's dialog sound.
	bool DriveOpenDialog(NEntity* entity) override;

private:
	TavrinGame& Game;
};
