#pragma once

#include "core/NHashedString.h"
#include "ui/NGameMenu.h"

// Captures one input for one control: Escape closes with the bindings unchanged, Backspace removes every
// input of the control, and the first other input that goes down is added (in its device-independent
// form where the selected device has a translation for it). While it exists the console key does not
// open the console and Cancel does not close it, so both can be bound.
class NDefaultBindingMenu : public NGameMenu
{
public:
	// Blocks the console key, restarts input, locks Cancel and builds the instruction line. A group that
	// is not registered gives the "Controls" texts and a menu that binds nothing and only Escape closes.
	NDefaultBindingMenu(NHashedString group, NHashedString control);
	// Lifts the console-key block.
	~NDefaultBindingMenu() override;

	// The base's handling first; Opened selects the line, Draw runs the capture once per frame.
	void Handle(const EMenuMessage& message, void* data) override;

	NHashedString GroupName;
	NHashedString ControlName;
	// Set once the menu bound, cleared or gave up; further input is ignored.
	bool bDone = false;

private:
	void Capture();
	// Whether the group is registered; without it only Escape is answered.
	bool bKnownGroup = false;
};
