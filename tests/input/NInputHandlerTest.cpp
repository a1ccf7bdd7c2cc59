// Device polling and joystick selection against SDL's real keyboard state and virtual joysticks.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "input/NInputHandler.h"

using namespace inputtest;

namespace
{

// Runs the input handler against SDL itself, using virtual joysticks for device selection and a
// focused window for real key and mouse events. Joystick tests create their pads first and then
// call Enumerate, since the handler lists the devices that exist at that moment. Selecting a list
// position opens the device, and a later poll brings its state into the handler's current
// snapshot. The handler and its open device handles are shared between tests, so input is reset
// around each one. A few tests need no device and set the handler's fields directly.
class InputHandlerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		InitSDL();
		ResetInput();
	}
	void TearDown() override { ResetInput(); }

	NInputHandler* Enumerate()
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		EXPECT_TRUE(handler->InitInputDevices(nullptr, nullptr, false, true));
		return handler;
	}
};

// The pointer is used after s may be gone, so this relies on the text being interned rather than
// held in the name object.
const char* Text(NHashedString s)
{
	return s.getString();
}

// Hashed names compare without case; the spelling interned first is the one read back.
NHashedString H(const char* text)
{
	return NHashedString(text, false);
}

} // namespace

TEST_F(InputHandlerTest, KnownPadsGetSlotsGuidTextsAndOpenAsTheirKind)
{
	VirtualPad first(0x045E, 0x028E, 6, 15, 1, "first pad", true);
	VirtualPad second(0x045E, 0x02D1, 6, 15, 1, "second pad", true);
	VirtualPad sony(0x054C, 0x05C4, 6, 14, 1, "sony pad");
	// Stops the test early if the last pad could not be attached, before the records are indexed.
	ASSERT_GE(sony.DeviceIndex(), 0);

	NInputHandler* handler = Enumerate();
	ASSERT_EQ(handler->Joysticks.Count, 3u);
	const AvailableEnumedJoystick* records = handler->Joysticks.Data;
	// The text is the vendor and product id in lower-case hex, then the controller slot as two hex
	// digits. Slots are handed out in list order to recognised pads only. A device without one has
	// slot -1, which is written as ff.
	EXPECT_STREQ(Text(records[0].guidText), "045e028e_00");
	EXPECT_EQ(records[0].productKey, H("Xbox360"));
	EXPECT_EQ(records[0].glyphSet, H("xbox"));
	EXPECT_EQ(records[0].controllerSlot, 0);
	EXPECT_STREQ(Text(records[1].guidText), "045e02d1_01");
	EXPECT_EQ(records[1].productKey, H("XboxOne"));
	EXPECT_STREQ(Text(records[2].guidText), "054c05c4_ff");
	EXPECT_EQ(records[2].productKey, H("DualShock4"));
	EXPECT_EQ(records[2].glyphSet, H("ps"));
	EXPECT_EQ(records[2].controllerSlot, -1);

	// The first pad opens as a game controller: 6 controller axes, 15 buttons, no joystick lists.
	handler->CreateAvailableEnumedJoystick(nullptr, 0);
	ASSERT_NE(NInputHandler::sGameController, nullptr);
	EXPECT_EQ(NInputHandler::sJoystick, nullptr);
	// The button is set on the virtual device before the poll, because the snapshot only changes
	// when the handler polls.
	first.SetButton(SDL_CONTROLLER_BUTTON_A, 1);
	handler->poll(0.016f, EHLD_None);
	EXPECT_EQ(handler->CurrentState.PadAxes.Count, 6u);
	EXPECT_EQ(handler->CurrentState.PadButtons.Count, 15u);
	EXPECT_EQ(handler->CurrentState.JoyAxes.Count, 0u);
	EXPECT_EQ(handler->CurrentState.PadButtons.Data[SDL_CONTROLLER_BUTTON_A], 1);

	// The Sony pad opens as a plain joystick, and the controller handle is closed first.
	handler->CreateAvailableEnumedJoystick(nullptr, 2);
	EXPECT_EQ(NInputHandler::sGameController, nullptr);
	ASSERT_NE(NInputHandler::sJoystick, nullptr);
	handler->poll(0.016f, EHLD_None);
	// The controller lists filled by the earlier poll must be emptied again, or inputs of the
	// closed pad would still be readable.
	EXPECT_EQ(handler->CurrentState.PadAxes.Count, 0u);
	EXPECT_EQ(handler->CurrentState.JoyAxes.Count, 6u);
	EXPECT_EQ(handler->CurrentState.JoyButtons.Count, 14u);
	EXPECT_EQ(handler->CurrentState.JoyHats.Count, 1u);
}

