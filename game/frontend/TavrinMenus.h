#pragma once

// The game's front-end menus. For now each is the engine's page under the game's class; the game's
// own pages and entries arrive with the front end.
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultGameOptionsMenu.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultTitleScreenMenu.h"

class TavrinTitleScreenMenu : public NDefaultTitleScreenMenu
{
public:
	explicit TavrinTitleScreenMenu(bool flag) : NDefaultTitleScreenMenu(flag) {}
	// "NewGame" starts a run in the zero-content campaign (TavrinGameServices::StartNewGameFromTitle); the
	// title theme stops when the title closes or is covered and plays again when it shows again; every
	// other message is the engine's.
	void Handle(const EMenuMessage& message, void* data) override;
};

// The options hub: the engine's list of pages, to which the game's own pages are added as they land.
// Built like the engine's: construct, then SetUpButtons as this class.
class TavrinOptionsMenu : public NDefaultOptionsMenu
{
public:
	TavrinOptionsMenu() = default;
	void AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list) override;
	bool HandleSubMenu(NHashedString name) override;
};

class TavrinAudioMenu : public NDefaultAudioMenu
{
public:
	TavrinAudioMenu() = default;
};

class TavrinGameOptionsMenu : public NDefaultGameOptionsMenu
{
public:
	TavrinGameOptionsMenu() = default;
};
