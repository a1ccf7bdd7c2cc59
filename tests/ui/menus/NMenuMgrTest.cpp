// The menu manager's queue, fades, slide, colour and backdrop opacity, driven with explicit engine
// times and menus that record the messages they receive.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "support/LogCapture.h"
#include "ui/NMenuMgr.h"

using menutest::RecordingMenu;
using Log = std::vector<std::string>;

namespace
{

class MenuMgrTest : public testing::Test
{
protected:
	RecordingMenu* Menu(const char* name) { return new RecordingMenu(Messages, name); }
	// Opens a menu and runs the fades to their end with three updates a second apart from time t,
	// which then names the next free second; the log is emptied.
	RecordingMenu* OpenSettled(const char* name, float& t)
	{
		RecordingMenu* menu = Menu(name);
		Mgr->OpenMenu(menu, MenuNav_Forward);
		for (int i = 0; i < 3; ++i, t += 1.0f)
			Mgr->Update(t);
		Messages.clear();
		return menu;
	}

	// Before the environment, whose end closes the menus that write to it.
	Log Messages;
	menutest::MenuEnvironment Env;
	NMenuMgr* Mgr = NMenuMgr::GetInstance();
};

} // namespace

TEST_F(MenuMgrTest, OpeningOnAnEmptyStackRunsAtOnceAndFadesIn)
{
	RecordingMenu* a = Menu("A");
	Mgr->OpenMenu(a, MenuNav_Forward);
	EXPECT_FALSE(Mgr->Empty()) << "an open is queued";
	EXPECT_TRUE(Mgr->IsAnyMenuOpening());
	Mgr->Update(1.0f);
	EXPECT_EQ(Messages, (Log{"A:Opened"}));
	EXPECT_EQ(Mgr->TopMenu(), a);
	EXPECT_EQ(Mgr->GetState(), MenuState_FadingIn);
	EXPECT_EQ(Mgr->Opacity, 0.0f) << "the fade-in starts from nothing";
	EXPECT_EQ(Mgr->GetColor(), NColor8(255, 255, 255, 0));
	EXPECT_EQ(Mgr->GetSlideOffset(), 1.0f) << "a forward open slides in from +1";
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls, (std::vector<std::string>{"pause"}));
	EXPECT_FALSE(Mgr->AcceptingInput());
	EXPECT_EQ(a->SelectedIndex, 0) << "opening selects the first widget";

	// 0.25 s is exact in float from 1.0: the fade ends only past it.
	Mgr->Update(1.125f);
	EXPECT_EQ(Mgr->Opacity, 0.5f);
	EXPECT_FLOAT_EQ(Mgr->GetSlideOffset(), 0.0625f) << "(1 - 0.5)^4";
	EXPECT_EQ(Mgr->GetColor().a, 127) << "trunc(0.5 x 255)";
	Mgr->Update(1.25f);
	EXPECT_EQ(Messages.size(), 1u) << "not yet past 0.25 s";
	Mgr->Update(1.2501f);
	EXPECT_EQ(Messages, (Log{"A:Opened", "A:FadeInDone"}));
	EXPECT_EQ(Mgr->GetState(), MenuState_Idle);
	EXPECT_EQ(Mgr->GetColor(), NColor8(255, 255, 255, 255));
	EXPECT_EQ(Mgr->GetSlideOffset(), 0.0f);
	EXPECT_TRUE(Mgr->AcceptingInput());
	EXPECT_EQ(a->Draws, 4) << "every update draws the top menu";
}

TEST_F(MenuMgrTest, SecondOpenFadesTheFirstOutThenInTheNew)
{
	float t = 1.0f;
	OpenSettled("A", t);
	RecordingMenu* b = Menu("B");
	Mgr->OpenMenu(b, MenuNav_Forward);
	Mgr->Update(10.0f);
	EXPECT_EQ(Mgr->GetState(), MenuState_FadingOut);
	EXPECT_TRUE(Messages.empty());
	struct Step
	{
		float time;
		float slide;
	};
	// The leaving menu goes 0 to -1, the new one +1 to 0, with a fourth-power ease.
	for (const Step& s : {Step{10.0f, 0.0f}, Step{10.125f, -0.0625f}, Step{10.25f, -1.0f}})
	{
		Mgr->Update(s.time);
		EXPECT_FLOAT_EQ(Mgr->GetSlideOffset(), s.slide) << "fading out at " << s.time;
	}
	Mgr->Update(10.3f);
	EXPECT_EQ(Messages, (Log{"A:FadeOutDone", "A:Covered", "B:Opened"}));
	EXPECT_EQ(Mgr->GetState(), MenuState_FadingIn);
	for (const Step& s : {Step{10.3f, 1.0f}, Step{10.425f, 0.0625f}})
	{
		Mgr->Update(s.time);
		EXPECT_NEAR(Mgr->GetSlideOffset(), s.slide, 1e-5f) << "fading in at " << s.time;
	}
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls.size(), 1u) << "only the first open pauses";

	// Back: the closing menu leaves towards +1 and the revealed one comes from -1.
	Mgr->Update(11.0f);
	Mgr->CloseMenu(MenuNav_Back);
	Mgr->Update(12.0f);
	Mgr->Update(12.125f);
	EXPECT_FLOAT_EQ(Mgr->GetSlideOffset(), 0.0625f);
	Mgr->Update(12.3f);
	EXPECT_FLOAT_EQ(Mgr->GetSlideOffset(), -1.0f);
}

