#pragma once

// The game's answers to what every area asks (GameHost): its world, player, time, dynamic entities,
// start list, multi-synth voice and data-file lookup.
#include "base/GameHost.h"

class TavrinGame;

class TavrinGameHost : public GameHost
{
public:
	explicit TavrinGameHost(TavrinGame& game) : Game(game) {}

	TavrinWorld* GetWorld() override;
	WorldComponent* GetWorldComponent() override;
	NEntity* GetPlayer() override;
	float GetGameTime() override;
	float GetTimeDilation() override;
	NCamera* GetSpriteCamera() override;
	NCamera* GetWorldCamera() override;
	const NUtilVector<NEntity*>* GetDynamicEntities() override;
	// Appends entity (not null) to the game's DynamicEntities.
	void AddDynamicEntity(NEntity* entity) override;
	// The base game's ClearDynamicEntities(false).
	void ClearDynamicEntities() override;
	// The list the start points enter (sorted for a room load by the player's host).
	NUtilVector<NHandle>* GetStartList() override;
	// The tune loaded from file, on the game's multiSynth under name (ignored while one of that name
	// plays); a music tune's start is logged.
	void PlayTune(const NString& file, NHashedString name, int32_t usage) override;
	// A tune that played and stopped is logged.
	void StopSynthTune(NHashedString name) override;
	// The game's ResolveSource.
	NString ResolveSource(const NString& name) override;
	// The game's ResolveLocSource.
	NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) override;

private:
	TavrinGame& Game;
};
