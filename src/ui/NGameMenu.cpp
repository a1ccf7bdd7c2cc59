/*
 * Supplies the default behaviour of a menu: the manager's messages become selection moves, value
 * steps, edits, mouse handling and drawing. Mouse clicks, apart from drags, are turned into accept
 * or navigation messages and sent back through the manager rather than acted on directly.
 * SelectedIndex and EditingIndex are positions in Buttons and may be out of range; GetButton turns
 * such an index into null, which its callers test for. Colours are not stored but worked out from
 * those two indexes whenever they are asked for.
 */
#include "ui/NGameMenu.h"

#include "audio/NAudioMgr.h"
#include "data/NConfigFile.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuUnderlay.h"

namespace
{

// Menu units of one glyph of a slider bar at scale 1.
constexpr float NominalTextHeight = 56.0f;

} // namespace

NGameMenu::~NGameMenu()
{
	ClearButtons();
	ClearUnderlays();
	Buttons.free();
	Underlays.free();
}

void NGameMenu::PlayMenuSound()
{
	if (NMenuMgr::Instance != nullptr)
		NAudioMgr::GetInstance()->PlaySound(NMenuMgr::Instance->MenuSound, false);
}

void NGameMenu::Handle(const EMenuMessage& message, void* data)
{
	NMenuButton* selected = GetButton(SelectedIndex);
	switch (message.Code)
	{
	case MenuMsg_NavUp:
	case MenuMsg_NavDown:
	{
		const EMoveDirection direction = message.Code == MenuMsg_NavUp ? Move_Up : Move_Down;
		// Only a widget draggable along the pressed axis takes the step, so Up and Down still
		// leave a widget that drags sideways.
		if (selected != nullptr && selected->DraggableY())
			StepDraggable(direction);
		else
			MoveSelection(direction);
		break;
	}
	case MenuMsg_NavLeft:
	case MenuMsg_NavRight:
	{
		const EMoveDirection direction = message.Code == MenuMsg_NavLeft ? Move_Left : Move_Right;
		if (selected != nullptr && selected->DraggableX())
			StepDraggable(direction);
		else
			MoveSelection(direction);
		break;
	}
	case MenuMsg_NavNext:
		MoveSelection(Move_Next);
		break;
	case MenuMsg_Accept:
		if (SoundsToSkip > 0)
			--SoundsToSkip;
		else
			PlayMenuSound();
		if (selected != nullptr && selected->Editable())
		{
			// The index is set before the message goes out, so that GetCurrentInputHandler already
			// answers the edited widget.
			EditingIndex = SelectedIndex;
			selected->SetEditing(true);
			NMenuMgr::GetInstance()->MessageInputHandler(MenuMsg_BeginEdit, nullptr);
		}
		break;
	case MenuMsg_Cancel:
		if (!bCancelLocked)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		break;
	case MenuMsg_Mouse:
		if (data != nullptr)
			HandleMouse(*static_cast<const NMenuMouseData*>(data));
		break;
	case MenuMsg_Opened:
		// A selection made before opening is kept. In an empty menu Select(0) only stores the
		// index.
		if (SelectedIndex == -1)
			Select(0);
		SetButtonBackgroundVisibility(true);
		break;
	case MenuMsg_Revealed:
		SetButtonBackgroundVisibility(true);
		break;
	case MenuMsg_Closed:
	case MenuMsg_Covered:
		SetButtonBackgroundVisibility(false);
		break;
	case MenuMsg_Draw:
	{
		const NColor8 fade = NMenuMgr::GetInstance()->GetColor();
		const NMenuButton* edited = GetButton(EditingIndex);
		for (uint32_t i = 0; i < Buttons.Count; ++i)
		{
			NMenuButton* widget = Buttons.Data[i];
			if (widget == nullptr)
				continue;
			// Each channel is scaled by the manager's fade: 192 at a fade of 128 becomes 192 * 128
			// / 256 = 96.
			const NColor8 c = DrawColor(widget, selected, edited);
			// The product over 256 keeps a full-opacity white one step below 255.
			const NColor8 shown((uint8_t)((unsigned)c.r * fade.r / 256u), (uint8_t)((unsigned)c.g * fade.g / 256u),
			                    (uint8_t)((unsigned)c.b * fade.b / 256u), (uint8_t)((unsigned)c.a * fade.a / 256u));
			widget->Draw(shown, NColor8(255, 255, 255, 255), false);
		}
		break;
	}
	case MenuMsg_EndEdit:
		// The default NMenuButton::Handle passes this code on to its owner menu. With no edit
		// running nothing happens, not even the sound.
		if (EditingIndex >= 0)
		{
			PlayMenuSound();
			if (NMenuButton* edited = GetButton(EditingIndex))
				edited->SetEditing(false);
			EditingIndex = -1;
		}
		break;
	default:
		break;
	}
}

