// The joystick page and the glyph wizard with SDL's virtual pads: the rows of two plain pads, choosing
// one (its identifier stored and its row marked), the identifiers shown on request, and the wizard's
// choice of steps by the way the selected pad is driven.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "SettingsMenusTestSupport.h"
#include "app/NDefaultJoysticksMenu.h"
#include "app/NGlyphWizardMenu.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "input/NInputHandler.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text);
}

class JoysticksPadTest : public testing::Test
{
protected:
	void SetUp() override
	{
		inputtest::InitSDL();
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		NConfigFile* config = NConfigFile::GetInstance();
		ASSERT_TRUE(config->SetVariableValue(N("Input"), N("Controller"), ""));
		F.SetBool("Input", "UsePreferredController", false);
	}
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		inputtest::ResetInput();
	}
	std::string Text(int index) { return NMenuMgr::GetInstance()->TopMenu()->GetButton(index)->Text.getString(); }

	settingstest::MenusFixture F;
};

} // namespace

TEST_F(JoysticksPadTest, TwoPadsAreListedAndTheChosenOneIsStoredAndMarked)
{
	inputtest::VirtualPad first(0x1234, 0x0001, 2, 12, 1, "Alpha Stick");
	inputtest::VirtualPad second(0x1234, 0x0002, 2, 12, 1, "Beta Stick");
	ASSERT_GE(second.DeviceIndex(), 0) << SDL_GetError();
	F.Open(F.Game().GetJoysticksMenu());
	NDefaultJoysticksMenu* menu = F.Top<NDefaultJoysticksMenu>();
	ASSERT_NE(menu, nullptr);
	const std::vector<float> rows = {168.8f, 205.2f, 241.6f};
	ASSERT_EQ(menu->Buttons.Count, 7u);
	for (int i = 0; i < 3; ++i)
		EXPECT_FLOAT_EQ(menu->GetButton(3 + i)->AnchorY, rows[i]) << i;
	EXPECT_EQ(Text(3), "Alpha Stick");
	EXPECT_EQ(Text(4), "Beta Stick");
	EXPECT_EQ(Text(5), "[Selected] None (keyboard and mouse)");

	menu->Select(4);
	F.Accept();
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_EQ(handler->SelectedJoystick, 1);
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller")),
	          handler->GetSelectedJoystickGUID());
	EXPECT_EQ(Text(4), "[Selected] Beta Stick");
	EXPECT_EQ(Text(5), "None (keyboard and mouse)");
	EXPECT_EQ(menu->SelectedIndex, 4);

	F.SetBool("Input", "ShowDeviceGUIDs", true);
	menu->SetUpButtons(false);
	EXPECT_EQ(Text(3), "Alpha Stick (gen, 12340001_ff)");

	menu->Select(5);
	F.Accept();
	EXPECT_EQ(handler->SelectedJoystick, -1);
	EXPECT_EQ(NConfigFile::GetInstance()->GetVariableValue_String(N("Input"), N("Controller")), gNullStr);
}

TEST_F(JoysticksPadTest, TheWizardAsksAGameControllerForItsOwnInputs)
{
	struct Case
	{
		bool Gamepad;
		NDefinedInput First;
	};
	const Case cases[] = {{true, NDefinedInput::Button(EBD_Xbox, 0)}, {false, NDefinedInput::Button(EBD_Joystick, 1)}};
	for (const Case& c : cases)
	{
		inputtest::VirtualPad pad(c.Gamepad ? 0x045e : 0x1234, c.Gamepad ? 0x028e : 0x0003, 6, 15, 1, "Wizard Pad",
		                          c.Gamepad);
		ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
		F.Open(F.Game().GetJoysticksMenu());
		NDefaultJoysticksMenu* menu = F.Top<NDefaultJoysticksMenu>();
		menu->Select(3);
		F.Accept();
		ASSERT_GE(NInputHandler::GetInstance()->SelectedJoystick, 0);
		F.SelectNamed("Wizard");
		F.Accept();
		F.Settle();
		NGlyphWizardMenu* wizard = F.Top<NGlyphWizardMenu>();
		ASSERT_NE(wizard, nullptr);
		EXPECT_EQ(NInputHandler::GetInstance()->IsGameControllerSelected(), c.Gamepad);
		EXPECT_TRUE(wizard->Mappings.Data[0].input == c.First) << "gamepad " << c.Gamepad;
		NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
		F.Settle();
		NInputHandler::GetInstance()->UnassignJoystick();
	}
}
