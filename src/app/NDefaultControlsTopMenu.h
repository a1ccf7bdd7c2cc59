#pragma once

#include "ui/NGameMenu.h"

// The controls hub: Bindings, Mouse, Joysticks and Back, each opening its page through the game's
// factory. Restarts the input handler when built, so the pages see the devices connected now.
class NDefaultControlsTopMenu : public NGameMenu
{
public:
	// InputDeinit and InputInit, then the four buttons and their underlay.
	NDefaultControlsTopMenu();
	~NDefaultControlsTopMenu() override = default;

	// The base's handling first; Accept opens the selected page or closes the hub.
	void Handle(const EMenuMessage& message, void* data) override;
};
