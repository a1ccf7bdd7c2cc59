#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/NAudioInterface.h"
#include "core/NHashedString.h"
#include "ui/NGameMenu.h"
#include "ui/NMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"

// Helpers of the menu framework's tests.
namespace menutest
{

// The names of the manager's notification codes, for readable logs.
const char* MessageName(int32_t code);

// A sound that only counts how often it is played.
class CountingSound : public NAudioInterface
{
public:
	NAudioInterface* Play(bool) override
	{
		++Plays;
		return nullptr;
	}
	int Plays = 0;
};

// The menu host of the menu tests: records the pause calls (MenuEnvironment::PauseCalls), answers
// the font and the mouse a test sets, and otherwise what the framework answers without a host.
class TestMenuHost final : public NMenuHost
{
public:
	float GetEngineTime() override { return 0.0f; }
	void PauseGame(bool paused) override;
	bool GamePaused() override;
	bool IsConsoleOpen() override { return false; }
	NVec2 GetGameMousePos() override { return Mouse ? Mouse() : NVec2(0.0f, 0.0f); }
	void GetMenuTransform(NVec2& offset, NVec2& scale) override;
	NFont* GetDefaultMenuFont() override { return Font; }
	bool GameWantsMenuUnderlays() override { return true; }
	NMaterialInterface* GetMeshUnderlayMaterial() override;
	NHashedString GetMenuBackdropGroupName() override;
	NHashedString GetMenuUnderlayGroupName() override;
	void AddTextInput(NTextEntryBackend*) override {}
	void RemoveTextInput(NTextEntryBackend*) override {}

	// The menu font, not owned; null by default.
	NFont* Font = nullptr;
	// The mouse in render pixels when set; (0, 0) otherwise.
	std::function<NVec2()> Mouse;
};

// For its lifetime: a fresh menu manager whose menu sound is a counting stand-in ("TestBoop"), the
// tests' menu host installed, and the text of the log it captured. Destroys the manager (closing
// its menus) and removes the host when it goes.
class MenuEnvironment
{
public:
	MenuEnvironment();
	~MenuEnvironment();
	MenuEnvironment(const MenuEnvironment&) = delete;
	MenuEnvironment& operator=(const MenuEnvironment&) = delete;

	int SoundPlays() const { return Sound->Plays; }
	// Each PauseGame call: "pause" or "resume".
	static std::vector<std::string> PauseCalls;
	CountingSound* Sound = nullptr;
	TestMenuHost Host;
};

// A menu that writes every message it gets, but the draw, as "<name>:<message>" into a shared log,
// and runs an action on chosen messages.
class RecordingMenu : public NGameMenu
{
public:
	RecordingMenu(std::vector<std::string>& log, const char* name) : Log(log), Name(name) {}
	~RecordingMenu() override { Log.push_back(Name + ":deleted"); }

	void Handle(const EMenuMessage& message, void* data) override
	{
		if (message.Code != MenuMsg_Draw)
			Log.push_back(Name + ":" + MessageName(message.Code));
		else
			++Draws;
		if (OnMessage)
			OnMessage(message.Code);
		NGameMenu::Handle(message, data);
	}
	bool CanFadeBackgroundIn() override { return bFadeBackgroundIn; }
	bool CanFadeBackgroundOut() override { return bFadeBackgroundOut; }

	std::vector<std::string>& Log;
	std::string Name;
	int Draws = 0;
	bool bFadeBackgroundIn = false;
	bool bFadeBackgroundOut = false;
	std::function<void(int32_t)> OnMessage;
};

// A button of the given size (no font: its size is what is set) at an anchor, with a name.
NMenuButton* SizedButton(float x, float y, float width, float height, const char* name = nullptr);
template <typename T> T* Sized(T* widget, float x, float y, float width, float height)
{
	widget->Width = width;
	widget->Height = height;
	widget->SetLocation(Pin_Center, x, y);
	return widget;
}

} // namespace menutest
