#pragma once

#include "core/NHandle.h"
#include "core/NUtilMap.h"
#include "entity/NSerialDataPackage.h"
#include "ui/NTimedSubroutine.h"

class PlayerBase;

// The player's death: 1.15 s of fixed steps named "Death and Dying", priority 0. The picture stays for
// half a second and fades to black; then the run ends in the game-over card, or, under the god mode
// that forbids game over, the level starts again behind a new title card. Cannot be skipped.
class Staging_Death : public NTimedSubroutine
{
public:
	static constexpr const char* Name = "Death and Dying";
	static constexpr float Duration = 1.15f;
	// The seconds the picture stays before it fades.
	static constexpr float HoldSeconds = 0.5f;

	explicit Staging_Death(NHandle dyingPlayer);
	~Staging_Death() override = default;

	// The clock restarted and the fade 0.
	void Init() override;
	// Fade 1. Unless aborted: a "Game Over Card" without the dying player's god mode or with its
	// bNoGameOverEnabled clear; otherwise the entities that roll over saved, the player placed for the
	// restart (PlaceForRestart) and a "Level Title Card" (true, the run's play time, true, their
	// packages) on the same level, no loss counted.
	void Deinit(bool aborted) override;
	// The base's update (its answer), then past 0.5 s the fade clamp((t - 0.5) / 0.65, 0, 1).
	bool Update(float time, float dt) override;

	// The packages the restarted level receives: by ascending GUID, a copy of each live package that
	// has a "Rollover" block or belongs to a live entity with a RolloverComponent, without the top-level
	// blocks that the "Text" of its "Rollover" block's "Exception" children name.
	static NUtilMap<NSerialDataPackage, unsigned int> CollectRolloverPackages();
	// The run's play time from the session event entity's PlayTimeComponent; -1 without either.
	static float GetRunPlayTime();
	// Where the level starts again after a death under the no-game-over setting: the player's last
	// safe spot in this level (PlayerBase::TakeSafeSpot), its room loaded when it is not the current
	// one, else the locks the current room's creatures hold raised again at the end of the step, after
	// the level's load releases them; without one, the level's start room loaded and the player on its
	// first start. Nothing without a player, the game or its world.
	static void PlaceForRestart(PlayerBase* player);

	NHandle dyingPlayer;
};
