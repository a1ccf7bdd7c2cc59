/*
 * Turns typed lines and the process's command line into words, runs the matching registered
 * command and finds autocomplete candidates. parseCommand is the common entry: it cuts a line
 * inside one shared buffer and hands out pointers into it, so each user finishes with its words
 * before parsing again and then parses "" to wipe them. Console lines go on to the command map and
 * the console memory is saved afterwards, while command-line words are only compared with known
 * switches. Text input events go to the receiver at the end of a list.
 */
#include "app/NBaseGame.h"

#include <cstdio>
#include <cstring>

#include "core/NAscii.h"
#include "core/NStringMgr.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"
#include "data/NLocMgr.h"

namespace
{
// The one line buffer every parse writes into; the words of a parse point into it and die at the
// next parse anywhere in the program.
char CommandCopyBuffer[NGameConsole::kInputChars + 1];
// Autocomplete's copy of each command name it compares.
char AutocompleteNameBuffer[NGameConsole::kInputChars + 1];

bool IsSeparator(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

void NBaseGame::RegisterConsoleCommand(NHashedString name, ConsoleCommandCallback callback, const NString& usage,
                                       bool devOnly)
{
	ConsoleCommandData data;
	data.callback = callback;
	data.usage = NHashedString(usage.getString());
	data.devOnly = devOnly;
	ConsoleCommands[name] = data;
}

// Returns whether a word has been ended by a separator or opened by a quote, not whether parsing
// worked. "help" gives false, "help " and "help me" give true, and leading blanks alone do not
// count. Autocomplete uses this to tell a finished word from one still being typed.
bool NBaseGame::parseCommand(const char* line, NUtilVector<char*>& words)
{
	// The buffer holds 96 characters: a longer line is cut there, so nothing is written past it.
	std::memset(CommandCopyBuffer, 0, sizeof(CommandCopyBuffer));
	// strncpy adds no terminator when the line fills the limit; the extra character zeroed above
	// provides it.
	if (line != nullptr)
		std::strncpy(CommandCopyBuffer, line, NGameConsole::kInputChars);
	words.clear();

	bool separated = false;
	char* p = CommandCopyBuffer;
	while (*p != '\0')
	{
		if (IsSeparator(*p))
		{
			*p++ = '\0';
			continue;
		}
		if (*p == '"' || *p == '\'')
		{
			// A quoted word keeps separators and the other quote; letters right after the closing quote
			// start the next word.
			const char quote = *p;
			*p++ = ' ';
			words.push(p);
			separated = true;
			char* close = std::strchr(p, quote);
			// Without a closing quote the rest of the line is one word.
			if (close == nullptr)
				break;
			*close = '\0';
			p = close + 1;
			continue;
		}
		words.push(p);
		// Quotes inside a word that began without one are ordinary letters: ab"c stays a single
		// word.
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
	// A line of separators has no command word to look up: nothing runs and nothing is reported.
	if (words.Count > 0)
		runConsoleCommand(words);
	// Empties the list and the buffer together, so no pointer into the old line is left in words.
	parseCommand("", words);

	char folder[NFILEIO_PATH_SIZE];
	if (!GetLocalAppDataPath(folder, GetLocalAppDataPathName(), GetConfigFolderName(), true))
		return;
	char path[NFILEIO_PATH_SIZE];
	const int written = std::snprintf(path, sizeof(path), "%s%s", folder, GetConsoleMemoryFileName());
	// snprintf returns the length it needed, so a value of the buffer's size or more means the
	// path was cut. Nothing is saved then, as the cut path would name another file.
	if (written > 0 && written < static_cast<int>(sizeof(path)))
		Console.SaveMemory(path);
}

void NBaseGame::runConsoleCommand(NUtilVector<char*>& words)
{
	if (words.Count == 0)
		return;
	const NHashedString name(words.Data[0]);
	// devOnly only hides a command from autocomplete; typed in full it runs.
	if (ConsoleCommandData* data = ConsoleCommands(name))
	{
		if (data->callback != nullptr)
			data->callback(words, nullptr);
		return;
	}
	Console.ConsoleLogf("command \"%s\" unrecognized", words.Data[0]);
}

void NBaseGame::commandLine(const char* line, bool secondPass)
{
	if (line == nullptr || line[0] == '\0')
		return;
	NUtilVector<char*> words;
	parseCommand(line, words);
	runCommandLine(words, secondPass);
	parseCommand("", words);
}

// Only the first pass acts; the call from postinit changes nothing here. Each word is compared
// whole and without regard to case, so "testloc" counts and "-TestLoc" does not.
void NBaseGame::runCommandLine(NUtilVector<char*>& words, bool secondPass)
{
	if (secondPass)
		return;
	for (uint32_t i = 0; i < words.Count; ++i)
		if (NAsciiEqualNoCase(words.Data[i], "TestLoc"))
			NLocMgr::GetInstance()->bXOut = true;
}

// Returns the length of the typed word, not the number of matches. While the word is open, a
// command matches if it contains the text anywhere: "fig" finds "ShowConfig" at offset 7. Once the
// word is finished only the full name matches, leaving its usage to show.
int NBaseGame::GetAutocompleteMatches(char* line, NUtilVector<ConsoleCommandMatch>& matches)
{
	matches.clear();
	NUtilVector<char*> words;
	const bool separated = parseCommand(line, words);
	if (words.Count == 0)
		return 0;
	// This points into the shared line buffer, so nothing may parse another line until the loop is
	// done. Command names are therefore compared in a buffer of their own.
	const char* typed = words.Data[0];
	const int length = static_cast<int>(std::strlen(typed));
	const bool devMode = NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DevMode"));

	for (NUtilMapIter<ConsoleCommandData, NHashedString> it(ConsoleCommands); it.IsValid(); it.next())
	{
		const char* registered = it.GetKey().getString();
		std::snprintf(AutocompleteNameBuffer, sizeof(AutocompleteNameBuffer), "%s",
		              registered != nullptr ? registered : "");
		if (static_cast<int>(std::strlen(AutocompleteNameBuffer)) < length)
			continue;
		const char* found = stristr(AutocompleteNameBuffer, typed);
		const bool match = separated ? NAsciiEqualNoCase(AutocompleteNameBuffer, typed) : found != nullptr;
		if (!match)
			continue;
		const ConsoleCommandData& data = it.GetValue();
		if (data.devOnly && !devMode)
			continue;
		ConsoleCommandMatch entry;
		entry.name = it.GetKey();
		entry.usage = data.usage;
		entry.offset = found != nullptr ? static_cast<int32_t>(found - AutocompleteNameBuffer) : 0;
		matches.push(entry);
	}
	parseCommand("", words);
	return length;
}

void NBaseGame::AddQeskTextInterface(QeskTextInput* receiver)
{
	TextInputReceivers.pushUniqueElement(receiver);
}

void NBaseGame::RemoveQeskTextInterface(QeskTextInput* receiver)
{
	// The list holds plain pointers, so a receiver must be taken out before it is destroyed.
	TextInputReceivers.eraseElement(receiver);
}

void NBaseGame::EditTextInterface(const SDL_TextEditingEvent& event)
{
	// The receiver at the end of the list gets the event alone; those before it see nothing until
	// it is removed.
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
