/*
 * Turns polled key state into edits of an owned, zero-terminated byte buffer with a cursor.
 * TickInput drives it: typed keys pass through the handler's translation into TryInsertChar,
 * Backspace and Delete shift bytes in place, and cursor keys go through SetCursorPos. Buffer,
 * Length and Cursor are shared by these steps, so an edit has to update them together. Edits and
 * cursor moves also restart the blink.
 */
#include "ui/NTextEntryBackend.h"

#include <cstring>

#include <SDL.h>

#include "core/NTimer.h"
#include "core/NUtilVector.h"
#include "input/NInputHandler.h"
#include "ui/NMenuHost.h"

namespace
{

// Both values go to KeyRepeats for typing, Backspace, Delete, Left, Right and paste, so those
// share one rhythm. Home, End and copy use KeyPressed instead.
constexpr float FirstRepeatDelay = 0.25f;
constexpr float RepeatInterval = 0.05f;

// Keys that never type: they edit, move the cursor, leave the field, or open the console (grave).
bool IsEditingKey(int code)
{
	// Filtering here also keeps the typing loop from asking KeyRepeats about Backspace, Delete and
	// the arrows, which TickInput queries itself further down.
	switch (code)
	{
	case SDL_SCANCODE_RETURN:
	case SDL_SCANCODE_ESCAPE:
	case SDL_SCANCODE_BACKSPACE:
	case SDL_SCANCODE_TAB:
	case SDL_SCANCODE_GRAVE:
	case SDL_SCANCODE_HOME:
	case SDL_SCANCODE_END:
	case SDL_SCANCODE_DELETE:
	case SDL_SCANCODE_RIGHT:
	case SDL_SCANCODE_LEFT:
	case SDL_SCANCODE_DOWN:
	case SDL_SCANCODE_UP:
	case SDL_SCANCODE_KP_ENTER:
		return true;
	default:
		return false;
	}
}

} // namespace

NTextEntryBackend::NTextEntryBackend()
{
	CreateBuffer();
}

NTextEntryBackend::NTextEntryBackend(int size) : BufferSize(size < 0 ? 0 : size)
{
	CreateBuffer();
}

NTextEntryBackend::~NTextEntryBackend()
{
	// Leaves the receivers first, while the object is still whole, so the host is not left with a
	// pointer to a destroyed field.
	Deactivate();
	FreeBuffer();
}

void NTextEntryBackend::CreateBuffer()
{
	FreeBuffer();
	// The extra byte is for the terminator: the default size of 24 allocates 25 bytes, and size 0
	// still gives a valid empty string.
	Buffer = new char[(size_t)BufferSize + 1]();
	Length = 0;
}

void NTextEntryBackend::SetBufferSize(int size)
{
	FreeBuffer();
	BufferSize = size < 0 ? 0 : size;
	CreateBuffer();
}

void NTextEntryBackend::FreeBuffer()
{
	delete[] Buffer;
	Buffer = nullptr;
	Length = 0;
}

void NTextEntryBackend::Activate()
{
	// The flag pairs one add with one remove, so repeated calls do not register the field twice.
	if (bActive)
		return;
	bActive = true;
	NMenuHost::CallAddTextInput(this);
}

void NTextEntryBackend::Deactivate()
{
	if (!bActive)
		return;
	bActive = false;
	NMenuHost::CallRemoveTextInput(this);
}

void NTextEntryBackend::SetText(const NString& text)
{
	if (Buffer == nullptr)
		CreateBuffer();
	// Clearing the whole buffer also supplies the terminator, since the copy below brings none.
	// With BufferSize 24, a 30-byte text keeps 24 bytes and byte 24 stays 0.
	std::memset(Buffer, 0, (size_t)BufferSize + 1);
	int count = text.GetLength();
	if (count > BufferSize)
		count = BufferSize;
	if (count > 0)
		std::memcpy(Buffer, text.getString(), (size_t)count);
	Cursor = Length = count;
	ResetCursorBlinkOffset();
}

NString NTextEntryBackend::GetText() const
{
	return NString(Buffer != nullptr ? Buffer : "", Length);
}

void NTextEntryBackend::SetCursorPos(int position)
{
	Cursor = position < 0 ? 0 : (position > Length ? Length : position);
	ResetCursorBlinkOffset();
}

float NTextEntryBackend::GetCursorBlinkBase() const
{
	return gTimer != nullptr ? gTimer->getAbsoluteTime() : 0.0f;
}

void NTextEntryBackend::ResetCursorBlinkOffset()
{
	// Base minus offset becomes 0, and cos(0) is 1, so the cursor is visible right after an edit
	// or move.
	BlinkOffset = GetCursorBlinkBase();
}

