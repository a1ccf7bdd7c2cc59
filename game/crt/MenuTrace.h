#pragma once

#include "ui/NGameMenu.h"

// The log lines of the settings menus, so a session's log shows what the player did there: "<menu>
// ready" when the menu has faded in and takes input, "<menu>: <widget> selected" after an up or down
// move (the widget's name, else its index).
void TraceMenuMessage(const NGameMenu& menu, const char* menuName, const EMenuMessage& message);
