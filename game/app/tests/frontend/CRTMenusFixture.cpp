/*
 * Drives the game's menus for tests: sets up the text and menu hooks, feeds the menu manager one
 * input at a time, and reads back button texts and preset files. Opening, accepting and cancelling
 * also run the manager's updates. Moves and selections do not, so a test that needs time to pass
 * after them calls Settle itself.
 */
#include "CRTMenusFixture.h"

#include <gtest/gtest.h>

#include "data/NLocMgr.h"
#include "frontend/CRTPresets.h"
#include "data/NStreamMgr.h"
#include "ui/NMenuButton.h"

CRTMenusFixture::CRTMenusFixture() : Fixture(1280, 720, true, new TavrinGame())
{
	NMenuMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
	NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/game").c_str());
	NLocMgr::GetInstance()->AddStringFile("Menus.txt");
	NLocMgr::GetInstance()->AddStringFile("TavrinMenus.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	Fixture.Game->InstallMenuHooks();
}

CRTMenusFixture::~CRTMenusFixture()
{
	NMenuMgr::DestroyInstance();
	// Members outlive the destructor's body, so Fixture.Game is still there to take its hooks
	// back.
	Fixture.Game->RemoveMenuHooks();
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

void CRTMenusFixture::Open(NGameMenu* menu)
{
	NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
	Settle();
}

void CRTMenusFixture::Settle()
{
	// T carries on between calls, so time never runs back: from T = 5 the updates get 5, 6 and 7,
	// and the next call starts at 8.
	for (int i = 0; i < 3; ++i, T += 1.0f)
		NMenuMgr::GetInstance()->Update(T);
}

void CRTMenusFixture::Left()
{
	NMenuMgr::GetInstance()->ProcessInput(-1.0f, 0.0f, false, false, false);
}

void CRTMenusFixture::Right()
{
	NMenuMgr::GetInstance()->ProcessInput(1.0f, 0.0f, false, false, false);
}

void CRTMenusFixture::Up()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, -1.0f, false, false, false);
}

void CRTMenusFixture::Down()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 1.0f, false, false, false);
}

void CRTMenusFixture::Accept()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, true, false, false);
	Settle();
}

void CRTMenusFixture::Cancel()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, false, true, false);
	Settle();
}

void CRTMenusFixture::SelectNamed(const char* name)
{
	NGameMenu* menu = NMenuMgr::GetInstance()->TopMenu();
	// A failure here leaves only this helper; the calling test runs on with the selection
	// unchanged.
	ASSERT_NE(menu, nullptr);
	for (uint32_t i = 0; i < menu->Buttons.Count; ++i)
		if (menu->Buttons.Data[i]->Name == NHashedString(name))
		{
			menu->Select((int)i);
			return;
		}
	FAIL() << "no widget named " << name;
}

void CRTMenusFixture::Select(int index)
{
	NMenuMgr::GetInstance()->TopMenu()->Select(index);
}

std::string CRTMenusFixture::Text(int index) const
{
	const NMenuButton* button = NMenuMgr::GetInstance()->TopMenu()->GetButton(index);
	return button != nullptr ? button->Text.getString() : "<none>";
}

std::string CRTMenusFixture::UserFile(const char* name) const
{
	// A name that gives no path reads as an empty string.
	NString path;
	if (!CRTPresets::UserPresetPath(NHashedString(name), path))
		return "";
	return testsupport::ReadFile(path.getString());
}
