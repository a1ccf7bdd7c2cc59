// The game's control groups and default bindings in the control configuration.
#include <gtest/gtest.h>

#include "FakeInputHost.h"
#include "app/TavrinGame.h"
#include "input/NControlConfig.h"
#include "input/NDefinedInput.h"
#include "input/NInputControl.h"
#include "input/NCachedControlString.h"
#include "sequences/IntroScene.h"

namespace
{

// Builds the game's control groups and default bindings in a new configuration singleton for each
// test, then compares what it holds with fixed expectations. The fixture makes the groups first
// and sets the callback that supplies the bindings next, so that the reset has both to work with.
// The helpers search and count inputs by group and control name in that same singleton. The last
// test carries the bindings one step further, into the intro's text, where control names in braces
// turn into key prompts.
bool Holds(const char* group, const char* control, const NDefinedInput& input)
{
	NInputControl* bound = NControlConfig::GetInstance()->GetControl(NHashedString(group), NHashedString(control));
	// A control that can't be found answers false, just like one without the input, so a false
	// alone doesn't prove that the control exists.
	if (bound == nullptr)
		return false;
	for (uint32_t i = 0; i < bound->boundInputs.Count; ++i)
		if (bound->boundInputs.Data[i] == input)
			return true;
	return false;
}

// Sums the inputs of the named controls; one bound to two of them counts twice. Each name must
// belong to an existing control, because the lookup's result is used directly.
int InputCount(const char* group, std::initializer_list<const char*> controls)
{
	int count = 0;
	for (const char* control : controls)
		count += static_cast<int>(
		    NControlConfig::GetInstance()->GetControl(NHashedString(group), NHashedString(control))->boundInputs.Count);
	return count;
}

class GameControls : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The old configuration goes first, so that groups or bindings left by an earlier test
		// can't shift the indices and counts checked here.
		NControlConfig::DestroyInstance();
		Game.CreateControls();
		// The configuration asks the game for its defaults through the input host.
		Host.Bindings = [this] { Game.SetUpDefaultControlBindings(); };
		// Has to come last: it leads to Host.Bindings, which binds to controls that must exist by
		// then.
		NControlConfig::GetInstance()->ResetToDefaults();
	}
	void TearDown() override { NControlConfig::DestroyInstance(); }
	TavrinGame Game;
	inputtest::FakeInputHost Host;
};

} // namespace

TEST_F(GameControls, GroupsComeBeforeTheEnginesWithTheirControls)
{
	NControlConfig* config = NControlConfig::GetInstance();
	// A lower bound, because only the places of the game's three groups, 0 to 2, are fixed here.
	ASSERT_GE(config->GetNumGroups(), 7);
	EXPECT_EQ(config->GetGroupName(0), NHashedString("Gameplay"));
	EXPECT_EQ(config->GetGroupName(1), NHashedString("Overworld"));
	EXPECT_EQ(config->GetGroupName(2), NHashedString("General"));
	const char* gameplay[] = {"MoveLeft", "MoveRight", "Enter",     "JumpDown", "CrouchOnly",
	                          "Jump",     "Interact",  "AltWeapon", "Bomb",     "Status"};
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(config->GetControlName(NHashedString("Gameplay"), i), NHashedString(gameplay[i])) << i;
	const char* overworld[] = {"MoveWest", "MoveEast", "MoveNorth", "MoveSouth"};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(config->GetControlName(NHashedString("Overworld"), i), NHashedString(overworld[i])) << i;
	// The default bindings still name this group, but with no such group their two inputs land
	// nowhere.
	EXPECT_EQ(config->GetGroup(NHashedString("GameUtil")), nullptr);
}

