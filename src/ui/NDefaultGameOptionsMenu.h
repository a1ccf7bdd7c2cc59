#pragma once

#include "ui/NGameMenu.h"

// The engine's placeholder page for game-specific options: only Back, but with the leave-with-
// confirmation flow a settings page needs. Handles Cancel itself (the base's is locked): leaving asks
// "keep the changes?" while bChanged is set, which only a subclass sets.
class NDefaultGameOptionsMenu : public NGameMenu
{
public:
	// Back, the cancel lock and the underlay.
	NDefaultGameOptionsMenu();
	~NDefaultGameOptionsMenu() override = default;

	// The base's handling first; then TryConfirmChanges on Accept of Back and on Cancel.
	void Handle(const EMenuMessage& message, void* data) override;
	// Closes at once when nothing changed; otherwise asks with Yes, No and Cancel (preselected).
	void TryConfirmChanges();
	// Yes and No of that question: each closes this menu. The argument is not used.
	static void OnAcceptedChanges(NGameMenu* menu);
	static void OnRejectedChanges(NGameMenu* menu);

	bool bChanged = false;
};
