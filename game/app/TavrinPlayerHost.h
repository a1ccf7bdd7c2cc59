#pragma once

// The game's answers to the player (PlayerHost): the sequences of its room exits and its death, the
// room loads and the camera, the start order, the control state, the menus and its dialog box.
#include "player/PlayerHost.h"

#include <cstdint>

class NControllerComponent;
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
	// Sorts two or more starts with TavrinRooms::SortDebugStartHandles.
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
	// The player's open dialog by one step of its controller's "Gameplay" and "Menus" controls (one
	// tap a step, TakeDialogTap): "NavUp"/"NavDown" repeating move the selection; "Cancel" or "Status"
	// completes the revealing text or closes the dialog (the press then opens no pause menu); "Jump",
	// "Enter", "Interact" or "Accept" advances it; each with the game's dialog sound. False without a
	// dialog consumer showing or closing a dialog; the taps of the frame's input then belong to play, not
	// to a dialog opened later in it.
	bool DriveOpenDialog(NEntity* entity) override;

	// What the controls ask of an open dialog in one step, by precedence.
	enum class DialogTap : uint8_t
	{
		None,
		Up,
		Down,
		Back,
		Advance,
	};
	// The tap of one fixed step. "Menus" is evaluated once a frame and "Gameplay" once a step, so each
	// frame's "Menus" taps are read once, at the frame's first step (or at its end when it ran none,
	// ReadDialogTapsAtFrameEnd), and "Gameplay" presses at every step: a press acts once however many
	// steps a frame runs, and a frame without a step keeps its taps for the next one. The taps of one
	// frame and step come to one, the first of Up, Down, Back and Advance (a key that is both "NavUp" and
	// "Enter" moves the selection only).
	DialogTap TakeDialogTap(NControllerComponent* controls);
	// Ends the frame's input for the player's dialog (every frame, before the pause key is read): a frame
	// that ran no step keeps the "Menus" taps for the next step (a "Cancel" then opens no pause menu).
	void ReadDialogTapsAtFrameEnd(NEntity* player);

private:
	TavrinGame& Game;
	// The "Menus" taps of the frame's input: read (none may be left once they are), and those of frames
	// that ran no step, not yet taken (DialogTap bits, 1 << tap).
	bool bDialogFrameRead = false;
	uint8_t pendingDialogTaps = 0;
	// The player's dialog page stood whole at the last rendered frame.
	bool bDialogPageWhole = false;
};
