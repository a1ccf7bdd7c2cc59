/*
 * Plays the start-up cinematics one after another as timed subroutines. When one ends, its
 * teardown asks the host for the next, and with none queued the chain leaves for a new game or the
 * title-screen menu.
 */
#include "ui/NDefaultSplashCinematic.h"

#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSplashHost.h"
#include "ui/NSubroutineMgr.h"

NDefaultSplashCinematic::NDefaultSplashCinematic()
{
	defaultName = NHashedString(CinematicName);
	updateMask = 2;
	blocksInput = false;
	skipDelay = 0.0f;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	timeLimit = 0.0f;
	elapsedTime = 0.0f;
}

NDefaultSplashCinematic::~NDefaultSplashCinematic() = default;

void NDefaultSplashCinematic::Init()
{
	NTimedSubroutine::Init();
}

bool NDefaultSplashCinematic::Update(float time, float dt)
{
	return NTimedSubroutine::Update(time, dt);
}

void NDefaultSplashCinematic::Deinit(bool endedFromOutside)
{
	// The base teardown runs first, so this cinematic's own end is handled before ContinueChain
	// hands the manager a successor.
	NTimedSubroutine::Deinit(endedFromOutside);
	ContinueChain();
}

void NDefaultSplashCinematic::ContinueChain()
{
	if (NSubroutine* next = NSplashHost::CallGetNextSplashCinematic())
	{
		NSubroutineMgr::GetInstance()->RunSubroutine(next, gNullStr, -1);
		return;
	}
	if (NSplashHost::CallQuickStart() == 2)
	{
		NSplashHost::CallOnNewGameStart();
		return;
	}
	if (NGameMenu* menu = NSplashHost::CallGetTitleScreenMenu(false))
	{
		menu->FadesToSkip += 1;
		NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
	}
}

NIntroCinematicSpacer::NIntroCinematicSpacer()
{
	timeLimit = 0.15f;
	blocksInput = true;
	// The base constructor has already put 0 in both skip fields, which would allow a skip at
	// once; the negative values replace it.
	skipDelay = -1.0f;
	skipConfirmTime = -1.0f;
	defaultPriority = 0;
	defaultName = NHashedString(CinematicName);
}

NIntroCinematicSpacer::~NIntroCinematicSpacer() = default;
