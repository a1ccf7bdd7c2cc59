#include "app/NGameConsole.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/NAscii.h"
#include "core/NSort.h"
#include "core/NString.h"
#include "data/NINIFile.h"
#include "data/NZephrinHelper.h"
#include "input/NInputHandler.h"
#include "app/NBaseGame.h"

namespace
{
// Scancodes the console reads (SDL's numbering).
constexpr uint8_t KeyC = 6;
constexpr uint8_t KeyV = 25;
constexpr uint8_t KeyReturn = 40;
constexpr uint8_t KeyBackspace = 42;
constexpr uint8_t KeyTab = 43;
constexpr uint8_t KeyHome = 74;
constexpr uint8_t KeyDelete = 76;
constexpr uint8_t KeyEnd = 77;
constexpr uint8_t KeyRight = 79;
constexpr uint8_t KeyLeft = 80;
constexpr uint8_t KeyDown = 81;
constexpr uint8_t KeyUp = 82;
constexpr uint8_t KeyKeypadEnter = 88;
constexpr uint8_t KeyLeftCtrl = 224;
constexpr uint8_t KeyRightCtrl = 228;

constexpr float FirstRepeatDelay = 0.25f;
constexpr float RepeatInterval = 0.05f;

// Copies at most max bytes of text (up to its zero byte) into out, which holds max + 1.
void CopyCut(char* out, const char* text, size_t max)
{
	const size_t length = text != nullptr ? strnlen(text, max) : 0;
	std::memcpy(out, text, length);
	out[length] = '\0';
}

// Down on this frame, up on the last.
bool KeyPressed(const NInputHandler* input, uint8_t key)
{
	return input->KeyPressed(key);
}

// A key that acts when it goes down, again after FirstRepeatDelay while held, then every
// RepeatInterval. Only one key repeats at a time: the last one that went down.
bool KeyRepeats(NInputHandler* input, uint8_t key)
{
	return input->KeyRepeats(key, FirstRepeatDelay, RepeatInterval);
}

// The command name of a candidate, or the empty text.
const char* MatchName(const ConsoleCommandMatch& match)
{
	const char* name = match.name.getString();
	return name != nullptr ? name : "";
}

// Copies the part of name before offset into prefix, and the part from offset + skipped into suffix
// (empty when that lies past the name's end). A position outside the name gives empty parts.
void SplitName(const char* name, int32_t offset, size_t skipped, char* prefix, char* suffix)
{
	const size_t length = std::strlen(name);
	prefix[0] = '\0';
	suffix[0] = '\0';
	if (offset < 0 || static_cast<size_t>(offset) > length)
		return;
	const size_t at = static_cast<size_t>(offset);
	CopyCut(prefix, name, at < NGameConsole::kInputChars ? at : NGameConsole::kInputChars);
	if (at + skipped <= length)
		CopyCut(suffix, name + at + skipped, NGameConsole::kInputChars);
}
} // namespace

NGameConsole::NGameConsole()
{
	PotentialMatches.setMinCapacity(8);
	PotentialMatches.setNoShrink(true);
}

NGameConsole::~NGameConsole() = default;

void NGameConsole::Init()
{
	char banner[3][2][kOutputChars + 1] = {};
	FillBanner(banner);
	for (int i = 0; i < 3; ++i)
	{
		char line[2 * (kOutputChars + 1)];
		std::snprintf(line, sizeof(line), "%.*s %.*s", static_cast<int>(strnlen(banner[i][0], kOutputChars)),
		              banner[i][0], static_cast<int>(strnlen(banner[i][1], kOutputChars)), banner[i][1]);
		CopyCut(OutputLines[20 + i], line, kOutputChars);
	}
	std::snprintf(OutputLines[23], sizeof(OutputLines[0]), " ");
}

void NGameConsole::ClearMemory()
{
	for (auto& line : OutputLines)
		line[0] = '\0';
	Init();
}

void NGameConsole::Toggle()
{
	bOpen = !bOpen;
	if (bOpen)
	{
		Open();
		ShowBackdrop(true);
	}
	else
	{
		Close();
		ShowBackdrop(false);
	}
	PauseGame(bOpen);
}

void NGameConsole::Open()
{
	if (InputLength == 0)
		MemoryIndex = -1;
	LastInputTime = Now();
	bSkipNextText = true;
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->AddQeskTextInterface(this);
}

void NGameConsole::Close()
{
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->RemoveQeskTextInterface(this);
}

