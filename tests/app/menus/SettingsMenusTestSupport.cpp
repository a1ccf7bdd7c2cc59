/*
 * Drives the engine's menus for tests through the NMenuMgr singleton and turns results into text
 * or numbers a test can compare. The fixture's constructor installs string tables, hooks and its
 * own host, and the destructor takes them down again. In between, a test opens a menu, sends
 * presses and settles, with the clock T shared by each settling. The layout helpers only read a
 * menu's Buttons array.
 */
#include "SettingsMenusTestSupport.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuSlider.h"
#include "support/TestSupport.h"

void settingstest::SettingsMenuHost::SetAllVideoOptions(int32_t w, int32_t h, bool vsync, bool fullscreen, int32_t fxaa,
                                                        int32_t tate)
{
	// Four 11-character ints plus 17 fixed characters make 61 at most, so the line is never cut.
	char line[96];
	std::snprintf(line, sizeof(line), "video %dx%d v%d f%d a%d t%d", w, h, vsync ? 1 : 0, fullscreen ? 1 : 0, fxaa,
	              tate);
	Recorder.Log.push_back(line);
}

// Host's initializer calls Game(), which reads Fixture.Game, so Fixture must stay declared before
// Host.
settingstest::MenusFixture::MenusFixture(bool keepStreams)
    : Fixture(1280, 720, true, new RecordingGame()), bKeepStreams(keepStreams)
{
	if (!keepStreams)
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
	NLocMgr::GetInstance()->AddStringFile("Menus.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	Fixture.Game->InstallMenuHooks();
	NDefaultMenuHost::Install(&Host);
}

settingstest::MenusFixture::~MenusFixture()
{
	// Goes while the host, hooks and string tables are still in place.
	NMenuMgr::DestroyInstance();
	// Host dies with this fixture, so its pointer must not stay installed; a host that a test put
	// in its place is left alone.
	if (NDefaultMenuHost::Installed() == &Host)
		NDefaultMenuHost::Install(nullptr);
	Fixture.Game->RemoveMenuHooks();
	NLocMgr::DestroyInstance();
	if (!bKeepStreams)
		NStreamMgr::DestroyInstance();
}

void settingstest::MenusFixture::Open(NGameMenu* menu)
{
	NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
	Settle();
}

void settingstest::MenusFixture::Settle()
{
	// T carries over between calls, so time never runs backwards: a new fixture updates at 1, 2
	// and 3, and the next call starts at 4.
	for (int i = 0; i < 3; ++i, T += 1.0f)
		NMenuMgr::GetInstance()->Update(T);
}

void settingstest::MenusFixture::Left()
{
	NMenuMgr::GetInstance()->ProcessInput(-1.0f, 0.0f, false, false, false);
}

void settingstest::MenusFixture::Right()
{
	NMenuMgr::GetInstance()->ProcessInput(1.0f, 0.0f, false, false, false);
}

void settingstest::MenusFixture::Down()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 1.0f, false, false, false);
}

void settingstest::MenusFixture::Accept()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, true, false, false);
}

void settingstest::MenusFixture::Cancel()
{
	NMenuMgr::GetInstance()->ProcessInput(0.0f, 0.0f, false, true, false);
}

// The first widget with the name wins. A failure returns from this function only, so the calling
// test carries on.
void settingstest::MenusFixture::SelectNamed(const char* name)
{
	NGameMenu* top = NMenuMgr::GetInstance()->TopMenu();
	ASSERT_NE(top, nullptr);
	for (uint32_t i = 0; i < top->Buttons.Count; ++i)
		if (top->Buttons.Data[i]->Name == NHashedString(name))
		{
			top->Select((int)i);
			return;
		}
	FAIL() << "no widget named " << name;
}

// An empty section selects the root through gNullStr; section itself must not be null, as its
// first character is read.
void settingstest::MenusFixture::SetBool(const char* section, const char* name, bool value)
{
	NConfigFile::GetInstance()
	    ->Access(section[0] != '\0' ? NHashedString(section) : gNullStr, NHashedString(name))
	    ->Value.Bool = value;
}

void settingstest::MenusFixture::SetInt(const char* section, const char* name, int value)
{
	NConfigFile::GetInstance()
	    ->Access(section[0] != '\0' ? NHashedString(section) : gNullStr, NHashedString(name))
	    ->Value.Int = value;
}

std::vector<std::string> settingstest::DumpLayout(const NGameMenu& menu)
{
	std::vector<std::string> lines;
	for (uint32_t i = 0; i < menu.Buttons.Count; ++i)
	{
		NMenuButton* widget = menu.Buttons.Data[i];
		// A cast also matches derived classes, so a subclass of NConfigSlider prints as its base,
		// and whatever fits neither cast prints as NMenuButton.
		const char* kind = dynamic_cast<NConfigSlider*>(widget) != nullptr ? "NConfigSlider"
		                   : dynamic_cast<NMenuLabel*>(widget) != nullptr  ? "NMenuLabel"
		                                                                   : "NMenuButton";
		const char* name = widget->Name != gNullStr ? widget->Name.getString() : "-";
		char line[256];
		// Text beyond 255 characters is cut off.
		std::snprintf(line, sizeof(line), "%u %s %s '%s' %d@(%.2f,%.2f)", i, kind, name != nullptr ? name : "?",
		              widget->Text.getString() != nullptr ? widget->Text.getString() : "", (int)widget->Pin,
		              widget->AnchorX, widget->AnchorY);
		lines.push_back(line);
	}
	return lines;
}

std::vector<float> settingstest::ButtonRows(const NGameMenu& menu)
{
	std::vector<float> rows;
	for (uint32_t i = 0; i < menu.Buttons.Count; ++i)
	{
		NMenuButton* widget = menu.Buttons.Data[i];
		if (dynamic_cast<NMenuLabel*>(widget) == nullptr && dynamic_cast<NConfigSlider*>(widget) == nullptr)
			rows.push_back(widget->AnchorY);
	}
	return rows;
}
