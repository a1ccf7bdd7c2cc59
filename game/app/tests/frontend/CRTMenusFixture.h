#pragma once

#include <string>

#include "AppTestSupport.h"
#include "app/TavrinGame.h"
#include "support/TestSupport.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"

// For a test's lifetime: a game on a 1280 x 720 desktop with every variable registered, a fresh per-user
// data folder, the engine's and the game's string tables and content folders as stream sources, and the
// game's menu hooks installed. Without a window the widgets have no font, so anchors, texts, values and
// files are what the tests read.
class CRTMenusFixture
{
public:
	CRTMenusFixture();
	~CRTMenusFixture();
	CRTMenusFixture(const CRTMenusFixture&) = delete;
	CRTMenusFixture& operator=(const CRTMenusFixture&) = delete;

	TavrinGame& Game() { return *static_cast<TavrinGame*>(Fixture.Game); }
	// Opens the menu forward and lets every fade end.
	void Open(NGameMenu* menu);
	// Updates a second apart, so every fade and queued request runs.
	void Settle();
	void Left();
	void Right();
	void Up();
	void Down();
	void Accept();
	void Cancel();
	// Selects the top menu's widget of that name (fails the test when there is none).
	void SelectNamed(const char* name);
	void Select(int index);
	template <typename T> T* Top() const { return dynamic_cast<T*>(NMenuMgr::GetInstance()->TopMenu()); }
	// The text of the top menu's widget.
	std::string Text(int index) const;
	// The text of a user preset's file ("User2"), "" when absent.
	std::string UserFile(const char* name) const;

	testsupport::TempDataHome Home;
	apptest::GameFixture Fixture;
	float T = 1.0f;
};
