/*
 * Runs the first steps of a new game as a chain of paged menus: campaign, then map, then
 * character. Each constructor lists its choices and their names before it sets up the buttons, and
 * each Choose starts a new game, tells the host what was picked and opens the next menu. Without
 * an installed host the choice is not passed on, but the next menu still opens.
 */
#include "frontend/CampaignMenu.h"

#include "data/NDefFile.h"
#include "entity/NSerialResource.h"
#include "frontend/CharSelMenu.h"
#include "ui/NMenuMgr.h"
#include "frontend/FrontEndHost.h"

namespace
{
// Both choices begin a new game on a store without the saves held in memory.
void BeginNewGame()
{
	NSerialResource::GetInstance()->ClearMemory();
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->OnNewGameStart();
}
} // namespace

CampaignMenu::CampaignMenu() : PagedListMenu("CampaignMenu", 6, 0.8f * 0.85f)
{
	CampaignEnumeration::EnumerateCampaigns(Campaigns);
	for (uint32_t i = 0; i < Campaigns.Count; ++i)
		DisplayNames.push(ReadDisplayName(Campaigns.Data[i].FileName));
	SetUpButtons(true);
}

NString CampaignMenu::ReadDisplayName(const NString& file)
{
	// Loads the file into a tree of its own, separate from the definition manager's cache that the
	// enumeration reads.
	NDefFile tree;
	tree.LoadCooked(file.getString());
	const NDefFileNode& campaign = tree.GetChildByName(NHashedString("Campaign", false));
	return campaign.GetKeyValue(NHashedString("Name", false));
}

NString CampaignMenu::EntryText(int index)
{
	// Reads the file again on each call and does not use DisplayNames. The index must be a valid
	// one, as nothing checks it here.
	return ReadDisplayName(Campaigns.Data[index].FileName);
}

void CampaignMenu::Choose(int index)
{
	BeginNewGame();
	const NString file = Campaigns.Data[index].FileName;
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetCampaignFile(file);
	NMenuMgr::GetInstance()->OpenMenu(new MapSelectMenu(file), MenuNav_Forward);
}

MapSelectMenu::MapSelectMenu(const NString& campaignFile) : PagedListMenu("MapSelectMenu", 6, 0.8f * 0.85f)
{
	CampaignEnumeration::EnumerateMaps(campaignFile, Maps);
	for (uint32_t i = 0; i < Maps.Count; ++i)
		DisplayNames.push(Maps.Data[i].Name);
	SetUpButtons(true);
}

void MapSelectMenu::Choose(int index)
{
	// On the way through CampaignMenu this is the second call, so the saves in memory are cleared
	// and the host is told again before the map is set.
	BeginNewGame();
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetSelectedMap(Maps.Data[index].Name);
	NUtilVector<CharacterInfo> characters;
	CharSelMenu::EnumerateCharacters(characters);
	NMenuMgr::GetInstance()->OpenMenu(new CharSelMenu(characters), MenuNav_Forward);
}
