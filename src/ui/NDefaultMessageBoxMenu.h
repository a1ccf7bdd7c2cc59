#pragma once

#include "core/NString.h"
#include "ui/NGameMenu.h"

class NMenuLabel;

// A modal message with one OK button. Dismissed by OK or by the Cancel control, it calls
// ClosedCallback with CallbackMenu once, after queuing its own close.
class NDefaultMessageBoxMenu : public NGameMenu
{
public:
	// OK, the message label and an underlay around them.
	NDefaultMessageBoxMenu();
	~NDefaultMessageBoxMenu() override = default;

	void Handle(const EMenuMessage& message, void* data) override;
	// Sets the message, then fits the underlay to it again.
	void SetConfirmationText(NString text);

	void (*ClosedCallback)(NGameMenu*) = nullptr;
	// Owned through the widget list.
	NMenuLabel* MessageLabel = nullptr;
	// Handed to the callback; not owned.
	NGameMenu* CallbackMenu = nullptr;
};
