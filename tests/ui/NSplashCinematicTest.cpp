// The intro chain: splash cinematics that hand over to the next queued one when they end, however
// they end, and leave the chain for a new game or the title-screen menu; the unskippable spacer. The
// maker's splash builds its scene, so the chain runs in a GL window with the built "Engine.npk".
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "SubroutineTestSupport.h"
#include "audio/NAudioMgr.h"
#include "data/NStreamMgr.h"
#include "render/GLTestWindow.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputBlocker.h"
#include "input/NInputHost.h"
#include "ui/NDefaultSplashCinematic.h"
#include "ui/NDrellwickIntroSplashShiny.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSplashHost.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"

using namespace subroutinetest;

namespace
{

constexpr int ReturnKey = 40;
// A power of two, so the clocks add up exactly.
constexpr float Step60 = 1.0f / 64.0f;

class TitleMenu : public NGameMenu
{
public:
	explicit TitleMenu(bool flag) : Flag(flag) {}
	bool Flag;
};

// The game's side of the chain: its intro queue (filled the way the base game fills it) and what the
// chain's end called.
struct FakeGame final : public NSplashHost
{
	std::deque<NSubroutine*> Queue;
	int QuickStartMode = 0;
	bool bHasTitleMenu = true;
	int NewGames = 0;
	std::vector<bool> TitleMenuFlags;

	// A spacer first when the queue is empty, then the cinematic and a spacer; in quick-start mode
	// every entry added gets time limit 0.
	void QueueIntroCinematic(NDefaultSplashCinematic* cinematic)
	{
		std::vector<NDefaultSplashCinematic*> added;
		if (Queue.empty())
			added.push_back(new NIntroCinematicSpacer());
		added.push_back(cinematic);
		added.push_back(new NIntroCinematicSpacer());
		for (NDefaultSplashCinematic* entry : added)
		{
			if (QuickStartMode != 0)
				entry->timeLimit = 0.0f;
			Queue.push_back(entry);
		}
	}
	NSubroutine* Next()
	{
		if (Queue.empty())
			return nullptr;
		NSubroutine* front = Queue.front();
		Queue.pop_front();
		return front;
	}
	~FakeGame() override
	{
		for (NSubroutine* entry : Queue)
			delete entry;
	}

	NSubroutine* GetNextSplashCinematic() override { return Next(); }
	int QuickStart() override { return QuickStartMode; }
	void OnNewGameStart() override { ++NewGames; }
	NGameMenu* GetTitleScreenMenu(bool flag) override
	{
		TitleMenuFlags.push_back(flag);
		return bHasTitleMenu ? new TitleMenu(flag) : nullptr;
	}
};

class SplashCinematicTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The maker's splash builds its logo, materials and stinger from the engine's pack.
		static const bool bPackAdded = []
		{
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
			return true;
		}();
		(void)bPackAdded;
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("Splash chain", 320, 240);
		ASSERT_NE(window.Renderer, nullptr) << window.Failure;
		ResetAll();
		NSplashHost::Install(&Game);
		H = NInputHandler::GetInstance();
		C = NControlConfig::GetInstance();
		NEngineControls::CreateControls();
		C->ResetToDefaults();
		C->primaryDevice = EHLD_KeyboardMouse;
	}
	void TearDown() override { ResetAll(); }

	void ResetAll()
	{
		NSubroutineMgr::DestroyInstance();
		NMenuMgr::DestroyInstance();
		NControlConfig::DestroyInstance();
		NInputHandler::DestroyInstance();
		NInputHost::Install(nullptr);
		NInputBlocker::Install(nullptr);
		NSplashHost::Install(nullptr);
		NAudioMgr::DestroyInstance();
	}

	// What the start-up does once the queue is filled: the chain's first step.
	void StartChain() { NDefaultSplashCinematic::ContinueChain(); }

	// One fixed game step with the keys in down held.
	void Step(const std::set<int>& down = {})
	{
		for (int key = 0; key < 256; ++key)
			H->CurrentState.Keys[key] = down.count(key) != 0 ? 1 : 0;
		Now += Step60;
		C->Tick(Step60, Now, 2);
		NSubroutineMgr::GetInstance()->Update(Now, Step60, 2);
		H->PreviousState = H->CurrentState;
	}

	// The class of the cinematic running now: "spacer", "shiny" or "" when none runs.
	static std::string Running()
	{
		NSubroutine* s = NSubroutineMgr::GetInstance()->GetSubroutine(N(NDefaultSplashCinematic::CinematicName));
		if (s == nullptr)
			return "";
		if (dynamic_cast<NIntroCinematicSpacer*>(s) != nullptr)
			return "spacer";
		if (dynamic_cast<NDrellwickIntroSplashShiny*>(s) != nullptr)
			return "shiny";
		return "other";
	}

	// Steps until nothing runs (at most limit steps); answers the runs as (class, steps) pairs (no two
	// entries of one class follow each other in the chain).
	std::vector<std::pair<std::string, int>> RunToEnd(int limit = 2000)
	{
		std::vector<std::pair<std::string, int>> runs;
		std::string current = Running();
		int steps = 0;
		for (int i = 0; i < limit && !current.empty(); ++i)
		{
			Step();
			++steps;
			const std::string now = Running();
			if (now != current)
			{
				runs.emplace_back(current, steps);
				steps = 0;
				current = now;
			}
		}
		return runs;
	}

	// The menu the chain opened, when it is the title menu: the latest one queued on the menu manager
	// (its next update pushes it), else the top of its stack.
	static TitleMenu* TopTitleMenu()
	{
		NMenuMgr* menus = NMenuMgr::GetInstance();
		for (uint32_t i = menus->Queue.Count; i > 0; --i)
			if (menus->Queue.Data[i - 1].Kind == NMenuMgr::Request_Open)
				return dynamic_cast<TitleMenu*>(menus->Queue.Data[i - 1].Menu);
		return dynamic_cast<TitleMenu*>(menus->GetTopMenu());
	}

	FakeGame Game;
	NInputHandler* H = nullptr;
	NControlConfig* C = nullptr;
	float Now = 0.0f;
};

} // namespace