TEST_F(MenuMgrTest, QueueRunsGiveTheirMessageSequences)
{
	struct Case
	{
		const char* name;
		int settled;                       // menus open before the frame
		std::vector<const char*> requests; // "open X", "close", "closeall"
		Log expected;
	};
	const Case cases[] = {
	    {"two opens on an empty stack",
	     0,
	     {"open A", "open B"},
	     {"A:Opened", "A:FadeInDone", "A:FadeOutDone", "A:Covered", "B:Opened"}},
	    {"two opens over a menu",
	     1,
	     {"open B", "open C"},
	     {"S0:FadeOutDone", "S0:Covered", "B:Opened", "B:FadeInDone", "B:FadeOutDone", "B:Covered", "C:Opened"}},
	    {"a close then an open",
	     2,
	     {"close", "open C"},
	     {"S1:FadeOutDone", "S1:Closed", "S1:deleted", "S0:Revealed", "S0:FadeOutDone", "S0:Covered", "C:Opened"}},
	    {"close all", 2, {"closeall"}, {"S1:FadeOutDone", "S1:Closed", "S1:deleted", "S0:Closed", "S0:deleted"}},
	    {"a null open is skipped", 1, {"open null"}, {"S0:FadeOutDone"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		float t = 1.0f;
		for (int i = 0; i < c.settled; ++i)
			OpenSettled(("S" + std::to_string(i)).c_str(), t);
		for (const char* request : c.requests)
		{
			const std::string r = request;
			if (r == "open null")
				Mgr->OpenMenu(nullptr, MenuNav_Forward);
			else if (r.rfind("open ", 0) == 0)
				Mgr->OpenMenu(Menu(r.substr(5).c_str()), MenuNav_Forward);
			else if (r == "close")
				Mgr->CloseMenu(MenuNav_Back);
			else
				Mgr->CloseAll(MenuNav_Back);
		}
		// With a menu on top the frame starts its fade-out and a later one runs the queue; on an
		// empty stack the queue runs at once.
		Mgr->Update(t);
		if (c.settled > 0)
			Mgr->Update(t + 0.3f);
		EXPECT_EQ(Messages, c.expected);
		EXPECT_TRUE(Mgr->Queue.Count == 0);
		Mgr->CloseAll(MenuNav_Back);
		Mgr->Update(t + 1.0f);
		Mgr->Update(t + 2.0f);
		Messages.clear();
	}
}

TEST_F(MenuMgrTest, RequestsDuringUpdateAreRefusedAndLogged)
{
	testsupport::NLogCapture capture;
	RecordingMenu* a = Menu("A");
	RecordingMenu* refused = Menu("R");
	a->OnMessage = [&](int32_t code)
	{
		if (code != MenuMsg_Opened)
			return;
		Mgr->OpenMenu(refused, MenuNav_Forward);
		Mgr->CloseMenu(MenuNav_Back);
		Mgr->CloseAll(MenuNav_Back);
	};
	Mgr->OpenMenu(a, MenuNav_Forward);
	Mgr->Update(1.0f);
	EXPECT_EQ(Mgr->Queue.Count, 0u) << "nothing was queued";
	const std::string text = capture.Text();
	EXPECT_NE(text.find("Attempted to call NMenuMgr::OpenMenu during Update()."), std::string::npos) << text;
	EXPECT_NE(text.find("Attempted to call NMenuMgr::CloseMenu() during Update()."), std::string::npos) << text;
	EXPECT_NE(text.find("Attempted to call NMenuMgr::CloseAll() during Update()."), std::string::npos) << text;
	EXPECT_EQ(Mgr->Menus.Count, 1u);
	// A refused menu stays its opener's.
	delete refused;

	// Requests from the draw are queued.
	a->OnMessage = nullptr;
	Mgr->Update(2.0f);
	EXPECT_TRUE(Mgr->AcceptingInput());
	a->OnMessage = [&](int32_t code)
	{
		if (code == MenuMsg_Draw && Mgr->Queue.Count == 0)
			Mgr->CloseMenu(MenuNav_Back);
	};
	Mgr->Update(2.0f);
	EXPECT_EQ(Mgr->Queue.Count, 1u) << "a request from the draw waits for the next update";
	a->OnMessage = nullptr;
}

TEST_F(MenuMgrTest, DestructorRefusesRequestsMadeWhileItClosesTheMenus)
{
	float t = 1.0f;
	RecordingMenu* a = OpenSettled("A", t);
	OpenSettled("B", t);
	(void)a;
	testsupport::NLogCapture capture;
	int refusedCloses = 0;
	a->OnMessage = [&](int32_t code)
	{
		if (code == MenuMsg_Closed)
		{
			NMenuMgr::Instance->CloseMenu(MenuNav_Back);
			++refusedCloses;
		}
	};
	NMenuMgr::DestroyInstance();
	EXPECT_EQ(Messages, (Log{"B:Closed", "B:deleted", "A:Closed", "A:deleted"}));
	EXPECT_EQ(refusedCloses, 1);
	EXPECT_NE(capture.Text().find("Attempted to call NMenuMgr::CloseMenu() during Update()."), std::string::npos);
}

TEST_F(MenuMgrTest, FadeOutOfZeroOrMissingFadeInDoesNotStallTheQueue)
{
	// A top menu that cannot fade out: the queue runs in the same update.
	float t = 1.0f;
	RecordingMenu* a = OpenSettled("A", t);
	a->FadeOutTime = 0.0f;
	Mgr->OpenMenu(Menu("B"), MenuNav_Forward);
	Mgr->Update(t);
	EXPECT_EQ(Messages, (Log{"A:Covered", "B:Opened"}));
	EXPECT_EQ(Mgr->Menus.Count, 2u);

	// A run after a fade-out that starts no fade-in ends the fade: idle, opaque, taking input, and
	// FadeOutDone is not repeated.
	struct Case
	{
		const char* name;
		float fadeIn;
		int skips;
		bool nullOpen;
	};
	for (const Case& c : {Case{"no fade-in", 0.0f, 0, false}, Case{"a fade to skip", 0.25f, 1, false},
	                      Case{"a null open", 0.25f, 0, true}})
	{
		SCOPED_TRACE(c.name);
		t += 1.0f;
		Mgr->Update(t);
		Messages.clear();
		RecordingMenu* next = nullptr;
		if (!c.nullOpen)
		{
			next = Menu("N");
			next->FadeInTime = c.fadeIn;
			next->FadesToSkip = c.skips;
		}
		Mgr->OpenMenu(next, MenuNav_Forward);
		Mgr->Update(t);
		Mgr->Update(t + 0.5f);
		EXPECT_EQ(Mgr->GetState(), MenuState_Idle);
		EXPECT_EQ(Mgr->Opacity, 1.0f);
		EXPECT_TRUE(Mgr->AcceptingInput());
		Mgr->Update(t + 0.75f);
		int fadeOutDone = 0;
		for (const std::string& line : Messages)
			fadeOutDone += line.find(":FadeOutDone") != std::string::npos ? 1 : 0;
		EXPECT_EQ(fadeOutDone, 1);
		t += 1.0f;
	}
}

TEST_F(MenuMgrTest, ClosingTheLastMenuResumesTheGame)
{
	float t = 1.0f;
	OpenSettled("A", t);
	Mgr->CloseMenu(MenuNav_Back);
	EXPECT_FALSE(Mgr->Empty()) << "still stacked";
	Mgr->Update(t);
	Mgr->Update(t + 0.3f);
	EXPECT_TRUE(Mgr->Empty());
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls, (std::vector<std::string>{"pause", "resume"}));
	EXPECT_EQ(Mgr->GetOpacityForBackdrop(false), 0.0f);

	// A close with an empty stack reaches no menu but still resumes.
	Mgr->CloseMenu(MenuNav_Back);
	Mgr->Update(t + 1.0f);
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls.back(), "resume");
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls.size(), 3u);
}

