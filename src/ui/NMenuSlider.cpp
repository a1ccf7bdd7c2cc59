/*
 * Turns a knob position on a bar into a value and, for a configuration slider, writes that value
 * out. Input moves DragPos, the raw position; OnSliderPosChanged clamps and notches it into
 * SnappedPos, which drawing and GetValue read. CommitDragPos then copies the snapped position
 * back, so the next move starts where the knob is shown. GetValue and CurveFraction apply opposite
 * curves, so a value set from outside comes back the same unless a notch catches it or it lies
 * outside the range.
 */
#include "ui/NMenuSlider.h"

#include <cmath>
#include <cstdio>

#include "data/NConfigFile.h"
#include "render/NFont.h"

namespace
{

// Exponents this close to 1 are a straight line.
constexpr float LinearTolerance = 0.0001f;
// A knob within this much travel of a notch snaps to it.
constexpr float NotchCatch = 0.02f;

float Clamp(float v, float lo, float hi)
{
	return v < lo ? lo : (v > hi ? hi : v);
}

// Formats one value; the texts have room for 15 characters and a longer output is cut there.
NString FormatValue(const NString& format, double value)
{
	// The buffer starts zeroed, so a null pattern gives an empty text. The pattern must take
	// exactly one double, as "%.2f" does.
	char text[16] = {};
	const char* pattern = format.getString();
	if (pattern != nullptr)
		std::snprintf(text, sizeof(text), pattern, value);
	return NString(text);
}

} // namespace

NMenuSlider::NMenuSlider()
{
	ClickKind = Click_Drag;
	BarText = NString::ResolveMarkup(NString("<img>ui:s_l:no<img><img>ui:s_m:no<img><img>ui:s_m:no<img>"
	                                         "<img>ui:s_m:no<img><img>ui:s_m:no<img><img>ui:s_m:no<img>"
	                                         "<img>ui:s_m:no<img><img>ui:s_r:no<img>"));
	KnobText = NString::ResolveMarkup(NString("<img>ui:s_b:no<img>"));
}

void NMenuSlider::SetEditing(bool editing)
{
	bEditing = editing;
	UpdateInternal();
}

void NMenuSlider::MeasureAtScale(float& width, float& height, float s)
{
	// Without a font the caller's width and height stay as they were.
	if (Font == nullptr)
		return;
	Font->MeasureText_Legacy(BarText.getString(), BarText.GetLength(), width, height, s, s, 0.0f, 0.0f, 1.0f, false);
}

void NMenuSlider::UpdateInternal()
{
	UpdateMeasure();
	NMenuButton::UpdateInternal();
}

float NMenuSlider::KnobWidth()
{
	NVec2 dims;
	GetSliderDims(dims);
	return dims.x;
}

void NMenuSlider::GetBarDims(NVec2& dims)
{
	dims = NVec2(Width, Height);
}

void NMenuSlider::GetSliderDims(NVec2& dims)
{
	float width = 0.0f, height = 0.0f;
	if (Font != nullptr)
		Font->MeasureText_Legacy(KnobText.getString(), KnobText.GetLength(), width, height, Scale, Scale, 0.0f, 0.0f,
		                         1.0f, false);
	dims = NVec2(width, height);
}

void NMenuSlider::StepDragPos(int n)
{
	// With Width 200 and Step 0.05, n = -2 moves the raw position 20 units to the left. An n of 0
	// counts as an increase.
	DragPos += (float)n * Step * Width;
	OnSliderPosChanged(n < 0 ? SliderDir_Decrease : SliderDir_Increase);
	CommitDragPos();
}

void NMenuSlider::AdjustDragPos(float dx)
{
	// Not committed here: small mouse moves add up in the raw position, so a knob held by a notch
	// comes free once the mouse has gone far enough.
	DragPos += dx;
	OnSliderPosChanged(SliderDir_None);
}

void NMenuSlider::SetDragPos(float x)
{
	DragPos = x - Left;
	OnSliderPosChanged(SliderDir_None);
}

// Positions refer to the knob's centre, which runs from k / 2 to Width - k / 2. With k = 20, Width
// = 220 and a notch at 0.5, a DragPos of 113 gives t = 103 / 200 = 0.515; the notch catches it and
// SnappedPos becomes 110. DragPos itself is left alone.
void NMenuSlider::OnSliderPosChanged(ESliderDirection direction)
{
	const float k = KnobWidth();
	const float travel = Width - k;
	const float p = Clamp(DragPos, k * 0.5f, Width - k * 0.5f);
	// A bar no wider than its knob has no travel: the knob stays at its start.
	float t = travel > 0.0f ? (p - k * 0.5f) / travel : 0.0f;
	if (Notches.Count != 0)
	{
		// Finds the nearest notch; of two equally near, the one added first wins.
		float notch = Notches.Data[0];
		for (uint32_t i = 1; i < Notches.Count; ++i)
			if (std::fabs(t - Notches.Data[i]) < std::fabs(t - notch))
				notch = Notches.Data[i];
		// With a notch at 0.5, a step up that lands on 0.49 is pulled to 0.5, while one that lands
		// on 0.51 stays there.
		if (std::fabs(t - notch) < NotchCatch)
		{
			// A step never snaps back to the notch it is leaving.
			if (direction == SliderDir_None)
				t = notch;
			else if (direction == SliderDir_Decrease && notch < t - 0.0001f)
				t = notch;
			else if (direction == SliderDir_Increase && notch > t + 0.0001f)
				t = notch;
		}
	}
	SnappedPos = k * 0.5f + travel * t;
}

