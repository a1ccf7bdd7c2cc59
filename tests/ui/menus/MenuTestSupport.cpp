/*
 * Lets menu tests run against a simple host and a sound that counts. MenuEnvironment installs both
 * around the shared menu and audio managers, starting from a new menu manager and an empty pause
 * log, and takes them down again at the end. The host writes pause requests to that static log,
 * where a test can read them.
 */
#include "MenuTestSupport.h"

#include "audio/NAudioMgr.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlayMaterial.h"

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

void TestMenuHost::PauseGame(bool paused)
{
	MenuEnvironment::PauseCalls.push_back(paused ? "pause" : "resume");
}

// Reads Instance directly, so asking does not create a manager. The game counts as paused while a
// menu is open.
bool TestMenuHost::GamePaused()
{
	return NMenuMgr::Instance != nullptr && !NMenuMgr::Instance->Empty();
}

// Zero offset and unit scale leave menu coordinates unchanged.
void TestMenuHost::GetMenuTransform(NVec2& offset, NVec2& scale)
{
	offset = NVec2(0.0f, 0.0f);
	scale = NVec2(1.0f, 1.0f);
}

NMaterialInterface* TestMenuHost::GetMeshUnderlayMaterial()
{
	return NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
}

NHashedString TestMenuHost::GetMenuBackdropGroupName()
{
	return NHashedString("__Vorn_Menu_Backdrop_Group");
}

NHashedString TestMenuHost::GetMenuUnderlayGroupName()
{
	return NHashedString("__Vorn_Menu_Underlay_Group");
}

MenuEnvironment::MenuEnvironment()
{
	// Removes a manager left by an earlier test before the new host is installed.
	NMenuMgr::DestroyInstance();
	PauseCalls.clear();
	NMenuHost::Install(&Host);
	Sound = new CountingSound();
	NAudioMgr::GetInstance()->sounds[NHashedString("TestBoop")] = Sound;
	NMenuMgr::GetInstance()->MenuSound = NHashedString("TestBoop");
}

MenuEnvironment::~MenuEnvironment()
{
	NMenuMgr::DestroyInstance();
	// The map must let go of Sound before it is deleted here, as the environment owns it.
	NAudioMgr::GetInstance()->sounds.clear();
	delete Sound;
	NAudioMgr::DestroyInstance();
	NMenuHost::Install(nullptr);
}

NMenuButton* SizedButton(float x, float y, float width, float height, const char* name)
{
	NMenuButton* button = Sized(new NMenuButton(), x, y, width, height);
	// A null name leaves the button's own default.
	if (name != nullptr)
		button->Name = NHashedString(name);
	return button;
}

} // namespace menutest
