// The game's whole start under Xvfb, through run() as the program entry calls it, with the packs built
// beside the test: the start-up splash shows while the window and assets are made, the stream sources
// are the program folder and the game's three packs, and a few frames after the start the title menu
// is the game's, its buttons in the game's menu font over the game's underlay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "support/TestSupport.h"
#include "app/NSplashScreen.h"
#include "app/TavrinFonts.h"
#include "app/TavrinGame.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "frontend/TavrinMenus.h"
#include "render/NMaterial.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// The game without its intro queue (the title opens at once), looking at itself on the way.
class RunGame : public TavrinGame
{
public:
	void QueueIntroCinematics() override {}

	void PreLoadEngineAssets() override
	{
		bSplashDuringInit = NSplashScreen::SplashWindow != nullptr;
		const NStreamMgr* streams = NStreamMgr::GetInstance();
		for (uint32_t i = 0; i < streams->Sources.Count; ++i)
		{
			const NStreamMgr::StreamSource& source = streams->Sources.Data[i];
			const std::string path = source.Pack != nullptr ? source.Pack->GetPath() : "<folder>";
			Sources += path.substr(path.rfind('/') + 1) + ";";
		}
		TavrinGame::PreLoadEngineAssets();
	}

	void render() override
	{
		TavrinGame::render();
		if (++Frames < 10 || bLooked)
			return;
		bLooked = true;
		bSplashAfterStart = NSplashScreen::SplashWindow != nullptr;
		NGameMenu* top = NMenuMgr::GetInstance()->TopMenu();
		if (top != nullptr)
		{
			TopClass = typeid(*top).name();
			bTitle = dynamic_cast<TavrinTitleScreenMenu*>(top) != nullptr;
			ButtonCount = static_cast<int>(top->Buttons.Count);
			for (uint32_t i = 0; i < top->Buttons.Count; ++i)
				if (top->Buttons.Data[i]->Font != nullptr && top->Buttons.Data[i]->Font == menuFont)
					++ButtonsInMenuFont;
		}
		if (NMenuUnderlay::MeshTemplate != nullptr && NMenuUnderlay::MeshTemplate->Material != nullptr)
			UnderlayClass = NMenuUnderlay::MeshTemplate->Material->GetClassName().getString();
		bMenuFontIsFutura = GetDefaultMenuFont() != nullptr && GetDefaultMenuFont()->IsA(NHashedString("FuturaFont"));
		QuitGame();
	}

	int Frames = 0;
	bool bLooked = false;
	bool bSplashDuringInit = false;
	bool bSplashAfterStart = true;
	bool bTitle = false;
	bool bMenuFontIsFutura = false;
	int ButtonCount = 0;
	int ButtonsInMenuFont = 0;
	std::string Sources;
	std::string TopClass;
	std::string UnderlayClass;
};

} // namespace

TEST(TavrinRun, SplashThenTheTitleMenuInTheMenuFont)
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	RunGame* game = new RunGame();
	game->MaxFrames = 600;
	char commandLine[1] = {0};
	game->run(nullptr, nullptr, commandLine, 1);
	const bool bLooked = game->bLooked;
	const bool bSplashDuringInit = game->bSplashDuringInit, bSplashAfterStart = game->bSplashAfterStart;
	const bool bTitle = game->bTitle, bFutura = game->bMenuFontIsFutura;
	const int buttons = game->ButtonCount, inMenuFont = game->ButtonsInMenuFont;
	const std::string sources = game->Sources, top = game->TopClass, underlay = game->UnderlayClass;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	ASSERT_TRUE(bLooked) << "ten frames were drawn";
	EXPECT_TRUE(bSplashDuringInit) << "splash.bmp shows while the window and the assets are made";
	EXPECT_FALSE(bSplashAfterStart) << "and is gone once the game runs";
	EXPECT_EQ(sources, "<folder>;Engine.npk;Tavrin.npk;TavrinVersion.npk;");
	EXPECT_TRUE(bTitle) << "top menu: " << top;
	EXPECT_TRUE(bFutura);
	EXPECT_GT(buttons, 0);
	EXPECT_EQ(inMenuFont, buttons) << "every title button uses the game's menu font";
	EXPECT_EQ(underlay, "TavrinUnderlayMaterial");
}