void NGameConsole::EditText(const SDL_TextEditingEvent&) {}

void NGameConsole::InputText(const SDL_TextInputEvent& event)
{
	// The event that follows the opening key carries that key's character.
	if (bSkipNextText)
	{
		bSkipNextText = false;
		return;
	}
	const size_t length = strnlen(event.text, sizeof(event.text));
	for (size_t i = 0; i < length; ++i)
		InsertByte(event.text[i]);
}

bool NGameConsole::InsertByte(char c)
{
	if (InputLength >= kInputChars || c == '\0')
		return false;
	if (CursorPos < 0 || CursorPos > InputLength)
		CursorPos = InputLength;
	std::memmove(InputLine + CursorPos + 1, InputLine + CursorPos, static_cast<size_t>(InputLength - CursorPos));
	InputLine[CursorPos] = c;
	++InputLength;
	++CursorPos;
	InputLine[InputLength] = '\0';
	LastInputTime = Now();
	bInputChanged = true;
	return true;
}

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
	if (format == nullptr)
		return;
	char text[1024];
	va_list args;
	va_start(args, format);
	va_list again;
	va_copy(again, args);
	const int needed = std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (needed >= static_cast<int>(sizeof(text)))
	{
		// A long message may hold many lines: format it whole rather than lose its end.
		char* whole = new char[static_cast<size_t>(needed) + 1];
		std::vsnprintf(whole, static_cast<size_t>(needed) + 1, format, again);
		ConsoleLog(whole);
		delete[] whole;
	}
	else if (needed >= 0)
		ConsoleLog(text);
	va_end(again);
}

void NGameConsole::ReadInput()
{
	NInputHandler* input = NInputHandler::GetInstance();
	// The text typed in this frame is handed over at the frame's end; a Return that arrived with it
	// would run the line without its last letters. The frame's text comes first then.
	if (KeyPressed(input, KeyReturn) || KeyPressed(input, KeyKeypadEnter))
	{
		if (NBaseGame* game = NBaseGame::GetInstance())
			game->DispatchCachedSDLEvents();
	}
	bool changed = bInputChanged;
	bInputChanged = false;
	const float now = Now();
	// The edits below move bytes by the caret and the length: keep both inside the line.
	if (InputLength < 0 || InputLength > kInputChars)
		InputLength = static_cast<int32_t>(strnlen(InputLine, kInputChars));
	InputLine[InputLength] = '\0';
	CursorPos = CursorPos < 0 ? 0 : (CursorPos > InputLength ? InputLength : CursorPos);

	if (KeyRepeats(input, KeyBackspace) && CursorPos > 0)
	{
		std::memmove(InputLine + CursorPos - 1, InputLine + CursorPos,
		             static_cast<size_t>(InputLength - CursorPos) + 1);
		--InputLength;
		--CursorPos;
		LastInputTime = now;
		changed = true;
	}
	if (KeyRepeats(input, KeyDelete) && CursorPos < InputLength)
	{
		std::memmove(InputLine + CursorPos, InputLine + CursorPos + 1, static_cast<size_t>(InputLength - CursorPos));
		--InputLength;
		LastInputTime = now;
		changed = true;
	}
	if ((KeyPressed(input, KeyReturn) || KeyPressed(input, KeyKeypadEnter)) && InputLength > 0)
	{
		EnterInput(now);
		changed = true;
	}
	if (KeyRepeats(input, KeyUp))
	{
		BrowseMemory(-1, now);
		changed = true;
	}
	if (KeyRepeats(input, KeyDown))
	{
		BrowseMemory(1, now);
		changed = true;
	}
	if (KeyRepeats(input, KeyLeft))
	{
		CursorPos = CursorPos > 0 ? CursorPos - 1 : 0;
		LastInputTime = now;
	}
	if (KeyRepeats(input, KeyRight))
	{
		CursorPos = CursorPos < InputLength ? CursorPos + 1 : InputLength;
		LastInputTime = now;
	}
	if (KeyPressed(input, KeyHome))
	{
		CursorPos = 0;
		LastInputTime = now;
	}
	if (KeyPressed(input, KeyEnd))
	{
		CursorPos = InputLength;
		LastInputTime = now;
	}
	if (input->CurrentState.Keys[KeyLeftCtrl] != 0 || input->CurrentState.Keys[KeyRightCtrl] != 0)
	{
		if (KeyPressed(input, KeyC))
			CopyConsoleOutputToClipboard();
		if (KeyRepeats(input, KeyV))
		{
			// Counted here; the flag the typing sets would otherwise count it again next frame.
			PasteConsoleInputFromClipboard();
			bInputChanged = false;
			changed = true;
		}
	}
	if (KeyRepeats(input, KeyTab))
	{
		Complete(now);
		return;
	}
	if (changed)
		RebuildCandidates();
}

