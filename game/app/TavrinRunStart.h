#pragma once

// How a run of the game begins: the command line's quick start and a save slot's run from the title.
#include "core/NString.h"
#include "core/NVector.h"

class TavrinGame;

class TavrinRunStart
{
public:
	explicit TavrinRunStart(TavrinGame& game) : Game(game) {}

	// What the command line's quick start asks for: a campaign file, a map and a room, and whether the
	// generator is to use the prefab at that room.
	struct QuickStartRequest
	{
		NString Campaign;
		NString Map;
		NPoint Room;
		bool bUsePrefab = false;
	};
	// Starts the quick-start run: the first character, the campaign, map and room as the new session's
	// start (with usePrefab, the generator is asked for the prefab at that room), then the first room's
	// entities and the player. The new session begins at its first map's start room; the run then goes
	// on to the named map (with usePrefab generated again with the hint, to the room where the prefab
	// landed) and, without usePrefab, to the named room. The request is kept in LastQuickStart; without a
	// world component nothing starts (a "Dev Error: " line). A campaign without maps, a map the campaign
	// lacks or a room the map lacks ends the program with exit code 2 and says why on standard error.
	void QuickStartAt(const NString& campaign, const NString& map, const NPoint& room, bool usePrefab);
	// Says why the quick start cannot begin (standard error and a "Dev Error: " line) and quits with
	// exit code 2.
	void FailQuickStart(const char* why);
	QuickStartRequest LastQuickStart;
	// After a commit that starts a run: every pending entity of the room is built, the player takes
	// its place in the room, begins the level and is shown (the title hid a player kept from a run).
	void EnterFirstRoom();
	// A run in the first slot's profile, as the three-slot screen starts it for the first character: the
	// new-game hook, every menu closed, the profile's usable "defaultsave" loaded (with a new fixed-time
	// seed), then StartRunFromSlot.
	void StartNewGameFromTitle();
	// The run of an accepted slot (ThreeSlot's end): the zero-content preset committed as a new session,
	// the player placed on the room's start and hidden, its "OnNewGameStart" and the previous run's
	// session events applied to it, every entity saved, the persistent save written, then "Level Title
	// Card" started (a used slot's card keeps the saved health and play time). When the generator refuses
	// the session or its first map, back to the title with its message (RunEnd::ReturnToTitleRefused).
	void StartRunFromSlot(bool hadSave);
	// Logs "<event>: map <map>, room (x, y), player at (x, y)" of the world component's current place.
	void LogRunPlace(const char* event);

private:
	TavrinGame& Game;
};
