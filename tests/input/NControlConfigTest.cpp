// The control table: registration, ticks with ramps and 2D controls, queries, binding edits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputBlocker.h"
#include "input/NInputTranslator.h"

using namespace inputtest;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

class ControlConfigTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		H = NInputHandler::GetInstance();
		C = NControlConfig::GetInstance();
		C->RegisterGroup(N("Gameplay"), true, true, false, false);
		for (const char* name : {"Jump", "Enter", "Up", "Down", "Left", "Right"})
			C->RegisterControl(N("Gameplay"), N(name), false);
		C->RegisterGroup(N("Menus"), false, false, true, false);
		C->RegisterControl(N("Menus"), N("Accept"), false);
	}
	void TearDown() override { ResetInput(); }

	// One tick of the given mask on the snapshot as it stands; afterwards that snapshot becomes the
	// previous one, as the next poll would make it.
	void Step(unsigned char mask, float dt = 0.1f)
	{
		Now += dt;
		C->Tick(dt, Now, mask);
		H->PreviousState = H->CurrentState;
	}
	void Press(int key, bool down) { H->CurrentState.Keys[key] = down ? 1 : 0; }

	NInputHandler* H = nullptr;
	NControlConfig* C = nullptr;
	float Now = 0.0f;
};

// A subroutine blocker installed while it lives, blocking while Blocking is set.
class FlagBlocker final : public NInputBlocker
{
public:
	FlagBlocker() { Install(this); }
	~FlagBlocker() override { Install(nullptr); }
	bool IsBlockingInput() override { return Blocking; }
	bool Blocking = false;
};

} // namespace

TEST_F(ControlConfigTest, RegistrationRejectsDuplicatesAndMissingGroups)
{
	EXPECT_EQ(C->RegisterGroup(N("Gameplay"), false, false, true, true), nullptr);
	EXPECT_TRUE(C->GetGroup(N("Gameplay"))->blockedBySubroutines) << "first registration stays in force";
	EXPECT_EQ(C->RegisterControl(N("Nowhere"), N("Jump"), false), nullptr);
	EXPECT_EQ(C->RegisterControl(N("Gameplay"), N("Jump"), false), nullptr);
	EXPECT_EQ(C->RegisterControl2D(N("Nowhere"), N("Up"), N("Down"), N("Right"), N("Left")), nullptr);
	EXPECT_EQ(C->FindControlIndex(N("Gameplay"), N("Enter")), 1);
	EXPECT_EQ(C->FindControlIndex(N("Nowhere"), N("Enter")), -1);
	EXPECT_EQ(C->GetGroupName(7), gEmptyStr);
	EXPECT_EQ(C->GetNumControls(N("Nowhere")), 0);
	EXPECT_TRUE(C->AreAllControlsBoundInGroup(N("Nowhere")));
	EXPECT_FALSE(C->AreAllControlsBoundInGroup(N("Menus")));
}

TEST_F(ControlConfigTest, EngineGroupsTickPerFrameOthersPerStep)
{
	C->AddInputForControl(N("Menus"), N("Accept"), Key(40));
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	Press(40, true);
	Press(44, true);
	Step(2);
	EXPECT_EQ(C->GetValue(N("Menus"), N("Accept")), 0.0f);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 1.0f);
	Step(1);
	EXPECT_EQ(C->GetValue(N("Menus"), N("Accept")), 1.0f);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 1.0f);
	Press(44, false);
	Step(3);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 1.0f) << "mask 3 selects no group";
}

TEST_F(ControlConfigTest, EdgesAndIsUpAnswerFromThePreviousValue)
{
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	Step(2);
	Press(44, true);
	Step(2);
	EXPECT_TRUE(C->IsDownEdge(N("Gameplay"), N("Jump"), 0.5f));
	EXPECT_TRUE(C->IsDown(N("Gameplay"), N("Jump"), 0.5f));
	EXPECT_TRUE(C->IsUp(N("Gameplay"), N("Jump"), 0.5f)) << "IsUp reads the previous value";
	Step(2);
	EXPECT_FALSE(C->IsDownEdge(N("Gameplay"), N("Jump"), 0.5f));
	EXPECT_FALSE(C->IsUp(N("Gameplay"), N("Jump"), 0.5f));
	Press(44, false);
	Step(2);
	EXPECT_TRUE(C->IsUpEdge(N("Gameplay"), N("Jump"), 0.5f));
	EXPECT_FALSE(C->IsDown(N("Missing"), N("Jump"), 0.0f));
	EXPECT_FALSE(C->IsUp(N("Gameplay"), N("Missing"), 0.5f));
}

