#pragma once

#include "core/NString.h"

struct SDL_Window;

// The system clipboard for the online request service's console commands and the in-game console. Needs
// SDL's video subsystem; the window argument is not used.
class NZephrinHelper
{
public:
	// The clipboard's text, or the empty text when it holds none.
	static NString GetClipboardText(SDL_Window* window);
	// Puts the text on the clipboard.
	static void SetClipboardText(SDL_Window* window, NString text);
	// Puts a request-service address on the clipboard.
	static void SetZephrinURL(SDL_Window* window, NString url);
	// The clipboard text without white space at both ends when it is a key code (five groups of five
	// characters joined by '-': 29 bytes, '-' at 5, 11, 17 and 23); otherwise the empty text. The
	// characters of the groups are not checked.
	static NString GetZephrinKeyCode(SDL_Window* window);
};
