#pragma once

#include "core/NUtilMap.h"
#include "entity/NSerialDataPackage.h"
#include "ui/NTimedSubroutine.h"

// The card that opens a level: 2.8 s of rendered frames named "Level Title Card", priority 0. So far
// it only keeps the picture black over its time and then brings the room to life; the level's texts
// are not drawn yet.
class Staging_LevelTitleCard : public NTimedSubroutine
{
public:
	static constexpr const char* Name = "Level Title Card";
	static constexpr float Duration = 2.8f;

	// packages is copied entry by entry.
	Staging_LevelTitleCard(bool bResetHealth, float playTime, bool bExtraFlag,
	                       NUtilMap<NSerialDataPackage, unsigned int> const& packages);
	~Staging_LevelTitleCard() override = default;

	// Fade 1; the player's OnInitialLevelLoad(bResetHealth, playTime, false) when it is a PlayerBase.
	void Init() override;
	// Fade 0, the room's pending entities built and the player shown; fade 1 and nothing more when
	// ended from outside.
	void Deinit(bool aborted) override;

	bool bResetHealth = false;
	float playTime = -1.0f;
	bool bExtraFlag = false;
	NUtilMap<NSerialDataPackage, unsigned int> packages;
};
