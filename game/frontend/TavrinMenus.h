#pragma once

// The game's settings hub with the audio and game-options pages.
#include "core/NString.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NGameMenu.h"

class NMenuButton;

// The options hub: CRT, Video, Audio, Controls, Language and Credits, then the engine's Back. Built
// like the engine's: construct, then SetUpButtons as this class.
class TavrinOptionsMenu : public NDefaultOptionsMenu
{
public:
	TavrinOptionsMenu() = default;
	~TavrinOptionsMenu() override = default;
	// The engine's handling, then the menu's log line.
	void Handle(const EMenuMessage& message, void* data) override;
	// Appends the game's six entries in their order.
	void AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list) override;
	// The engine's pages first (true when it knew the name); "CRT" opens the CRT top menu and
	// "Credits" the credits roll (both answer false).
	bool HandleSubMenu(NHashedString name) override;
};

// The sound page: Back, the reverb spinner and the main, music and effects volume sliders. Every
// change is written to its variable at once; Back and Cancel only close the page.
class TavrinAudioMenu : public NGameMenu
{
public:
	TavrinAudioMenu();
	~TavrinAudioMenu() override = default;

	// The base's handling first; left and right on the spinner flip the reverb; Accept on Back and
	// Cancel close the page.
	void Handle(const EMenuMessage& message, void* data) override;
	// Flips "Audio"/"Reverb" (its callback runs) and the spinner's text when the spinner is selected;
	// the direction does not matter.
	void TrySpin_Reverb(int direction);
	// Closes the page with back navigation.
	void TryConfirmChanges();
	// The spinner's text for the value.
	static NString ReverbText(bool on);
};

// The game options: Back and one spinner choosing how dialog boxes are backed ("OpaqueDialogBoxes").
// No list leads here; the engine's "Game" entry would.
class TavrinGameOptionsMenu : public NGameMenu
{
public:
	TavrinGameOptionsMenu();
	~TavrinGameOptionsMenu() override = default;

	// The base's handling first; left and right on the spinner flip the backing; Accept on Back and
	// Cancel close the page.
	void Handle(const EMenuMessage& message, void* data) override;
	// Flips the backing, the spinner's text and "OpaqueDialogBoxes" (its callback runs when it
	// changed) when the spinner is selected.
	void TrySpin_DIALOG();
	// Closes the page with back navigation.
	void TryConfirmChanges();
	// The spinner's text for the backing.
	static NString DialogText(bool opaque);

	// The spinner's current value.
	bool bOpaqueDialogBoxes = false;
};
