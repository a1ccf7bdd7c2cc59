#pragma once

#include <cstdint>

#include "core/NUtilMap.h"
#include "ui/NGameMenu.h"

class NMenuButton;

// The binding overview: a column of the visible control groups, a column of the selected group's
// visible controls with their bound inputs, and Back, Reset and Clear. A group that is not rebindable
// is shown as text unless the root variable "DevMode" is on. Accepting a control row opens the binding
// page for it; Reset and Clear ask first.
class NDefaultControlGroupsMenu : public NGameMenu
{
public:
	// InputDeinit and InputInit, then the first build for group 0.
	NDefaultControlGroupsMenu();
	// Empties the maps; the widgets go with the base.
	~NDefaultControlGroupsMenu() override;

	// The base's handling first; Opened selects Back, Revealed rebuilds, Accept acts on the selection.
	void Handle(const EMenuMessage& message, void* data) override;
	// Throws away every widget and underlay and builds the page for SelectedGroup; the selected index is
	// kept. alreadyShown is false for a rebuild of a page on screen (the new backgrounds are shown). A
	// SelectedGroup that names no registered group gives the fixed widgets only.
	void SetUpButtons(bool alreadyShown);
	// The confirmation answers: restore the defaults, or clear the rebindable groups; then rebuild menu.
	static void OnConfirmedResetControls(NGameMenu* menu);
	static void OnConfirmedClearControls(NGameMenu* menu);

	// Registration index of the group shown.
	int32_t SelectedGroup = 0;
	// Group button -> registration index; control row -> control index within the group. Not owning.
	NUtilMap<int, NMenuButton*> GroupButtons;
	NUtilMap<int, NMenuButton*> ControlButtons;

private:
	void AskConfirmation(const char* key, void (*yes)(NGameMenu*));
};
