#include "sequences/Staging_LevelIntro.h"

#include "core/NEntity.h"
#include "core/NLog.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"

Staging_LevelIntro::Staging_LevelIntro()
{
	updateMask = 2;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString("Level Intro", false);
}

void Staging_LevelIntro::Init()
{
	StagingCard::SetFade(1.0f);
}

bool Staging_LevelIntro::Update(float time, float dt)
{
	const bool going = NTimedSubroutine::Update(time, dt);
	StagingCard::SetFade(StagingCard::FadeIn(elapsedTime));
	return going;
}

void Staging_LevelIntro::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	StagingCard::SetFade(0.0f);
	StagingHost* game = StagingHost::Installed();
	if (game == nullptr)
		return;
	game->CreatePendingEntities(false);
	GameHost* shared = GameHost::Installed();
	if (NRenderableComponent* renderables =
	        Resolve<NRenderableComponent>(shared != nullptr ? shared->GetPlayer() : nullptr))
		renderables->SetVisibility(true);
	// From the next frame on the run is play: the pause control opens the pause menu (the save screen held
	// it closed until its own last frame) and the player's controls move the player. An intro ended from
	// outside hands over to whatever ended it.
	if (!endedFromOutside)
		NLog("Level intro over: play takes input");
}
