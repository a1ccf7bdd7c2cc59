// Sliders: the knob's travel, the response curve, notches, drags past the ends, and configuration
// sliders that write their variable and show their hint. Without a font the bar's width is what the
// test sets and the knob has no width, so positions are plain fractions of the bar.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "data/NConfigFile.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"

namespace
{

constexpr float BarWidth = 400.0f;
constexpr float BarLeft = 100.0f;

// A slider with a 400-unit bar whose left edge is at 100.
NMenuSlider* Bar(NMenuSlider* slider)
{
	slider->Width = BarWidth;
	slider->Height = 40.0f;
	slider->SetLocation(Pin_TopLeft, BarLeft, 300.0f);
	return slider;
}

float Fraction(NMenuSlider& slider)
{
	return slider.GetNormalizedSliderPosition();
}

class MenuSliderTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NConfigFile::DestroyInstance();
		Config = NConfigFile::GetInstance();
		Config->RegisterConfigVariable(NHashedString("Test"), NHashedString("Volume"), 0.5f, nullptr);
		Config->InstrumentForSlider(NHashedString("Test"), NHashedString("Volume"), 0.05f, 0.0f, 1.0f);
		Config->RegisterConfigVariable(gNullStr, NHashedString("FOV"), 70.0f, nullptr);
	}
	void TearDown() override { NConfigFile::DestroyInstance(); }
	float Read(const char* section, const char* key)
	{
		const NHashedString s = section != nullptr ? NHashedString(section) : gNullStr;
		return Config->Access(s, NHashedString(key))->Value.Float;
	}

	// Before the environment, whose end closes the menus that write to it.
	std::vector<std::string> Messages;
	menutest::MenuEnvironment Env;
	NConfigFile* Config = nullptr;
};

} // namespace

TEST_F(MenuSliderTest, CurveMapsTravelToValueBothWays)
{
	NMenuSlider slider;
	Bar(&slider);
	slider.Exponent = 2.0f;
	slider.SetDragPos(BarLeft + BarWidth * 0.5f);
	EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f) << "half travel squared";
	slider.SetCachedValue(0.0f);
	slider.SetCachedValue(0.25f);
	EXPECT_FLOAT_EQ(Fraction(slider), 0.5f) << "the inverse curve puts the knob back";

	// Out of range values pin the knob at an end instead of giving NaN.
	for (float v : {-0.5f, 3.0f})
	{
		slider.SetCachedValue(v);
		EXPECT_FALSE(std::isnan(slider.DragPos)) << v;
		EXPECT_FLOAT_EQ(slider.GetValue(), v < 0.0f ? 0.0f : 1.0f) << v;
	}

	// A drag beyond either end pins the value.
	slider.Minimum = -5.0f;
	slider.Maximum = 5.0f;
	slider.Exponent = 1.0f;
	slider.SetDragPos(BarLeft + 2000.0f);
	EXPECT_FLOAT_EQ(slider.GetValue(), 5.0f);
	slider.CommitDragPos();
	slider.SetDragPos(BarLeft - 300.0f);
	EXPECT_FLOAT_EQ(slider.GetValue(), -5.0f);
	slider.AdjustDragPos(100.0f);
	EXPECT_FLOAT_EQ(slider.GetValue(), -5.0f) << "the drag position itself left the bar";

	// Without a range the knob stays at its start.
	slider.Minimum = slider.Maximum = 2.0f;
	slider.SetCachedValue(7.0f);
	EXPECT_EQ(Fraction(slider), 0.0f);
	EXPECT_EQ(slider.GetValue(), 2.0f);
	slider.SetStepValue(0.5f);
	EXPECT_EQ(slider.Step, 0.0f);
}

TEST_F(MenuSliderTest, NotchesCatchDragsAndStepsTowardsThem)
{
	NMenuSlider slider;
	Bar(&slider);
	slider.AddNotchValue(0.5f);
	struct Case
	{
		const char* name;
		float start;
		float drag; // fraction of the bar; NAN: a step
		int step;
		float expected;
	};
	const Case cases[] = {
	    {"drag within 0.02 snaps", 0.0f, 0.519f, 0, 0.5f},
	    {"drag just outside stays", 0.0f, 0.521f, 0, 0.521f},
	    {"step towards the notch snaps", 0.44f, NAN, 1, 0.5f},
	    {"step down towards it snaps", 0.56f, NAN, -1, 0.5f},
	    {"a small step away does not snap back", 0.5f, NAN, -1, 0.49f},
	    {"nor upwards", 0.5f, NAN, 1, 0.51f},
	};
	for (const Case& c : cases)
	{
		slider.Step = std::fabs(c.start - 0.5f) < 0.001f ? 0.01f : 0.05f;
		slider.SetDragPos(BarLeft + BarWidth * c.start);
		slider.CommitDragPos();
		if (std::isnan(c.drag))
			slider.StepDragPos(c.step);
		else
			slider.SetDragPos(BarLeft + BarWidth * c.drag);
		EXPECT_NEAR(Fraction(slider), c.expected, 1e-4f) << c.name;
	}

	// Of two equally near notches the first wins.
	NMenuSlider two;
	Bar(&two);
	two.AddNotchValue(0.4921875f);
	two.AddNotchValue(0.5078125f);
	two.SetDragPos(BarLeft + BarWidth * 0.5f);
	EXPECT_EQ(Fraction(two), 0.4921875f);
}

