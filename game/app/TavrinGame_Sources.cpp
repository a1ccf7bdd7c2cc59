// Source resolution: data file names and localized strings without their kernel or campaign prefix,
// and the hooks through which the tile world reaches the game.
#include "app/TavrinGame.h"

#include <cstdio>

#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "player/EventLockComponent.h"
#include "player/PlayerBase.h"
#include "world/TavrinWorldHooks.h"

namespace
{

// The game whose hooks are installed (the one game object while it lives).
TavrinGame* gHookedGame = nullptr;

NString CampaignPrefixHook()
{
	return gHookedGame != nullptr ? gHookedGame->campaignPrefix : NString();
}

const NUtilVector<NDefFileNode>* CampaignMapsHook()
{
	return gHookedGame != nullptr ? &gHookedGame->campaignMaps : nullptr;
}

TavrinWorld* WorldHook()
{
	return gHookedGame != nullptr ? &gHookedGame->world : nullptr;
}

// A control counts as held from half its travel.
bool ControlDownHook(NHashedString group, NHashedString control)
{
	NControlConfig* controls = NControlConfig::GetInstance();
	return controls != nullptr && controls->IsDown(group, control, 0.5f);
}

const NUtilVector<NEntity*>* DynamicEntitiesHook()
{
	return gHookedGame != nullptr ? &gHookedGame->DynamicEntities : nullptr;
}

// A lock that starts or ends changes which cells beside the room count as void: the background layer
// is rebuilt on the next update.
void LockChangedHook(EventLockComponent*)
{
	if (gHookedGame != nullptr)
		gHookedGame->world.RebuildRequested = true;
}

} // namespace

void TavrinGame::InstallWorldHooks()
{
	gHookedGame = this;
	TavrinWorldHooks::GetCampaignPrefix = CampaignPrefixHook;
	TavrinWorldHooks::GetCampaignMaps = CampaignMapsHook;
	TavrinWorldHooks::GetWorld = WorldHook;
	PlayerBase::GetDynamicEntities = DynamicEntitiesHook;
	PlayerBase::IsControlDown = ControlDownHook;
	EventLockComponent::LockChanged = LockChangedHook;
}

void TavrinGame::RemoveWorldHooks()
{
	if (gHookedGame != this)
		return;
	gHookedGame = nullptr;
	TavrinWorldHooks::GetCampaignPrefix = nullptr;
	TavrinWorldHooks::GetCampaignMaps = nullptr;
	TavrinWorldHooks::GetWorld = nullptr;
	PlayerBase::GetDynamicEntities = nullptr;
	PlayerBase::IsControlDown = nullptr;
	EventLockComponent::LockChanged = nullptr;
}

NString TavrinGame::ResolveSource(const NString& name)
{
	// Every candidate is asked, in this order, and the first that exists wins.
	const NString candidates[] = {name, kernelPrefix + name, campaignPrefix + name};
	bool exists[3] = {};
	for (int i = 0; i < 3; ++i)
		exists[i] = NStreamMgr::GetInstance()->FileExistsS(candidates[i].getString(), 3);
	for (int i = 0; i < 3; ++i)
	{
		if (exists[i])
			return candidates[i];
	}
	return NString();
}

NString TavrinGame::GuessFilename(const NString& name)
{
	return NString("XK_") + name + ".ndd";
}

NString TavrinGame::ResolveLocSource(const char* file, NHashedString section, NHashedString key)
{
	const NString fileText(file);
	NLocMgr* loc = NLocMgr::GetInstance();
	for (const NString* prefix : {&kernelPrefix, &campaignPrefix})
	{
		const NHashedString table((*prefix + fileText).getString());
		bool bLocalized = false;
		if (loc->HasString(table, section, key, bLocalized))
			return loc->GetString(table, section, key);
	}
	char text[1024];
	snprintf(text, sizeof(text), "[Unable to resolve string %s.%s.%s.]", file != nullptr ? file : "",
	         section.getString() != nullptr ? section.getString() : "",
	         key.getString() != nullptr ? key.getString() : "");
	return NString(text);
}
