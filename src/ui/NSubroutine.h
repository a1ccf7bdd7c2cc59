#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "input/NCachedControlString.h"

// A self-contained sequence that runs over many frames beside the game: a cinematic, a splash, a
// staging card, a room transition. Game code creates one, sets its fields in the constructor and
// hands it to NSubroutineMgr::RunSubroutine, which owns it from then on and deletes it when it ends.
//
// The hooks run on the main thread, called by the manager only. While they run the manager is busy:
// a subroutine they start is queued and starts once the manager's pass is over, and one they finish
// (this one included) is ended once the pass is over. No hook may delete a subroutine.
class NSubroutine
{
public:
	NSubroutine() = default;
	virtual ~NSubroutine();
	NSubroutine(const NSubroutine&) = delete;
	NSubroutine& operator=(const NSubroutine&) = delete;

	// Once, when the manager starts the subroutine, before its first Update.
	virtual void Init();
	// Once, when it ends, just before the manager deletes it: endedFromOutside is false when it ended
	// by itself (isFinished seen by the manager, or no record needed) and true when the manager was
	// asked to end it (FinishSubroutine, FinishAllSubroutines, Free).
	virtual void Deinit(bool endedFromOutside);
	// Once per manager pass whose mask shares a bit with updateMask: time is the running total of the
	// pass's clock and dt its step, in seconds. The manager ignores the answer and reads isFinished.
	virtual bool Update(float time, float dt);
	// Seconds the subroutine has run; 0 in the base.
	virtual float GetElapsedTime();
	// False for a one-shot, which the manager ends inside RunSubroutine right after Init.
	virtual bool NeedsRecord();

	// Set when the subroutine has ended by itself; the manager ends it after the update that set it.
	bool isFinished = false;
	// While any running subroutine has it set, the control groups blocked by subroutines answer nothing.
	bool blocksInput = false;
	// Seconds after which skip input is honoured; below 0 the player cannot skip.
	float skipDelay = -1.0f;
	// The manager passes that update it: 1 per frame (engine time), 2 per fixed game step, 4 per
	// rendered frame.
	uint8_t updateMask = 2;
	// Above 0: a first skip press only shows the confirmation prompt for this many seconds, and a
	// second press while it shows skips. 0 or below: one press skips.
	float skipConfirmTime = -1.0f;
	// Seconds left on the confirmation prompt; it shows while this is above 0.
	float skipPromptTime = -1.0f;
	// The name and priority used when the subroutine is started under the null name or a negative
	// priority.
	NHashedString defaultName;
	int32_t defaultPriority = -1;
	// The display text of the control named in the prompt, and the prompt as last built.
	NCachedControlString skipPromptControl;
	NString skipPromptText;
};
