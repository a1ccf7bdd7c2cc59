#include "sequences/Staging_Death.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NEntity.h"
#include "entity/NSerialResource.h"
#include "objects/RolloverComponent.h"
#include "player/PlayTimeComponent.h"
#include "sequences/StagingFrame.h"
#include "sequences/Staging_GameOver.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NSubroutineMgr.h"
#include "sequences/StagingHost.h"

namespace
{
const NHashedString RolloverBlock("Rollover", false);

// The package without the top-level blocks its "Rollover" block's exceptions name.
NSerialDataPackage FilteredCopy(const NSerialDataPackage& package)
{
	NSerialDataPackage copy = package;
	const NDefFileNode& rollover = package.TopNode.GetChildByName(RolloverBlock);
	static const NHashedString Exception("Exception", false);
	static const NHashedString Text("Text", false);
	for (NDefFileNodeIterator it = rollover.IterBegin(Exception); it; it.Advance())
	{
		if (!it.Get().HasKey(Text))
			continue;
		const NHashedString dropped(it.Get().GetKeyValue(Text).getString(), false);
		NUtilVector<NDefFileNode>& children = copy.TopNode.Children;
		for (uint32_t i = children.Count; i > 0; --i)
			if (children.Data[i - 1].Name == dropped)
				children.erase(i - 1, 1);
	}
	return copy;
}
} // namespace

Staging_Death::Staging_Death(NHandle player) : dyingPlayer(player)
{
	updateMask = 2;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
}

void Staging_Death::Init()
{
	NTimedSubroutine::Init();
	StagingFrame::SetFade(0.0f);
}

bool Staging_Death::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	if (elapsedTime > HoldSeconds)
		StagingFrame::SetFade(StagingFrame::FadeOut(elapsedTime, HoldSeconds));
	return running;
}

void Staging_Death::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::SetFade(1.0f);
	if (aborted)
		return;
	NGodModeComponent* god = Resolve<NGodModeComponent>(dyingPlayer.Get());
	const float playTime = GetRunPlayTime();
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	if (god == nullptr || !god->bNoGameOverEnabled)
	{
		subroutines->RunSubroutine(new Staging_GameOver(), gNullStr, -1);
		return;
	}
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		if (it.GetKey() != nullptr && it.GetKey()->GetComponent<RolloverComponent>() != nullptr)
			NEntityFactory::SaveEntity(it.GetKey());
	subroutines->RunSubroutine(new Staging_LevelTitleCard(true, playTime, true, CollectRolloverPackages()), gNullStr,
	                           -1);
}

NUtilMap<NSerialDataPackage, unsigned int> Staging_Death::CollectRolloverPackages()
{
	NUtilMap<bool, unsigned int> guids;
	const NSerialDataSet& live = NSerialResource::GetInstance()->GetDataSetRef(gNullStr);
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(live.Packages); it.IsValid(); it.next())
		if (!it.GetValue().TopNode.GetChildByName(RolloverBlock).IsDummy)
			guids.insert(true, it.GetKey());
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		if (it.GetKey() != nullptr && it.GetKey()->GetComponent<RolloverComponent>() != nullptr)
		{
			const uint32_t guid = NGUIDComponent::GetGUID(it.GetKey()->GetComponent<NGUIDComponent>());
			if (guid != NGUIDComponent::NoGUID)
				guids.insert(true, guid);
		}
	NUtilMap<NSerialDataPackage, unsigned int> packages;
	for (NUtilMapIter<bool, unsigned int> it(guids); it.IsValid(); it.next())
	{
		// An entity that saved nothing has no live package: it hands nothing over.
		if (!live.Packages.exists(it.GetKey()))
			continue;
		packages.insert(FilteredCopy(live.Packages[it.GetKey()]), it.GetKey());
	}
	return packages;
}

float Staging_Death::GetRunPlayTime()
{
	StagingHost* game = StagingHost::Installed();
	NEntity* events = game != nullptr ? game->GetSessionEventEntity() : nullptr;
	PlayTimeComponent* playTime = events != nullptr ? events->GetComponent<PlayTimeComponent>() : nullptr;
	return playTime != nullptr ? playTime->PlayTime : -1.0f;
}
