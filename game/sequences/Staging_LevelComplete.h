#pragma once

#include "core/NHashedString.h"
#include "ui/NTimedSubroutine.h"

// The level's outro, "Level Complete Outro": at its end the session's next map begins, or, after the last
// level, the run ends and the title opens. Runs under its own name (started with the null name and a
// negative priority).
class Staging_LevelComplete : public NTimedSubroutine
{
public:
	Staging_LevelComplete(NHashedString nextMap, bool final);
	~Staging_LevelComplete() override = default;

	// Sets the time limit, then the base's.
	void Init() override;
	// The base's; when the outro ran out by itself, the game goes on (TavrinGameServices::CompleteLevel).
	void Deinit(bool endedFromOutside) override;

	static constexpr float Duration = 1.0f;

	NHashedString NextMap;
	bool bFinal = false;
};
