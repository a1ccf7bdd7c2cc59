#pragma once

#include "player/PlayerBase.h"

// The overworld map's player, built on maps whose metadata carries "Overworld". It walks the map
// without gravity: its fixed step moves it by the "Overworld" controls.
class MapPlayer : public PlayerBase
{
	NRTTI_DECLARE(MapPlayer, PlayerBase)

public:
	explicit MapPlayer(EEnforcement);
	~MapPlayer() override = default;

	// Nothing: the player's physics component keeps its set-up.
	void SetUpPhysComp() override {}
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The game's entity-table row: "MapPlayer".
	static const NEntityTableRow CreationRow;
};
