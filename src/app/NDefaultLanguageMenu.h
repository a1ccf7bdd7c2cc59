#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "ui/NGameMenu.h"

class NMenuLabel;
class NMenuUnderlay;

// The language page: "English" and every other available language under its own name, a sample text
// in the language under the cursor, Help and Back. Choosing a language switches the string tables,
// stores it in "Language", tells the language-sensitive objects and closes every menu, reopening the
// title screen when it was open.
class NDefaultLanguageMenu : public NGameMenu
{
public:
	// One row per language centred on y = 384, the sample label, Help and Back; selects English.
	NDefaultLanguageMenu();
	// Empties the map; the widgets go with the base.
	~NDefaultLanguageMenu() override;

	// The base's handling first; Revealed returns to English, Draw updates the sample when the cursor
	// moved, Accept chooses.
	void Handle(const EMenuMessage& message, void* data) override;

	// The sample label and its underlay: owned by the base.
	NMenuLabel* SplashLabel = nullptr;
	NMenuUnderlay* SplashUnderlay = nullptr;
	// The selection the sample was last worked out for; -10000 for none.
	int32_t LastHoveredIndex = -10000;
	// Widget name -> the tables' language name ("" for English).
	NUtilMap<NString, NHashedString> LanguageByButton;

private:
	void Choose(const NHashedString& name);
};
