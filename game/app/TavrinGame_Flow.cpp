// The game's flow: the end of the intro, the quick start and the saves that tear the world down and
// build it again.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/NSerialResource.h"
#include "render/NCamera.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"

bool (*TavrinGame::CurrentRoomQuery)(NPoint& room) = nullptr;
void (*TavrinGame::QuickStartHook)(TavrinGame& game, const QuickStartRequest& request) = nullptr;
void (*TavrinGame::ReloadTearDownHook)(TavrinGame& game) = nullptr;
void (*TavrinGame::CompositeParityHook)(TavrinGame& game, bool parity) = nullptr;

namespace
{

// Shows or hides a render group of the picture; a missing one is logged and skipped.
void EnableGroup(NRenderer* renderer, const char* name, bool enabled)
{
	NRenderGroup* group = renderer->GetRenderGroup(NHashedString(name));
	if (group == nullptr)
	{
		NLogDevErrorf("PostIntro: render group \"%s\" is missing; the picture keeps its state", name);
		return;
	}
	group->bVisible = enabled;
}

NSavedGame QuickSaveOf(const NPlayerProfile& profile)
{
	return NSerialResource::GetInstance()->GetSavedGame(profile, NHashedString("quicksave"));
}

} // namespace

void TavrinGame::PostIntro()
{
	introFinished = true;
	if (NRenderer* renderer = NRenderer::GetInstance())
	{
		const bool crt = UseCRTSim();
		EnableGroup(renderer, "Screen Group", introFinished && crt);
		EnableGroup(renderer, "No CRT Group", introFinished && !crt);
	}
	if (spriteCamera != nullptr)
		spriteCamera->setPos(GetRoomCameraHome());
	if (worldCamera != nullptr)
		worldCamera->setPos(GetRoomCameraHome());
}

void TavrinGame::QuickStartAt(const NString& campaign, const NString& map, const NPoint& room, bool usePrefab)
{
	LastQuickStart.Campaign = campaign;
	LastQuickStart.Map = map;
	LastQuickStart.Room = room;
	LastQuickStart.bUsePrefab = usePrefab;
	if (QuickStartHook != nullptr)
		QuickStartHook(*this, LastQuickStart);
	else
		NLogDevErrorf("QuickStart: no map commit is installed; \"%s\" is not started",
		              campaign.getString() != nullptr ? campaign.getString() : "");
}

void TavrinGame::ReloadTearDown()
{
	ClearDynamicEntities(false);
	world.ClearMapData();
	if (playerEntity != nullptr)
	{
		NEntityFactory::DestroyEntity(playerEntity);
		playerEntity = nullptr;
	}
	if (ReloadTearDownHook != nullptr)
		ReloadTearDownHook(*this);
}

void TavrinGame::DoQuickSave()
{
	TavrinGame* game = GetInstance();
	NEntityFactory::ForceSaveAllEntities();
	const NPlayerProfile profile(game->saveProfile);
	if (!NSerialResource::GetInstance()->Save(profile, QuickSaveOf(profile)))
		NLogDevError("The quick save could not be written");
}

void TavrinGame::DoQuickLoad()
{
	ReloadTearDown();
	const NPlayerProfile profile(saveProfile);
	NSerialResource::GetInstance()->Load(profile, QuickSaveOf(profile));
	if (worldEntity != nullptr)
		NEntityFactory::PostBuildEntity(worldEntity, NUtilVector<NHashedString>(), NHandle());
}
