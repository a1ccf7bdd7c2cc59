#include "MenuTestSupport.h"

#include "audio/NAudioMgr.h"
#include "ui/NMenuHooks.h"
#include "ui/NMenuMgr.h"

namespace menutest
{

std::vector<std::string> MenuEnvironment::PauseCalls;

const char* MessageName(int32_t code)
{
	switch (code)
	{
	case MenuMsg_InputBegin:
		return "InputBegin";
	case MenuMsg_InputEnd:
		return "InputEnd";
	case MenuMsg_NavUp:
		return "NavUp";
	case MenuMsg_NavDown:
		return "NavDown";
	case MenuMsg_NavLeft:
		return "NavLeft";
	case MenuMsg_NavRight:
		return "NavRight";
	case MenuMsg_NavNext:
		return "NavNext";
	case MenuMsg_Accept:
		return "Accept";
	case MenuMsg_Cancel:
		return "Cancel";
	case MenuMsg_Mouse:
		return "Mouse";
	case MenuMsg_Opened:
		return "Opened";
	case MenuMsg_Closed:
		return "Closed";
	case MenuMsg_Revealed:
		return "Revealed";
	case MenuMsg_FadeOutDone:
		return "FadeOutDone";
	case MenuMsg_FadeInDone:
		return "FadeInDone";
	case MenuMsg_Covered:
		return "Covered";
	case MenuMsg_Draw:
		return "Draw";
	case MenuMsg_BeginEdit:
		return "BeginEdit";
	case MenuMsg_EndEdit:
		return "EndEdit";
	default:
		return "?";
	}
}

MenuEnvironment::MenuEnvironment()
{
	NMenuMgr::DestroyInstance();
	NMenuHooks::Reset();
	PauseCalls.clear();
	NMenuHooks::PauseGame = [](bool paused) { PauseCalls.push_back(paused ? "pause" : "resume"); };
	Sound = new CountingSound();
	NAudioMgr::GetInstance()->sounds[NHashedString("TestBoop")] = Sound;
	NMenuMgr::GetInstance()->MenuSound = NHashedString("TestBoop");
}

MenuEnvironment::~MenuEnvironment()
{
	NMenuMgr::DestroyInstance();
	NAudioMgr::GetInstance()->sounds.clear();
	delete Sound;
	NAudioMgr::DestroyInstance();
	NMenuHooks::Reset();
}

NMenuButton* SizedButton(float x, float y, float width, float height, const char* name)
{
	NMenuButton* button = Sized(new NMenuButton(), x, y, width, height);
	if (name != nullptr)
		button->Name = NHashedString(name);
	return button;
}

} // namespace menutest