void NGameConsole::EnterInput(float now)
{
	// The slot that goes: the same command remembered before, else the lowest empty line, else the oldest.
	int freeSlot = -1;
	int duplicateSlot = -1;
	for (int j = 0; j < kLines; ++j)
	{
		if (MemoryLines[j][0] == '\0')
		{
			if (freeSlot < 0)
				freeSlot = j;
		}
		else if (duplicateSlot < 0 && NAsciiEqualNoCase(MemoryLines[j], InputLine))
			duplicateSlot = j;
	}
	const int slot = duplicateSlot >= 0 ? duplicateSlot : (freeSlot >= 0 ? freeSlot : 0);
	for (int j = slot; j < kLines - 1; ++j)
		std::memcpy(MemoryLines[j], MemoryLines[j + 1], sizeof(MemoryLines[0]));
	CopyCut(MemoryLines[kLines - 1], InputLine, kInputChars);

	// The command may log, clear the console or reopen it: it gets a copy of the line.
	char line[kInputChars + 1];
	CopyCut(line, InputLine, kInputChars);
	InputLine[0] = '\0';
	CursorPos = 0;
	InputLength = 0;
	MemoryIndex = -1;
	LastInputTime = now;
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->consoleCommand(line);
}

void NGameConsole::BrowseMemory(int step, float now)
{
	// From the not-browsing state, Up starts at the newest line and Down at the oldest.
	const int stop = MemoryIndex >= 0 && MemoryIndex < kLines ? MemoryIndex : (step < 0 ? 0 : kLines - 1);
	int index = MemoryIndex >= 0 && MemoryIndex < kLines ? MemoryIndex : -1;
	do
	{
		index += step;
		if (index < 0)
			index = kLines - 1;
		else if (index >= kLines)
			index = 0;
	} while (MemoryLines[index][0] == '\0' && index != stop);
	MemoryIndex = index;
	CopyCut(InputLine, MemoryLines[index], kInputChars);
	InputLength = static_cast<int32_t>(std::strlen(InputLine));
	CursorPos = InputLength;
	LastInputTime = now;
}

void NGameConsole::ClearHints()
{
	HintSuffix[0] = '\0';
	NextSuffix[0] = '\0';
	HintPrefix[0] = '\0';
	NextPrefix[0] = '\0';
}

void NGameConsole::RebuildCandidates()
{
	AutocompleteBase[0] = '\0';
	MatchIndex = 0;
	int wordLength = 0;
	if (NBaseGame* game = NBaseGame::GetInstance())
		wordLength = game->GetAutocompleteMatches(InputLine, PotentialMatches);
	else
		PotentialMatches.clear();
	ClearHints();
	NUtilVector<char*> words;
	for (int j = 0; j < kLines; ++j)
	{
		NBaseGame::parseCommand(MemoryLines[j], words);
		CopyCut(MemoryCommandNames[j], words.Count > 0 ? words.Data[0] : "", kInputChars);
	}
	if (PotentialMatches.Count == 0)
		return;
	QuickSort(PotentialMatches.Data, PotentialMatches.Count, &NGameConsole::SortPotentialMatches, this);
	const ConsoleCommandMatch& first = PotentialMatches.Data[0];
	SplitName(MatchName(first), first.offset, wordLength > 0 ? static_cast<size_t>(wordLength) : 0, HintPrefix,
	          HintSuffix);
	std::memcpy(NextPrefix, HintPrefix, sizeof(NextPrefix));
	std::memcpy(NextSuffix, HintSuffix, sizeof(NextSuffix));
}

void NGameConsole::Complete(float now)
{
	if (AutocompleteBase[0] == '\0')
		CopyCut(AutocompleteBase, InputLine, kInputChars);
	// The line is rebuilt from what was typed, so the typed letters keep their case.
	char line[3 * (kInputChars + 1)];
	std::snprintf(line, sizeof(line), "%s%s%s", NextPrefix, AutocompleteBase, NextSuffix);
	CopyCut(InputLine, line, kInputChars);
	InputLength = static_cast<int32_t>(std::strlen(InputLine));
	CursorPos = InputLength;
	LastInputTime = now;
	ClearHints();
	if (PotentialMatches.Count == 0)
		return;
	MatchIndex = static_cast<int32_t>((static_cast<uint32_t>(MatchIndex) + 1u) % PotentialMatches.Count);
	const ConsoleCommandMatch& next = PotentialMatches.Data[MatchIndex];
	SplitName(MatchName(next), next.offset, std::strlen(AutocompleteBase), NextPrefix, NextSuffix);
}