TEST_F(MenuMgrTest, BackdropFollowsALoneMenuFadingOut)
{
	float t = 1.0f;
	RecordingMenu* a = OpenSettled("A", t);
	a->bFadeBackgroundOut = true;
	EXPECT_EQ(Mgr->GetOpacityForBackdrop(false), 1.0f);
	Mgr->CloseMenu(MenuNav_Back);
	Mgr->Update(t);
	for (float dt : {0.0f, 0.125f, 0.25f})
	{
		Mgr->Update(t + dt);
		EXPECT_FLOAT_EQ(Mgr->GetOpacityForBackdrop(false), 1.0f - dt * 4.0f) << "at " << dt;
	}
	t += 1.0f;
	Mgr->Update(t);
	t += 1.0f;
	EXPECT_EQ(Mgr->Menus.Count, 0u);

	// With two menus stacked the backdrop stays.
	RecordingMenu* b = OpenSettled("B", t);
	RecordingMenu* c = OpenSettled("C", t);
	b->bFadeBackgroundOut = c->bFadeBackgroundOut = true;
	Mgr->CloseMenu(MenuNav_Back);
	Mgr->Update(t);
	Mgr->Update(t + 0.125f);
	EXPECT_EQ(Mgr->GetOpacityForBackdrop(false), 1.0f);
	EXPECT_LT(Mgr->Opacity, 1.0f) << "while the top menu fades";

	// A lone menu fading in over nothing takes the backdrop with it when it may.
	Mgr->CloseAll(MenuNav_Back);
	Mgr->Update(t + 1.0f);
	Mgr->Update(t + 2.0f);
	ASSERT_EQ(Mgr->Menus.Count, 0u);
	RecordingMenu* d = Menu("D");
	d->bFadeBackgroundIn = true;
	Mgr->OpenMenu(d, MenuNav_Forward);
	Mgr->Update(t + 3.0f);
	Mgr->Update(t + 3.125f);
	EXPECT_FLOAT_EQ(Mgr->GetOpacityForBackdrop(false), 0.5f);
}