TEST_F(ControlConfigTest, TwoKeysSumAndRampTowardTheirRawValue)
{
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(40));
	Press(44, true);
	Step(2, 0.25f);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 1.0f);
	Press(40, true);
	Step(2, 0.25f);
	NNamedControl* jump = C->GetGroup(N("Gameplay"))->controls.Data[0];
	EXPECT_EQ(jump->rawValue, 2.0f);
	EXPECT_EQ(jump->value, 1.0f) << "the ramp starts at its initial cap";
	Step(2, 0.25f);
	EXPECT_FLOAT_EQ(jump->value, 1.25f) << "closes dt of the gap per tick";
	Step(2, 0.25f);
	EXPECT_FLOAT_EQ(jump->value, 1.4375f);
	Press(40, false);
	Step(2, 0.25f);
	EXPECT_EQ(jump->value, 1.0f);
	Press(44, false);
	Step(2, 0.25f);
	EXPECT_EQ(jump->value, 0.0f);
	EXPECT_TRUE(std::isinf(jump->rampStartTime));
}

TEST_F(ControlConfigTest, RepeatPulses)
{
	C->AddInputForControl(N("Menus"), N("Accept"), Key(40));
	Press(40, true);
	const float dt = 0.03125f; // exact in binary, so the timer reaches 0 on a whole tick
	std::vector<int> pulses;
	for (int tick = 0; tick < 30; ++tick)
	{
		Step(1, dt);
		if (C->IsRepeating(N("Menus"), N("Accept")))
			pulses.push_back(tick);
	}
	// First tick, then once 0.35 s have passed (12 ticks), then each time 0.075 s have (3 ticks).
	const std::vector<int> expected = {0, 12, 15, 18, 21, 24, 27};
	EXPECT_EQ(pulses, expected);
}

TEST_F(ControlConfigTest, BlockedGroupsAnswerNothingWhileASubroutineBlocks)
{
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	C->AddInputForControl(N("Menus"), N("Accept"), Key(40));
	Press(44, true);
	Press(40, true);
	Step(2);
	Step(1);
	FlagBlocker blocker;
	blocker.Blocking = true;
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 0.0f);
	EXPECT_FALSE(C->IsUp(N("Gameplay"), N("Jump"), 0.5f));
	EXPECT_FALSE(C->IsRepeating(N("Gameplay"), N("Jump")));
	EXPECT_EQ(C->GetValue(N("Menus"), N("Accept")), 1.0f);
	blocker.Blocking = false;
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Jump")), 1.0f);
}

TEST_F(ControlConfigTest, HintedLookUpsAnswerAsTheSearchWhateverTheHint)
{
	// A caller keeps the hint from frame to frame; a hint left from another group, past the end or at
	// another name must never give another control, and a blocked group is still refused.
	const NControlGroup* gameplay = C->GetQueryableGroup(N("Gameplay"));
	ASSERT_NE(gameplay, nullptr);
	const struct
	{
		const char* Label;
		const char* Control;
		uint32_t Hint;
		uint32_t HintAfter;
	} cases[] = {
	    {"a cold hint", "Left", 0, 4},
	    {"a hint at another name", "Left", 2, 4},
	    {"a hint past the end", "Right", 99, 5},
	    {"a hint already right", "Jump", 0, 0},
	    {"an absent name leaves the hint", "Crouch", 3, 3},
	};
	for (const auto& c : cases)
	{
		uint32_t hint = c.Hint;
		EXPECT_EQ(NControlConfig::FindInGroup(gameplay, N(c.Control), hint),
		          NControlConfig::FindInGroup(gameplay, N(c.Control)))
		    << c.Label;
		EXPECT_EQ(hint, c.HintAfter) << c.Label;
	}
	uint32_t none = 7;
	EXPECT_EQ(NControlConfig::FindInGroup(nullptr, N("Jump"), none), nullptr);

	uint32_t groupHint = 1; // "Menus": a hint from another group's look-up
	EXPECT_EQ(C->GetQueryableGroup(N("Gameplay"), groupHint), gameplay);
	EXPECT_EQ(groupHint, 0u);
	EXPECT_EQ(C->GetQueryableGroup(N("Missing"), groupHint), nullptr);
	EXPECT_EQ(groupHint, 0u);
	FlagBlocker blocker;
	blocker.Blocking = true;
	EXPECT_EQ(C->GetQueryableGroup(N("Gameplay"), groupHint), nullptr) << "blocked, found at the hint or not";
	EXPECT_NE(C->GetQueryableGroup(N("Menus"), groupHint), nullptr);
	EXPECT_EQ(groupHint, 1u);
}

