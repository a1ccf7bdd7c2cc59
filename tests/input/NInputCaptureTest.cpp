// Capture of a newly changed input, on hand-made current, previous and resting snapshots.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "input/NInputHandler.h"

using namespace inputtest;

namespace
{

// Checks which input is reported as newly changed when the player is asked to press something.
// Tests write straight into the handler's current, previous and resting snapshots, with no
// polling, and Capture then compares them. Because nothing moves the current state into the
// previous one, a change stays new across several captures until the test edits a snapshot. Pad
// and Joystick set the controller slot that decides which device lists are searched.
class CaptureTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		H = NInputHandler::GetInstance();
	}
	void TearDown() override { ResetInput(); }

	void Pad()
	{
		H->ControllerSlot = 0;
		// The resting state is not filled here, unlike in Joystick, because the controller axes in
		// these tests are captured from their raw values.
		for (CompleteInputState* s : {&H->CurrentState, &H->PreviousState})
		{
			s->PadAxes.setSize(NumPadAxes);
			s->PadButtons.setSize(NumPadButtons);
			for (uint32_t i = 0; i < NumPadAxes; ++i)
				s->PadAxes.Data[i] = 0;
			for (uint32_t i = 0; i < NumPadButtons; ++i)
				s->PadButtons.Data[i] = 0;
		}
	}
	void Joystick(uint32_t axes, uint32_t buttons)
	{
		H->ControllerSlot = -1;
		for (CompleteInputState* s : {&H->CurrentState, &H->PreviousState, &H->RestingState})
		{
			s->JoyAxes.setSize(axes);
			for (uint32_t i = 0; i < axes; ++i)
				s->JoyAxes.Data[i] = 0;
			s->JoyButtons.setSize(buttons);
			for (uint32_t i = 0; i < buttons; ++i)
				s->JoyButtons.Data[i] = 0;
			s->JoyHats.setSize(1);
			s->JoyHats.Data[0] = 0;
		}
	}
	bool Capture(NDefinedInput& out) { return H->GetAnyChangedInput(out); }

	NInputHandler* H = nullptr;
};

// A captured axis carries only a direction as its speed, -1, 0 or 1, so exact comparison is fine,
// and its change time is 0.
void ExpectAxis(const NDefinedInput& input, int code, float speed)
{
	EXPECT_EQ(input.type, EIT_Axis);
	EXPECT_EQ(input.input, code);
	EXPECT_EQ(input.speed, speed);
	EXPECT_EQ(input.changeTime, 0.0f);
}

} // namespace

TEST_F(CaptureTest, KeysReportOnlyInThePollTheyWentDown)
{
	// Index 99 is a marker that shows whether a failed capture wrote to the output.
	NDefinedInput out = NDefinedInput::Button(EBD_Mouse, 99);
	EXPECT_FALSE(Capture(out));
	EXPECT_EQ(out.index, 99) << "left untouched when nothing changed";
	H->CurrentState.Keys[SDL_SCANCODE_Q] = 1;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, Key(SDL_SCANCODE_Q));
	H->PreviousState.Keys[SDL_SCANCODE_Q] = 1;
	EXPECT_FALSE(Capture(out)) << "a held key is not reported again";
}

TEST_F(CaptureTest, HorizontalMouseMotionThreshold)
{
	NDefinedInput out;
	H->CurrentState.Mouse.x = 10;
	// Vertical motion is large on purpose: it must not be captured. Horizontal motion has to
	// exceed 10, so 10 is ignored and 11 counts, in either direction.
	H->CurrentState.Mouse.y = 200;
	EXPECT_FALSE(Capture(out));
	H->CurrentState.Mouse.x = 11;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_MouseX, 1.0f);
	H->CurrentState.Mouse.x = -11;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_MouseX, -1.0f);
	// Motion wins over a mouse button of the same poll.
	H->CurrentState.Mouse.buttons = 1;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_MouseX, -1.0f);
	H->CurrentState.Mouse.x = 0;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, NDefinedInput::Button(EBD_Mouse, 0));
}

