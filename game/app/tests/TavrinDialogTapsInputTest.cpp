// The player's dialog box reads each key press once, with real keys sent through the X server into a
// focused window and the game's default bindings: frames as the program runs them (the frame time turned
// into fixed steps by the game's own clock, the poll and the per-frame groups, each step's groups and
// the dialog's tap, then the frame's end), at every frame time from none to far more than a step.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "app/TavrinGame.h"
#include "components/NControllerComponent.h"
#include "core/NEntity.h"
#include "input/NControlConfig.h"
#include "input/NInputHost.h"
#include "input/NInputHandler.h"
#include "ui/NDialogConsumerComponent.h"

using namespace inputtest;

namespace
{

using Tap = TavrinPlayerHost::DialogTap;

class DialogTaps : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		Game.CreateControls();
		// ResetInput empties the input host: the game's bindings come through this test's own.
		NInputHost::Install(&Host);
		Host.Bindings = [this] { Game.SetUpDefaultControlBindings(); };
		NControlConfig::GetInstance()->ResetToDefaults();
		Game.FixedGameStep = 1.0f / 60.0f;
		Game.bStartupThrottlingDone = true;
		Hero = new NEntity(EEnforcement_None);
		Dialog = Hero->AddComponent<NDialogConsumerComponent>();
		Dialog->MainText = NString("Hello there");
		Controls = Hero->AddComponent<NPlayerControllerComponent>();
	}
	void TearDown() override
	{
		delete Hero;
		ResetInput();
	}

	// One frame of the given length as the program runs it; appends the taps its steps took.
	void Frame(float seconds, std::vector<Tap>& taps)
	{
		NInputHandler* handler = NInputHandler::GetInstance();
		NControlConfig* config = NControlConfig::GetInstance();
		Game.TrueDelta = seconds;
		Game.AdvanceClocks();
		SDL_PumpEvents();
		handler->poll(Game.FrameDelta, config->primaryDevice);
		handler->TryCachingRestingAxes();
		handler->ModifyInput();
		config->Tick(Game.FrameDelta, Game.EngineTime, 1);
		for (int32_t i = 0; i < Game.StepCount; ++i)
		{
			Game.GameTime += Game.FixedStep;
			config->Tick(Game.FixedStep, Game.GameTime, 2);
			const Tap tap = Game.playerHost.TakeDialogTap(Controls);
			if (tap != Tap::None)
				taps.push_back(tap);
		}
		Game.playerHost.ReadDialogTapsAtFrameEnd(Hero);
	}

	TavrinGame Game;
	FakeInputHost Host;
	NEntity* Hero = nullptr;
	NDialogConsumerComponent* Dialog = nullptr;
	NControllerComponent* Controls = nullptr;
};

const char* Name(Tap tap)
{
	switch (tap)
	{
	case Tap::Up:
		return "Up";
	case Tap::Down:
		return "Down";
	case Tap::Back:
		return "Back";
	case Tap::Advance:
		return "Advance";
	default:
		return "None";
	}
}

std::string Names(const std::vector<Tap>& taps)
{
	std::string names;
	for (Tap tap : taps)
		names += (names.empty() ? "" : " ") + std::string(Name(tap));
	return names;
}

} // namespace

