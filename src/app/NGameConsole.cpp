#include "app/NGameConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

NGameConsole::NGameConsole()
{
	PotentialMatches.setMinCapacity(8);
	PotentialMatches.setNoShrink(true);
}

NGameConsole::~NGameConsole() = default;

void NGameConsole::Init() {}

void NGameConsole::ClearMemory()
{
	for (auto& line : OutputLines)
		line[0] = '\0';
	Init();
}

void NGameConsole::Toggle()
{
	bOpen = !bOpen;
}

void NGameConsole::Open() {}
void NGameConsole::Close() {}
void NGameConsole::EditText(const SDL_TextEditingEvent&) {}
void NGameConsole::InputText(const SDL_TextInputEvent&) {}

void NGameConsole::ConsoleLog(const char* msg)
{
	if (msg == nullptr)
		return;
	const char* piece = msg;
	for (;;)
	{
		const char* end = std::strchr(piece, '\n');
		const size_t length = end != nullptr ? static_cast<size_t>(end - piece) : std::strlen(piece);
		std::memmove(OutputLines[0], OutputLines[1], sizeof(OutputLines[0]) * (kLines - 1));
		const size_t kept = length < static_cast<size_t>(kOutputChars) ? length : static_cast<size_t>(kOutputChars);
		std::memcpy(OutputLines[kLines - 1], piece, kept);
		OutputLines[kLines - 1][kept] = '\0';
		if (end == nullptr)
			break;
		piece = end + 1;
	}
}

void NGameConsole::ConsoleLogf(const char* format, ...)
{
	char text[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	ConsoleLog(text);
}

void NGameConsole::ReadInput() {}
void NGameConsole::Draw() {}
void NGameConsole::CopyConsoleOutputToClipboard() {}
void NGameConsole::PasteConsoleInputFromClipboard() {}
void NGameConsole::LoadMemory(const char*) {}
void NGameConsole::SaveMemory(const char*) {}

int NGameConsole::SortPotentialMatches(const ConsoleCommandMatch*, const ConsoleCommandMatch*, void*)
{
	return 0;
}