TEST_F(InputHandlerTest, SelectionOpensTheEnumeratedDeviceNotTheListPosition)
{
	VirtualPad plain(0x1234, 0x0001, 2, 4, 0, "plain stick");
	VirtualPad other(0x1234, 0x0002, 3, 5, 0, "other stick");
	NInputHandler* handler = Enumerate();
	ASSERT_EQ(handler->Joysticks.Count, 2u);
	// A record keeps its own SDL index, so dropping the first one from the list (as when it could
	// not be opened) still opens the right device.
	handler->Joysticks.erase(0, 1);
	// Position 0 now holds the record whose SDL index is 1, so using the position as the index
	// would open the wrong stick.
	handler->CreateAvailableEnumedJoystick(nullptr, 0);
	ASSERT_NE(NInputHandler::sJoystick, nullptr);
	EXPECT_STREQ(SDL_JoystickName(NInputHandler::sJoystick), "other stick");
	EXPECT_EQ(handler->GetSelectedJoystickID().pid, 0x0002);
	// Re-selecting replaces the handle instead of leaking it, and asks for the resting axes again.
	handler->bRestingAxesPending = false;
	handler->CreateAvailableEnumedJoystick(nullptr, 0);
	EXPECT_TRUE(handler->bRestingAxesPending);
	ASSERT_NE(NInputHandler::sJoystick, nullptr);
	EXPECT_STREQ(SDL_JoystickName(NInputHandler::sJoystick), "other stick");
	// Out of range unassigns and closes.
	handler->CreateAvailableEnumedJoystick(nullptr, 5);
	EXPECT_EQ(handler->SelectedJoystick, -1);
	EXPECT_EQ(NInputHandler::sJoystick, nullptr);
}

TEST_F(InputHandlerTest, ConfigureDeviceFromGuidTable)
{
	struct Row
	{
		uint16_t vendor;
		uint16_t product;
		const char* glyphSet;
		const char* productKey; // null for none
		const char* guidText;
	};
	// The rows cover known products, which get a product key, and unknown products of known
	// vendors. Vendor 045E with an unknown product keeps the general glyph set and gets no slot,
	// while vendor 054C still gets its own glyph set but no product key. Only the rows ending in
	// 00 take a controller slot.
	const Row rows[] = {
	    {0x045E, 0x028F, "xbox", "Xbox360", "045e028f_00"},  {0x045E, 0x02E3, "xbox", "XboxOne", "045e02e3_00"},
	    {0x0000, 0x0000, "xbox", "XboxUnk", "045e0000_00"},  {0x045E, 0x1234, "gen", nullptr, "045e1234_ff"},
	    {0x054C, 0x0268, "ps", "DualShock3", "054c0268_ff"}, {0x054C, 0x0999, "ps", nullptr, "054c0999_ff"},
	    {0x00AB, 0x0C0D, "gen", nullptr, "00ab0c0d_ff"},
	};
	NInputHandler* handler = NInputHandler::GetInstance();
	for (const Row& row : rows)
	{
		// Starts the slot count again for each row, so a recognised pad ends in 00 wherever it
		// stands in the table.
		handler->NextControllerSlot = 0;
		uint8_t guid[16] = {};
		// SDL stores the vendor in bytes 4 and 5 and the product in bytes 8 and 9, low byte first:
		// vendor 045E becomes 5E, 04.
		guid[4] = static_cast<uint8_t>(row.vendor);
		guid[5] = static_cast<uint8_t>(row.vendor >> 8);
		guid[8] = static_cast<uint8_t>(row.product);
		guid[9] = static_cast<uint8_t>(row.product >> 8);
		AvailableEnumedJoystick record;
		// The general glyph set is the starting value, which the call replaces only for vendors or
		// products it recognises.
		record.glyphSet = NHashedString("gen", false);
		handler->ConfigureDeviceFromGUID(guid, record);
		SCOPED_TRACE(row.guidText);
		EXPECT_EQ(record.glyphSet, H(row.glyphSet));
		if (row.productKey == nullptr)
			EXPECT_EQ(record.productKey, gNullStr);
		else
			EXPECT_EQ(record.productKey, H(row.productKey));
		EXPECT_STREQ(Text(record.guidText), row.guidText);
	}
	// Slots run out after four: a fifth recognised pad gets none.
	handler->NextControllerSlot = 0;
	int slots[5];
	// The calls return 0, 1, 2, 3 and then -1, so the counter must not run past the four slots.
	for (int& slot : slots)
		slot = handler->GetNextAvailableXInputIndex();
	EXPECT_EQ(slots[3], 3);
	EXPECT_EQ(slots[4], -1);
}