TEST_F(DialogTaps, EachPressActsOnceHoweverFramesAndStepsFall)
{
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	struct Key
	{
		const char* name;
		SDL_Scancode code;
	};
	const Key down{"Down", SDL_SCANCODE_DOWN}, up{"Up", SDL_SCANCODE_UP}, ret{"Return", SDL_SCANCODE_RETURN},
	    escape{"Escape", SDL_SCANCODE_ESCAPE}, tab{"Tab", SDL_SCANCODE_TAB}, space{"space", SDL_SCANCODE_SPACE};
	// One action of a row: a key tapped (pressed and released before the next frame), pressed or
	// released, or a frame of that many seconds.
	struct Action
	{
		char kind; // 't' tap, 'd' down, 'u' up, 'f' frame
		Key key;
		float seconds;
	};
	const auto tapKey = [](const Key& k) { return Action{'t', k, 0.0f}; };
	const auto press = [](const Key& k) { return Action{'d', k, 0.0f}; };
	const auto release = [](const Key& k) { return Action{'u', k, 0.0f}; };
	const auto frame = [](float s) { return Action{'f', {"", SDL_SCANCODE_UNKNOWN}, s}; };
	const float normal = 1.0f / 60.0f, slow = 0.07f, tiny = 0.001f, huge = 0.3f;
	struct Row
	{
		const char* what;
		std::vector<Action> actions;
		std::vector<Tap> expected;
	};
	const Row rows[] = {
	    {"a press and release within one frame", {tapKey(down), frame(normal), frame(normal)}, {Tap::Down}},
	    {"a press held across the four steps of a slow frame",
	     {press(ret), frame(slow), frame(normal), release(ret), frame(normal)},
	     {Tap::Advance}},
	    {"a press held across a huge frame (18 steps)",
	     {press(down), frame(huge), release(down), frame(normal)},
	     {Tap::Down}},
	    {"a held key let go and pressed again in one slow frame",
	     {press(ret), frame(normal), release(ret), press(ret), frame(slow), frame(slow), release(ret), frame(normal)},
	     {Tap::Advance, Tap::Advance}},
	    {"frame time 0 (one step of none)", {tapKey(escape), frame(0.0f), frame(0.0f)}, {Tap::Back}},
	    {"a tiny frame with no step: the tap waits for the next step",
	     {tapKey(escape), frame(tiny), frame(tiny), frame(normal), frame(normal)},
	     {Tap::Back}},
	    {"a press in a tiny frame held into the next",
	     {press(ret), frame(tiny), frame(normal), release(ret), frame(normal)},
	     {Tap::Advance}},
	    {"\"Gameplay\" (Status) in a slow frame", {tapKey(tab), frame(slow), frame(slow)}, {Tap::Back}},
	    {"\"Gameplay\" (Jump) pressed in a tiny frame",
	     {press(space), frame(tiny), frame(normal), release(space), frame(normal)},
	     {Tap::Advance}},
	    {"a key both \"NavUp\" and \"Enter\" moves the selection only",
	     {tapKey(up), frame(slow), frame(normal)},
	     {Tap::Up}},
	    {"the same, pressed in a tiny frame and held into the next",
	     {press(up), frame(tiny), frame(normal), release(up), frame(normal)},
	     {Tap::Up}},
	};
	std::vector<Tap> settle;
	for (const Row& row : rows)
	{
		// Two quiet frames first: nothing is held and nothing waits.
		settle.clear();
		Frame(normal, settle);
		Frame(normal, settle);
		EXPECT_TRUE(settle.empty()) << row.what << ": before the row " << Names(settle);
		std::vector<Tap> taps;
		for (const Action& action : row.actions)
		{
			if (action.kind == 'f')
				Frame(action.seconds, taps);
			else if (action.kind == 't')
				ASSERT_TRUE(window.Tap(action.key.name, action.key.code)) << row.what;
			else if (action.kind == 'd')
				ASSERT_TRUE(window.KeyDown(action.key.name, action.key.code)) << row.what;
			else
				ASSERT_TRUE(window.KeyUp(action.key.name, action.key.code)) << row.what;
		}
		EXPECT_EQ(Names(taps), Names(row.expected)) << row.what;
	}
}

TEST_F(DialogTaps, ATapInAFrameWithoutAStepKeepsThePauseMenuShut)
{
	FocusedWindow window;
	ASSERT_TRUE(window.Ok()) << "needs an X display and xdotool";
	std::vector<Tap> taps;
	// Shown whole and free to close.
	Dialog->RevealedCount = Dialog->MainText.GetPercLength();
	Dialog->TransitionTimer = 0.0f;
	Dialog->InputLock = -1.0f;
	Frame(1.0f / 60.0f, taps);
	Game.bSuppressPauseMenu = false;
	ASSERT_TRUE(window.Tap("Escape", SDL_SCANCODE_ESCAPE));
	Frame(0.001f, taps);
	EXPECT_TRUE(Game.bSuppressPauseMenu) << "the dialog keeps the press it takes at the next step";
	EXPECT_TRUE(taps.empty());
	Frame(1.0f / 60.0f, taps);
	EXPECT_EQ(Names(taps), "Back");

	// Without a dialog the frame's taps are play's and wait for nothing.
	Dialog->MainText = NString();
	Game.bSuppressPauseMenu = false;
	ASSERT_TRUE(window.Tap("Escape", SDL_SCANCODE_ESCAPE));
	Frame(0.001f, taps);
	EXPECT_FALSE(Game.bSuppressPauseMenu);
}
