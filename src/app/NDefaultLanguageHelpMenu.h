#pragma once

#include "core/NString.h"
#include "ui/NGameMenu.h"

// The language page's help: a text about the string tables, Export (which writes the English tables
// into the user's localization folder and names that folder in a message box) and Back.
class NDefaultLanguageHelpMenu : public NGameMenu
{
public:
	// Export, Back, a full-screen underlay and the help text with the product name filled in.
	NDefaultLanguageHelpMenu();
	~NDefaultLanguageHelpMenu() override = default;

	// The base's handling first; Draw draws the help text, Accept exports or closes.
	void Handle(const EMenuMessage& message, void* data) override;
	// The message box's closed callback: closes the help page too. The argument is not used.
	static void OnClosedMsgBox(NGameMenu* menu);

	NString HelpText;
};
