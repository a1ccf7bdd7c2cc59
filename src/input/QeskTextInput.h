#pragma once

#include <SDL.h>

// A receiver of SDL text events. The base game keeps a stack of them; the top one gets each frame's
// text input and composition events.
class QeskTextInput
{
public:
	virtual ~QeskTextInput() = default;
	virtual void EditText(const SDL_TextEditingEvent& event) = 0;
	virtual void InputText(const SDL_TextInputEvent& event) = 0;
};
