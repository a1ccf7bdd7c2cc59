#pragma once

#include "ui/NGameMenu.h"

// The engine's mouse page: Back and one slider bound to "Input" "MouseScalar" (written the moment the
// slider moves, as "%+.2f"), behind an underlay at least 960 units wide centred on x = 512.
class NDefaultMouseMenu : public NGameMenu
{
public:
	NDefaultMouseMenu();
	~NDefaultMouseMenu() override = default;

	// The base's handling first; Accept on Back closes the menu.
	void Handle(const EMenuMessage& message, void* data) override;
	// Closes the menu, as Back does.
	void TryConfirmChanges();
};
