#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/NBaseGame.h"
#include "ui/NGameMenu.h"

// Helpers of the engine's front-end and settings menus' tests.
namespace settingstest
{

// A base game that writes the game-state calls the menus make into one ordered log ("terminate",
// "reset 1", "quit", "titleopened", "title 0" for a title menu asked with false, "video 1280x720 v1
// f0 a2 t0" for SetAllVideoOptions) and answers OnNewGameStart and the reset text as set.
class RecordingGame : public NBaseGame
{
public:
	void TerminateGameInProgress() override { Log.push_back("terminate"); }
	void ResetGame(bool flag) override { Log.push_back(std::string("reset ") + (flag ? "1" : "0")); }
	void QuitGame() override { Log.push_back("quit"); }
	void OnTitleScreenOpened(NGameMenu*) override { Log.push_back("titleopened"); }
	bool OnNewGameStart() override
	{
		Log.push_back("newgame");
		return bAllowNewGame;
	}
	NString GetAdditionalDataForReset() override { return NString(ResetText.c_str()); }
	NGameMenu* GetTitleScreenMenu(bool flag) override
	{
		Log.push_back(std::string("title ") + (flag ? "1" : "0"));
		return NBaseGame::GetTitleScreenMenu(flag);
	}

	std::vector<std::string> Log;
	bool bAllowNewGame = true;
	std::string ResetText;
};

// The default menus' host of these tests: the game's answers, but SetAllVideoOptions written into
// the game's log instead of reaching a window, and the textual title, the product name and the
// opening of an address answered as a test sets them.
class SettingsMenuHost final : public NBaseGameDefaultMenuHost
{
public:
	explicit SettingsMenuHost(RecordingGame& game) : NBaseGameDefaultMenuHost(game), Recorder(game) {}

	void SetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                        int32_t tate) override;
	bool DrawTextualTitle() override
	{
		return TextualTitle.has_value() ? *TextualTitle : NBaseGameDefaultMenuHost::DrawTextualTitle();
	}
	const char* GetProjectName() override
	{
		return ProjectName.has_value() ? *ProjectName : NBaseGameDefaultMenuHost::GetProjectName();
	}
	void OpenURL(const NString& address) override
	{
		if (Opened)
			Opened(address);
		else
			NBaseGameDefaultMenuHost::OpenURL(address);
	}

	// The answers a test sets; unset, the game's.
	std::optional<bool> TextualTitle;
	std::optional<const char*> ProjectName;
	std::function<void(const NString&)> Opened;

private:
	RecordingGame& Recorder;
};

// For a test's lifetime: a recording game on a 1280 x 720 desktop with the engine's variables, the
// engine's string tables from the content folder, the menu hooks installed with the tests' default
// menus' host (Host) in place of the game's. Destroys the menu manager first. With
// keepStreams the stream sources are left in place (a GL test's window added the engine pack there).
class MenusFixture
{
public:
	explicit MenusFixture(bool keepStreams = false);
	~MenusFixture();
	MenusFixture(const MenusFixture&) = delete;
	MenusFixture& operator=(const MenusFixture&) = delete;

	RecordingGame& Game() { return *static_cast<RecordingGame*>(Fixture.Game); }
	// Opens the menu forward and lets every fade end.
	void Open(NGameMenu* menu);
	// Updates a second apart, so every fade and queued request runs.
	void Settle();
	// Presses through the manager: horizontal and vertical axes, Accept, Cancel.
	void Left();
	void Right();
	void Down();
	void Accept();
	void Cancel();
	// Selects the widget of that name on the top menu (fails the test when there is none).
	void SelectNamed(const char* name);
	// The top menu, cast; null when it is of another class.
	template <typename T> T* Top() const;
	// Sets a root, "Video" or "Accessibility" variable.
	void SetBool(const char* section, const char* name, bool value);
	void SetInt(const char* section, const char* name, int value);

	apptest::GameFixture Fixture;
	float T = 1.0f;
	bool bKeepStreams = false;
	SettingsMenuHost Host{Game()};
};

// One line per widget: "index class name 'text' pin@(x,y)", the class NMenuButton, NMenuLabel or
// NConfigSlider, "-" for no name; anchors with two decimals.
std::vector<std::string> DumpLayout(const NGameMenu& menu);
// The anchor y of every widget of the class "NMenuButton" (no labels or sliders), in widget order.
std::vector<float> ButtonRows(const NGameMenu& menu);

} // namespace settingstest

#include "ui/NMenuMgr.h"

template <typename T> T* settingstest::MenusFixture::Top() const
{
	return dynamic_cast<T*>(NMenuMgr::GetInstance()->TopMenu());
}