TEST_F(MenuSliderTest, ConfigSliderWritesItsVariableOnEveryStep)
{
	menutest::RecordingMenu menu(Messages, "M");
	NMenuLabel* hint = menutest::Sized(new NMenuLabel(), 512, 100, 10, 10);
	hint->SetText(NString("header"));
	menu.AddButton(hint);
	NConfigSlider* slider =
	    menu.AddSlider(256, 384, 1.0f, 1.0f, 1.0f, NHashedString("Test"), NHashedString("Volume"), NString("Volume"),
	                   NString("Line one\\nline two"), hint, NString("%.2f"), NString("%.3f"));
	ASSERT_EQ(menu.Buttons.Count, 4u) << "the hint label, the name label, the value label, the slider";
	NMenuLabel* name = static_cast<NMenuLabel*>(menu.Buttons.Data[1]);
	NMenuLabel* value = static_cast<NMenuLabel*>(menu.Buttons.Data[2]);
	EXPECT_EQ(std::string(name->Text.getString()), "Volume");
	EXPECT_EQ(name->Pin, Pin_Right);
	EXPECT_EQ(name->AnchorX, 240.0f);
	EXPECT_EQ(value->Pin, Pin_Left);
	EXPECT_EQ(value->AnchorX, 256.0f + 56.0f * 8.0f + 16.0f);
	EXPECT_FLOAT_EQ(slider->Step, 0.05f);
	ASSERT_EQ(slider->Notches.Count, 1u);
	EXPECT_FLOAT_EQ(slider->Notches.Data[0], 0.5f) << "the default's notch";
	EXPECT_FLOAT_EQ(Read("Test", "Volume"), 0.5f);

	// With a bar to travel on, each step writes the variable and the value label.
	Bar(slider);
	slider->SetCachedValue(0.5f);
	for (float expected : {0.55f, 0.6f})
	{
		slider->StepDragPos(1);
		EXPECT_NEAR(Read("Test", "Volume"), expected, 1e-3f);
		EXPECT_EQ(std::string(value->Text.getString()), expected > 0.57f ? "0.60" : "0.55");
	}
	slider->SetDragPos(BarLeft + BarWidth);
	EXPECT_FLOAT_EQ(Read("Test", "Volume"), 1.0f) << "a drag writes as it goes";

	// The hint shows on selection (escapes resolved) and stays when a plain widget is selected.
	menu.Select(3);
	EXPECT_EQ(std::string(hint->Text.getString()), "Line one\nline two");
	menu.Select(0);
	EXPECT_EQ(std::string(hint->Text.getString()), "Line one\nline two");
}

TEST_F(MenuSliderTest, ASliderOverAnUninstrumentedVariableWritesNothing)
{
	menutest::RecordingMenu menu(Messages, "M");
	NConfigSlider* slider = menu.AddSlider(256, 384, 1.0f, 1.0f, 1.0f, gNullStr, NHashedString("FOV"), NString("FOV"),
	                                       NString(""), nullptr, NString("%.0f"), NString("%.0f"));
	Bar(slider);
	for (int n : {1, 1, -1})
		slider->StepDragPos(n);
	slider->SetDragPos(BarLeft + 123.0f);
	EXPECT_FLOAT_EQ(Read(nullptr, "FOV"), 70.0f) << "an empty range moves no value";
}

TEST_F(MenuSliderTest, FormattedTextsAreCutAtFifteenCharacters)
{
	menutest::RecordingMenu menu(Messages, "M");
	NConfigSlider* slider = menu.AddSlider(256, 384, 1.0f, 1.0f, 1.0f, NHashedString("Test"), NHashedString("Volume"),
	                                       NString("Volume"), NString(""), nullptr, NString("%.20f"), NString("%.20f"));
	Bar(slider);
	slider->SetCachedValue(0.75f);
	NMenuLabel* value = static_cast<NMenuLabel*>(menu.Buttons.Data[1]);
	EXPECT_EQ(std::string(value->Text.getString()), "0.7500000000000");
	EXPECT_FLOAT_EQ(Read("Test", "Volume"), 0.75f);
}

TEST_F(MenuSliderTest, MouseClickJumpsDragMovesAndReleaseCommits)
{
	menutest::RecordingMenu* menu = new menutest::RecordingMenu(Messages, "M");
	NMenuSlider* slider = Bar(new NMenuSlider());
	menu->AddButton(slider);
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	mgr->OpenMenu(menu, MenuNav_Forward);
	mgr->Update(1.0f);
	mgr->Update(2.0f);
	const float y = slider->Top + 10.0f;
	mgr->ProcessMouseInput(NVec2(BarLeft + 100.0f, y), NVec2(0, 0), true, false, false);
	EXPECT_TRUE(menu->bDragging);
	EXPECT_FLOAT_EQ(Fraction(*slider), 0.25f) << "the click jumps the knob to the mouse";
	mgr->ProcessMouseInput(NVec2(BarLeft + 180.0f, y + 300.0f), NVec2(80.0f, 300.0f), false, true, false);
	EXPECT_FLOAT_EQ(Fraction(*slider), 0.45f) << "a held drag follows the motion's x, wherever the mouse is";
	EXPECT_EQ(menu->SelectedIndex, 0);
	mgr->ProcessMouseInput(NVec2(BarLeft + 180.0f, y), NVec2(0, 0), false, false, true);
	EXPECT_FALSE(menu->bDragging);
	EXPECT_EQ(slider->DragPos, slider->SnappedPos) << "the release commits";

	// Left and right step the selected slider.
	mgr->ProcessInput(1, 0, false, false, false);
	EXPECT_FLOAT_EQ(Fraction(*slider), 0.5f);
	mgr->ProcessInput(-1, 0, false, false, false);
	mgr->ProcessInput(-1, 0, false, false, false);
	EXPECT_FLOAT_EQ(Fraction(*slider), 0.4f);
}
