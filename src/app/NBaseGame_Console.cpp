#include "app/NBaseGame.h"

#include <cstring>

namespace
{
char CommandCopyBuffer[NGameConsole::kInputChars + 1];

bool IsSeparator(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

void NBaseGame::RegisterConsoleCommand(NHashedString name, ConsoleCommandCallback callback, const NString& usage, bool devOnly)
{
	ConsoleCommandData data;
	data.callback = callback;
	data.usage = NHashedString(usage.getString());
	data.devOnly = devOnly;
	ConsoleCommands[name] = data;
}

bool NBaseGame::parseCommand(const char* line, NUtilVector<char*>& words)
{
	words.clear();
	std::memset(CommandCopyBuffer, 0, sizeof(CommandCopyBuffer));
	if (line == nullptr)
		return false;
	std::strncpy(CommandCopyBuffer, line, NGameConsole::kInputChars);
	bool separated = false;
	char* p = CommandCopyBuffer;
	while (*p != '\0')
	{
		if (IsSeparator(*p))
		{
			*p++ = '\0';
			continue;
		}
		words.push(p);
		while (*p != '\0' && !IsSeparator(*p))
			++p;
		if (*p != '\0')
		{
			*p++ = '\0';
			separated = true;
		}
	}
	return separated;
}

void NBaseGame::consoleCommand(const char* line)
{
	Console.ConsoleLogf("> %s", line != nullptr ? line : "");
	NUtilVector<char*> words;
	parseCommand(line, words);
	if (words.Count > 0)
		runConsoleCommand(words);
	parseCommand("", words);
}

void NBaseGame::runConsoleCommand(NUtilVector<char*>& words)
{
	if (words.Count == 0)
		return;
	const NHashedString name(words.Data[0]);
	if (ConsoleCommandData* data = ConsoleCommands(name))
	{
		if (data->callback != nullptr)
			data->callback(words, nullptr);
		return;
	}
	Console.ConsoleLogf("command \"%s\" unrecognized", words.Data[0]);
}

void NBaseGame::commandLine(const char*, bool) {}
void NBaseGame::runCommandLine(NUtilVector<char*>&, bool) {}

int NBaseGame::GetAutocompleteMatches(char*, NUtilVector<ConsoleCommandMatch>& matches)
{
	matches.clear();
	return 0;
}

void NBaseGame::AddQeskTextInterface(QeskTextInput* receiver)
{
	TextInputReceivers.pushUniqueElement(receiver);
}

void NBaseGame::RemoveQeskTextInterface(QeskTextInput* receiver)
{
	TextInputReceivers.eraseElement(receiver);
}

void NBaseGame::EditTextInterface(const SDL_TextEditingEvent& event)
{
	if (TextInputReceivers.Count > 0)
		TextInputReceivers.Data[TextInputReceivers.Count - 1]->EditText(event);
}

void NBaseGame::InputTextInterface(const SDL_TextInputEvent& event)
{
	if (TextInputReceivers.Count > 0)
		TextInputReceivers.Data[TextInputReceivers.Count - 1]->InputText(event);
}

NHashedString NBaseGame::GetConsolePassName()
{
	return NHashedString("__Vorn_Console_Pass");
}

NHashedString NBaseGame::GetConsoleBackdropGroupName()
{
	return NHashedString("__Vorn_Console_Backdrop_Group");
}

NHashedString NBaseGame::GetConsoleGroupName()
{
	return NHashedString("__Vorn_Console_Group");
}

NHashedString NBaseGame::GetConsoleGlyphGroupName()
{
	return NHashedString("__Vorn_Console_Glyph_Group");
}

const char* NBaseGame::GetConsoleMemoryFileName()
{
	return "ConsoleMemory.txt";
}
