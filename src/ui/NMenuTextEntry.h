#pragma once

#include "ui/NMenuButton.h"
#include "ui/NTextEntryBackend.h"

// An editable one-line text field: "[ " text " ]", with a blinking "_" cursor while edited. Accept
// on it (NGameMenu) starts editing; while edited it is its menu's input handler, types from the
// keyboard each drawn frame, commits on Accept and restores the committed text on Cancel. It shrinks
// its scale for good so that its width never exceeds MaxWidth.
class NMenuTextEntry : public NMenuButton
{
public:
	NMenuTextEntry() = default;
	~NMenuTextEntry() override = default;

	bool Editable() override { return bEnabled; }
	// The backend takes the text (shortened to its buffer); it becomes the committed and shown text.
	void SetText(const NString& text) override;
	// Stores the hint shown while the field is empty and not edited; no layout.
	virtual void SetHintText(const NString& hint) { HintText = hint; }
	// The text; the hint when that is empty and the field is not edited.
	virtual NString GetDisplayText();
	// Starts (activating the backend) or ends editing, then lays out.
	void SetEditing(bool editing) override;
	// Measures; a width beyond MaxWidth lowers the scale to fit (and the lower scale stays).
	void UpdateInternal() override;
	// "[ " + (while edited) "_" + the display text + " ]" wide, as high as the display text.
	void MeasureAtScale(float& width, float& height, float s) override;
	// While edited: codes above 11 to the owner first; Accept commits and Cancel restores, each then
	// ending the edit; BeginEdit takes the backend's text; Draw types from the keyboard while the
	// game is paused and the console closed.
	void Handle(const EMenuMessage& message, void* data) override;
	void Draw(NColor8 colour, NColor8 colour2, bool flag) override;

	NTextEntryBackend Backend;
	NString HintText;
	NString CommittedText;
	float MaxWidth = 1024.0f;

private:
	float TextWidth(const NString& text, float s) const;
};
