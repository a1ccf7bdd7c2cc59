#pragma once

#include "player/PlayerBase.h"

// The overworld map's player, built on maps whose metadata carries "Overworld". It walks the map's
// grid: each fixed step hands the "Overworld" controls to its OverworldComponent.
class MapPlayer : public PlayerBase
{
	NRTTI_DECLARE(MapPlayer, PlayerBase)

public:
	explicit MapPlayer(EEnforcement);
	~MapPlayer() override = default;

	// The world's up axis (as PlayerBase's), the camera component on the game's default camera, and
	// one point primitive "FrobSweep" (filter type 0) controlled by the spatial component: a repeated
	// call reuses the one it made.
	void PostDefinition() override;
	// Nothing: the player's physics component keeps its set-up.
	void SetUpPhysComp() override {}
	// Fixed steps only (mask bit 2), not while indisposed: ("MoveEast" - "MoveWest", "MoveSouth" -
	// "MoveNorth") of the controller's "Overworld" group, each clamped to [-1, 1], to the
	// OverworldComponent; nothing without one.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed steps (mask bit 2): integrates the spatial component, the overworld's step having placed it.
	// Rendered frames (bit 4): the player base's pass (the follow camera, the dialogs, the prompts).
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
	// Whether the controls are to be ignored: a transition, an intro or a staging card runs, or a menu is
	// open.
	bool IsIndisposed() override;
	// Nothing: the map player stays on its grid point; a room load places it without letting it fall.
	bool TryGround(float lift, float reach) override;
	// Nothing: a level begins with the map player where the room load put it.
	void OnInitialLevelLoad(bool reset, float playTime, bool ignored) override;

	// The game's entity-table row: "MapPlayer".
	static const NEntityTableRow CreationRow;
};