int NGameConsole::SortPotentialMatches(const ConsoleCommandMatch* a, const ConsoleCommandMatch* b, void* console)
{
	if ((a->offset == 0) != (b->offset == 0))
		return a->offset == 0 ? -1 : 1;
	const char* nameA = MatchName(*a);
	const char* nameB = MatchName(*b);
	// The later a command name was remembered, the earlier it is offered.
	int seenA = -1;
	int seenB = -1;
	if (const NGameConsole* self = static_cast<const NGameConsole*>(console))
	{
		for (int j = kLines - 1; j >= 0; --j)
		{
			if (NAsciiEqualNoCase(self->MemoryCommandNames[j], nameA))
				seenA = j;
			if (NAsciiEqualNoCase(self->MemoryCommandNames[j], nameB))
				seenB = j;
			if (seenA >= 0 && seenB >= 0)
				break;
		}
	}
	if (seenA >= 0 || seenB >= 0)
	{
		if (seenA != seenB)
			return seenA > seenB ? -1 : 1;
		return 0;
	}
	const size_t lengthA = std::strlen(nameA);
	const size_t lengthB = std::strlen(nameB);
	if (lengthA != lengthB)
		return lengthA < lengthB ? -1 : 1;
	return std::strcmp(nameA, nameB);
}

void NGameConsole::CopyConsoleOutputToClipboard()
{
	NString text("");
	for (const auto& line : OutputLines)
	{
		if (line[0] == '\0')
			continue;
		// Bounded by the line's own length: a stray image-code byte must not be measured past it.
		text += NString(line, static_cast<int>(strnlen(line, kOutputChars))).Trimmed();
		text += "\r\n";
	}
	NZephrinHelper::SetClipboardText(nullptr, text);
}

void NGameConsole::PasteConsoleInputFromClipboard()
{
	const NString clipboard = NZephrinHelper::GetClipboardText(nullptr);
	NUtilVector<NString> pieces;
	clipboard.Split(NString("\n"), pieces);
	for (uint32_t i = 0; i < pieces.Count; ++i)
	{
		const NString piece = pieces.Data[i].Trimmed();
		if (piece.IsEmpty() || piece.getString() == nullptr)
			continue;
		const char* bytes = piece.getString();
		const int length = piece.GetLength();
		// Typed byte by byte up to the input's limit; a zero byte inside ends the text.
		for (int k = 0; k < length && bytes[k] != '\0'; ++k)
		{
			if (!InsertByte(bytes[k]))
				break;
		}
		break;
	}
	LastInputTime = Now();
}

void NGameConsole::LoadMemory(const char* path)
{
	if (path == nullptr)
		return;
	NINIFile file;
	file.LoadINIFile(path, true, false, false);
	for (int j = 0; j < kLines; ++j)
	{
		char key[32];
		std::snprintf(key, sizeof(key), "MemoryLine%02d", j);
		NString value;
		if (!file.GetEntry(gNullStr, file.HashKey(key), value) || value.getString() == nullptr)
			continue;
		// The value's array holds at least its byte length: never read further than that.
		const int length = value.GetLength();
		CopyCut(MemoryLines[j], value.getString(),
		        length < kInputChars ? static_cast<size_t>(length > 0 ? length : 0) : kInputChars);
	}
}

bool NGameConsole::SaveMemory(const char* path)
{
	if (path == nullptr)
		return false;
	// Written here rather than through the INI object, whose writer orders keys by their hashes: the file
	// lists the commands oldest first, as the memory holds them, in the INI object's own line form.
	FILE* file = std::fopen(path, "wb");
	if (file == nullptr)
		return false;
	bool ok = true;
	int number = 0;
	for (const auto& line : MemoryLines)
	{
		if (line[0] == '\0')
			continue;
		const int length = static_cast<int>(strnlen(line, kInputChars));
		if (std::fprintf(file, "MemoryLine%02d: %.*s\r\n", number++, length, line) < 0)
			ok = false;
	}
	if (std::fclose(file) != 0)
		ok = false;
	return ok;
}