TEST_F(ControlConfigTest, TwoDimensionalControl)
{
	C->RegisterControl2D(N("Gameplay"), N("Up"), N("Down"), N("Right"), N("Left"));
	C->AddInputForControl(N("Gameplay"), N("Right"), Key(7));
	C->AddInputForControl(N("Gameplay"), N("Down"), Key(22));
	C->AddInputForControl(N("Gameplay"), N("Left"), Key(4));
	Press(7, true);
	Press(22, true);
	Step(2);
	EXPECT_NEAR(C->GetValue(N("Gameplay"), N("Right")), 0.7071f, 1e-4f);
	EXPECT_NEAR(C->GetValue(N("Gameplay"), N("Down")), 0.7071f, 1e-4f);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Up")), 0.0f);
	// Engine ticks leave 2D controls alone.
	Press(22, false);
	Step(1);
	EXPECT_NEAR(C->GetValue(N("Gameplay"), N("Down")), 0.7071f, 1e-4f);
	// A reversal restarts the ramp.
	NControl2D* c2 = C->controls2D.Data[0];
	Step(2);
	c2->rampStartTime = 0.0f;
	Press(7, false);
	Press(4, true);
	Step(2);
	EXPECT_TRUE(std::isinf(c2->rampStartTime));
	EXPECT_NEAR(C->GetValue(N("Gameplay"), N("Left")), 1.0f, 1e-6f);
}

TEST_F(ControlConfigTest, TwoDimensionalControlWithMissingPartsIsSkipped)
{
	ASSERT_NE(C->RegisterControl2D(N("Gameplay"), N("Up"), N("Down"), N("Right"), N("Sideways")), nullptr);
	C->AddInputForControl(N("Gameplay"), N("Right"), Key(7));
	Press(7, true);
	Step(2);
	EXPECT_EQ(C->GetValue(N("Gameplay"), N("Right")), 1.0f) << "keeps its own value";
}

TEST_F(ControlConfigTest, BindingMovesWithinAGroupUnlessAMutualRuleAllowsSharing)
{
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	C->AddInputForControl(N("Gameplay"), N("Enter"), Key(44));
	EXPECT_EQ(C->GetControl(N("Gameplay"), N("Jump"))->boundInputs.Count, 0u);
	EXPECT_EQ(C->GetControl(N("Gameplay"), N("Enter"))->boundInputs.Count, 1u);

	NUtilVector<NHashedString> shared;
	shared.push(N("Jump"));
	shared.push(N("Enter"));
	C->RegisterMutualInputRule(N("Gameplay"), shared);
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	EXPECT_EQ(C->GetControl(N("Gameplay"), N("Jump"))->boundInputs.Count, 1u);
	EXPECT_EQ(C->GetControl(N("Gameplay"), N("Enter"))->boundInputs.Count, 1u);

	// Binding again moves the input to the end, never twice.
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(40));
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	const NInputControl* jump = C->GetControl(N("Gameplay"), N("Jump"));
	ASSERT_EQ(jump->boundInputs.Count, 2u);
	EXPECT_EQ(jump->boundInputs.Data[1], Key(44));
	EXPECT_EQ(jump->translatedInputs.Count, 2u);

	// Another group is not touched.
	C->AddInputForControl(N("Menus"), N("Accept"), Key(44));
	EXPECT_EQ(C->GetControl(N("Gameplay"), N("Jump"))->boundInputs.Count, 2u);
}

