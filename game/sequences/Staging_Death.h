#pragma once

#include "core/NHandle.h"
#include "ui/NTimedSubroutine.h"

// The death card, "Death and Dying": 1.15 s of fixed steps after the player died, then the run ends as a
// lost one and the title opens. Runs under its own name and priority 0 (started with the null name and
// a negative priority).
class Staging_Death : public NTimedSubroutine
{
public:
	explicit Staging_Death(NHandle dyingPlayer);
	~Staging_Death() override = default;

	// Sets the time limit, then the base's.
	void Init() override;
	// The base's; when the card ran out by itself, the game ends the run (TavrinGameServices::EndRunLost).
	void Deinit(bool endedFromOutside) override;

	static constexpr float Duration = 1.15f;

	NHandle dyingPlayer;
};
