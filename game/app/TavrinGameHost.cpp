#include "app/TavrinGameHost.h"

#include "app/TavrinGame.h"

TavrinWorld* TavrinGameHost::GetWorld()
{
	return &Game.world;
}

WorldComponent* TavrinGameHost::GetWorldComponent()
{
	return Game.GetWorldComponent();
}

NEntity* TavrinGameHost::GetPlayer()
{
	return Game.playerEntity;
}

float TavrinGameHost::GetGameTime()
{
	return Game.GameTime;
}

float TavrinGameHost::GetTimeDilation()
{
	return Game.NBaseGame::GetTimeDilation();
}

NCamera* TavrinGameHost::GetSpriteCamera()
{
	return Game.spriteCamera;
}

NCamera* TavrinGameHost::GetWorldCamera()
{
	return Game.worldCamera;
}

const NUtilVector<NEntity*>* TavrinGameHost::GetDynamicEntities()
{
	return &Game.DynamicEntities;
}

void TavrinGameHost::AddDynamicEntity(NEntity* entity)
{
	Game.AddDynamicEntity(entity);
}

void TavrinGameHost::ClearDynamicEntities()
{
	Game.ClearDynamicEntities(false);
}

NUtilVector<NHandle>* TavrinGameHost::GetStartList()
{
	return &Game.debugStarts;
}

void TavrinGameHost::PlayTune(const NString& file, NHashedString name, int32_t usage)
{
	Game.PlayTune(file, name, usage);
}

void TavrinGameHost::StopSynthTune(NHashedString name)
{
	Game.StopSynthTune(name);
}

NString TavrinGameHost::ResolveSource(const NString& name)
{
	return Game.ResolveSource(name);
}
