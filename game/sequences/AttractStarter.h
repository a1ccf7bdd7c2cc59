#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"

// When the attract demos start: the idle time of the title screen standing at its prompt with nothing
// pressed, and whose turn it is. Each frame the caller says how long the frame took, whether the title
// stands at its prompt (ready for input, nothing over it) and whether any control is pressed; once the
// idle time reaches the limit the next demo in turn is handed out and the idle time starts again. A
// frame away from the prompt or with a control pressed restarts the idle time. Main thread only.
class AttractStarter
{
public:
	// Seconds of an idle prompt before a demo starts; demo mode (a machine left running for passers-by)
	// shows them sooner.
	static constexpr float IdleSeconds = 60.0f;
	static constexpr float DemoModeIdleSeconds = 30.0f;

	// The demos' recording names, in turn.
	explicit AttractStarter(const NUtilVector<NString>& loops);

	// One frame: the name of the demo to start now, or null.
	const NString* Advance(float dt, bool atPrompt, bool anyInput, float idleLimit);

	// The shipped demos, each a save and a recording in the game's pack: runs through the City's
	// hand-made rooms.
	static NUtilVector<NString> ShippedLoops();

	NUtilVector<NString> Loops;
	float IdleTime = 0.0f;
	uint32_t NextLoop = 0;
};