void NGameMenu::HandleMouse(const NMenuMouseData& mouse)
{
	NVec2 point = mouse.Position;
	TransformPoint(point);
	NVec2 motion(mouse.Motion.x, mouse.Motion.y);
	TransformDirection(motion);
	NMenuMgr* manager = NMenuMgr::GetInstance();
	// While the button is held the selection stays frozen, so a drag keeps its widget even when
	// the pointer leaves the rectangle.
	if (!mouse.bHeld)
	{
		for (uint32_t i = 0; i < Buttons.Count; ++i)
		{
			NMenuButton* widget = Buttons.Data[i];
			// The first match in list order wins, so a widget that overlaps others, such as a
			// NOmniButton, must be added after them.
			if (widget == nullptr || !widget->Selectable() || !widget->IsInRegion(point))
				continue;
			// Selecting comes before the click is sent, because Handle finds its target through
			// SelectedIndex. It also repeats OnSelected on each mouse message over the widget.
			Select((int)i);
			if (mouse.bClicked)
			{
				switch (widget->ClickKind)
				{
				case Click_Accept:
					manager->MessageInputHandler(MenuMsg_Accept, nullptr);
					break;
				case Click_Horizontal:
					// The halves decide the direction: with Left 100 and Width 200, x = 199 sends
					// left and x = 200 sends right.
					manager->MessageInputHandler(
					    point.x < widget->Left + widget->Width * 0.5f ? MenuMsg_NavLeft : MenuMsg_NavRight, nullptr);
					break;
				case Click_Vertical:
					manager->MessageInputHandler(
					    point.y < widget->Top + widget->Height * 0.5f ? MenuMsg_NavUp : MenuMsg_NavDown, nullptr);
					break;
				case Click_Drag:
					widget->SetDragPos(point.x);
					bDragging = true;
					break;
				default:
					break;
				}
			}
			break;
		}
	}
	// Squared length of the untransformed motion, so the threshold below means 0.001 render pixels
	// whatever the menu scale.
	const float moved =
	    mouse.Motion.x * mouse.Motion.x + mouse.Motion.y * mouse.Motion.y + mouse.Motion.z * mouse.Motion.z;
	if (mouse.bHeld && moved > 1e-6f)
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		// bDragging is set only by a click on a Click_Drag widget, so holding the button after
		// pressing elsewhere moves nothing. Sideways motion is used if the widget drags both ways.
		if (selected != nullptr && (selected->DraggableX() || selected->DraggableY()) && bDragging)
			selected->AdjustDragPos(selected->DraggableX() ? motion.x : motion.y);
		return;
	}
	if (mouse.bReleased)
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		if (selected != nullptr && (selected->DraggableX() || selected->DraggableY()))
			selected->CommitDragPos();
		bDragging = false;
	}
}

// An explicit link wins; otherwise the nearest selectable widget ahead is taken, and if there is
// none, the farthest one behind, which gives the wrap. With anchors at y 100, 200 and 300, Down
// from 300 sees distances -200 and -100 and lands on 100.
void NGameMenu::MoveSelection(EMoveDirection direction)
{
	NMenuButton* selected = GetButton(SelectedIndex);
	// Left and Right never leave a Click_Horizontal widget, even when it has a link that way.
	if ((direction == Move_Left || direction == Move_Right) && selected != nullptr &&
	    selected->ClickKind == Click_Horizontal)
		return;
	if (selected == nullptr)
		return;
	int target = -1;
	// The range test keeps the direction inside the five Links. A linked widget is not asked
	// whether it is selectable.
	if (direction >= Move_Up && direction <= Move_Next && selected->Links[direction] >= 0)
	{
		PlayMenuSound();
		target = selected->Links[direction];
	}
	else
	{
		int ahead = -1, behind = -1;
		float aheadDistance = 0.0f, behindDistance = 0.0f;
		for (uint32_t i = 0; i < Buttons.Count; ++i)
		{
			NMenuButton* candidate = Buttons.Data[i];
			if ((int)i == SelectedIndex || candidate == nullptr || !candidate->Selectable())
				continue;
			float d = 0.0f;
			switch (direction)
			{
			case Move_Up:
				d = selected->AnchorY - candidate->AnchorY;
				break;
			case Move_Down:
				d = candidate->AnchorY - selected->AnchorY;
				break;
			case Move_Left:
				d = selected->AnchorX - candidate->AnchorX;
				break;
			case Move_Right:
				d = candidate->AnchorX - selected->AnchorX;
				break;
			case Move_Next:
			default:
				// Next goes by list position. The factor lifts one position well over the 1-unit
				// limit below; from the last widget the wrap finds the lowest selectable index.
				d = (float)((int)i - SelectedIndex) * 100.0f;
				break;
			}
			// Anchors within 1 unit count as the same row or column and are no candidates. Only
			// the axis of the move is compared, and equal distances go to the lower index.
			if (d > 1.0f)
			{
				if (ahead == -1 || d < aheadDistance)
				{
					ahead = (int)i;
					aheadDistance = d;
				}
			}
			else if (d < -1.0f)
			{
				if (behind == -1 || -d > behindDistance)
				{
					behind = (int)i;
					behindDistance = -d;
				}
			}
		}
		target = ahead != -1 ? ahead : behind;
		// With nowhere to go the selection stays and no sound plays.
		if (target == -1)
			return;
		PlayMenuSound();
	}
	if (IsValidIndex(target))
	{
		SelectedIndex = target;
		Buttons.Data[target]->OnSelected();
	}
}

