#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NUtilVector.h"
#include "app/NConsoleCommand.h"
#include "app/QeskTextInput.h"

class NConsoleBackdrop;
class NFont;
class NInputHandler;

// One piece of text of a drawn console frame: Length bytes from Text (which points into the console's
// own buffers or at interned names and lives until the next layout) at (X, Y) pixels from the top left.
struct NConsoleDrawItem
{
	const char* Text = nullptr;
	int32_t Length = 0;
	float X = 0.0f;
	float Y = 0.0f;
	NColor8 Color;
	bool bShadow = false;
};

// Measures text as the console font sets it: width and height in pixels of len bytes.
using NConsoleMeasureFunc = void (*)(const char* text, int32_t len, float& width, float& height, void* user);

// The drop-down console: 24 output lines, one input line with a caret, 24 remembered commands kept in
// "ConsoleMemory.txt", command-name completion and clipboard copy and paste. The base game owns one,
// toggles and draws it, and hands it every line the program logs to the console. Main thread only:
// ConsoleLog included (work finished on other threads is handed to the main thread before it logs).
class NGameConsole : public QeskTextInput
{
public:
	static constexpr int kLines = 24;
	static constexpr int kOutputChars = 256;
	static constexpr int kInputChars = 96;
	// Room of the frame's text buffers: every output line with its line feed, and the input line.
	static constexpr int kFrameTextChars = 6427;

	NGameConsole();
	~NGameConsole() override;
	NGameConsole(const NGameConsole&) = delete;
	NGameConsole& operator=(const NGameConsole&) = delete;

	// Writes the banner into output lines 20 to 23 (product, engine, notice, a blank).
	void Init();
	// Empties the output, then Init(); the remembered commands stay.
	void ClearMemory();
	// Opens or closes: the text-input stack, the backdrop and the game's pause follow.
	void Toggle();
	// The opening steps of Toggle without the open flag, the backdrop or the pause.
	void Open();
	// Removes the console from the text-input stack.
	void Close();
	void Update() {}
	// Composition events are ignored.
	void EditText(const SDL_TextEditingEvent& event) override;
	// Types the event's bytes at the caret (the first event after opening is swallowed).
	void InputText(const SDL_TextInputEvent& event) override;
	// Splits the message at line feeds and scrolls each piece into the newest output line, cut to 256
	// characters. A null message logs nothing.
	void ConsoleLog(const char* msg);
	// printf-style ConsoleLog; a message of any length is formatted whole.
	void ConsoleLogf(const char* format, ...) __attribute__((format(printf, 2, 3)));
	// The keyboard handling of one frame, from the input handler's current and previous snapshots.
	void ReadInput();
	// ReadInput, then the frame's text through the console font (nothing without one).
	void Draw();
	// Puts every non-empty output line, trimmed, each followed by "\r\n", on the clipboard.
	void CopyConsoleOutputToClipboard();
	// Types the first line of the clipboard that is not blank at the caret.
	void PasteConsoleInputFromClipboard();
	// Reads "MemoryLine00" to "MemoryLine23" into the memory lines (cut to 96 characters); absent keys
	// and a missing or unreadable file leave lines as they are.
	void LoadMemory(const char* path);
	// Writes the non-empty memory lines, numbered from 00 in slot order. False when the file cannot be
	// written.
	bool SaveMemory(const char* path);
	// Candidate order: prefix matches first, then the most recently remembered command name, then the
	// shorter name, then byte order. console is the NGameConsole whose memory decides.
	static int SortPotentialMatches(const ConsoleCommandMatch* a, const ConsoleCommandMatch* b, void* console);

	// Lays out one frame for a font of lineHeight pixels, measuring through measure, at the timer's
	// time now: fills items in drawing order and answers the backdrop's height in pixels.
	float LayoutFrame(float lineHeight, NConsoleMeasureFunc measure, void* user, float now,
	                  NUtilVector<NConsoleDrawItem>& items);
	// Lays out the frame with this font, queues its text and sizes the backdrop. Nothing for a null font.
	void DrawWithFont(NFont* font);
	// Whether the caret shows elapsed seconds after the last edit.
	static bool CaretVisible(float elapsed);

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

private:
	// Types one byte at the caret; false when the input is full.
	bool InsertByte(char c);
	// Enter: remembers the input, hands it to the game and empties it.
	void EnterInput(float now);
	// Up (step -1) or Down (step +1) through the memory.
	void BrowseMemory(int step, float now);
	void RebuildCandidates();
	void Complete(float now);
	void ClearHints();
	// What the console asks of the parts of the program around it.
	static float Now();
	// Fills the banner's three lines, each two texts joined by a blank.
	static void FillBanner(char (&banner)[3][2][kOutputChars + 1]);
	void PauseGame(bool paused);
	NFont* GetConsoleFont();
	void ShowBackdrop(bool shown);
	void SetBackdropHeight(float height);

	// The frame's text: every non-empty output line with its line feed, and the text that measures the
	// caret's place. Slack after each keeps a measure that steps over a cut image code inside.
	char FrameText[kFrameTextChars + 16] = {};
	char SizingText[kFrameTextChars + 16] = {};
	NUtilVector<NConsoleDrawItem> FrameItems;
};