TEST_F(ControlConfigTest, TranslationsOfTheSelectedDeviceRewriteTranslatedInputs)
{
	C->AddInputForControl(N("Gameplay"), N("Jump"), NDefinedInput::Button(EBD_Xbox, 0));
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	NInputTranslator::GetInstance()->AddTranslationForSelectedDevice(NDefinedInput::Button(EBD_Xbox, 0),
	                                                                 NDefinedInput::Button(EBD_Joystick, 2));
	C->ApplyTranslations();
	const NInputControl* jump = C->GetControl(N("Gameplay"), N("Jump"));
	EXPECT_EQ(jump->translatedInputs.Data[0], NDefinedInput::Button(EBD_Joystick, 2));
	EXPECT_EQ(jump->translatedInputs.Data[1], Key(44));
	EXPECT_EQ(jump->boundInputs.Data[0], NDefinedInput::Button(EBD_Xbox, 0));
}

TEST_F(ControlConfigTest, PrimaryDeviceFollowsTheInputThatMovedLast)
{
	int changes = 0;
	EHighLevelDevice seenFrom = EHLD_None;
	EHighLevelDevice seenTo = EHLD_None;
	FakeInputHost host;
	host.DeviceChanged = [&](EHighLevelDevice from, EHighLevelDevice to)
	{
		++changes;
		seenFrom = from;
		seenTo = to;
	};
	C->primaryDevice = EHLD_KeyboardMouse;
	C->AddInputForControl(N("Gameplay"), N("Jump"), Key(44));
	C->AddInputForControl(N("Gameplay"), N("Jump"), NDefinedInput::Button(EBD_Xbox, 0));
	H->ControllerSlot = 0;
	H->CurrentState.PadButtons.setSize(NumPadButtons);
	for (uint32_t i = 0; i < NumPadButtons; ++i)
		H->CurrentState.PadButtons.Data[i] = 0;
	Step(2);
	EXPECT_EQ(changes, 0);
	H->CurrentState.PadButtons.Data[0] = 1;
	Step(2);
	EXPECT_EQ(changes, 1);
	EXPECT_EQ(seenFrom, EHLD_KeyboardMouse);
	EXPECT_EQ(seenTo, EHLD_Xbox);
	EXPECT_EQ(C->GetBestInputForControl(N("Gameplay"), N("Jump")), NDefinedInput::Button(EBD_Xbox, 0));
	Step(2);
	EXPECT_EQ(changes, 1) << "a held button stamps only when it goes down";
	EXPECT_TRUE(C->AreAnyInputsActive());
}

TEST_F(ControlConfigTest, BestInputPerFamily)
{
	NInputControl control;
	EXPECT_EQ(control.GetBestInput(EHLD_Xbox).type, EIT_None) << "empty list";
	control.translatedInputs.push(Key(40));
	control.translatedInputs.push(NDefinedInput::Button(EBD_Xbox, 0));
	control.translatedInputs.push(Key(88));
	EXPECT_EQ(control.GetBestInput(EHLD_Xbox), NDefinedInput::Button(EBD_Xbox, 0));
	EXPECT_EQ(control.GetBestInput(EHLD_Joystick), Key(40)) << "no joystick input: the first";
	EXPECT_EQ(control.GetBestInput(EHLD_KeyboardMouse), Key(40));
	control.translatedInputs.Data[2].changeTime = 3.0f;
	EXPECT_EQ(control.GetBestInput(EHLD_KeyboardMouse), Key(88));
}

TEST_F(ControlConfigTest, RecordingHeaderSkipsExcludedGroupsButKeepsIndices)
{
	NUtilVector<NHashedString> excluded;
	excluded.push(N("Gameplay"));
	NUtilVector<RecChannel> channels;
	C->ExportRecordableDataHeader(channels, excluded);
	ASSERT_EQ(channels.Count, 1u);
	EXPECT_EQ(channels.Data[0].group, 1);
	EXPECT_EQ(channels.Data[0].control, 0);
	// Channels addressing nothing are ignored rather than read through.
	RecChannel bad;
	bad.group = 9;
	bad.control = 0;
	bad.value = 1.0f;
	channels.push(bad);
	C->ImportRecordableDataFrame(channels);
	C->ExportRecordableDataFrameDelta(channels);
	EXPECT_EQ(channels.Data[1].value, 1.0f);
}

