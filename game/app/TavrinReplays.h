#pragma once

// The game's attract runs step by step: the seeding of a recording's or a playback's first step, the
// player's state at a run's last change of input, and the idle title's demos.
#include "core/NString.h"
#include "sequences/AttractStarter.h"

#include <cstdint>

class TavrinGame;

class TavrinReplays
{
public:
	explicit TavrinReplays(TavrinGame& game) : Game(game) {}

	// The player's state on one line of "; "-separated fields: the map and room, position and velocity
	// (x and y, four decimals), health and its maximum, the counters "Coins", "Keys", "Ammo" and "Bombs",
	// the items worn in each equipment location, then the carried ones ("-" for none).
	NString DescribePlayerState();
	// Before a game step: seeds the C library generator with the fixed-time seed when the recorder is
	// about to take the first step of a recording or a playback.
	void SeedAttractStep();
	// After a game step: keeps the player's state after each step that recorded a change of input, and
	// logs "Attract play end of <name> after <n> steps: <state>" once, in the step in which a playback
	// the console started has applied its last event.
	void WatchAttractRun();
	// At a run's end: stops the recorder's playback, unless the title's demo (AttractMode) runs and owns
	// it; logs "Attract playback ends with the run" when one stopped.
	void EndConsolePlayback();
	// Once per rendered frame: the title screen standing at its prompt with nothing pressed for
	// AttractStarter's idle time (shorter in demo mode) starts the next shipped demo in turn, logged
	// "Attract demo starts: <name>".
	void StartIdleAttract();
	AttractStarter attractStarter{AttractStarter::ShippedLoops()};
	// Whether a demo's session switched to the copy generator, and the switch's value before it: put
	// back once no demo runs, so a run started afterwards generates its levels as before.
	bool bAttractCopyGenerator = false;
	bool bCopyGeneratorBeforeAttract = false;
	// The name of the playback the console or the idle title started last; empty before one.
	NString attractName;
	// Whether that playback's end is logged.
	bool attractEndLogged = false;
	// The player's state after the recording's latest change of input, and the tick of that change.
	NString attractRecordedState;
	int32_t attractRecordedTick = -1;

private:
	TavrinGame& Game;
};