TEST_F(CaptureTest, ControllerAxesWinOverKeysAndCrossOnlyOutward)
{
	Pad();
	NDefinedInput out;
	H->CurrentState.Keys[SDL_SCANCODE_A] = 1;
	H->CurrentState.PadAxes.Data[1] = 20000;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_XboxLSY, 1.0f);

	// Already past the threshold before: not reported; the key is.
	H->PreviousState.PadAxes.Data[1] = 17000;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, Key(SDL_SCANCODE_A));

	// Triggers are tested first and report +1.
	H->CurrentState.Keys[SDL_SCANCODE_A] = 0;
	// The trigger threshold lies between 60 and 100, far below that of the sticks, where values of
	// this size would be rest noise.
	H->PreviousState.PadAxes.Data[4] = 60;
	H->CurrentState.PadAxes.Data[4] = 100;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_XboxLT, 1.0f);

	// Buttons lose to keys and are searched last.
	H->CurrentState.PadAxes.Data[4] = 0;
	H->CurrentState.PadButtons.Data[3] = 1;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, NDefinedInput::Button(EBD_Xbox, 3));
}

TEST_F(CaptureTest, FirstPollAfterOpeningAControllerHasAShortPreviousState)
{
	Pad();
	// Empty previous lists stand for a device that had no earlier poll. A button missing there
	// counts as up, so button 14 is new.
	H->PreviousState.PadAxes.setSize(0);
	H->PreviousState.PadButtons.setSize(0);
	H->CurrentState.PadButtons.Data[14] = 1;
	NDefinedInput out;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, NDefinedInput::Button(EBD_Xbox, 14));
	// Missing previous axes count as 0, never read past the list.
	H->CurrentState.PadAxes.Data[2] = -30000;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_XboxRSX, -1.0f);
}

TEST_F(CaptureTest, JoystickAxesMeasureFromRestButReportTheRawSign)
{
	Joystick(8, 4);
	NDefinedInput out;
	H->RestingState.JoyAxes.Data[2] = -32768;
	H->PreviousState.JoyAxes.Data[2] = -32768;
	const struct
	{
		int16_t now;
		float speed;
	} rows[] = {{-16000, -1.0f}, {32767, 1.0f}, {0, 0.0f}};
	for (const auto& row : rows)
	{
		H->CurrentState.JoyAxes.Data[2] = row.now;
		ASSERT_TRUE(Capture(out)) << row.now;
		ExpectAxis(out, EIA_JoyPosZ, row.speed);
	}
	// Axis 7 is code 12 (JoyVelY).
	H->CurrentState.JoyAxes.Data[2] = -32768;
	H->CurrentState.JoyAxes.Data[7] = 20000;
	ASSERT_TRUE(Capture(out));
	ExpectAxis(out, EIA_JoyVelY, 1.0f);
	// An axis the previous state lacks is skipped; a short resting state counts as centred.
	H->PreviousState.JoyAxes.setSize(7);
	// Axis 2 now counts from 0 instead of -32768. It is far out in both the previous and the
	// current state, so this is no crossing either.
	H->RestingState.JoyAxes.setSize(1);
	EXPECT_FALSE(Capture(out));
}

TEST_F(CaptureTest, HatsAndJoystickButtons)
{
	Joystick(2, 4);
	NDefinedInput out;
	const struct
	{
		uint8_t before;
		uint8_t now;
		int code;
		float speed;
	} rows[] = {
	    {SDL_HAT_CENTERED, SDL_HAT_RIGHTUP, EIA_JoyPOVHatX, 1.0f},
	    {SDL_HAT_UP, SDL_HAT_RIGHTUP, EIA_JoyPOVHatX, 1.0f},
	    {SDL_HAT_RIGHT, SDL_HAT_RIGHTUP, EIA_JoyPOVHatY, -1.0f},
	};
	for (const auto& row : rows)
	{
		H->PreviousState.JoyHats.Data[0] = row.before;
		H->CurrentState.JoyHats.Data[0] = row.now;
		ASSERT_TRUE(Capture(out));
		ExpectAxis(out, row.code, row.speed);
	}
	// The hat now holds the same direction in both states, which leaves the button as the only
	// change.
	H->PreviousState.JoyHats.Data[0] = SDL_HAT_RIGHTUP;
	H->CurrentState.JoyButtons.Data[2] = 1;
	ASSERT_TRUE(Capture(out));
	EXPECT_EQ(out, NDefinedInput::Button(EBD_Joystick, 2));
	// Controller inputs are not searched for a plain joystick.
	H->CurrentState.JoyButtons.Data[2] = 0;
	H->CurrentState.PadButtons.setSize(NumPadButtons);
	for (uint32_t i = 0; i < NumPadButtons; ++i)
		H->CurrentState.PadButtons.Data[i] = 1;
	EXPECT_FALSE(Capture(out));
}
