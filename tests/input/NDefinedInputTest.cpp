// Reading, naming and comparing defined inputs on hand-made snapshots.
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "input/NDefinedInput.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"

using namespace inputtest;

namespace
{

// Checks how a single input is read from hand-made snapshots, how it is named for display and when
// two inputs count as equal. A reading test shapes the State and Rest snapshots, mostly with
// UsePad or UseJoystick, which also set the controller slot on the shared handler, then changes a
// few entries and reads them back through Read. The handler is a singleton whose slot, inverse
// frame time and mouse scale affect the readings too, so input is reset before and after each
// test.
class DefinedInputTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		Handler = NInputHandler::GetInstance();
	}
	void TearDown() override { ResetInput(); }

	void UsePad()
	{
		// Slot 0 selects the game controller and -1 a plain joystick, so the slot has to agree
		// with the lists filled below.
		Handler->ControllerSlot = 0;
		State.PadAxes.setSize(NumPadAxes);
		State.PadButtons.setSize(NumPadButtons);
		for (uint32_t i = 0; i < NumPadAxes; ++i)
			State.PadAxes.Data[i] = 0;
		for (uint32_t i = 0; i < NumPadButtons; ++i)
			State.PadButtons.Data[i] = 0;
	}
	void UseJoystick(uint32_t axes, uint32_t buttons, uint32_t hats)
	{
		Handler->ControllerSlot = -1;
		State.JoyAxes.setSize(axes);
		// Rest gets the same axis count and zeros, so an axis reads its raw value until a test
		// moves its resting position.
		Rest.JoyAxes.setSize(axes);
		for (uint32_t i = 0; i < axes; ++i)
			State.JoyAxes.Data[i] = Rest.JoyAxes.Data[i] = 0;
		State.JoyButtons.setSize(buttons);
		for (uint32_t i = 0; i < buttons; ++i)
			State.JoyButtons.Data[i] = 0;
		State.JoyHats.setSize(hats);
		for (uint32_t i = 0; i < hats; ++i)
			State.JoyHats.Data[i] = 0;
	}
	float Read(const NDefinedInput& input, bool* mouseDriven = nullptr)
	{
		float value = 0.0f;
		bool active = false;
		bool mouse = false;
		input.GetState_Inner(&State, &Rest, value, active, mouse);
		// The active flag must agree with the value on each read: a stick pushed away from the
		// requested half reads 0 and is not active.
		EXPECT_EQ(active, value != 0.0f);
		if (mouseDriven != nullptr)
			*mouseDriven = mouse;
		return value;
	}

	NInputHandler* Handler = nullptr;
	CompleteInputState State;
	CompleteInputState Rest;
};

} // namespace

TEST_F(DefinedInputTest, StickDeadZoneAndSpeed)
{
	UsePad();
	struct Row
	{
		int16_t raw;
		float speed;
		float expected;
	};
	// A stick reads 0 up to 8192 and full from 30720. Between them 19456 gives (19456 - 8192) /
	// (30720 - 8192) = 11264 / 22528 = 0.5. The sign of the speed picks the half of the axis and
	// its size scales the result, so -32768 reads 1 at speed -1 but 0 at speed 1, and 32767 reads
	// 2 at speed 2.
	const Row rows[] = {
	    {8192, 1.0f, 0.0f},   {19456, 1.0f, 0.5f}, {30720, 1.0f, 1.0f}, {32767, 1.0f, 1.0f},   {-32768, -1.0f, 1.0f},
	    {-32768, 1.0f, 0.0f}, {32767, 2.0f, 2.0f}, {32767, 0.0f, 0.0f}, {-19456, -1.0f, 0.5f},
	};
	for (const Row& row : rows)
	{
		State.PadAxes.Data[0] = row.raw;
		EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_XboxLSX, row.speed)), row.expected)
		    << "raw " << row.raw << " speed " << row.speed;
	}
	// One step past the dead zone gives 1 / 22528, about 0.00004, so the value rises from 0
	// without a jump.
	State.PadAxes.Data[0] = 8193;
	const float justAbove = Read(NDefinedInput::Axis(EIA_XboxLSX, 1.0f));
	EXPECT_GT(justAbove, 0.0f);
	EXPECT_LT(justAbove, 0.001f);
}

TEST_F(DefinedInputTest, TriggersUseRawThresholds)
{
	UsePad();
	// Triggers have their own, much smaller range of 64 to 240: 152 gives (152 - 64) / (240 - 64)
	// = 88 / 176 = 0.5, and larger values stay at 1.
	const struct
	{
		int16_t raw;
		float expected;
	} rows[] = {{64, 0.0f}, {152, 0.5f}, {240, 1.0f}, {32767, 1.0f}, {0, 0.0f}};
	for (const auto& row : rows)
	{
		State.PadAxes.Data[5] = row.raw;
		EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_XboxRT, 1.0f)), row.expected) << "raw " << row.raw;
	}
	// Fewer than six controller axes: the trigger cannot be read.
	State.PadAxes.setSize(4);
	EXPECT_EQ(Read(NDefinedInput::Axis(EIA_XboxRT, 1.0f)), 0.0f);
}