TEST_F(ControlConfigTest, StateString)
{
	bool unused = false;
	C->GetGroup(N("Menus"))->controls.Data[0]->value = 0.5f;
	const NString text = C->GetInputStateString(unused);
	EXPECT_NE(std::string(text.getString()).find("Menus.Accept: 0.5000 ()\n"), std::string::npos);
}

TEST_F(ControlConfigTest, KeyFromTheWindowGivesOneEdgeThenRepeats)
{
	ResetInput();
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	H = NInputHandler::GetInstance();
	C = NControlConfig::GetInstance();
	NEngineControls::CreateControls();
	C->ResetToDefaults();
	auto frame = [this](float dt)
	{
		SDL_PumpEvents();
		H->poll(dt, C->primaryDevice);
		H->TryCachingRestingAxes();
		H->ModifyInput();
		Now += dt;
		C->Tick(dt, Now, 1);
	};
	frame(0.0f);
	frame(0.0f);
	ASSERT_TRUE(window.KeyDown("Return", SDL_SCANCODE_RETURN));
	int edges = 0;
	std::vector<int> pulses;
	for (int tick = 0; tick < 20; ++tick)
	{
		frame(0.05f);
		edges += C->IsDownEdge(N("Menus"), N("Accept"), 0.5f) ? 1 : 0;
		if (C->IsRepeating(N("Menus"), N("Accept")))
			pulses.push_back(tick);
	}
	// A second key of the same control adds to its raw value.
	ASSERT_TRUE(window.KeyDown("KP_Enter", SDL_SCANCODE_KP_ENTER));
	frame(0.05f);
	EXPECT_EQ(C->GetGroup(N("Menus"))->controls.Data[5]->rawValue, 2.0f);
	ASSERT_TRUE(window.KeyUp("KP_Enter", SDL_SCANCODE_KP_ENTER));
	ASSERT_TRUE(window.KeyUp("Return", SDL_SCANCODE_RETURN));
	frame(0.05f);
	EXPECT_EQ(edges, 1);
	// At 0.05 s per frame: the edge, then 0.35 s later (7 frames), then every 0.075 s rounded up to
	// whole frames (2 frames).
	const std::vector<int> expected = {0, 7, 9, 11, 13, 15, 17, 19};
	EXPECT_EQ(pulses, expected);
	EXPECT_TRUE(C->IsUpEdge(N("Menus"), N("Accept"), 0.5f));
	EXPECT_EQ(C->primaryDevice, EHLD_KeyboardMouse);
}

TEST_F(ControlConfigTest, QuickTapsAndClicksFromTheWindowAreOnePressEach)
{
	ResetInput();
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	H = NInputHandler::GetInstance();
	C = NControlConfig::GetInstance();
	C->RegisterGroup(N("Menus"), false, false, true, false);
	for (const char* name : {"Accept", "Select", "Context"})
		C->RegisterControl(N("Menus"), N(name), false);
	C->AddInputForControl(N("Menus"), N("Accept"), Key(SDL_SCANCODE_X));
	C->AddInputForControl(N("Menus"), N("Select"), NDefinedInput::Button(EBD_Mouse, 0));
	C->AddInputForControl(N("Menus"), N("Context"), NDefinedInput::Button(EBD_Mouse, 1));
	// A frame as the program runs it: the queue is emptied, then one poll and the engine tick.
	auto frame = [this]()
	{
		SDL_Event event;
		while (SDL_PollEvent(&event))
		{
		}
		H->poll(0.016f, C->primaryDevice);
		Now += 0.016f;
		C->Tick(0.016f, Now, 1);
	};
	frame();
	frame();

	// Press and release both reach SDL before the next poll: the press shows for one poll, the
	// release in the one after.
	const struct
	{
		const char* What;
		const char* Control;
		std::function<bool()> Send;
	} rows[] = {
	    {"key tap", "Accept", [&window]() { return window.Tap("x", SDL_SCANCODE_X); }},
	    {"left click", "Select", [&window]() { return window.Click(1); }},
	    {"right click", "Context", [&window]() { return window.Click(3); }},
	};
	for (const auto& row : rows)
	{
		const int count = row.Control == std::string("Accept") ? 10 : 6;
		for (int i = 0; i < count; ++i)
		{
			ASSERT_TRUE(row.Send()) << row.What << " " << i << " never arrived";
			frame();
			EXPECT_TRUE(C->IsDownEdge(N("Menus"), N(row.Control), 0.5f)) << row.What << " " << i;
			frame();
			EXPECT_TRUE(C->IsUpEdge(N("Menus"), N(row.Control), 0.5f)) << row.What << " " << i;
			frame();
			EXPECT_TRUE(C->IsUp(N("Menus"), N(row.Control), 0.5f)) << row.What << " " << i;
			EXPECT_FALSE(C->IsDownEdge(N("Menus"), N(row.Control), 0.5f)) << row.What << " " << i;
		}
	}
	EXPECT_EQ(H->CurrentState.Keys[SDL_SCANCODE_X], 0);
	EXPECT_EQ(H->CurrentState.Mouse.buttons, 0u);
}