TEST_F(InputHandlerTest, SelectByGuidNameAndPreference)
{
	VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "xinput pad", true);
	NInputHandler* handler = Enumerate();
	bool notFound = false;
	// An empty text means that no device is wanted, so it selects nothing and does not count as a
	// failed search.
	handler->SelectJoystickByGUID(nullptr, "", notFound);
	EXPECT_FALSE(notFound);
	EXPECT_EQ(handler->SelectedJoystick, -1);
	handler->SelectJoystickByGUID(nullptr, "DEADBEEF_00", notFound);
	EXPECT_TRUE(notFound);
	// Cleared by hand so that the result of the failed search cannot be mistaken for that of the
	// next one.
	notFound = false;
	// The upper-case text finds the lower-case record because hashed names compare without case.
	handler->SelectJoystickByGUID(nullptr, "045E028E_00", notFound);
	EXPECT_FALSE(notFound);
	EXPECT_EQ(handler->SelectedJoystick, 0);
	EXPECT_STREQ(Text(handler->GetSelectedJoystickGUID()), "045e028e_00");

	// Product names: the override delegate wins over SDL's name when registered.
	EXPECT_STREQ(handler->GetSelectedJoystickName().getString(), "xinput pad");
	// The delegate is given the product key, not SDL's name, so the result is built from Xbox360.
	AvailableEnumedJoystick::dProductNameOverride.Functions.push([](NHashedString key)
	                                                             { return NString("Pad ") + key; });
	EXPECT_STREQ(handler->GetSelectedJoystickName().getString(), "Pad Xbox360");
	// The delegate is static and would otherwise go on changing product names in later tests.
	AvailableEnumedJoystick::dProductNameOverride.Functions.clear();

	handler->UnassignJoystick();
	EXPECT_EQ(handler->GetSelectedJoystickGUID(), gNullStr);
	handler->SelectPreferredJoystick(nullptr);
	EXPECT_EQ(handler->SelectedJoystick, 0);
}

TEST_F(InputHandlerTest, RestingAxesSnapAndTheSonyPadCorrection)
{
	VirtualPad sony(0x054C, 0x05C4, 4, 8, 1, "sony pad");
	NInputHandler* handler = Enumerate();
	handler->CreateAvailableEnumedJoystick(nullptr, 0);
	// Resting values snap to the nearest of three positions: 16384 still counts as centred, while
	// 16385 goes to 32767 and -16385 to -32768. Axis 3 is left at 0 to show that its resting value
	// does not follow the reading on this pad.
	sony.SetAxis(0, 16384);
	sony.SetAxis(1, 16385);
	sony.SetAxis(2, -16385);
	sony.SetAxis(3, 0);
	sony.SetButton(6, 1);
	sony.SetButton(7, 1);
	sony.SetButton(5, 1);
	// The device state has to be polled before the resting axes are cached and the input is
	// corrected.
	handler->poll(0.016f, EHLD_None);
	handler->TryCachingRestingAxes();
	handler->ModifyInput();
	const NUtilVector<QeskJoyAxisState>& rest = handler->RestingState.JoyAxes;
	ASSERT_EQ(rest.Count, 4u);
	EXPECT_EQ(rest.Data[0], 0);
	EXPECT_EQ(rest.Data[1], 32767);
	EXPECT_EQ(rest.Data[2], -32768);
	EXPECT_EQ(rest.Data[3], -32768) << "axis 3 of this pad always rests at the bottom";
	// Buttons 6 and 7 were pressed on the device but read as up after the correction. Button 5
	// shows that the other buttons are not cleared along with them.
	EXPECT_EQ(handler->CurrentState.JoyButtons.Data[6], 0);
	EXPECT_EQ(handler->CurrentState.JoyButtons.Data[7], 0);
	EXPECT_EQ(handler->CurrentState.JoyButtons.Data[5], 1);
	EXPECT_FALSE(handler->bRestingAxesPending);
}