TEST_F(DefinedInputTest, HatValues)
{
	UseJoystick(0, 0, 1);
	// Down is positive on Y and left is negative on X, and a diagonal gives 0.707107 on both axes
	// rather than 1. Speed -1 turns the X value of -0.707107 into a positive reading.
	State.JoyHats.Data[0] = SDL_HAT_LEFTDOWN;
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_JoyPOVHatX, -1.0f)), 0.707107f);
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_JoyPOVHatY, 1.0f)), 0.707107f);
	State.JoyHats.Data[0] = SDL_HAT_UP;
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_JoyPOVHatY, -1.0f)), 1.0f);
	EXPECT_EQ(QeskHatValues[SDL_HAT_LEFTDOWN][0], -0.707107f);
	State.JoyHats.setSize(0);
	EXPECT_EQ(Read(NDefinedInput::Axis(EIA_JoyPOVHatY, -1.0f)), 0.0f);
}

TEST_F(DefinedInputTest, JoystickAxisReadsFromItsRestingValue)
{
	UseJoystick(6, 4, 0);
	// This axis rests at its lower end. Its offset from rest can reach 65535, which does not fit
	// in int16_t, so the difference has to be taken in a wider type.
	Rest.JoyAxes.Data[3] = -32768;
	State.JoyAxes.Data[3] = 0;
	// Axis 3 is code 7 (JoyPosRotX); the difference 32768 reads full.
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_JoyPosRotX, 1.0f)), 1.0f);
	// A resting state that lacks the axis counts it as centred instead of reading past its end.
	Rest.JoyAxes.setSize(2);
	State.JoyAxes.Data[3] = 19456;
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_JoyPosRotX, 1.0f)), 0.5f);
	// Joystick inputs read nothing while a game controller is selected.
	Handler->ControllerSlot = 0;
	EXPECT_EQ(Read(NDefinedInput::Axis(EIA_JoyPosRotX, 1.0f)), 0.0f);
}

TEST_F(DefinedInputTest, AxisCodesMapToJoystickAxes)
{
	EXPECT_EQ(JoystickAxisOfCode(EIA_JoyPosX), 0);
	EXPECT_EQ(JoystickAxisOfCode(EIA_JoyPosRotZ), 5);
	// The slider has no axis number and gives -1, yet the numbers run on from 5 to 6 across the
	// position and velocity groups.
	EXPECT_EQ(JoystickAxisOfCode(EIA_JoyPosSlider), -1);
	EXPECT_EQ(JoystickAxisOfCode(EIA_JoyVelX), 6);
	EXPECT_EQ(JoystickAxisOfCode(EIA_JoyForceRotZ), 23);
	// The round trip also shows that no two of the 24 axis numbers share a code.
	for (int axis = 0; axis < 24; ++axis)
		EXPECT_EQ(JoystickAxisOfCode(CodeOfJoystickAxis(axis)), axis);
}

TEST_F(DefinedInputTest, ButtonsAndOutOfRangeIndices)
{
	UseJoystick(0, 3, 0);
	State.Keys[41] = 1;
	State.JoyButtons.Data[2] = 1;
	// Bit 2 is SDL's right button, which the engine numbers 1, so the mouse check below asks for
	// index 1.
	State.Mouse.buttons = 4;
	EXPECT_EQ(Read(Key(41)), 1.0f);
	EXPECT_EQ(Read(Key(42)), 0.0f);
	EXPECT_EQ(Read(NDefinedInput::Button(EBD_Mouse, 1)), 1.0f);
	EXPECT_EQ(Read(NDefinedInput::Button(EBD_Joystick, 2)), 1.0f);
	// Indices outside the state read 0 instead of reading past the lists.
	const NDefinedInput outside[] = {
	    Key(256),
	    Key(-1),
	    NDefinedInput::Button(EBD_Mouse, 40),
	    NDefinedInput::Button(EBD_Joystick, 3),
	    NDefinedInput::Button(EBD_Joystick, -5),
	    NDefinedInput::Button(EBD_Xbox, 0),
	    NDefinedInput::Button(static_cast<EButtonDevice>(9), 0),
	    NDefinedInput::Axis(static_cast<EInputAxis>(77), 1.0f),
	};
	for (const NDefinedInput& input : outside)
		EXPECT_EQ(Read(input), 0.0f) << "input " << input.input << " index " << input.index;
}

