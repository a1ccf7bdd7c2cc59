#pragma once

#include "core/NString.h"
#include "ui/NGameMenu.h"

class NMenuLabel;

// A modal question with Yes and No, or Yes, No and Cancel. The opener sets CallbackMenu to itself
// and the callbacks to static functions of its class, then opens this menu; the chosen callback
// runs with CallbackMenu after this menu has queued its own close. No (or Cancel) is preselected;
// the Cancel control answers No on two buttons and nothing on three.
class NDefaultConfirmationMenu : public NGameMenu
{
public:
	// Yes, No, (Cancel,) the question label and an underlay around them.
	explicit NDefaultConfirmationMenu(bool hasCancel);
	~NDefaultConfirmationMenu() override = default;

	void Handle(const EMenuMessage& message, void* data) override;
	// Sets the question (its lines broken at QuestionWrapWidth), then fits the underlay to it again.
	void SetConfirmationText(NString text);

	// The widest line, in menu units, of a question or message box text: with the underlay's 80-unit
	// margins the box stays inside the 1024-unit canvas that every screen shape shows whole.
	static constexpr float QuestionWrapWidth = 800.0f;

	void (*YesCallback)(NGameMenu*) = nullptr;
	void (*NoCallback)(NGameMenu*) = nullptr;
	// Owned through the widget list.
	NMenuLabel* QuestionLabel = nullptr;
	// Handed to the callback; not owned.
	NGameMenu* CallbackMenu = nullptr;
	bool bHasCancel = false;
};
