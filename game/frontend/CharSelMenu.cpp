/*
 * Fills the character list from the tuning file and turns a pick into a running game.
 * EnumerateCharacters builds the records that the constructor copies into the menu, and EntryText
 * and Choose index that copy. Choose tears the old state down first, then stores the new choices
 * in the host, commits the campaign and only then places the player.
 */
#include "frontend/CharSelMenu.h"

#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "entity/NSerialResource.h"
#include "player/PlayerBase.h"
#include "ui/NMenuMgr.h"
#include "base/GameHost.h"
#include "frontend/FrontEndHost.h"
#include "world/WorldComponent.h"

CharSelMenu::CharSelMenu(const NUtilVector<CharacterInfo>& characters)
    : PagedListMenu("CharSelMenu", 4, 0.8f), Characters(characters)
{
	SetUpButtons(true);
}

NString CharSelMenu::EntryText(int index)
{
	return NLocMgr::GetString(Characters.Data[index].Name);
}

void CharSelMenu::Choose(int index)
{
	// A copy: closing the menus queues this menu's deletion, and the run's start reads the character.
	const CharacterInfo character = Characters.Data[index];
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Forward);
	FrontEndHost* game = FrontEndHost::Installed();
	if (game != nullptr)
		game->ResetGame(false);
	// The saves in memory are cleared even when no front-end host is installed; only the steps
	// after this need one.
	NSerialResource::GetInstance()->ClearMemory();
	if (game == nullptr)
		return;
	game->OnNewGameStart();
	game->SetPlayerDefinitions(character.Definition, character.MapDef);
	GameHost* shared = GameHost::Installed();
	if (shared == nullptr)
		return;
	if (WorldComponent* world = shared->GetWorldComponent())
	{
		// The campaign is set on the pending location before CommitPending, which takes no
		// campaign argument of its own.
		world->NextLoc.Campaign = NHashedString(game->GetCampaignFile().getString(), false);
		world->CommitPending(NString("CharSelMenu"), LoadFlags());
	}
	NEntity* player = shared->GetPlayer();
	PlayerBase* base = player != nullptr ? Cast<PlayerBase>(player) : nullptr;
	// The start list is asked for only after the commit, and a missing player or list skips the
	// placement without undoing the started game.
	if (base != nullptr && shared->GetStartList() != nullptr)
		base->OnRoomLoad(*shared->GetStartList(), gNullStr);
}

void CharSelMenu::EnumerateCharacters(NUtilVector<CharacterInfo>& out)
{
	static const NHashedString NameKey("Name", false);
	static const NHashedString DefinitionKey("Definition", false);
	static const NHashedString MapDefKey("MapDef", false);
	out.clear();
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("_Tuning_Characters.ndd"));
	const NDefFileNode& characters = root.GetChildByName(NHashedString("Characters", false));
	for (NDefFileNodeIterator it = characters.IterBegin(NHashedString("Character", false)); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		// A block lacking either key is skipped, so indices count accepted records, not blocks of
		// the file.
		if (!block.KeyValues.exists(NameKey) || !block.KeyValues.exists(DefinitionKey))
			continue;
		CharacterInfo info;
		info.Name = block.GetKeyValue(NameKey);
		info.Definition = block.GetKeyValue(DefinitionKey);
		info.MapDef = block.GetKeyValue(MapDefKey);
		out.push(info);
	}
}
