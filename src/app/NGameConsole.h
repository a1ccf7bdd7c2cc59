#pragma once

#include <cstdint>

#include "app/NConsoleCommand.h"
#include "app/QeskTextInput.h"

class NConsoleBackdrop;

// The drop-down console: 24 output lines, one input line with a caret, 24 remembered commands kept in
// "ConsoleMemory.txt", command-name completion and clipboard copy and paste. The base game owns one,
// toggles and draws it, and hands it every line the program logs to the console.
class NGameConsole : public QeskTextInput
{
public:
	static constexpr int kLines = 24;
	static constexpr int kOutputChars = 256;
	static constexpr int kInputChars = 96;

	NGameConsole();
	~NGameConsole() override;
	NGameConsole(const NGameConsole&) = delete;
	NGameConsole& operator=(const NGameConsole&) = delete;

	// Writes the banner into output lines 20 to 23.
	void Init();
	// Empties the output, then Init(); the remembered commands stay.
	void ClearMemory();
	void Toggle();
	void Open();
	void Close();
	void Update() {}
	void EditText(const SDL_TextEditingEvent& event) override;
	void InputText(const SDL_TextInputEvent& event) override;
	// Splits the message at line feeds and scrolls each piece into the newest output line, cut to 256
	// characters.
	void ConsoleLog(const char* msg);
	// printf-style ConsoleLog.
	void ConsoleLogf(const char* format, ...) __attribute__((format(printf, 2, 3)));
	void ReadInput();
	void Draw();
	void CopyConsoleOutputToClipboard();
	void PasteConsoleInputFromClipboard();
	void LoadMemory(const char* path);
	void SaveMemory(const char* path);
	static int SortPotentialMatches(const ConsoleCommandMatch* a, const ConsoleCommandMatch* b, void* console);

	bool bSkipNextText = true;
	bool bOpen = false;
	char OutputLines[kLines][kOutputChars + 1] = {};
	char MemoryLines[kLines][kInputChars + 1] = {};
	char InputLine[kOutputChars + 1] = {};
	int32_t CursorPos = 0;
	int32_t InputLength = 0;
	NUtilVector<ConsoleCommandMatch> PotentialMatches;
	char AutocompleteBase[kInputChars + 1] = {};
	char HintSuffix[kInputChars + 1] = {};
	char NextSuffix[kInputChars + 1] = {};
	char HintPrefix[kInputChars + 1] = {};
	char NextPrefix[kInputChars + 1] = {};
	int32_t MatchIndex = 0;
	char MemoryCommandNames[kLines][kInputChars + 1] = {};
	float LastInputTime = 0.0f;
	int32_t MemoryIndex = -1;
	bool bInputChanged = false;
	// The console backdrop, owned by the base game's assets.
	NConsoleBackdrop* Backdrop = nullptr;
};
