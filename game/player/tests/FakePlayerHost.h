/*
 * Lets a test steer what player code is told and read back what it asked for. Requests are
 * appended to the Calls of the FakeGameHost given at construction, so they share one ordered list
 * with whatever else is recorded there. LoadRoom, RunRoomTransition and ShiftCamera also keep
 * their arguments as values, while the queries answer without recording. The FakeGameHost is held
 * by reference and must outlive this object.
 */
#pragma once

// A recording fake of the player's host (PlayerHost): it installs itself while it lives, answers from
// its public members (nothing held, nothing open, nothing running until a test says so) and writes the
// requests into the shared fake's Calls, in order, as text ("LoadRoom 2,1").
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/FakeGameHost.h"
#include "player/PlayerHost.h"

class FakePlayerHost : public PlayerHost
{
public:
	explicit FakePlayerHost(FakeGameHost& game) : Game(game) { PlayerHost::Install(this); }
	~FakePlayerHost() override { PlayerHost::Remove(this); }
	// A copy would never have been installed, yet its destructor would still call Remove, so
	// copying is ruled out.
	FakePlayerHost(const FakePlayerHost&) = delete;
	FakePlayerHost& operator=(const FakePlayerHost&) = delete;

	void LoadRoom(NPoint target) override
	{
		LoadedRooms.push_back(target);
		Record("LoadRoom " + std::to_string(target.x) + "," + std::to_string(target.y));
	}
	// The arguments of one RunRoomTransition call; the text in Calls carries only the request's
	// name, so tests compare these instead.
	struct TransitionRun
	{
		TransitionType Type;
		NPoint Scroll;
		NVec3 Shift;
	};
	void RunRoomTransition(TransitionType type, NPoint scroll, NVec3 shift) override
	{
		Transitions.push_back({type, scroll, shift});
		Record("RunRoomTransition");
	}
	void ShiftCamera(NVec3 delta) override
	{
		CameraShifts.push_back(delta);
		Record("ShiftCamera");
	}
	// Leaves the list in the order it came in.
	void SortStarts(NUtilVector<NHandle>&) override { Record("SortStarts"); }
	void RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance) override
	{
		// Map Docks, room (3, -2) and entrance Pier give "RunDoorTransition Docks 3,-2 Pier".
		Record("RunDoorTransition " + Text(map) + " " + std::to_string(room.x) + "," + std::to_string(room.y) + " " +
		       Text(entrance));
	}
	void DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance) override
	{
		Record("DeferInstantTransition " + Text(map) + " " + std::to_string(room.x) + "," + std::to_string(room.y) +
		       " " + Text(entrance));
	}
	void RunLevelComplete(NHashedString nextMap, bool final) override
	{
		Record("RunLevelComplete " + Text(nextMap) + (final ? " final" : ""));
	}
	void RunDeathCard(NHandle) override { Record("RunDeathCard"); }
	void EndInputPlayback() override { Record("EndInputPlayback"); }
	NEntity* GetSessionEventEntity() override { return SessionEventEntity; }
	bool IsControlDown(NHashedString group, NHashedString control) override
	{
		// The key is group, dot, control, as in "Gameplay.CrouchOnly"; a test must insert exactly
		// that spelling.
		return HeldControls.count(Text(group) + "." + Text(control)) != 0;
	}
	bool IsSubroutineRunning(NHashedString name) override { return RunningSubroutines.count(Text(name)) != 0; }
	bool IsMenuOpen() override { return bMenuOpen; }
	void SetPlayerVisible(NEntity*, bool visible) override { Record(visible ? "ShowPlayer" : "HidePlayer"); }
	void WirePlayerDialogs(NEntity*) override { Record("WirePlayerDialogs"); }
	void TickPlayerDialogs(NEntity*, float) override { Record("TickPlayerDialogs"); }
	bool IsPlayerDialogShowing(NEntity*) override { return bDialogShowing; }
	void OpenPlayerDialog(NEntity*, const NString& file) override { Record("OpenPlayerDialog " + Text(file)); }
	// Answers false even while bDialogShowing is set, and leaves no entry in Calls.
	bool DriveOpenDialog(NEntity*) override { return false; }

	// "<group>.<control>" of every held control.
	std::set<std::string> HeldControls;
	std::set<std::string> RunningSubroutines;
	// Borrowed from the test, which keeps ownership.
	NEntity* SessionEventEntity = nullptr;
	bool bMenuOpen = false;
	bool bDialogShowing = false;

	std::vector<NPoint> LoadedRooms;
	std::vector<TransitionRun> Transitions;
	std::vector<NVec3> CameraShifts;

private:
	static std::string Text(const NString& text) { return FakeGameHost::Text(text); }
	static std::string Text(const NHashedString& name) { return FakeGameHost::Text(name); }
	void Record(const std::string& call) { Game.Calls.push_back(call); }
	FakeGameHost& Game;
};
