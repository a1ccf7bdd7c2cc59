// The shipped attract demos ended by the viewer through run(), as the program runs its frames, with the
// packs beside the test: the demos in turn (each starts in the City's first room and scrolls right into
// room (1, 0) first), the first ended at its start, the second in the middle of its first room change
// and the third in the first frame after that scroll, each by another of the menus' skip controls; after
// each the title's prompt takes input, its buttons come up on Accept and the prompt comes back on
// Cancel. The frame drawn just after a demo's end still draws the rooms the demo left, and the title's
// opening in the next frame ends a scroll still running: no frame may read a region of the torn-down
// map. No key is sent: a control's value is set for one frame, where a key's press would put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/TavrinGame.h"
#include "base/ScrollRegion.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "input/NControlConfig.h"
#include "sequences/AttractMode.h"
#include "sequences/AttractStarter.h"
#include "support/OwnProcess.h"
#include "support/TestSupport.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NTimedSubroutine.h"
#include "world/WorldComponent.h"

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// When the demo is ended.
enum class Moment
{
	AtItsStart,
	InItsFirstRoomChange,
	JustAfterItsFirstRoomChange,
};

struct EndCase
{
	const char* Name;
	Moment When;
	// The "Menus" control that ends the demo: Accept is Return, Cancel is Escape, Click the mouse button.
	const char* Control;
};

const EndCase Cases[] = {
    {"at its start, by Accept", Moment::AtItsStart, "Accept"},
    {"in its first room change, by Cancel", Moment::InItsFirstRoomChange, "Cancel"},
    {"just after its first room change, by Click", Moment::JustAfterItsFirstRoomChange, "Click"},
};
constexpr int CaseCount = static_cast<int>(sizeof(Cases) / sizeof(Cases[0]));

// What one case saw.
struct EndSeen
{
	bool bEnded = false;
	bool bInRoomChange = false;
	NPoint RoomAtEnd;
	uint32_t DynamicAtTitle = 0;
	bool bPlayerAtTitle = true;
	bool bPrompt = false;
	bool bButtons = false;
	bool bPromptAgain = false;
};

// The game without its intro queue (the title opens at once), at 64 frames a second whatever the
// machine does, ending each demo at its case's moment from the frame hook where the menus read input.
class AttractEndGame : public TavrinGame
{
public:
	void QueueIntroCinematics() override {}

	void update_engine() override
	{
		FixedEngineStep = 1.0f / 64.0f;
		Drive();
		TavrinGame::update_engine();
	}

	// Every frame is drawn with the world's region null or one of its region lists' entries: the world
	// meshes read the region's sub-palette map as they draw.
	void render() override
	{
		const ScrollRegion* region = world.CurrentRegion;
		if (region != nullptr && !Holds(world.GeneratedRegions, region) && !Holds(world.MapRegions, region))
			++FramesWithLostRegion;
		TavrinGame::render();
	}

	static bool Holds(const NUtilVector<ScrollRegion>& regions, const ScrollRegion* region)
	{
		for (uint32_t i = 0; i < regions.Count; ++i)
			if (&regions.Data[i] == region)
				return true;
		return false;
	}

	// The title on top of the menus, at the stage asked, taking input.
	static bool TitleTakesInput(bool prompt)
	{
		const NMenuMgr* menus = NMenuMgr::GetInstance();
		const auto* title = dynamic_cast<const TavrinTitleScreenMenu*>(menus->TopMenu());
		return title != nullptr && title->bPressStartStage == prompt && title->CanAcceptInput() &&
		       menus->AcceptingInput() && !menus->IsAnyMenuOpening();
	}

	// The control down in this frame only, as a key's press gives it (the next frame's tick reads the
	// devices again).
	static void Press(const char* control)
	{
		const NControlConfig* controls = NControlConfig::GetInstance();
		if (NNamedControl* c =
		        NControlConfig::FindInGroup(controls->GetGroup(NHashedString("Menus")), NHashedString(control)))
		{
			c->previousValue = 0.0f;
			c->value = 1.0f;
		}
	}

