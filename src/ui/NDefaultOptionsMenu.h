#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "ui/NGameMenu.h"

// One entry of the options menu's list: the button's widget name (what HandleSubMenu receives) and
// where its caption lives in the string tables.
struct NSubMenuDatum
{
	NHashedString Name;
	NHashedString File;
	NHashedString Section;
	NHashedString Key;
};

// The options hub: a centred column of one button per settings page, then "Back". A game replaces
// the list (AssembleSubMenuData) and adds its own pages (HandleSubMenu), keeping the layout and the
// standard pages' dispatch. Built in two steps: construct, then SetUpButtons once the object has its
// final class (the factory does both).
class NDefaultOptionsMenu : public NGameMenu
{
public:
	// Builds no widgets: SetUpButtons does.
	NDefaultOptionsMenu() = default;
	~NDefaultOptionsMenu() override = default;

	// The base's handling first; on Accept, HandleSubMenu with the selected widget's name (gNullStr
	// when nothing is selected).
	void Handle(const EMenuMessage& message, void* data) override;
	// Appends the pages of the list; the default's six: Game, Video, Audio, Controls, Language, About.
	virtual void AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list);
	// Opens the standard page of that name (or closes this menu for "Back"); false for any other name,
	// which it leaves alone.
	virtual bool HandleSubMenu(NHashedString name);

	// Builds the list's buttons, "Back" last, centred on y = 384 with 56 units between them, and the
	// underlay around them. Call once, after construction.
	void SetUpButtons();
};
