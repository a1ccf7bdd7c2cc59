#pragma once

#include "core/NUtilVector.h"
#include "ui/NMenuButton.h"

class NMenuLabel;

// Why a slider's position changed.
enum ESliderDirection : int32_t
{
	SliderDir_None = 0,
	SliderDir_Decrease = 1,
	SliderDir_Increase = 2,
};

// A horizontal slider: a bar of eight "ui" glyphs with a knob glyph, moved by left and right or
// dragged with the mouse. The knob position maps to a value between Minimum and Maximum through a
// power curve, and snaps to notches within 0.02 of travel. W is the bar's measured width, k the
// knob's; positions are in units from the widget's left edge.
class NMenuSlider : public NMenuButton
{
public:
	// Resolves the bar and knob glyph texts; click kind Click_Drag.
	NMenuSlider();
	~NMenuSlider() override = default;

	// A slider shows no text and is never an input handler.
	void SetText(const NString&) override {}
	void Handle(const EMenuMessage&, void*) override {}
	bool DraggableX() override { return true; }
	void SetEditing(bool editing) override;
	// The bar text's size.
	void MeasureAtScale(float& width, float& height, float s) override;
	void UpdateInternal() override;
	// n steps of Step x W, then the position change and the commit.
	void StepDragPos(int n) override;
	void AdjustDragPos(float dx) override;
	// Drag position = x - left (x in menu space).
	void SetDragPos(float x) override;
	void CommitDragPos() override { DragPos = SnappedPos; }
	// The bar, and the knob at the snapped position.
	void Draw(NColor8 colour, NColor8 colour2, bool flag) override;
	// Clamps the drag position to the bar, snaps to a notch, stores the snapped position.
	virtual void OnSliderPosChanged(ESliderDirection direction);

	// (W, height) and the knob's size.
	void GetBarDims(NVec2& dims);
	void GetSliderDims(NVec2& dims);
	// (snapped - k / 2) / (W - k), not clamped; 0 when the bar has no travel.
	float GetNormalizedSliderPosition();
	// The value of the snapped position, in [Minimum, Maximum].
	float GetValue();
	// Moves the knob to the value v (its fraction of the range clamped to [0, 1]).
	void SetCachedValue(float v);
	// Appends the notch of the value v.
	void AddNotchValue(float v);

	float Minimum = 0.0f;
	float Maximum = 1.0f;
	float CachedValue = 0.0f;
	// One step as a fraction of the range.
	float Step = 0.05f;
	// Notch positions in curve space [0, 1].
	NUtilVector<float> Notches;
	float Exponent = 1.0f;
	NString BarText;
	NString KnobText;
	float DragPos = 0.0f;
	float SnappedPos = 0.0f;

	// Stores v / (Maximum - Minimum); 0 without a range.
	void SetStepValue(float v) { Step = Maximum != Minimum ? v / (Maximum - Minimum) : 0.0f; }

protected:
	// The range's fraction of v clamped to [0, 1] and taken through the inverse curve; 0 without a
	// range.
	float CurveFraction(float v) const;
	float KnobWidth();
};

// A slider bound to a configuration variable: every position change formats the value for a value
// label and writes it into the variable. It fills a name label and, when selected, shows its hint
// in a hint label usually shared by the menu's sliders. The labels belong to the menu.
class NConfigSlider : public NMenuSlider
{
public:
	NConfigSlider() = default;
	~NConfigSlider() override = default;

	// Stores the label; a non-null one gets the name text.
	void SetNameLabel(NMenuLabel* label);
	void SetValueLabel(NMenuLabel* label) { ValueLabel = label; }
	void SetHintLabel(NMenuLabel* label) { HintLabel = label; }
	void SetNameText(const NString& text);
	// Stores the hint with "\n" sequences made line breaks; the hint label is not touched.
	void SetHintText(const NString& text);
	void SetPresentationFormatText(const NString& format) { PresentationFormat = format; }
	void SetCommitFormatText(const NString& format) { CommitFormat = format; }
	// Gives the hint label the hint text.
	void OnSelected() override;
	// The slider's own change, then the value label's text and the variable's value. A slider
	// without a range writes nothing.
	void OnSliderPosChanged(ESliderDirection direction) override;

	NMenuLabel* NameLabel = nullptr;
	NMenuLabel* ValueLabel = nullptr;
	NMenuLabel* HintLabel = nullptr;
	NString NameText;
	NString HintText;
	NString PresentationFormat;
	NString CommitFormat;
	NHashedString Section;
	NHashedString Key;
};