TEST_F(SplashCinematicTest, CinematicsCarryTheirTimingAndSkipValues)
{
	struct Case
	{
		const char* name;
		NDefaultSplashCinematic* cinematic;
		float timeLimit;
		bool blocksInput;
		float skipDelay;
		float skipConfirmTime;
	};
	const Case cases[] = {
	    {"base", new NDefaultSplashCinematic(), 0.0f, false, 0.0f, 0.0f},
	    {"spacer", new NIntroCinematicSpacer(), 0.15f, true, -1.0f, -1.0f},
	    {"shiny logo", new NDrellwickIntroSplashShiny(), 4.5f, true, 0.0f, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.cinematic->defaultName, N("Intro Splash Cinematic"));
		EXPECT_EQ(c.cinematic->updateMask, 2);
		EXPECT_EQ(c.cinematic->defaultPriority, 0);
		EXPECT_EQ(c.cinematic->timeLimit, c.timeLimit);
		EXPECT_EQ(c.cinematic->blocksInput, c.blocksInput);
		EXPECT_EQ(c.cinematic->skipDelay, c.skipDelay);
		EXPECT_EQ(c.cinematic->skipConfirmTime, c.skipConfirmTime);
		delete c.cinematic;
	}
}

TEST_F(SplashCinematicTest, ChainRunsInOrderAndEndsByTheQuickStartMode)
{
	struct Case
	{
		const char* name;
		int quickStart;
		bool hasTitleMenu;
		// What the end did.
		int newGames;
		bool menuOpened;
		size_t menuAsks;
	};
	const Case cases[] = {
	    {"normal start: the title menu opens", 0, true, 0, true, 1},
	    {"normal start without a title menu: nothing opens", 0, false, 0, false, 1},
	    {"forced quick start: a new game, no menu", 2, true, 1, false, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Game.QuickStartMode = c.quickStart == 2 ? 0 : c.quickStart; // full-length entries
		Game.bHasTitleMenu = c.hasTitleMenu;
		Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
		ASSERT_EQ(Game.Queue.size(), 3u);
		Game.QuickStartMode = c.quickStart;

		StartChain();
		EXPECT_EQ(Running(), "spacer");
		EXPECT_TRUE(NSubroutineMgr::GetInstance()->IsBlockingInput()) << "the spacer blocks input";
		// 0.15 s is 9.6 steps of 1/64 s, 4.5 s exactly 288.
		const std::vector<std::pair<std::string, int>> expected = {{"spacer", 10}, {"shiny", 288}, {"spacer", 10}};
		EXPECT_EQ(RunToEnd(), expected);
		EXPECT_TRUE(Game.Queue.empty());
		EXPECT_EQ(Game.NewGames, c.newGames);
		EXPECT_EQ(Game.TitleMenuFlags.size(), c.menuAsks);
		for (bool flag : Game.TitleMenuFlags)
			EXPECT_FALSE(flag) << "the chain asks for the title menu with false";
		TitleMenu* menu = TopTitleMenu();
		EXPECT_EQ(menu != nullptr, c.menuOpened);
		if (menu != nullptr)
		{
			EXPECT_EQ(menu->FadesToSkip, 1) << "shown without its fade-in";
			NMenuMgr::GetInstance()->Update(0.0f);
			EXPECT_EQ(NMenuMgr::GetInstance()->Menus.Count, 1u);
			EXPECT_EQ(NMenuMgr::GetInstance()->GetState(), MenuState_Idle) << "its fade-in was skipped";
		}

		NMenuMgr::DestroyInstance();
		Game.NewGames = 0;
		Game.TitleMenuFlags.clear();
	}
}

TEST_F(SplashCinematicTest, QuickStartRunsTheWholeChainInTheFirstCall)
{
	struct Case
	{
		const char* name;
		int quickStart;
		int newGames;
		bool menuOpened;
	};
	const Case cases[] = {
	    {"configuration QuickStart (1): cut to nothing, the title menu still opens", 1, 0, true},
	    {"forced quick start (2): a new game starts", 2, 1, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Game.QuickStartMode = c.quickStart;
		Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
		Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
		ASSERT_EQ(Game.Queue.size(), 5u) << "spacer, cinematic, spacer, cinematic, spacer";
		for (NSubroutine* entry : Game.Queue)
			EXPECT_EQ(static_cast<NTimedSubroutine*>(entry)->timeLimit, 0.0f);

		StartChain();
		EXPECT_TRUE(Game.Queue.empty()) << "every entry ran inside the first start";
		EXPECT_EQ(Running(), "");
		EXPECT_EQ(NSubroutineMgr::GetInstance()->records.Count, 0u);
		EXPECT_EQ(NSubroutineMgr::GetInstance()->refused.Count, 0u) << "one name, yet no entry was refused";
		EXPECT_EQ(Game.NewGames, c.newGames);
		EXPECT_EQ(TopTitleMenu() != nullptr, c.menuOpened);

		NMenuMgr::DestroyInstance();
		Game.NewGames = 0;
		Game.TitleMenuFlags.clear();
	}
}

TEST_F(SplashCinematicTest, ForcedFinishChainsLikeARunToTheEnd)
{
	// Each entry is finished from outside after two steps; the chain still walks every entry and
	// reaches its end.
	Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
	Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
	StartChain();
	std::vector<std::string> seen;
	for (int i = 0; i < 10 && !Running().empty(); ++i)
	{
		seen.push_back(Running());
		Step();
		Step();
		NSubroutineMgr::GetInstance()->FinishSubroutine(N(NDefaultSplashCinematic::CinematicName));
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"spacer", "shiny", "spacer", "shiny", "spacer"}));
	EXPECT_EQ(Running(), "");
	ASSERT_NE(TopTitleMenu(), nullptr);
	EXPECT_EQ(TopTitleMenu()->FadesToSkip, 1);

	// Finishing everything (as quitting does) ends the running entry from outside, which starts the
	// next; the queued start runs unless the queue is killed.
	NMenuMgr::DestroyInstance();
	Game.TitleMenuFlags.clear();
	Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
	StartChain();
	NSubroutineMgr::GetInstance()->FinishAllSubroutines(false);
	EXPECT_EQ(Running(), "shiny");
	NSubroutineMgr::GetInstance()->FinishAllSubroutines(true);
	EXPECT_EQ(Running(), "") << "the spacer the shiny splash started was deleted unstarted";
	EXPECT_TRUE(Game.Queue.empty());
}