// Unlike Handle, accepts a widget draggable on either axis for all four directions; Move_Next does
// nothing.
void NGameMenu::StepDraggable(EMoveDirection direction)
{
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr || !(selected->DraggableX() || selected->DraggableY()))
		return;
	if (direction == Move_Up || direction == Move_Left)
		selected->StepDragPos(-1);
	else if (direction == Move_Down || direction == Move_Right)
		selected->StepDragPos(1);
}

// The widget must not be null or already in a menu's list, since each list entry is deleted. The
// order of adding fixes the indexes that Links and the selection use. The owner set here receives
// forwarded messages and supplies the background colour.
void NGameMenu::AddButton(NMenuButton* widget)
{
	widget->OwnerHandler = this;
	Buttons.push(widget);
}

// SelectedIndex and EditingIndex are left as they are: they find null while the list is empty, but
// point at new widgets once it is refilled.
void NGameMenu::ClearButtons()
{
	for (uint32_t i = 0; i < Buttons.Count; ++i)
		delete Buttons.Data[i];
	Buttons.clear();
}

// Takes ownership. Null is not allowed, as SetButtonBackgroundVisibility uses each entry
// unchecked.
void NGameMenu::AddUnderlay(NMenuUnderlay* underlay)
{
	Underlays.push(underlay);
}

void NGameMenu::ClearUnderlays()
{
	for (uint32_t i = 0; i < Underlays.Count; ++i)
		delete Underlays.Data[i];
	Underlays.clear();
}