TEST_F(MenuMgrTest, AWhiteWidgetAtFullOpacityDrawsOneStepBelow255)
{
	struct ColourWidget : NMenuButton
	{
		void Draw(NColor8 colour, NColor8, bool) override { Drawn = colour; }
		NColor8 Drawn;
	};
	float t = 1.0f;
	RecordingMenu* a = OpenSettled("A", t);
	ColourWidget* white = menutest::Sized(new ColourWidget(), 512, 300, 100, 40);
	ColourWidget* grey = menutest::Sized(new ColourWidget(), 512, 400, 100, 40);
	a->AddButton(white);
	a->AddButton(grey);
	a->Select(0);
	Mgr->Update(t);
	EXPECT_EQ(white->Drawn, NColor8(254, 254, 254, 254)) << "255 x 255 / 256";
	EXPECT_EQ(grey->Drawn, NColor8(127, 127, 127, 254)) << "128 x 255 / 256";

	// Half faded: alpha trunc(0.5 x 255) = 127, then 255 x 127 / 256.
	Mgr->CloseMenu(MenuNav_Back);
	Mgr->Update(t + 1.0f);
	Mgr->Update(t + 1.125f);
	EXPECT_EQ(white->Drawn.a, 126);
}

TEST_F(MenuMgrTest, InputBecomesMessagesToTheInputHandler)
{
	float t = 1.0f;
	OpenSettled("A", t);
	struct Case
	{
		const char* name;
		float horizontal, vertical;
		bool accept, cancel, next;
		Log expected;
	};
	const Case cases[] = {
	    {"nothing", 0, 0, false, false, false, {}},
	    {"diagonal", 1, -1, false, false, false, {"A:NavRight", "A:NavUp"}},
	    {"below half", 0.49f, 0.49f, false, false, false, {}},
	    {"all buttons", -0.5f, 0.5f, true, true, true, {"A:NavLeft", "A:NavDown", "A:NavNext", "A:Accept", "A:Cancel"}},
	};
	for (const Case& c : cases)
	{
		Messages.clear();
		Mgr->ProcessInput(c.horizontal, c.vertical, c.accept, c.cancel, c.next);
		EXPECT_EQ(Messages, c.expected) << c.name;
	}
	Mgr->Queue.clear(); // the Cancel's close

	// The mouse: a still, held button sends nothing; motion, a click or a release sends the record.
	struct MouseCase
	{
		const char* name;
		NVec2 motion;
		bool clicked, held, released;
		size_t messages;
	};
	for (const MouseCase& c : {MouseCase{"held still", NVec2(0, 0), false, true, false, 0},
	                           MouseCase{"tiny motion", NVec2(0.0005f, 0.0005f), false, false, false, 0},
	                           MouseCase{"moved", NVec2(0.01f, 0), false, false, false, 1},
	                           MouseCase{"clicked", NVec2(0, 0), true, false, false, 1},
	                           MouseCase{"released", NVec2(0, 0), false, false, true, 1}})
	{
		Messages.clear();
		Mgr->ProcessMouseInput(NVec2(10, 10), c.motion, c.clicked, c.held, c.released);
		EXPECT_EQ(Messages.size(), c.messages) << c.name;
	}
}

TEST_F(MenuMgrTest, PrepareForShutdownDeletesStackedAndQueuedMenusSilently)
{
	float t = 1.0f;
	OpenSettled("A", t);
	Mgr->OpenMenu(Menu("Q"), MenuNav_Forward);
	Mgr->PrepareForShutdown();
	EXPECT_EQ(Messages, (Log{"A:deleted", "Q:deleted"}));
	EXPECT_TRUE(Mgr->Empty());
}