TEST_F(SplashCinematicTest, SpacerCannotBeSkippedButASplashCan)
{
	Game.QueueIntroCinematic(new NDrellwickIntroSplashShiny());
	StartChain();
	int spacerSteps = 0;
	while (Running() == "spacer" && spacerSteps < 100)
	{
		// Return goes down on every other step, so each press is a fresh edge.
		Step(spacerSteps % 2 == 0 ? std::set<int>{ReturnKey} : std::set<int>{});
		++spacerSteps;
	}
	EXPECT_EQ(spacerSteps, 10) << "the spacer ran its full 0.15 s";
	ASSERT_EQ(Running(), "shiny");

	Step();
	Step({ReturnKey});
	EXPECT_EQ(Running(), "spacer") << "one press skips the logo splash";
}

TEST_F(SplashCinematicTest, ZeroLengthCinematicIsDoneInTheCallThatStartsIt)
{
	// The base class leaves the limit at 0: the manager ends it inside RunSubroutine, never updating it.
	NSubroutineMgr::GetInstance()->RunSubroutine(new NDefaultSplashCinematic(), gNullStr, -1);
	EXPECT_EQ(Running(), "");
	EXPECT_EQ(NSubroutineMgr::GetInstance()->records.Count, 0u);
	ASSERT_NE(TopTitleMenu(), nullptr) << "its end opened the title menu";
}

TEST_F(SplashCinematicTest, MenuManagerOwnsTheMenusOpenedOnIt)
{
	static int deleted = 0;
	struct CountedMenu : NGameMenu
	{
		~CountedMenu() override { ++deleted; }
	};
	deleted = 0;
	NMenuMgr* menus = NMenuMgr::GetInstance();
	EXPECT_TRUE(menus->Empty());
	EXPECT_EQ(menus->GetOpacityForBackdrop(false), 0.0f);
	CountedMenu* first = new CountedMenu();
	CountedMenu* second = new CountedMenu();
	menus->OpenMenu(first, MenuNav_Forward);
	menus->OpenMenu(second, MenuNav_Forward);
	EXPECT_FALSE(menus->Empty()) << "queued opens count";
	menus->Update(0.0f);
	EXPECT_EQ(menus->Menus.Count, 2u);
	EXPECT_EQ(menus->GetTopMenu(), second);
	EXPECT_EQ(menus->GetOpacityForBackdrop(false), 1.0f);
	NMenuMgr::DestroyInstance();
	EXPECT_EQ(deleted, 2);
}
