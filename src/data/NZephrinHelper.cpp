#include "data/NZephrinHelper.h"

#include <cstring>

#include <SDL.h>

NString NZephrinHelper::GetClipboardText(SDL_Window*)
{
	if (!SDL_HasClipboardText())
		return NString();
	char* text = SDL_GetClipboardText();
	if (text == nullptr)
		return NString();
	// Bounded by the real length: a stray 0x7F byte near the end must not be measured as a whole image code.
	NString result(text, static_cast<int>(std::strlen(text)));
	SDL_free(text);
	return result;
}

void NZephrinHelper::SetClipboardText(SDL_Window*, NString text)
{
	SDL_SetClipboardText(text.getString() != nullptr ? text.getString() : "");
}

void NZephrinHelper::SetZephrinURL(SDL_Window* window, NString url)
{
	SetClipboardText(window, url);
}

NString NZephrinHelper::GetZephrinKeyCode(SDL_Window* window)
{
	const NString code = GetClipboardText(window).Trimmed();
	const char* text = code.getString();
	if (code.GetLength() != 29 || text == nullptr)
		return NString();
	for (const int dash : {5, 11, 17, 23})
		if (text[dash] != '-')
			return NString();
	return code;
}
