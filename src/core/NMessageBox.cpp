#include "core/NMessageBox.h"

#include <atomic>

#include <SDL.h>

namespace
{
std::atomic<NMessageBox::Sink> gSink{&NMessageBox::ShowSDL};
}

void NMessageBox::Show(const char* message, const char* title, NMessageBoxStyle style)
{
	Show(message, title, static_cast<int>(style));
}

void NMessageBox::Show(const char* message, const char* title, int style)
{
	if (message == nullptr || title == nullptr)
		return;
	gSink.load()(message, title, style);
}

NMessageBox::Sink NMessageBox::SetSink(Sink sink)
{
	return gSink.exchange(sink != nullptr ? sink : &NMessageBox::ShowSDL);
}

void NMessageBox::ShowSDL(const char* message, const char* title, int style)
{
	Uint32 flags = 0;
	switch (style)
	{
	case NMessageBoxStyle_Error:
		flags = SDL_MESSAGEBOX_ERROR;
		break;
	case NMessageBoxStyle_Warning:
		flags = SDL_MESSAGEBOX_WARNING;
		break;
	case NMessageBoxStyle_Information:
		flags = SDL_MESSAGEBOX_INFORMATION;
		break;
	default:
		break;
	}
	SDL_ShowSimpleMessageBox(flags, title, message, nullptr);
}