	void Drive()
	{
		NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
		NSubroutine* demo = subroutines->GetSubroutine(NHashedString(AttractMode::Name));
		auto* scroll = dynamic_cast<NTimedSubroutine*>(subroutines->GetSubroutine(NHashedString("Room Transition")));
		const EndCase& c = Cases[Current];
		EndSeen& seen = Seen[Current];
		switch (Stage)
		{
		case Step::StartDemo:
			// The idle wait run out at once: the title's own starter hands out the next demo.
			if (demo == nullptr && TitleTakesInput(true))
				replays.attractStarter.IdleTime = AttractStarter::IdleSeconds;
			else if (demo != nullptr)
			{
				bSawScroll = false;
				Stage = Step::EndDemo;
			}
			break;
		case Step::EndDemo:
		{
			if (demo == nullptr)
			{
				// Ended before its moment: the case fails on bEnded.
				Stage = Step::Prompt;
				break;
			}
			bSawScroll = bSawScroll || scroll != nullptr;
			bool now = false;
			if (c.When == Moment::AtItsStart)
				now = demo->GetElapsedTime() >= AttractMode::FadeTime;
			else if (c.When == Moment::InItsFirstRoomChange)
				now = scroll != nullptr && scroll->GetElapsedTime() >= scroll->GetTimeLimit() * 0.5f;
			else
				now = bSawScroll && scroll == nullptr;
			if (!now)
				break;
			seen.bInRoomChange = scroll != nullptr;
			seen.RoomAtEnd = WorldComponent::CurrentRoom();
			Press(c.Control);
			Stage = Step::Ended;
			break;
		}
		case Step::Ended:
			seen.bEnded = demo == nullptr;
			Stage = Step::Prompt;
			break;
		case Step::Prompt:
			if (!TitleTakesInput(true))
				break;
			seen.bPrompt = true;
			seen.DynamicAtTitle = DynamicEntities.Count;
			seen.bPlayerAtTitle = playerEntity != nullptr;
			Press("Accept");
			Stage = Step::Buttons;
			break;
		case Step::Buttons:
			if (!TitleTakesInput(false))
				break;
			seen.bButtons = true;
			Press("Cancel");
			Stage = Step::PromptAgain;
			break;
		case Step::PromptAgain:
			if (!TitleTakesInput(true))
				break;
			seen.bPromptAgain = true;
			if (++Current == CaseCount)
			{
				Current = CaseCount - 1;
				QuitGame();
			}
			Stage = Step::StartDemo;
			break;
		}
	}

	enum class Step
	{
		StartDemo,
		EndDemo,
		Ended,
		Prompt,
		Buttons,
		PromptAgain,
	};
	Step Stage = Step::StartDemo;
	int Current = 0;
	bool bSawScroll = false;
	int FramesWithLostRegion = 0;
	EndSeen Seen[CaseCount];
};

void TheDemoEndedAtItsStartInItsFirstRoomChangeAndJustAfterLeavesTheTitleTakingInput()
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	AttractEndGame* game = new AttractEndGame();
	// Far more frames than the three demos and the title between them take (about 2 000).
	game->MaxFrames = 12000;
	char commandLine[1] = {0};
	game->run(nullptr, nullptr, commandLine, 1);
	const int lostRegion = game->FramesWithLostRegion;
	EndSeen seen[CaseCount];
	for (int i = 0; i < CaseCount; ++i)
		seen[i] = game->Seen[i];
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	EXPECT_EQ(lostRegion, 0) << "frames drawn with the world pointing at a region its lists no longer hold";
	for (int i = 0; i < CaseCount; ++i)
	{
		const EndCase& c = Cases[i];
		const EndSeen& s = seen[i];
		EXPECT_TRUE(s.bEnded) << c.Name << ": the press ended the demo in its frame";
		if (c.When == Moment::AtItsStart)
			EXPECT_EQ(s.RoomAtEnd, NPoint(0, 0)) << c.Name << ": the demo starts in the City's first room";
		else
			EXPECT_EQ(s.RoomAtEnd, NPoint(1, 0)) << c.Name << ": the first room change enters room (1, 0)";
		EXPECT_EQ(s.bInRoomChange, c.When == Moment::InItsFirstRoomChange) << c.Name;
		EXPECT_TRUE(s.bPrompt) << c.Name << ": the title's prompt takes input";
		EXPECT_EQ(s.DynamicAtTitle, 0u) << c.Name << ": none of the demo's entities is left at the title";
		EXPECT_FALSE(s.bPlayerAtTitle) << c.Name << ": the demo's player is gone";
		EXPECT_TRUE(s.bButtons) << c.Name << ": Accept at the prompt brings up the buttons";
		EXPECT_TRUE(s.bPromptAgain) << c.Name << ": Cancel at the buttons gives the prompt back";
	}
}

} // namespace

TEST(TavrinAttractEnd, TheDemoEndedAtItsStartInItsFirstRoomChangeAndJustAfterLeavesTheTitleTakingInput)
{
	// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
	// process.
	testsupport::RunInOwnProcess(TheDemoEndedAtItsStartInItsFirstRoomChangeAndJustAfterLeavesTheTitleTakingInput);
}
