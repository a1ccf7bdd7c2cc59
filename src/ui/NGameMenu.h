#pragma once

#include <cstdint>

// A menu the menu manager shows on its stack. The menus themselves come later; today a menu only
// carries what the code that opens one sets on it. Owned by the menu manager once opened.
class NGameMenu
{
public:
	NGameMenu() = default;
	virtual ~NGameMenu();
	NGameMenu(const NGameMenu&) = delete;
	NGameMenu& operator=(const NGameMenu&) = delete;

	// Each pending count skips one fade-in or fade-out of the menu, which then shows or goes at once.
	int32_t FadesToSkip = 0;
};
