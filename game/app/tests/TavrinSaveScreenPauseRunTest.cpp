// Escape just after a run is accepted on the save screen, through run() as the program runs its frames,
// with the packs beside the test and a fixed engine step of 1/64 s: from the title's prompt, Play and
// Accept on the first slot, then Escape 0.1, 0.3 or 0.5 s later, while the chosen slot winds up. The
// press opens no pause menu and is not kept for later: the screen ends on time and the run's level
// starts; once its title card and intro are over and the room is on screen, Escape pauses the game
// under the pause menu. No key is sent: a control's value is set for one frame, where a key's press
// would put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/TavrinGame.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "frontend/ThreeSlot.h"
#include "input/NControlConfig.h"
#include "player/PlayerBase.h"
#include "support/OwnProcess.h"
#include "support/TestSupport.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

void IgnoreBox(const char*, const char*, int) {}

constexpr float Step = 1.0f / 64.0f;

// What one run saw.
struct PauseSeen
{
	// The screen's time from the accept to the frame that read Escape; -1 when it was never pressed.
	float EscapeAfter = -1.0f;
	// Pauses that began while the save screen ran, and between its end and the room on screen.
	int PausesOverTheScreen = 0;
	int PausesBeforeTheRoom = 0;
	// The screen's time from the accept to its last update; -1 when it never ended.
	float ScreenEndedAfter = -1.0f;
	bool bRunStarted = false;
	bool bRoomShown = false;
	// After Escape in the room: the game paused, under the pause menu.
	bool bPausedInTheRoom = false;
	bool bPauseMenuOnTop = false;
};

// The game without its intro queue (the title opens at once), at 64 frames a second whatever the
// machine does, pressing its keys from the frame hook where the menus and the pause control read input.
class SaveScreenPauseGame : public TavrinGame
{
public:
	explicit SaveScreenPauseGame(float escapeAt) : EscapeAt(escapeAt) {}

	void QueueIntroCinematics() override {}

	void update_engine() override
	{
		FixedEngineStep = Step;
		Drive();
		TavrinGame::update_engine();
	}

	void OnPauseGame(bool paused) override
	{
		TavrinGame::OnPauseGame(paused);
		if (!paused)
			return;
		if (Stage == Stage_Escaped && Screen() != nullptr)
			++Seen.PausesOverTheScreen;
		else if (Stage == Stage_Escaped)
			++Seen.PausesBeforeTheRoom;
	}

	static ThreeSlot* Screen()
	{
		return static_cast<ThreeSlot*>(NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(ThreeSlot::Name)));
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
	static void Press(const char* group, const char* control)
	{
		const NControlConfig* controls = NControlConfig::GetInstance();
		if (NNamedControl* c =
		        NControlConfig::FindInGroup(controls->GetGroup(NHashedString(group)), NHashedString(control)))
		{
			c->previousValue = 0.0f;
			c->value = 1.0f;
		}
	}

	// Every control the Escape key drives in the default bindings.
	static void PressEscape()
	{
		Press("General", "Pause");
		Press("Menus", "Cancel");
		Press("GameTimeSubs", "Cancel");
	}

