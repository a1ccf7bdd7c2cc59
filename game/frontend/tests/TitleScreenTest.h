#pragma once

// The title screen through the real menu manager, a frame at a time, on the game object a test gives
// (its variables registered on a 1280 x 720 desktop, its menu hooks installed): the engine's and the
// game's string tables, a fresh per-user folder and a temporary source for fixture campaigns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "support/TestSupport.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"

class TitleScreenTest : public ::testing::Test
{
protected:
	explicit TitleScreenTest(NBaseGame* game) : Fixture(1280, 720, true, game) {}
	void SetUp() override
	{
		NMenuMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/game").c_str());
		NStreamMgr::GetInstance()->AddSourceFolder(Campaigns.Path().c_str());
		NLocMgr::DestroyInstance();
		for (const char* file : {"Menus.txt", "TavrinMenus.txt", "General.txt", "TavrinGame.txt"})
			NLocMgr::GetInstance()->AddStringFile(file);
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		Fixture.Game->InstallMenuHooks();
	}
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		Fixture.Game->RemoveMenuHooks();
		NLocMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	void SetFlag(const char* name, bool on) { Fixture.Config->Access(gNullStr, NHashedString(name))->AssignBool(on); }
	// Opens a new title and runs one frame, so the manager has shown it.
	TavrinTitleScreenMenu* Open(bool skipPressStart)
	{
		TavrinTitleScreenMenu* title = new TavrinTitleScreenMenu(skipPressStart);
		NMenuMgr::GetInstance()->OpenMenu(title, MenuNav_Forward);
		Frame(0.0f);
		return title;
	}
	// One frame of dt seconds: the framework's frame delta, then the manager's update (its draw).
	void Frame(float dt)
	{
		Fixture.Game->FrameDelta = dt;
		Now += dt + 0.001f;
		NMenuMgr::GetInstance()->Update(Now);
	}
	void Frames(int n, float dt)
	{
		for (int i = 0; i < n; ++i)
			Frame(dt);
	}
	void Accept() { Input(true, false); }
	void Cancel() { Input(false, true); }
	void Input(bool accept, bool cancel)
	{
		NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, accept, cancel, false);
		Frame(0.0f);
	}
	static NGameMenu* Top() { return NMenuMgr::GetInstance()->TopMenu(); }
	// "Name@y" of every widget of the menu.
	static std::vector<std::string> Rows(const NGameMenu& menu)
	{
		std::vector<std::string> rows;
		for (uint32_t i = 0; i < menu.Buttons.Count; ++i)
		{
			char y[32];
			std::snprintf(y, sizeof y, "@%.1f", static_cast<double>(menu.Buttons.Data[i]->AnchorY));
			rows.push_back(std::string(menu.Buttons.Data[i]->Name.getString()) + y);
		}
		return rows;
	}
	static void SelectNamed(NGameMenu& menu, const char* name)
	{
		for (uint32_t i = 0; i < menu.Buttons.Count; ++i)
			if (menu.Buttons.Data[i]->Name == NHashedString(name))
				menu.Select(static_cast<int>(i));
	}
	void CookCampaign(const std::string& file)
	{
		const std::string xml = "<Campaign Name=\"" + file + "\"><Maps/></Campaign>";
		NDefFile def;
		NDefFile::BuildFromXMLText(def, xml.data(), static_cast<int>(xml.size()));
		ASSERT_TRUE(def.SaveCooked(Campaigns.File(file).c_str())) << file;
	}

	testsupport::TempDataHome Home;
	testsupport::TempDir Campaigns;
	apptest::GameFixture Fixture;
	float Now = 1.0f;
};