TEST_F(GameControls, DefaultsKeepEachKeyWhereTheLastBindingPutIt)
{
	// Keyboard button numbers agree with SDL's scancodes: 6 is C and 224 is the left Ctrl key.
	const NDefinedInput keyC = NDefinedInput::Button(EBD_Keyboard, 6);
	const NDefinedInput leftCtrl = NDefinedInput::Button(EBD_Keyboard, 224);
	// Binding C to AltWeapon takes it away from CrouchOnly in the same group, while CrouchOnly
	// keeps its other inputs.
	EXPECT_TRUE(Holds("Gameplay", "AltWeapon", keyC));
	EXPECT_FALSE(Holds("Gameplay", "CrouchOnly", keyC));
	EXPECT_TRUE(Holds("Gameplay", "CrouchOnly", leftCtrl));
	EXPECT_TRUE(Holds("Gameplay", "CrouchOnly", NDefinedInput::Axis(EIA_XboxLT, 1.0f)));
	EXPECT_TRUE(Holds("Gameplay", "CrouchOnly", NDefinedInput::Button(EBD_Joystick, 7)));
	// One pad button stays on both MoveLeft and MoveWest, as the two controls are in different
	// groups.
	EXPECT_TRUE(Holds("Gameplay", "MoveLeft", NDefinedInput::Button(EBD_Xbox, 13)));
	EXPECT_TRUE(Holds("Overworld", "MoveWest", NDefinedInput::Button(EBD_Xbox, 13)));
	// 79 land: 21 + 15 + 15 in Gameplay less C, which moved, and 28 in Overworld; GameUtil's two are dropped.
	EXPECT_EQ(InputCount("Gameplay", {"MoveLeft", "MoveRight", "Enter", "JumpDown", "CrouchOnly", "Jump", "Interact",
	                                  "AltWeapon", "Bomb", "Status"}),
	          50);
	EXPECT_EQ(InputCount("Overworld", {"MoveWest", "MoveEast", "MoveNorth", "MoveSouth"}), 28);
}

TEST_F(GameControls, JumpAndEnterShareAKeyOtherControlsTakeIt)
{
	NControlConfig* config = NControlConfig::GetInstance();
	const NDefinedInput keyJ = NDefinedInput::Button(EBD_Keyboard, 13);
	config->AddInputForControl(NHashedString("Gameplay"), NHashedString("Jump"), keyJ);
	config->AddInputForControl(NHashedString("Gameplay"), NHashedString("Enter"), keyJ);
	EXPECT_TRUE(Holds("Gameplay", "Jump", keyJ));
	EXPECT_TRUE(Holds("Gameplay", "Enter", keyJ));
	// Bomb isn't part of the sharing, so it takes the key from both holders. The checks before
	// this show that there was something to take.
	config->AddInputForControl(NHashedString("Gameplay"), NHashedString("Bomb"), keyJ);
	EXPECT_TRUE(Holds("Gameplay", "Bomb", keyJ));
	EXPECT_FALSE(Holds("Gameplay", "Jump", keyJ));
	EXPECT_FALSE(Holds("Gameplay", "Enter", keyJ));
}

// A page of the intro names the keys bound to the game's controls: each "{Control}" of the "Gameplay"
// group becomes the prompt of its bound input, as a door's prompt names it; what is not a closed brace
// around a control's name stays as written.
TEST_F(GameControls, AnIntroPageNamesTheBoundKeysOfItsControls)
{
	// Makes the expected text from the live binding, so the rows name no key and survive a changed
	// default. The returned string copies the characters before the local cached object is gone.
	const auto prompt = [](const char* control)
	{
		NCachedControlString cached;
		cached.group = NHashedString("Gameplay");
		cached.control = NHashedString(control);
		cached.brackets = true;
		return std::string(cached.GetString(nullptr)->getString());
	};
	const std::string interact = prompt("Interact");
	// Empty or equal prompts would let rows pass even if names were dropped or mixed up.
	ASSERT_FALSE(interact.empty());
	ASSERT_NE(interact, prompt("Enter")) << "two controls, two keys";

	struct Row
	{
		const char* Name;
		const char* Text;
		std::string Expected;
	};
	// In the last row the first brace is followed by another brace, not a name, so it stays and
	// the inner pair resolves: with a prompt P, "{{Interact}" becomes "{P".
	const Row rows[] = {
	    {"one control", "{Interact} strikes", interact + " strikes"},
	    {"two controls in a line", "Hold {Enter} or {JumpDown}.",
	     "Hold " + prompt("Enter") + " or " + prompt("JumpDown") + "."},
	    {"no code", "A plain line.", "A plain line."},
	    {"unclosed", "Press {Interact now", "Press {Interact now"},
	    {"empty pair", "Press {} now", "Press {} now"},
	    {"no such control", "Press {Fly} to fly", "Press {Fly} to fly"},
	    {"a brace inside", "{{Interact}", "{" + interact},
	};
	for (const Row& row : rows)
	{
		const NString resolved = IntroScene::ResolveControls(NString(row.Text));
		// A null buffer counts as empty text, since a std::string can't be built from null.
		EXPECT_EQ(std::string(resolved.getString() != nullptr ? resolved.getString() : ""), row.Expected) << row.Name;
	}
}