	void Drive()
	{
		ThreeSlot* screen = Screen();
		switch (Stage)
		{
		case Stage_Prompt:
			if (TitleTakesInput(true))
			{
				Press("Menus", "Accept");
				Stage = Stage_Buttons;
			}
			break;
		case Stage_Buttons:
			// Play is the first button.
			if (TitleTakesInput(false))
			{
				Press("Menus", "Accept");
				Stage = Stage_Slots;
			}
			break;
		case Stage_Slots:
			if (screen != nullptr && screen->bLoggedReady && !GamePaused())
			{
				Press("Menus", "Accept");
				Stage = Stage_Accepted;
			}
			break;
		case Stage_Accepted:
			// The accept was read by the screen's last update, which set its fade-out from its clock.
			if (screen == nullptr || !screen->bChosen)
			{
				Stage = Stage_Done;
				QuitGame();
				break;
			}
			AcceptedAt = screen->FadeOutStart - 0.8f;
			Stage = Stage_Winding;
			[[fallthrough]];
		case Stage_Winding:
			if (screen == nullptr)
			{
				Stage = Stage_Done;
				QuitGame();
				break;
			}
			if (screen->GetElapsedTime() - AcceptedAt >= EscapeAt - 0.25f * Step)
			{
				Seen.EscapeAfter = screen->GetElapsedTime() - AcceptedAt;
				PressEscape();
				Stage = Stage_Escaped;
			}
			LastScreenTime = screen->GetElapsedTime();
			break;
		case Stage_Escaped:
			if (Seen.PausesOverTheScreen != 0)
			{
				// Paused over the screen, the run would wait for the menu's Resume.
				Stage = Stage_Done;
				QuitGame();
				break;
			}
			if (screen != nullptr)
			{
				LastScreenTime = screen->GetElapsedTime();
				break;
			}
			if (Seen.ScreenEndedAfter < 0.0f)
			{
				Seen.ScreenEndedAfter = LastScreenTime - AcceptedAt;
				Seen.bRunStarted = playerEntity != nullptr;
			}
			if (GamePaused() || PlayerBase::IsStagingHappening())
				break;
			Seen.bRoomShown = true;
			PressEscape();
			Stage = Stage_InTheRoom;
			break;
		case Stage_InTheRoom:
		{
			const NMenuMgr* menus = NMenuMgr::GetInstance();
			if (!GamePaused())
				break;
			Seen.bPausedInTheRoom = true;
			Seen.bPauseMenuOnTop = dynamic_cast<const NDefaultPauseMenu*>(menus->TopMenu()) != nullptr;
			Stage = Stage_Done;
			QuitGame();
			break;
		}
		case Stage_Done:
			break;
		}
	}

	enum EStage
	{
		Stage_Prompt,
		Stage_Buttons,
		Stage_Slots,
		Stage_Accepted,
		Stage_Winding,
		Stage_Escaped,
		Stage_InTheRoom,
		Stage_Done,
	};
	EStage Stage = Stage_Prompt;
	const float EscapeAt;
	float AcceptedAt = 0.0f;
	float LastScreenTime = 0.0f;
	PauseSeen Seen;
};

PauseSeen RunWithEscapeAt(float escapeAt)
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	SaveScreenPauseGame* game = new SaveScreenPauseGame(escapeAt);
	// Far more frames than the title, the save screen, the level's title card and intro take (about 500).
	game->MaxFrames = 3000;
	char commandLine[1] = {0};
	game->run(nullptr, nullptr, commandLine, 1);
	const PauseSeen seen = game->Seen;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);
	return seen;
}

} // namespace

TEST(TavrinSaveScreenPause, EscapeWhileTheChosenSlotWindsUpDoesNothingAndInTheRoomItPauses)
{
	for (const float at : {0.1f, 0.3f, 0.5f})
	{
		const std::string name = "Escape " + std::to_string(at).substr(0, 3) + " s after the accept";
		// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
		// process.
		testsupport::RunInOwnProcess(
		    [at, name]
		    {
			    const PauseSeen seen = RunWithEscapeAt(at);
			    ASSERT_GE(seen.EscapeAfter, 0.0f) << name << ": the run was never accepted on the save screen";
			    EXPECT_NEAR(seen.EscapeAfter, at, Step) << name << ": pressed at its moment";
			    ASSERT_EQ(seen.PausesOverTheScreen, 0) << name << ": the game paused over the save screen";
			    EXPECT_EQ(seen.PausesBeforeTheRoom, 0) << name << ": the press paused the run before its room showed";
			    EXPECT_NEAR(seen.ScreenEndedAfter, 1.45f, 1.5f * Step)
			        << name << ": the screen ends 1.45 s after the accept";
			    EXPECT_TRUE(seen.bRunStarted) << name << ": the screen's end started the run";
			    EXPECT_TRUE(seen.bRoomShown) << name << ": the level's title card and intro ended";
			    EXPECT_TRUE(seen.bPausedInTheRoom) << name << ": Escape in the room paused the game";
			    EXPECT_TRUE(seen.bPauseMenuOnTop) << name << ": under the pause menu";
		    });
	}
}
