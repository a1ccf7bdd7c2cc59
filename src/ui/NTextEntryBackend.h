#pragma once

#include <cstdint>

#include "core/NString.h"
#include "input/QeskTextInput.h"

// The text and cursor of a one-line text field, edited from the keyboard: TickInput polls the input
// handler's key state once per call, types characters through its keyboard translation, and
// handles Backspace, Delete, the cursor keys, Home, End and the paste shortcut with key repeat. It
// also keeps the time base of the blinking cursor. Text events themselves are ignored: text arrives
// through TickInput only. Main thread only.
class NTextEntryBackend : public QeskTextInput
{
public:
	// A buffer of 24 bytes.
	NTextEntryBackend();
	// A buffer of size bytes (a negative size counts as 0).
	explicit NTextEntryBackend(int size);
	// Releases the buffer (and leaves the application's text receivers).
	~NTextEntryBackend() override;
	NTextEntryBackend(const NTextEntryBackend&) = delete;
	NTextEntryBackend& operator=(const NTextEntryBackend&) = delete;

	// Releases any buffer, then allocates BufferSize + 1 zero bytes; length 0. The cursor stays.
	void CreateBuffer();
	// Releases the buffer, stores the size, CreateBuffer.
	void SetBufferSize(int size);
	// Releases the buffer; length 0.
	void FreeBuffer();
	// Joins or leaves the application's text receivers.
	void Activate();
	void Deactivate();
	// Keeps the first min(BufferSize, length) bytes; cursor and length = that count.
	void SetText(const NString& text);
	NString GetText() const;
	// Clamped to [0, length].
	void SetCursorPos(int position);
	int GetCursorPos() const { return Cursor; }
	// Seconds on the engine timer now, and at the last reset. The cursor shows while
	// cos(8 x (base - offset)) > 0.
	float GetCursorBlinkBase() const;
	float GetCursorBlinkOffset() const { return BlinkOffset; }
	void ResetCursorBlinkOffset();
	// Inserts c at the cursor; false (nothing changes) when the buffer is full.
	bool TryInsertChar(char c);
	// Inserts the first non-blank line of the clipboard; the system has no clipboard source, so
	// nothing is inserted.
	void PasteFromClipboard();
	void CopyToClipboard() {}
	void EditText(const SDL_TextEditingEvent&) override {}
	void InputText(const SDL_TextInputEvent&) override {}
	// One frame of keyboard editing; true when the text changed (or the copy shortcut was pressed).
	bool TickInput();

	int32_t BufferSize = 24;
	// Owned: BufferSize + 1 bytes, zero-terminated; null after FreeBuffer.
	char* Buffer = nullptr;
	int32_t Cursor = 0;
	int32_t Length = 0;
	float BlinkOffset = 0.0f;

private:
	// Inserts the bytes of a text one by one while there is room.
	void InsertText(const NString& text);
	bool bActive = false;
};
