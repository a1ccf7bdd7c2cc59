// A run ended by closing the game's window, through run() as the program runs its frames, with the packs
// beside the test: the quick start into the loose test campaign "XP_Test.xdd", then the close request a
// window manager's close button sends (WM_DELETE_WINDOW through the X server to the game's own window).
// SDL answers it with the window's close event and then, the game's window being its last, SDL_QUIT.
// The run is abandoned once: the profile's default save, read as the save screen reads a slot, holds one
// loss, and the session events of that run are what the next run inherits. Closed while the ending plays
// (the campaign won), the run ends as the ending's own end ends it: the save holds one win.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/NWindow.h"
#include "app/TavrinGame.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "entity/NSerialResource.h"
#include "objects/SaveResolution.h"
#include "player/PlayerBase.h"
#include "sequences/Staging_Ending.h"
#include "support/OwnProcess.h"
#include "support/TestSupport.h"
#include "ui/NSubroutineMgr.h"
#include "world/WorldComponent.h"

// Last: the X headers define macros (None, Status, Bool...) that would rename the game's own words.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// Asks the window to close as a window manager does: a WM_PROTOCOLS client message naming
// WM_DELETE_WINDOW, sent through the X server on SDL's own connection. False when SDL does not run on X11.
bool SendWindowManagerClose(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return false;
	Display* display = info.info.x11.display;
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = info.info.x11.window;
	event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	const bool sent = XSendEvent(display, info.info.x11.window, False, NoEventMask, &event) != 0;
	XFlush(display);
	return sent;
}

// The quit requests SDL queued, in their order.
int WatchQuitRequests(void* seen, SDL_Event* event)
{
	std::string& order = *static_cast<std::string*>(seen);
	if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE)
		order += "close;";
	else if (event->type == SDL_QUIT)
		order += "quit;";
	return 1;
}

// The game without its intro queue, asking for its window's close a few frames into the quick start (with
// bEnding, a few frames into the ending started there, as the last level's end starts it), and reading its
// profile's default save from disk before it shuts down.
class WindowCloseGame : public TavrinGame
{
public:
	void QueueIntroCinematics() override {}

	void render() override
	{
		TavrinGame::render();
		++Frames;
		if (Frames == 5)
		{
			WorldComponent* wc = GetWorldComponent();
			bInRun = Cast<PlayerBase>(playerEntity) != nullptr && wc != nullptr && wc->CurLoc.Map != gNullStr;
			if (bEnding)
				NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Ending(), gNullStr, -1);
		}
		if (Frames == (bEnding ? 10 : 5))
		{
			bEndingAtClose =
			    NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString(Staging_Ending::Name, false));
			bCloseSent = SendWindowManagerClose(Window != nullptr ? Window->Window : nullptr);
		}
	}

	int deinit() override
	{
		FramesAtEnd = Frames;
		const NPlayerProfile profile(saveProfile);
		SaveResolution::ReconcileSaves(Slot, profile);
		// The session event entity's package as saved: the events of the run that ended, which the next
		// run's character inherits.
		NSerialResource* store = NSerialResource::GetInstance();
		NSerialDataPackage events;
		if (store->SnoopAtDisk(events, SaveResolution::SessionEventGUID, profile,
		                       store->GetSavedGame(profile, NHashedString("defaultsave")),
		                       NHashedString("set_persistent_metadata"), nullptr))
		{
			const NDefFileNode& previous =
			    events.TopNode.GetChildByName(NHashedString("Succession")).GetChildByName(NHashedString("PrevEvOccs"));
			for (NDefFileNodeIterator it = previous.IterBegin(NHashedString("PrevEvOcc")); it; it.Advance())
			{
				const char* name = it.Get().GetKeyValue(NHashedString("Name")).getString();
				PreviousEvents[name != nullptr ? name : ""] = it.Get().GetKeyValue(NHashedString("Count")).GetInt();
			}
		}
		return TavrinGame::deinit();
	}

	bool bEnding = false;
	int Frames = 0;
	int FramesAtEnd = 0;
	bool bInRun = false;
	bool bEndingAtClose = false;
	bool bCloseSent = false;
	SnoopedData Slot;
	std::map<std::string, int> PreviousEvents;
};

// Closes the window in the quick start's run, or with ending, while the ending plays.
void CloseTheWindow(bool ending)
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	std::string requests;
	SDL_AddEventWatch(&WatchQuitRequests, &requests);
	WindowCloseGame* game = new WindowCloseGame();
	game->bEnding = ending;
	game->MaxFrames = 600;
	char commandLine[] = "QuickStart XP_Test.xdd TestMap 0 0";
	game->run(nullptr, nullptr, commandLine, 1);
	SDL_DelEventWatch(&WatchQuitRequests, &requests);
	const bool inRun = game->bInRun, closeSent = game->bCloseSent, endingAtClose = game->bEndingAtClose;
	const int end = game->FramesAtEnd;
	const SnoopedData slot = game->Slot;
	const std::map<std::string, int> previousEvents = game->PreviousEvents;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	ASSERT_TRUE(inRun) << "the quick start's run was under way at frame 5";
	ASSERT_EQ(endingAtClose, ending) << "the ending played when the close came, or not";
	ASSERT_TRUE(closeSent) << "the close request went through the X server";
	EXPECT_EQ(requests, "close;quit;") << "SDL answers a close of its last window with both requests";
	EXPECT_LT(end, 600) << "the close ended the program, not the frame limit";

	ASSERT_TRUE(slot.bValid) << "the end of the run wrote the profile's default save";
	// During the ending the campaign is won: the close ends the run as the ending's own end does.
	EXPECT_EQ(slot.streak, ending ? 1 : -1) << (ending ? "one run, won once" : "one run, one loss");
	const std::map<std::string, int> ranOnce{{"RunEnded", 1}};
	EXPECT_EQ(previousEvents, ranOnce) << "the next run inherits the events of the run that was closed";
}

void ClosingTheWindowAbandonsTheRunOnce()
{
	CloseTheWindow(false);
}

void ClosingTheWindowDuringTheEndingRecordsTheWinOnce()
{
	CloseTheWindow(true);
}

} // namespace

TEST(TavrinWindowCloseRun, ClosingTheWindowAbandonsTheRunOnce)
{
	// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
	// process.
	testsupport::RunInOwnProcess(ClosingTheWindowAbandonsTheRunOnce);
}

TEST(TavrinWindowCloseRun, ClosingTheWindowDuringTheEndingRecordsTheWinOnce)
{
	testsupport::RunInOwnProcess(ClosingTheWindowDuringTheEndingRecordsTheWinOnce);
}