TEST_F(InputHandlerTest, StartupPollsAndRepeatCountdown)
{
	NInputHandler* handler = NInputHandler::GetInstance();
	// A delta of 0 must give an inverse of 0 instead of a division by zero. After the second poll
	// both snapshots come from polls and hold the same keys.
	handler->poll(0.0f, EHLD_None);
	handler->poll(0.0f, EHLD_None);
	EXPECT_EQ(handler->InvFrameDelta, 0.0f);
	EXPECT_EQ(0, std::memcmp(handler->CurrentState.Keys, handler->PreviousState.Keys, 256));
	handler->CurrentState.RepeatCountdown = 0.03f;
	// The countdown would reach 0.03 - 0.05 = -0.02 and is held at 0. The inverse delta is 1 /
	// 0.05 = 20.
	handler->poll(0.05f, EHLD_None);
	EXPECT_EQ(handler->CurrentState.RepeatCountdown, 0.0f);
	EXPECT_FLOAT_EQ(handler->InvFrameDelta, 20.0f);
}

TEST_F(InputHandlerTest, KeyPressedInTheWindowReachesTheSnapshot)
{
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	NInputHandler* handler = NInputHandler::GetInstance();
	// Takes a snapshot with the key up, which the next poll turns into the previous state, so that
	// the press counts as new.
	handler->poll(0.0f, EHLD_None);
	ASSERT_TRUE(window.KeyDown("x", SDL_SCANCODE_X));
	handler->poll(0.016f, EHLD_None);
	EXPECT_NE(handler->CurrentState.Keys[SDL_SCANCODE_X], 0);
	EXPECT_EQ(handler->PreviousState.Keys[SDL_SCANCODE_X], 0);
	NDefinedInput captured;
	ASSERT_TRUE(handler->GetAnyChangedInput(captured));
	EXPECT_EQ(captured, NDefinedInput::Button(EBD_Keyboard, SDL_SCANCODE_X));
	// The release also frees the key on the display, where it would otherwise stay held after the
	// test.
	ASSERT_TRUE(window.KeyUp("x", SDL_SCANCODE_X));
	handler->poll(0.016f, EHLD_None);
	EXPECT_EQ(handler->CurrentState.Keys[SDL_SCANCODE_X], 0);
}

TEST_F(InputHandlerTest, MouseButtonsAndMotionFromTheWindow)
{
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_TRUE(window.MouseButton(1, false));
	// Two polls put the released state into both snapshots before the press.
	handler->poll(0.0f, EHLD_None);
	handler->poll(0.0f, EHLD_None);
	ASSERT_TRUE(window.MouseButton(3, true));
	handler->poll(0.016f, EHLD_None);
	EXPECT_NE(handler->CurrentState.Mouse.rgbButtons(1), 0u) << "engine button 1 is the right button";
	NDefinedInput captured;
	ASSERT_TRUE(handler->GetAnyChangedInput(captured));
	EXPECT_EQ(captured, NDefinedInput::Button(EBD_Mouse, 1));
	ASSERT_TRUE(window.MouseButton(3, false));

	// Takes in the release, so the button is up again before the motion is measured.
	handler->poll(0.016f, EHLD_None);
	ASSERT_TRUE(window.MoveMouse(40, 0));
	handler->poll(0.016f, EHLD_None);
	// The motion need not arrive as exactly 40. It only has to exceed 10, the limit above which a
	// capture reports it.
	EXPECT_GT(handler->CurrentState.Mouse.x, 10);
	ASSERT_TRUE(handler->GetAnyChangedInput(captured));
	EXPECT_EQ(captured, NDefinedInput::Axis(EIA_MouseX, 1.0f));
}