bool NTextEntryBackend::TryInsertChar(char c)
{
	if (Buffer == nullptr || Length >= BufferSize)
		return false;
	// Opens a one-byte gap; the terminator is not moved but rewritten below. Inserting 'c' into
	// "abd" at cursor 2 moves one byte and gives "abcd", cursor 3, length 4.
	std::memmove(Buffer + Cursor + 1, Buffer + Cursor, (size_t)(Length - Cursor));
	Buffer[Cursor] = c;
	++Cursor;
	++Length;
	Buffer[Length] = 0;
	ResetCursorBlinkOffset();
	return true;
}

void NTextEntryBackend::InsertText(const NString& text)
{
	const char* bytes = text.getString();
	for (int i = 0; bytes != nullptr && i < text.GetLength() && Length < BufferSize; ++i)
		TryInsertChar(bytes[i]);
}

void NTextEntryBackend::PasteFromClipboard()
{
	// No clipboard source: the pasted text is empty.
	const NString pasted;
	NUtilVector<NString> lines;
	pasted.Split(NString("\n"), lines);
	for (uint32_t i = 0; i < lines.Count; ++i)
	{
		const NString line = lines.Data[i].Trimmed();
		if (line.GetLength() != 0)
		{
			InsertText(line);
			break;
		}
	}
}

bool NTextEntryBackend::TickInput()
{
	NInputHandler* input = NInputHandler::Instance;
	if (input == nullptr || Buffer == nullptr)
		return false;
	const uint8_t* keys = input->CurrentState.Keys;
	const bool ctrl = keys[SDL_SCANCODE_LCTRL] != 0 || keys[SDL_SCANCODE_RCTRL] != 0;
	const bool alt = keys[SDL_SCANCODE_LALT] != 0 || keys[SDL_SCANCODE_RALT] != 0;
	bool changed = false;

	// A held Ctrl or Alt turns typing off, so Ctrl+V does not also insert a letter.
	if (Cursor < BufferSize && !ctrl && !alt)
	{
		const SDL_Keymod mods = SDL_GetModState();
		const bool shift = (mods & KMOD_SHIFT) != 0;
		const bool caps = (mods & KMOD_CAPS) != 0;
		bool inserted = false;
		for (int code = 0; code < 256; ++code)
		{
			if (IsEditingKey(code) || !input->KeyRepeats((uint8_t)code, FirstRepeatDelay, RepeatInterval))
				continue;
			const uint8_t c = input->GetTranslatedChar((uint8_t)code, shift, caps);
			// One character per call; later keys still take their part in the repeat.
			if (c != 0 && !inserted && Length < BufferSize && TryInsertChar((char)c))
			{
				inserted = true;
				changed = true;
			}
		}
	}
	if (input->KeyRepeats(SDL_SCANCODE_BACKSPACE, FirstRepeatDelay, RepeatInterval) && Cursor > 0)
	{
		// The count includes the terminator. With "abcd" and cursor 2, three bytes move down to
		// index 1, leaving "acd".
		std::memmove(Buffer + Cursor - 1, Buffer + Cursor, (size_t)(Length - Cursor + 1));
		--Cursor;
		--Length;
		ResetCursorBlinkOffset();
		changed = true;
	}
	if (input->KeyRepeats(SDL_SCANCODE_DELETE, FirstRepeatDelay, RepeatInterval) && Cursor < Length)
	{
		// Starts one byte past the cursor, so Length - Cursor already covers the terminator.
		std::memmove(Buffer + Cursor, Buffer + Cursor + 1, (size_t)(Length - Cursor));
		--Length;
		ResetCursorBlinkOffset();
		changed = true;
	}
	// SetCursorPos clamps, so no bounds test is needed here. Pure cursor moves leave changed
	// false.
	if (input->KeyRepeats(SDL_SCANCODE_LEFT, FirstRepeatDelay, RepeatInterval))
		SetCursorPos(Cursor - 1);
	if (input->KeyRepeats(SDL_SCANCODE_RIGHT, FirstRepeatDelay, RepeatInterval))
		SetCursorPos(Cursor + 1);
	if (input->KeyPressed(SDL_SCANCODE_HOME))
		SetCursorPos(0);
	if (input->KeyPressed(SDL_SCANCODE_END))
		SetCursorPos(Length);
	if (ctrl)
	{
		if (input->KeyPressed(SDL_SCANCODE_C))
		{
			CopyToClipboard();
			ResetCursorBlinkOffset();
			changed = true;
		}
		if (input->KeyRepeats(SDL_SCANCODE_V, FirstRepeatDelay, RepeatInterval))
		{
			PasteFromClipboard();
			ResetCursorBlinkOffset();
			changed = true;
		}
	}
	return changed;
}