// On a slow frame a key's release and its next press can both arrive between two polls, the snapshot
// before them showing it held (or a quick tap whose release it hid): the snapshot after them shows the
// release and the one after that the press, so every reader counts one new press, a poll late. Events
// SDL makes up itself (a held key's repeats; the release of every held key when the window loses the
// keyboard and a modifier's press when it comes back) are no press. Each frame ticks the per-frame
// group once and the per-step group twice, as a slow frame catching up does.
TEST_F(ControlConfigTest, ALetGoAndANewPressBetweenPollsAreOneNewPress)
{
	ResetInput();
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	H = NInputHandler::GetInstance();
	C = NControlConfig::GetInstance();
	C->RegisterGroup(N("Menus"), false, false, true, false);
	C->RegisterGroup(N("Gameplay"), true, true, false, false);
	for (const char* name : {"Accept", "Select", "Modifier"})
	{
		C->RegisterControl(N("Menus"), N(name), false);
		C->RegisterControl(N("Gameplay"), N(name), false);
	}
	for (const char* group : {"Menus", "Gameplay"})
	{
		C->AddInputForControl(N(group), N("Accept"), Key(SDL_SCANCODE_X));
		C->AddInputForControl(N(group), N("Select"), NDefinedInput::Button(EBD_Mouse, 0));
		C->AddInputForControl(N(group), N("Modifier"), Key(SDL_SCANCODE_LSHIFT));
	}
	// One frame, read as a letter per control: P pressed, R released, H held, U up; the step group must
	// read the same, its press on one step only.
	auto frame = [this](const char* control, std::string& steps)
	{
		SDL_Event event;
		while (SDL_PollEvent(&event))
		{
		}
		H->poll(0.016f, C->primaryDevice);
		Now += 0.016f;
		C->Tick(0.016f, Now, 1);
		int presses = 0;
		int releases = 0;
		for (int step = 0; step < 2; ++step)
		{
			C->Tick(0.008f, Now, 2);
			presses += C->IsDownEdge(N("Gameplay"), N(control), 0.5f) ? 1 : 0;
			releases += C->IsUpEdge(N("Gameplay"), N(control), 0.5f) ? 1 : 0;
		}
		const bool down = C->IsDown(N("Gameplay"), N(control), 0.5f);
		steps += presses > 1 ? '2' : presses == 1 ? 'P' : releases > 0 ? 'R' : down ? 'H' : 'U';
		if (C->IsDownEdge(N("Menus"), N(control), 0.5f))
			return 'P';
		if (C->IsUpEdge(N("Menus"), N(control), 0.5f))
			return 'R';
		return C->IsDown(N("Menus"), N(control), 0.5f) ? 'H' : 'U';
	};
	const SDL_Scancode x = SDL_SCANCODE_X;
	const SDL_Scancode shift = SDL_SCANCODE_LSHIFT;
	// SDL's own events as it queues them, through its queue and the handler's watch; SDL's keyboard
	// state is left as it stands.
	const Uint32 windowID = SDL_GetWindowID(window.Get());
	auto pushKey = [windowID](Uint32 type, SDL_Scancode code, int repeat)
	{
		SDL_Event event = {};
		event.type = type;
		event.key.windowID = windowID;
		event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.key.repeat = static_cast<Uint8>(repeat);
		event.key.keysym.scancode = code;
		return SDL_PushEvent(&event) == 1;
	};
	auto pushFocus = [windowID](SDL_WindowEventID what)
	{
		SDL_Event event = {};
		event.type = SDL_WINDOWEVENT;
		event.window.windowID = windowID;
		event.window.event = static_cast<Uint8>(what);
		return SDL_PushEvent(&event) == 1;
	};
	auto key = [&window](const char* name, SDL_Scancode code, bool down)
	{ return down ? window.KeyDown(name, code) : window.KeyUp(name, code); };

	const struct
	{
		const char* What;
		const char* Control;
		// Brings the input to the state the first frame reads; then that frame reads Before.
		std::function<bool()> Setup;
		char Before;
		// Everything that arrives before the next poll.
		std::function<bool()> Between;
		// What the frames after read, one letter each.
		const char* After;
		// Lets go of whatever is still held.
		std::function<bool()> Teardown;
	} rows[] = {
	    {"key held, let go and pressed again", "Accept", [&]() { return key("x", x, true); }, 'P',
	     [&]() { return key("x", x, false) && key("x", x, true); }, "RPHH", [&]() { return key("x", x, false); }},
	    {"key held, let go, pressed again and let go", "Accept", [&]() { return key("x", x, true); }, 'P',
	     [&]() { return key("x", x, false) && key("x", x, true) && key("x", x, false); }, "RPRU",
	     []() { return true; }},
	    {"key tapped, then pressed again", "Accept", [&]() { return window.Tap("x", x); }, 'P',
	     [&]() { return key("x", x, true); }, "RPHH", [&]() { return key("x", x, false); }},
	    {"key tapped twice", "Accept", [&]() { return window.Tap("x", x); }, 'P', [&]() { return window.Tap("x", x); },
	     "RPRU", []() { return true; }},
	    {"button held, let go and pressed again", "Select", [&]() { return window.MouseButton(1, true); }, 'P',
	     [&]() { return window.MouseButton(1, false) && window.MouseButton(1, true); }, "RPHH",
	     [&]() { return window.MouseButton(1, false); }},
	    {"button clicked, then pressed again", "Select", [&]() { return window.Click(1); }, 'P',
	     [&]() { return window.MouseButton(1, true); }, "RPHH", [&]() { return window.MouseButton(1, false); }},
	    {"key held, repeating", "Accept", [&]() { return key("x", x, true); }, 'P',
	     [&]() { return pushKey(SDL_KEYDOWN, x, 1) && pushKey(SDL_KEYDOWN, x, 1); }, "HH",
	     [&]() { return key("x", x, false); }},
	    {"modifier held while the keyboard goes to another window and back", "Modifier",
	     [&]() { return key("Shift_L", shift, true); }, 'P', [&window]() { return window.FocusAwayAndBack(); }, "HH",
	     [&]() { return key("Shift_L", shift, false); }},
	    {"key held, let go and pressed again as SDL gives a focus change", "Accept",
	     [&]() { return key("x", x, true); }, 'P',
	     [&]()
	     {
		     return pushKey(SDL_KEYUP, x, 0) && pushFocus(SDL_WINDOWEVENT_FOCUS_LOST) &&
		            pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED) && pushKey(SDL_KEYDOWN, x, 0);
	     },
	     "HH", [&]() { return key("x", x, false); }},
	};
	std::string unused;
	frame("Accept", unused);
	frame("Accept", unused);
	for (const auto& row : rows)
	{
		ASSERT_TRUE(row.Setup()) << row.What;
		std::string steps;
		EXPECT_EQ(frame(row.Control, steps), row.Before) << row.What;
		ASSERT_TRUE(row.Between()) << row.What;
		std::string read;
		for (size_t i = 0; row.After[i] != '\0'; ++i)
			read += frame(row.Control, steps);
		EXPECT_EQ(read, row.After) << row.What << ": the frames after read P pressed, R released, H held, U up";
		EXPECT_EQ(steps, row.Before + std::string(row.After)) << row.What << ": the per-step group (2: two presses)";
		ASSERT_TRUE(row.Teardown()) << row.What;
		frame(row.Control, unused);
		frame(row.Control, unused);
	}
	EXPECT_EQ(H->CurrentState.Keys[SDL_SCANCODE_X], 0);
	EXPECT_EQ(H->CurrentState.Mouse.buttons, 0u);
}
