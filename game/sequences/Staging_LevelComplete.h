#pragma once

#include "core/NHashedString.h"
#include "ui/NTimedSubroutine.h"

// Leaving a level through its exit: 0.65 s of fixed steps named "Level Complete Outro", priority 0,
// that fade the level to black. Its Deinit moves the run to the next planned map, drops the level's
// saved data, commits that map and opens its title card, or the ending after the final exit.
class Staging_LevelComplete : public NTimedSubroutine
{
public:
	static constexpr const char* Name = "Level Complete Outro";
	static constexpr float Duration = 0.65f;
	// The live packages a level change keeps: 0x80000001 to 0x80000006.
	static constexpr unsigned int FirstKeptGUID = 0x80000001u;
	static constexpr unsigned int LastKeptGUID = 0x80000006u;

	// destinationName is kept and read by no step; bFinal: the ending follows instead of a title card.
	Staging_LevelComplete(NHashedString destinationName, bool bFinal);
	~Staging_LevelComplete() override = default;

	// The clock restarted and the fade 0.
	void Init() override;
	// The map index one further (also when aborted) and fade 1; unless aborted: the live set reduced to
	// the six kept packages, the destruction and entity records and the groups emptied, the map at the
	// new index committed ("LevelComplete": early build, room change, regenerate), the player placed on
	// the first start with its background music's auto-play off, the log line "Level complete: ..." naming
	// the map and room committed, then a "Level Title Card" (false, the run's play time,
	// false), or with bFinal the "Ending Sequence". A missing world, group manager or player skips its own step.
	// A map the generator refuses ends the run at the title with the refusal, unless bFinal: nobody plays
	// the map the index wrapped to, so the ending follows.
	void Deinit(bool aborted) override;
	// The base's update (its answer), then past 0 the fade clamp(t / 0.65, 0, 1).
	bool Update(float time, float dt) override;

	NHashedString destinationName;
	bool bFinal = false;
};
