#pragma once

#include "ui/NTimedSubroutine.h"

// The level's fade-in after its title card: 0.65 s of fixed steps from black to the full picture; its
// end, however it ends, builds the room's pending entities and shows the player. Runs as "Level Intro",
// priority 0; input cannot skip it.
class Staging_LevelIntro : public NTimedSubroutine
{
public:
	Staging_LevelIntro();
	~Staging_LevelIntro() override = default;

	// Black. The clock is not restarted (it is 0 from construction).
	void Init() override;
	// The base's first (its result is the answer), then the fade 1 - clamp(t / 0.65, 0, 1).
	bool Update(float time, float dt) override;
	// The full picture, the pending entities built (CreatePendingEntities(false)), the player visible.
	// At its natural end it logs "Level intro over: play takes input" (the key checks wait for it).
	void Deinit(bool endedFromOutside) override;

	static constexpr float Duration = 0.65f;
};