float NMenuSlider::GetNormalizedSliderPosition()
{
	const float k = KnobWidth();
	const float travel = Width - k;
	return travel != 0.0f ? (SnappedPos - k * 0.5f) / travel : 0.0f;
}

float NMenuSlider::GetValue()
{
	// With a range of 0 to 10 and Exponent 2, a knob at half travel gives 0.25 and so the value
	// 2.5.
	float t = Clamp(GetNormalizedSliderPosition(), 0.0f, 1.0f);
	if (std::fabs(Exponent - 1.0f) > LinearTolerance)
		t = std::pow(t, Exponent);
	// Minimum may be the larger bound, for a slider that falls from left to right, so the bounds
	// are put in order before the clamp.
	const float lo = Minimum < Maximum ? Minimum : Maximum;
	const float hi = Minimum < Maximum ? Maximum : Minimum;
	return Clamp(Minimum + t * (Maximum - Minimum), lo, hi);
}

float NMenuSlider::CurveFraction(float v) const
{
	if (Maximum == Minimum)
		return 0.0f;
	// Clamped before the power: a negative base would give NaN, and in range nothing changes.
	float t = Clamp((v - Minimum) / (Maximum - Minimum), 0.0f, 1.0f);
	// Undoes the power in GetValue: with a range of 0 to 10 and Exponent 2, the value 2.5 is the
	// fraction 0.25 and lands at 0.5 of the travel.
	if (std::fabs(Exponent - 1.0f) > LinearTolerance)
		t = std::pow(t, 1.0f / Exponent);
	return t;
}

// Width must already hold the bar's size, since the position is computed from it. The call to
// OnSliderPosChanged is virtual, so on an NConfigSlider this also refreshes the value label and
// writes the variable. CachedValue keeps v as given, even when the knob is clamped or caught by a
// notch.
void NMenuSlider::SetCachedValue(float v)
{
	CachedValue = v;
	const float k = KnobWidth();
	DragPos = CurveFraction(v) * (Width - k) + k * 0.5f;
	OnSliderPosChanged(SliderDir_None);
	CommitDragPos();
}

void NMenuSlider::AddNotchValue(float v)
{
	// The notch is stored as a fraction, so set the range and Exponent first; changing them later
	// does not move it.
	Notches.push(CurveFraction(v));
}

void NMenuSlider::Draw(NColor8 colour, NColor8 colour2, bool flag)
{
	if (Font == nullptr)
		return;
	const float k = KnobWidth();
	Font->DrawText_Legacy(BarText.getString(), BarText.GetLength(), Left, Top, Scale, Scale, colour, colour2, flag,
	                      0.0f, 0.0f, 1.0f, false);
	// SnappedPos is the knob's centre, and the glyph is drawn from its left edge, half a knob
	// earlier.
	Font->DrawText_Legacy(KnobText.getString(), KnobText.GetLength(), Left + SnappedPos - k * 0.5f, Top, Scale, Scale,
	                      colour, colour2, flag, 0.0f, 0.0f, 1.0f, false);
}

// Label and text may arrive in either order: whichever setter runs second passes the text on.
void NConfigSlider::SetNameLabel(NMenuLabel* label)
{
	NameLabel = label;
	if (label != nullptr)
		label->SetText(NameText);
}

void NConfigSlider::SetNameText(const NString& text)
{
	NameText = text;
	if (NameLabel != nullptr)
		NameLabel->SetText(text);
}

void NConfigSlider::SetHintText(const NString& text)
{
	HintText = NString::ResolveEscapeChars(text);
}

void NConfigSlider::OnSelected()
{
	if (HintLabel != nullptr)
		HintLabel->SetText(HintText);
}

void NConfigSlider::OnSliderPosChanged(ESliderDirection direction)
{
	// Must come first: it stores the SnappedPos that GetValue reads below.
	NMenuSlider::OnSliderPosChanged(direction);
	const float value = GetValue();
	const NString presentation = FormatValue(PresentationFormat, (double)value);
	const NString commit = FormatValue(CommitFormat, (double)value);
	if (ValueLabel != nullptr)
		ValueLabel->SetText(presentation);
	// A variable without a range (never instrumented) has no value a position could stand for.
	if (Maximum == Minimum)
		return;
	// The variable gets the formatted text, so CommitFormat sets its precision: "%.1f" stores 0.52
	// as 0.5.
	NConfigFile::GetInstance()->SetVariableValue(Section, Key, commit.getString());
}