TEST_F(DefinedInputTest, MouseMotionIsASpeedAndMarksMouseDriven)
{
	State.Mouse.x = 5;
	Handler->InvFrameDelta = 0.0f;
	// Starts as true so that the false expected below has to be written by the read.
	bool mouseDriven = true;
	EXPECT_EQ(Read(NDefinedInput::Axis(EIA_MouseX, 1.0f), &mouseDriven), 0.0f);
	EXPECT_FALSE(mouseDriven) << "no motion per second in a frame of delta 0";
	Handler->InvFrameDelta = 10.0f;
	Handler->MouseScale = 2.0f;
	// A motion of 5 times 10 frames per second times scale 2 gives 100.
	EXPECT_FLOAT_EQ(Read(NDefinedInput::Axis(EIA_MouseX, 1.0f), &mouseDriven), 100.0f);
	EXPECT_TRUE(mouseDriven);
	// Leftward half only: a motion to the right reads 0 but still marks the input mouse-driven.
	EXPECT_EQ(Read(NDefinedInput::Axis(EIA_MouseX, -1.0f), &mouseDriven), 0.0f);
	EXPECT_TRUE(mouseDriven);
}

TEST_F(DefinedInputTest, NamesAndSections)
{
	struct Row
	{
		NDefinedInput input;
		const char* name;
		const char* section;
	};
	// The suffix follows the sign of the speed: 0 counts as positive, while NaN, for which ordered
	// comparisons are false, ends up as (-). Inputs with an unknown code or device still get a
	// name, but their section is left as the caller passed it.
	const Row rows[] = {
	    {Key(4), "Qesk_Key4", "Keyboard"},
	    {NDefinedInput::Button(EBD_Mouse, 1), "MB1", "Mouse"},
	    {NDefinedInput::Button(EBD_Joystick, 3), "JB3", "Joystick"},
	    {NDefinedInput::Button(EBD_Xbox, 0), "Qesk_XB0", "Xbox"},
	    {NDefinedInput::Axis(EIA_XboxLSX, -1.0f), "XboxLSX(-)", "Xbox"},
	    {NDefinedInput::Axis(EIA_JoyPOVHatY, 0.0f), "JoyPOVHatY(+)", "Joystick"},
	    {NDefinedInput::Axis(EIA_MouseX, NAN), "MouseX(-)", "Mouse"},
	    {NDefinedInput(), "Bad axis 0", "untouched"},
	    {NDefinedInput::Button(static_cast<EButtonDevice>(7), 1), "Bad button 7", "untouched"},
	};
	for (const Row& row : rows)
	{
		NHashedString section("untouched", false);
		EXPECT_STREQ(row.input.GetString_Inner(section).getString(), row.name);
		EXPECT_STREQ(section.getString(), row.section) << row.name;
	}
}

TEST_F(DefinedInputTest, TranslatedInputsAreNamedByTheirLayoutInput)
{
	NInputTranslator::GetInstance()->AddTranslationForSelectedDevice(NDefinedInput::Button(EBD_Xbox, 0),
	                                                                 NDefinedInput::Button(EBD_Joystick, 2));
	NHashedString section;
	NHashedString key;
	bool isPad = false;
	// The lookup runs backwards here, from the physical joystick button to the controller button
	// it stands in for, and the name, section and pad flag come from the latter.
	NDefinedInput::Button(EBD_Joystick, 2).GetDisplayString(section, key, isPad);
	EXPECT_STREQ(key.getString(), "Qesk_XB0");
	EXPECT_STREQ(section.getString(), "Xbox");
	EXPECT_TRUE(isPad);
	// Cleared by hand so that the true from the joystick button cannot carry over into the check
	// on the key.
	isPad = false;
	Key(40).GetDisplayString(section, key, isPad);
	EXPECT_FALSE(isPad);
}

TEST(DefinedInputEquality, ComparesTypeDeviceIndexAndSpeedSign)
{
	NDefinedInput stamped = NDefinedInput::Axis(EIA_XboxLSX, -0.5f);
	stamped.changeTime = 9.0f;
	// Only the sign of the speed is compared, so -0.5 equals -2, and the change time is ignored.
	// Speed 0 belongs to the positive side and differs from both.
	EXPECT_EQ(stamped, NDefinedInput::Axis(EIA_XboxLSX, -2.0f));
	EXPECT_NE(stamped, NDefinedInput::Axis(EIA_XboxLSX, 0.0f));
	EXPECT_NE(stamped, NDefinedInput::Axis(EIA_XboxLSY, -1.0f));
	EXPECT_EQ(Key(4), Key(4));
	EXPECT_NE(Key(4), NDefinedInput::Button(EBD_Mouse, 4));
	NDefinedInput none;
	// An input without a type equals another such input whatever its remaining fields hold.
	none.input = 5;
	EXPECT_EQ(none, NDefinedInput());
	EXPECT_EQ(NDefinedInput::Axis(EIA_MouseY, 1.0f).GetHighLevelDevice(), EHLD_KeyboardMouse);
	EXPECT_EQ(NDefinedInput::Axis(EIA_JoyPOVHatX, 1.0f).GetHighLevelDevice(), EHLD_Joystick);
	EXPECT_EQ(NDefinedInput::Axis(EIA_XboxLT, 1.0f).GetHighLevelDevice(), EHLD_Xbox);
	EXPECT_EQ(NDefinedInput::Button(EBD_Mouse, 0).GetHighLevelDevice(), EHLD_KeyboardMouse);
	EXPECT_EQ(NDefinedInput().GetHighLevelDevice(), EHLD_None);
}
