/*
 * Keeps an idle clock in the calc phase and compares it with a limit in the commit phase. The
 * clock also runs outside demo mode, because only the commit phase asks for "DemoMode".
 */
#include "frontend/IdleComponent.h"

#include "app/NBaseGame.h"
#include "core/NLog.h"
#include "data/NConfigFile.h"
#include "frontend/DemoIdleMenu.h"
#include "input/NControlConfig.h"
#include "ui/NMenuMgr.h"

const NComponentTableRow IdleComponent::CreationRow{&NComponentTableRow::Handle<IdleComponent>, {"Idle"}};

IdleComponent::IdleComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString IdleComponent::GetSerialDataTag()
{
	static const NHashedString tag("Idle", false);
	return tag;
}

void IdleComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void IdleComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_Engine) == 0)
		return;
	if (NControlConfig::GetInstance()->AreAnyInputsActive())
	{
		IdleTime = 0.0f;
		return;
	}
	NGameMenu* top = NMenuMgr::GetInstance()->TopMenu();
	// The clock is held here, not cleared, and goes on from the same value later.
	if (top != nullptr && !top->AllowDemoReset())
		return;
	IdleTime += dt;
}

void IdleComponent::Tick_CommitUpdate(float, unsigned char)
{
	if (!NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode")))
		return;
	NBaseGame* game = NBaseGame::GetInstance();
	const bool paused = game != nullptr && game->GamePaused();
	// The limit follows the present state: after 20 idle seconds of play, pausing passes the
	// 15-second limit at once.
	if ((paused && IdleTime > PausedLimit) || (!paused && IdleTime > PlayingLimit))
	{
		NLogf("Demo idle: no input for %.2f s%s; the idle prompt opens", IdleTime, paused ? " in a menu" : "");
		// Cleared before the prompt opens, so the next commit does not open another.
		IdleTime = 0.0f;
		NMenuMgr::GetInstance()->OpenMenu(new DemoIdleMenu(false, -1.0f), MenuNav_Forward);
	}
}
