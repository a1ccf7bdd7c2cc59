#pragma once

#include "ui/NGameMenu.h"

// The engine's sound page: master, music and effect volume sliders bound to their configuration
// variables (a value applies the moment its slider moves) and Back.
class NDefaultAudioMenu : public NGameMenu
{
public:
	// Back, the three slider rows and a centred underlay at least 960 units wide.
	NDefaultAudioMenu();
	~NDefaultAudioMenu() override = default;

	// The base's handling first; Accept on Back closes the menu.
	void Handle(const EMenuMessage& message, void* data) override;
	// Closes the menu, as Back does.
	void TryConfirmChanges();
};
