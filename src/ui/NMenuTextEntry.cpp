/*
 * Edits, measures and draws a bracketed one-line field. The backend holds what is being typed,
 * Text what is shown, and CommittedText what Cancel goes back to. SetText brings all three in
 * line, while typing leaves CommittedText alone. The keyboard is polled from the draw message, so
 * typing advances only while the field is sent that message.
 */
#include "ui/NMenuTextEntry.h"

#include <cmath>

#include "render/NFont.h"
#include "ui/NMenuHost.h"

namespace
{

const char* const OpenBracket = "[ ";
const char* const CloseBracket = " ]";
const char* const CursorText = "_";

} // namespace

float NMenuTextEntry::TextWidth(const NString& text, float s) const
{
	// Font must be set; MeasureAtScale and Draw both return early without one.
	float width = 0.0f, height = 0.0f;
	Font->MeasureText_Legacy(text.getString(), text.GetLength(), width, height, s, s, 0.0f, 0.0f, 1.0f, false);
	return width;
}

void NMenuTextEntry::SetText(const NString& text)
{
	Backend.SetText(text);
	// Read back from the backend, so the committed and shown text match what it kept of a long
	// input.
	CommittedText = Backend.GetText();
	Text = CommittedText;
	UpdateInternal();
}

NString NMenuTextEntry::GetDisplayText()
{
	if (Text.GetLength() == 0 && !bEditing)
		return HintText;
	return Text;
}

void NMenuTextEntry::SetEditing(bool editing)
{
	bEditing = editing;
	if (editing)
		Backend.Activate();
	else
		Backend.Deactivate();
	UpdateInternal();
}

void NMenuTextEntry::UpdateInternal()
{
	// Starts from the present size because MeasureAtScale writes nothing without a font. A field
	// measuring 2048 at scale 1 with MaxWidth 1024 ends at scale 0.5. The test for a positive
	// width keeps zero out of the division.
	float width = Width, height = Height;
	MeasureAtScale(width, height, Scale);
	if (width > MaxWidth && width > 0.0f)
		Scale = Scale * MaxWidth / width;
	NMenuButton::UpdateInternal();
}

void NMenuTextEntry::MeasureAtScale(float& width, float& height, float s)
{
	if (Font == nullptr)
		return;
	const NString shown = GetDisplayText();
	float textWidth = 0.0f, textHeight = 0.0f;
	Font->MeasureText_Legacy(shown.getString(), shown.GetLength(), textWidth, textHeight, s, s, 0.0f, 0.0f, 1.0f,
	                         false);
	width = TextWidth(NString(OpenBracket), s) + TextWidth(NString(CloseBracket), s) +
	        (bEditing ? TextWidth(NString(CursorText), s) : 0.0f) + textWidth;
	height = textHeight;
}

void NMenuTextEntry::Handle(const EMenuMessage& message, void* data)
{
	// The owner hears these codes before the field acts, so it still finds the old text at that
	// point.
	if (message.Code > MenuMsg_Mouse && OwnerHandler != nullptr)
		OwnerHandler->Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Accept:
		// Commits before the owner is told that editing ended, so the owner finds the new text in
		// place.
		SetText(Text);
		if (OwnerHandler != nullptr)
			OwnerHandler->Handle(MenuMsg_EndEdit, nullptr);
		break;
	case MenuMsg_Cancel:
		// Going through SetText also resets the backend, which drops the typed text there too.
		SetText(CommittedText);
		if (OwnerHandler != nullptr)
			OwnerHandler->Handle(MenuMsg_EndEdit, nullptr);
		break;
	case MenuMsg_BeginEdit:
		Text = Backend.GetText();
		break;
	case MenuMsg_Draw:
		// TickInput stands last, so no typing is taken while the game runs or the console is open.
		// The base class's SetText is called on purpose: the field's own would overwrite
		// CommittedText and leave Cancel nothing to restore.
		if (NMenuHost::CallGamePaused() && !NMenuHost::CallIsConsoleOpen() && Backend.TickInput())
			NMenuButton::SetText(Backend.GetText());
		break;
	default:
		break;
	}
}

void NMenuTextEntry::Draw(NColor8 colour, NColor8 colour2, bool flag)
{
	if (Font == nullptr)
		return;
	const NString shown = GetDisplayText();
	const float open = TextWidth(NString(OpenBracket), Scale);
	const float cursor = bEditing ? TextWidth(NString(CursorText), Scale) : 0.0f;
	const float text = TextWidth(shown, Scale);
	auto draw = [&](const char* piece, int length, float x)
	{
		Font->DrawShadowedText_Legacy(piece, length, x, Top, Scale, Scale, colour, colour2, flag, 0.0f, 0.0f, 1.0f,
		                              2.0f, 2.0f);
	};
	draw(OpenBracket, 2, Left);
	draw(shown.getString(), shown.GetLength(), Left + open);
	if (bEditing)
	{
		const float blink = Backend.GetCursorBlinkBase() - Backend.GetCursorBlinkOffset();
		// The cosine is positive for half of each period of about 0.785, so the cursor is shown
		// and hidden for equal spans.
		const bool visible = std::cos(8.0f * blink) > 0.0f;
		const float at = Left + open + TextWidth(shown.Left(Backend.GetCursorPos()), Scale);
		draw(visible ? CursorText : " ", 1, at);
	}
	// Room for the cursor is kept after the whole text, wherever the cursor stands, so the drawn
	// width agrees with MeasureAtScale.
	draw(CloseBracket, 2, Left + open + cursor + text);
}
