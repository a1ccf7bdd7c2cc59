#include "sequences/Staging_LevelTitleCard.h"

#include "core/NEntity.h"
#include "player/PlayerBase.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/StagingFrame.h"
#include "world/TavrinGameServices.h"

Staging_LevelTitleCard::Staging_LevelTitleCard(bool resetHealth, float time, bool extraFlag,
                                               NUtilMap<NSerialDataPackage, unsigned int> const& kept)
    : bResetHealth(resetHealth), playTime(time), bExtraFlag(extraFlag)
{
	updateMask = 4;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(kept); it.IsValid(); it.next())
		packages.insert(it.GetValue(), it.GetKey());
}

void Staging_LevelTitleCard::Init()
{
	StagingFrame::SetFade(1.0f);
	if (PlayerBase* player = Cast<PlayerBase>(StagingFrame::GetPlayer()))
		player->OnInitialLevelLoad(bResetHealth, playTime, false);
}

void Staging_LevelTitleCard::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::SetFade(1.0f);
	if (aborted)
		return;
	StagingFrame::SetFade(0.0f);
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->CreatePendingEntities(false);
	if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(StagingFrame::GetPlayer()))
		renderables->SetVisibility(true);
}
