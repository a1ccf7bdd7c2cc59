#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "ui/NMenu.h"

class NConfigSlider;
class NMenuButton;
class NMenuLabel;
class NMenuUnderlay;

// The drawing colours of widgets by state.
constexpr NColor8 COLOR_Unavailable(64, 64, 64, 255);
constexpr NColor8 COLOR_Editable_Selected_Editing(0, 255, 255, 255);
constexpr NColor8 COLOR_Editable_Unselected_Editing(0, 255, 0, 255);
constexpr NColor8 COLOR_Editable_Selected_NotEditing(255, 0, 255, 255);
constexpr NColor8 COLOR_Editable_Unselected_NotEditing(255, 0, 0, 255);
constexpr NColor8 COLOR_Selectable_Selected(255, 255, 255, 255);
constexpr NColor8 COLOR_Selectable_Unselected(128, 128, 128, 255);
constexpr NColor8 COLOR_Static(192, 192, 192, 255);

// The base of every menu: a list of widgets and of underlay panels (both owned), which widget is
// selected and which is being edited, and the default reaction to the manager's messages. Concrete
// menus override Handle and call this one for the defaults. A menu is created by its opener, handed
// to NMenuMgr::OpenMenu and deleted by the manager when popped.
class NGameMenu : public NMenuInputHandler
{
public:
	NGameMenu() = default;
	// Deletes the widgets, then the underlays.
	~NGameMenu() override;

	// The default reaction to a message (navigation, accept and editing, cancel, mouse, the
	// open/close notifications and the draw). Runs inside the manager's Update or DoInput.
	void Handle(const EMenuMessage& message, void* data) override;
	// Moves the selection by a link or by the nearest widget in the direction (wrapping).
	virtual void MoveSelection(EMoveDirection direction);
	// Steps the selected draggable widget: up and left -1, down and right +1.
	virtual void StepDraggable(EMoveDirection direction);
	// Whether the game's idle watchdog may count while this menu is on top.
	virtual bool AllowDemoReset() { return false; }
	virtual bool IsTitleScreenMenu() { return false; }
	// Whether the backdrop follows this menu's fade when it is the only menu concerned.
	virtual bool CanFadeBackgroundIn() { return false; }
	virtual bool CanFadeBackgroundOut() { return false; }
	// True suppresses the slide of this menu's fade.
	virtual bool FilterScroll(MenuNavigation, MenuState) { return false; }
	// Each may change the manager's value before it is used; the defaults leave it.
	virtual void OverrideBackdropOpacity(float&, bool) {}
	virtual void OverrideXOffset(float&) {}
	virtual void OverrideYOffset(float&) {}
	virtual void OverrideTitleYOffset(float&) {}
	virtual void OverrideMenuOpacity(float&) {}
	virtual float HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame() { return 1.0f; }

	// Takes ownership of the widget and makes this menu its owner handler.
	void AddButton(NMenuButton* widget);
	// Deletes every widget.
	void ClearButtons();
	void AddUnderlay(NMenuUnderlay* underlay);
	void ClearUnderlays();
	// A new underlay, already added, covering the widgets plus margin on each side.
	NMenuUnderlay* AddEncompassingUnderlay(const NUtilVector<NMenuButton*>& widgets, NVec2 margin);
	NMenuUnderlay* AddEncompassingUnderlay(NVec2 margin);
	// A configuration slider with a name label to its left and a value label to its right, all
	// added; returns the slider (owned by the menu).
	NConfigSlider* AddSlider(float x, float y, float labelScale, float sliderScale, float exponent,
	                         NHashedString section, NHashedString key, const NString& name, const NString& hint,
	                         NMenuLabel* hintLabel, const NString& presentationFormat, const NString& commitFormat);
	// Stores the index (even out of range); a valid one's widget gets OnSelected.
	void Select(int index);
	void Edit(int index) { EditingIndex = index; }
	// The widget being edited when it is editable, else this menu.
	NMenuInputHandler* GetCurrentInputHandler() { return IsValidIndex(EditingIndex) ? EditedOrThis() : this; }
	// Shows or hides the widgets' backgrounds (those that want one) and, when the game wants them,
	// the underlays.
	void SetButtonBackgroundVisibility(bool visible);
	NColor8 GetDrawColorForButton(const NMenuButton* widget) const;
	// Render pixels to menu space, and a motion likewise (scales only).
	static void TransformPoint(NVec2& point);
	static void TransformDirection(NVec2& direction);

	// The widget at index, or null when the index is out of range.
	NMenuButton* GetButton(int index) const { return IsValidIndex(index) ? Buttons.Data[index] : nullptr; }
	bool IsValidIndex(int index) const { return index >= 0 && (uint32_t)index < Buttons.Count; }

	NUtilVector<NMenuButton*> Buttons;
	NUtilVector<NMenuUnderlay*> Underlays;
	int32_t SelectedIndex = -1;
	int32_t EditingIndex = -1;
	bool bDragging = false;
	float FadeInTime = 0.25f;
	float FadeOutTime = 0.25f;
	// Each fade the manager would start while positive is skipped and the count lowered.
	int32_t FadesToSkip = 0;
	// Each Accept while positive plays no sound and lowers the count.
	int32_t SoundsToSkip = 0;
	// The default Cancel leaves the menu open.
	bool bCancelLocked = false;
	// Written by NMenuMgr::FakeContinuity; read by subclasses' CanFadeBackgroundIn and FilterScroll.
	bool bContinuityBackdrop = false;
	bool bContinuityScroll = false;

private:
	// The colour of a widget given the selected and the edited widget (either may be null).
	static NColor8 DrawColor(const NMenuButton* widget, const NMenuButton* selected, const NMenuButton* edited);
	// GetCurrentInputHandler's answer while the editing index is valid.
	NMenuInputHandler* EditedOrThis();
	void HandleMouse(const NMenuMouseData& mouse);
	void PlayMenuSound();
};