TEST_F(InputHandlerTest, TranslatedCharacters)
{
	struct Row
	{
		uint8_t key;
		bool shift;
		bool caps;
		char expected;
	};
	// Caps lock acts on letters only and cancels out with shift, so A with both gives a lower-case
	// a, while 1 with caps lock stays 1. Keys that produce no printable character return 0, with
	// or without shift.
	const Row rows[] = {
	    {SDL_SCANCODE_A, false, false, 'a'},       {SDL_SCANCODE_A, true, false, 'A'},
	    {SDL_SCANCODE_A, false, true, 'A'},        {SDL_SCANCODE_A, true, true, 'a'},
	    {SDL_SCANCODE_1, false, false, '1'},       {SDL_SCANCODE_1, true, false, '!'},
	    {SDL_SCANCODE_1, false, true, '1'},        {SDL_SCANCODE_SPACE, false, false, ' '},
	    {SDL_SCANCODE_SLASH, true, false, '?'},    {SDL_SCANCODE_KP_5, false, false, '5'},
	    {SDL_SCANCODE_RETURN, false, false, 0},    {SDL_SCANCODE_F1, true, false, 0},
	    {SDL_SCANCODE_BACKSPACE, false, false, 0}, {255, false, false, 0},
	};
	NInputHandler* handler = NInputHandler::GetInstance();
	for (const Row& row : rows)
		EXPECT_EQ(handler->GetTranslatedChar(row.key, row.shift, row.caps), static_cast<uint8_t>(row.expected))
		    << "key " << int(row.key) << " shift " << row.shift << " caps " << row.caps;
}

TEST_F(InputHandlerTest, GlyphSetOverride)
{
	NInputHandler* handler = NInputHandler::GetInstance();
	NHashedString name("gen", false);
	handler->OverrideGlyphSetName(name);
	EXPECT_EQ(name, H("gen")) << "no joystick selected";

	// A record made by hand is enough here, since the override looks only at the selected record
	// and no device is opened.
	AvailableEnumedJoystick sony;
	sony.glyphSet = NHashedString("ps", false);
	handler->Joysticks.push(sony);
	handler->SelectedJoystick = 0;
	// The upper-case name still counts as a controller glyph set and is replaced by that of the
	// selected pad. A name outside that family, such as menu, is left alone.
	NHashedString family("XBOX", false);
	handler->OverrideGlyphSetName(family);
	EXPECT_EQ(family, H("ps"));
	NHashedString other("menu", false);
	handler->OverrideGlyphSetName(other);
	EXPECT_EQ(other, H("menu"));
	// Unselects the made-up record, which has no open device behind it, before the teardown resets
	// the input.
	handler->SelectedJoystick = -1;
}

TEST(QeskMouseState, ButtonBitsFollowEngineOrder)
{
	QeskMouseState mouse;
	// SDL orders the bits left, middle, right, while the engine numbers the right button 1 and the
	// middle one 2. So engine button 1 reads the bit of value 4 and button 2 the bit of value 2.
	mouse.buttons = 4;
	EXPECT_NE(mouse.rgbButtons(1), 0u) << "engine button 1 is SDL's right button";
	EXPECT_EQ(mouse.rgbButtons(2), 0u);
	mouse.buttons = 2;
	EXPECT_NE(mouse.rgbButtons(2), 0u) << "engine button 2 is SDL's middle button";
	// With each bit set, a result of 0 can only come from the range check. Without it, 32 or -1
	// would be an undefined shift of a 32-bit value.
	mouse.buttons = 0xFFFFFFFFu;
	EXPECT_EQ(mouse.rgbButtons(32), 0u);
	EXPECT_EQ(mouse.rgbButtons(-1), 0u);
}
