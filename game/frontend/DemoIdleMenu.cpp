/*
 * Shows a countdown that the two tick phases drive: the calc phase lowers RemainingTime and the
 * commit phase acts once it reaches 0. Handle only reads that time, to refresh the label on each
 * draw, and closes the menus when the player resumes. Text from the string table passes through
 * CountdownText, which decides whether it can serve as a printf format.
 */
#include "frontend/DemoIdleMenu.h"

#include <cstdio>

#include "app/NBaseGame.h"
#include "core/NLog.h"
#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{
// The count of a prompt opened without a time of its own.
constexpr float DefaultSeconds = 15.99f;

NString PromptString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString("DemoIdleMenu"),
	                                         NHashedString(key));
}

void CloseAllMenus()
{
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
		menus->CloseAll(MenuNav_Back);
}
} // namespace

DemoIdleMenu::DemoIdleMenu(bool noResume, float seconds) : RemainingTime(seconds <= 0.0f ? DefaultSeconds : seconds)
{
	if (!noResume)
	{
		NMenuButton* resume = new NMenuButton();
		resume->Name = NHashedString("Resume");
		resume->SetFont(NMenuHost::CallGetDefaultMenuFont());
		resume->SetScale(1.0f);
		resume->SetText(PromptString("Prompt"));
		resume->SetLocation(Pin_Center, 512.0f, 480.0f);
		AddButton(resume);
	}
	CountdownLabel = new NMenuLabel();
	CountdownLabel->SetFont(NMenuHost::CallGetDefaultMenuFont());
	CountdownLabel->SetScale(1.0f);
	CountdownLabel->SetText(CountdownText(PromptString("Countdown"), RemainingTime));
	CountdownLabel->SetLocation(Pin_Center, 512.0f, 400.0f);
	AddButton(CountdownLabel);
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	bCancelLocked = noResume;
}

NString DemoIdleMenu::CountdownText(const NString& format, float remaining)
{
	// The format comes from a string table, so it is checked before printf sees it.
	const char* text = format.getString() != nullptr ? format.getString() : "";
	int conversions = 0;
	bool safe = true;
	// A "%%" is stepped over as a pair, so "%%d" counts as no conversion. A lone "%" at the end
	// meets the terminator and marks the format unsafe.
	for (const char* c = text; *c != '\0'; ++c)
	{
		if (*c != '%')
			continue;
		if (c[1] == '%')
		{
			++c;
			continue;
		}
		if (c[1] == 'd')
			++conversions;
		else
			safe = false;
	}
	// A format without "%d" still goes through snprintf, which ignores the spare argument and
	// turns "%%" into "%".
	if (!safe || conversions > 1)
		return format;
	// A time past the range of int (or not a number) would make the cast undefined.
	const float bounded = remaining != remaining ? 0.0f
	                      : remaining > 1e9f     ? 1e9f
	                      : remaining < -1e9f    ? -1e9f
	                                             : remaining;
	static char buffer[256];
	// The cast drops the fraction: 15.99 shows 15, and anything below 1 shows 0 while time
	// remains. Text beyond 255 characters is cut.
	std::snprintf(buffer, sizeof(buffer), text, static_cast<int>(bounded));
	return NString(buffer);
}

void DemoIdleMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Cancel:
		if (!bCancelLocked)
			CloseAllMenus();
		break;
	case MenuMsg_Draw:
		if (CountdownLabel != nullptr)
			CountdownLabel->SetText(CountdownText(PromptString("Countdown"), RemainingTime));
		break;
	case MenuMsg_Accept:
		// The selected widget can be null or something other than the resume button, so the name
		// decides.
		if (NMenuButton* selected = GetButton(SelectedIndex);
		    selected != nullptr && selected->Name == NHashedString("Resume"))
			CloseAllMenus();
		break;
	default:
		break;
	}
}

void DemoIdleMenu::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_Engine) != 0)
		RemainingTime -= dt;
}

void DemoIdleMenu::Tick_CommitUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_Engine) == 0 || RemainingTime > 0.0f || bExpired)
		return;
	// Set before the reset and the close, so later ticks of this menu return early.
	bExpired = true;
	NLog("Demo idle: the prompt ran out; back to the title");
	NBaseGame* game = NBaseGame::GetInstance();
	if (game != nullptr)
		game->ResetGame(true);
	// The title screen is opened after this, since CloseAll would otherwise close it too.
	CloseAllMenus();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	if (game != nullptr && menus != nullptr)
		if (NGameMenu* title = game->GetTitleScreenMenu(false))
			menus->OpenMenu(title, MenuNav_Forward);
}