// Reads the rectangles as they are now, so the widgets must have their text and place first; later
// changes are not followed. Widgets spanning 100 to 300 with a margin of 80 give a width of 360
// centred on 200.
NMenuUnderlay* NGameMenu::AddEncompassingUnderlay(const NUtilVector<NMenuButton*>& widgets, NVec2 margin)
{
	// Inverted bounds let the first widget replace both corners. At least one non-null widget is
	// needed, or the size comes out negative.
	NVec2 min(10000.0f, 10000.0f), max(-10000.0f, -10000.0f);
	for (uint32_t i = 0; i < widgets.Count; ++i)
		if (widgets.Data[i] != nullptr)
			widgets.Data[i]->AdjustBounds(min, max);
	NMenuUnderlay* underlay = new NMenuUnderlay();
	underlay->SetLocation(Pin_Center, (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
	underlay->SetDimensions((max.x - min.x) + 2.0f * margin.x, (max.y - min.y) + 2.0f * margin.y);
	AddUnderlay(underlay);
	return underlay;
}

NMenuUnderlay* NGameMenu::AddEncompassingUnderlay(NVec2 margin)
{
	return AddEncompassingUnderlay(Buttons, margin);
}

// Adds the name label, the value label and then the slider, so in a menu of n widgets the slider
// gets index n + 2, which matters when setting Links.
NConfigSlider* NGameMenu::AddSlider(float x, float y, float labelScale, float sliderScale, float exponent,
                                    NHashedString section, NHashedString key, const NString& name, const NString& hint,
                                    NMenuLabel* hintLabel, const NString& presentationFormat,
                                    const NString& commitFormat)
{
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	NMenuLabel* nameLabel = new NMenuLabel();
	// The font has to come before the scale, because SetScale keeps the old scale while there is
	// no font.
	nameLabel->SetFont(font);
	nameLabel->SetScale(labelScale);
	nameLabel->SetLocation(Pin_Right, x - 16.0f, y);
	AddButton(nameLabel);

	NMenuLabel* valueLabel = new NMenuLabel();
	valueLabel->SetFont(font);
	valueLabel->SetScale(labelScale);
	// Leaves room for eight glyphs of the bar plus a gap of 16: at x = 400 and slider scale 1 the
	// label starts at 400 + 448 + 16 = 864.
	valueLabel->SetLocation(Pin_Left, x + sliderScale * NominalTextHeight * 8.0f + 16.0f, y);
	AddButton(valueLabel);

	NConfigSlider* slider = new NConfigSlider();
	slider->SetFont(font);
	slider->SetScale(sliderScale);
	slider->SetLocation(Pin_Left, x, y);
	slider->SetHintLabel(hintLabel);
	slider->SetHintText(hint);
	slider->SetNameText(name);
	slider->SetNameLabel(nameLabel);
	slider->SetValueLabel(valueLabel);
	slider->SetPresentationFormatText(presentationFormat);
	slider->SetCommitFormatText(commitFormat);
	slider->Exponent = exponent;
	float step = 0.0f, minimum = 0.0f, maximum = 0.0f, defaultValue = 0.0f, value = 0.0f;
	NConfigFile::GetInstance()->GetInstrumented(section, key, step, minimum, maximum, defaultValue, value);
	// The slider's step is a fraction of its range: 5 on a range of 0 to 100 is stored as 0.05.
	slider->Minimum = minimum;
	slider->Maximum = maximum;
	// An uninstrumented variable has no range; its step then stays 0 rather than dividing by it.
	slider->Step = maximum != minimum ? step / (maximum - minimum) : 0.0f;
	slider->SetCachedValue(value);
	slider->AddNotchValue(defaultValue);
	slider->Section = section;
	slider->Key = key;
	AddButton(slider);
	return slider;
}

// Plays no sound, unlike MoveSelection; -1 clears the selection.
void NGameMenu::Select(int index)
{
	SelectedIndex = index;
	if (index != -1 && IsValidIndex(index))
		Buttons.Data[index]->OnSelected();
}

// Falls back to the menu when the widget has stopped being editable, even though EditingIndex is
// still set.
NMenuInputHandler* NGameMenu::EditedOrThis()
{
	NMenuButton* edited = GetButton(EditingIndex);
	if (edited != nullptr && edited->Editable())
		return edited;
	return this;
}

void NGameMenu::SetButtonBackgroundVisibility(bool visible)
{
	for (uint32_t i = 0; i < Buttons.Count; ++i)
		if (NMenuButton* widget = Buttons.Data[i])
			widget->SetBackgroundVisible(visible && widget->WantsBackground());
	// When the game does not want underlays, their visibility is left untouched, for hiding as
	// well.
	if (NMenuHost::CallGameWantsMenuUnderlays())
		for (uint32_t i = 0; i < Underlays.Count; ++i)
			Underlays.Data[i]->SetVisible(visible);
}

// NMenuButton::SetParam colours the background with this, so it follows the same state as the text
// but without the draw's fade.
NColor8 NGameMenu::GetDrawColorForButton(const NMenuButton* widget) const
{
	return DrawColor(widget, GetButton(SelectedIndex), GetButton(EditingIndex));
}

inline NColor8 NGameMenu::DrawColor(const NMenuButton* widget, const NMenuButton* selected, const NMenuButton* edited)
{
	// The state queries are non-const virtuals, hence the cast.
	NMenuButton* w = const_cast<NMenuButton*>(widget);
	const bool isSelected = selected != nullptr && selected == widget;
	const bool isEdited = edited != nullptr && edited == widget;
	const bool anotherEdited = edited != nullptr && edited != widget;
	const bool editable = w->Editable();
	const bool selectable = w->Selectable();
	// During an edit the other usable widgets turn grey, while static labels fall through and keep
	// their colour.
	if ((editable || selectable) && anotherEdited)
		return COLOR_Unavailable;
	if (editable)
	{
		if (isEdited)
			return isSelected ? COLOR_Editable_Selected_Editing : COLOR_Editable_Unselected_Editing;
		return isSelected ? COLOR_Editable_Selected_NotEditing : COLOR_Editable_Unselected_NotEditing;
	}
	if (selectable)
		return isSelected ? COLOR_Selectable_Selected : COLOR_Selectable_Unselected;
	// A disabled plain button ends here as unavailable; NMenuLabel always answers false to
	// Disabled and so gets the static colour.
	return w->Disabled() ? COLOR_Unavailable : COLOR_Static;
}

// The offset is in render pixels and must be added before scaling: with offset -240 and scale 0.5,
// pixel 1200 becomes 480.
void NGameMenu::TransformPoint(NVec2& point)
{
	NVec2 offset, scale;
	NMenuHost::CallGetMenuTransform(offset, scale);
	point.x = (point.x + offset.x) * scale.x;
	point.y = (point.y + offset.y) * scale.y;
}

// A motion has no origin, so the offset is left out: 10 pixels at scale 0.5 are 5 units.
void NGameMenu::TransformDirection(NVec2& direction)
{
	NVec2 offset, scale;
	NMenuHost::CallGetMenuTransform(offset, scale);
	direction.x *= scale.x;
	direction.y *= scale.y;
}
