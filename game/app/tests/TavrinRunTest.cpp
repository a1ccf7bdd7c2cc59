// The game's whole start under Xvfb, through run() as the program entry calls it, with the packs built
// beside the test: the start-up splash shows while the window and assets are made, the stream sources
// are the program folder and the game's three packs, and a few frames after the start the title menu
// is the game's, its buttons in the game's menu font over the game's underlay; the maker-logo splash
// at 3 s against its golden picture, and the intro after it at 5 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/OwnProcess.h"
#include "support/TestSupport.h"
#include "app/NSplashScreen.h"
#include "app/TavrinFonts.h"
#include "app/TavrinGame.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "data/NConfigFile.h"
#include "crt/DrellwickIntroSplash_LaserGrid.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "frontend/TavrinMenus.h"
#include "frontend/TavrinTitleScreenMenu.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NMaterial.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSubroutineMgr.h"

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
			TavrinTitleScreenMenu* title = dynamic_cast<TavrinTitleScreenMenu*>(top);
			bTitle = title != nullptr;
			// The title opens on its prompt; its buttons are what accepting the prompt builds.
			bOpenedOnPrompt = title != nullptr && title->bPressStartStage && title->Buttons.Count == 1;
			if (bOpenedOnPrompt)
			{
				title->ClearButtons();
				title->ClearUnderlays();
				title->SetUpMenu(false);
			}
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
	bool bOpenedOnPrompt = false;
	bool bMenuFontIsFutura = false;
	int ButtonCount = 0;
	int ButtonsInMenuFont = 0;
	std::string Sources;
	std::string TopClass;
	std::string UnderlayClass;
};

void SplashThenTheTitleMenuInTheMenuFont()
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
	const bool bTitle = game->bTitle, bFutura = game->bMenuFontIsFutura, bPrompt = game->bOpenedOnPrompt;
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
	EXPECT_TRUE(bPrompt) << "the title opens on its press-start prompt";
	EXPECT_TRUE(bFutura);
	EXPECT_GT(buttons, 0);
	EXPECT_EQ(inMenuFont, buttons) << "every title button uses the game's menu font";
	EXPECT_EQ(underlay, "TavrinUnderlayMaterial");
}

} // namespace

TEST(TavrinRun, SplashThenTheTitleMenuInTheMenuFont)
{
	// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
	// process.
	testsupport::RunInOwnProcess(SplashThenTheTitleMenuInTheMenuFont);
}

namespace
{

// The game with its intro queue as shipped, looking at the maker-logo splash: the picture at exactly
// 3.0 s of splash time (engine time held at 3 s, so the grid's scroll is fixed too), the splash's last
// time, and the cinematic that follows it.
class SplashRunGame : public TavrinGame
{
public:
	void render() override
	{
		NSubroutine* current = NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString("Intro Splash Cinematic"));
		auto* splash = dynamic_cast<DrellwickIntroSplash_LaserGrid*>(current);
		if (splash != nullptr)
		{
			bSawSplash = true;
			LastSplashTime = splash->GetElapsedTime();
			if (!bCaptured && splash->GetElapsedTime() >= 3.0f)
			{
				splash->elapsedTime = 3.0f;
				EngineTime = 3.0f;
				TavrinGame::render();
				Capture();
				bCaptured = true;
				return;
			}
		}
		else if (bSawSplash && Next.empty())
		{
			// The story intro runs under its own name.
			if (current == nullptr)
				current = NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString("Tavrin Intro Sequence"));
			if (current == nullptr)
			{
				TavrinGame::render();
				return;
			}
			// The short spacer between two cinematics does not count.
			const std::string name = typeid(*current).name();
			if (name.find("Spacer") == std::string::npos)
				Next = name;
		}
		TavrinGame::render();
		if (!Next.empty())
			QuitGame();
	}

	// The picture the final pass shows (the target of the pre-HUD setter: the final pass's own texture in
	// the high-performance mode, a new configuration's), averaged over 4 x 4 blocks, top row first.
	void Capture()
	{
		const bool bHighPerf =
		    NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
		NTexture* texture = NTexMgr::GetInstance()->get(
		    NHashedString(bHighPerf ? "__Vorn_Final_Pass_Texture" : "__Vorn_PreHUD_Pass_Texture"));
		if (texture == nullptr || texture->Texture == nullptr)
			return;
		const int fullWidth = texture->Target != nullptr ? texture->Target->Width : texture->Width;
		const int fullHeight = texture->Target != nullptr ? texture->Target->Height : texture->Height;
		if (fullWidth < 4 || fullHeight < 4)
			return;
		std::vector<NColor8> texels((size_t)fullWidth * (size_t)fullHeight);
		NRenderer::GetInstance()->CopySurfaceToBuffer(texture->Texture, texels.data(),
		                                              (unsigned)(texels.size() * sizeof(NColor8)));
		Width = fullWidth / 4;
		Height = fullHeight / 4;
		Pixels.assign((size_t)Width * (size_t)Height * 3, 0);
		for (int y = 0; y < Height; ++y)
			for (int x = 0; x < Width; ++x)
				for (int c = 0; c < 3; ++c)
				{
					int sum = 0;
					for (int dy = 0; dy < 4; ++dy)
						for (int dx = 0; dx < 4; ++dx)
						{
							// The surface reads back bottom row first.
							const NColor8 t =
							    texels[(size_t)(fullHeight - 1 - (4 * y + dy)) * (size_t)fullWidth + 4 * x + dx];
							sum += c == 0 ? t.r : c == 1 ? t.g : t.b;
						}
					Pixels[((size_t)y * Width + x) * 3 + c] = (uint8_t)((sum + 8) / 16);
				}
	}

	bool bSawSplash = false;
	bool bCaptured = false;
	float LastSplashTime = 0.0f;
	std::string Next;
	int Width = 0;
	int Height = 0;
	std::vector<uint8_t> Pixels;
};

bool ReadPPM(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels)
{
	std::ifstream in(path, std::ios::binary);
	std::string magic;
	int maximum = 0;
	if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255)
		return false;
	in.get();
	pixels.resize((size_t)width * (size_t)height * 3);
	return (bool)in.read(reinterpret_cast<char*>(pixels.data()), (std::streamsize)pixels.size());
}

bool WritePPM(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels)
{
	std::ofstream out(path, std::ios::binary);
	out << "P6\n" << width << " " << height << "\n255\n";
	out.write(reinterpret_cast<const char*>(pixels.data()), (std::streamsize)pixels.size());
	return (bool)out;
}

void TheMakerLogoSplashShowsItsLogoAtThreeSecondsAndHandsOnAtFive()
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	SplashRunGame* game = new SplashRunGame();
	game->MaxFrames = 3000;
	char commandLine[1] = {0};
	game->run(nullptr, nullptr, commandLine, 1);
	const bool bCaptured = game->bCaptured;
	const float last = game->LastSplashTime;
	const std::string next = game->Next;
	const int width = game->Width, height = game->Height;
	const std::vector<uint8_t> pixels = game->Pixels;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	ASSERT_TRUE(bCaptured) << "the splash reached 3 s";
	EXPECT_GE(last, 4.9f) << "the splash ran to its end";
	EXPECT_LE(last, 5.0f);
	EXPECT_NE(next.find("TavrinIntroSequence"), std::string::npos) << "next: " << next;
	ASSERT_GT(width, 0);

	const std::string golden = testsupport::SourcePath("game/app/tests/golden/splash/laser_grid_3s.ppm");
	if (std::getenv("TAVRIN_REWRITE_GOLDENS") != nullptr)
	{
		std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
		ASSERT_TRUE(WritePPM(golden, width, height, pixels)) << golden;
		return;
	}
	int goldenWidth = 0, goldenHeight = 0;
	std::vector<uint8_t> expected;
	ASSERT_TRUE(ReadPPM(golden, goldenWidth, goldenHeight, expected)) << golden;
	ASSERT_EQ(goldenWidth, width);
	ASSERT_EQ(goldenHeight, height);
	size_t within = 0;
	for (size_t i = 0; i < pixels.size(); ++i)
		within += std::abs((int)pixels[i] - (int)expected[i]) <= 3 ? 1 : 0;
	const double share = (double)within / (double)pixels.size();
	if (share < 0.998)
	{
		const std::string actual = (std::filesystem::temp_directory_path() / "laser_grid_3s_actual.ppm").string();
		WritePPM(actual, width, height, pixels);
		ADD_FAILURE() << share * 100.0 << " % of channels within 3/255 (99.8 % needed); see " << actual;
	}
}

} // namespace

// The golden is rewritten only by
//   TAVRIN_REWRITE_GOLDENS=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/game/app/tavrin_game_run_tests --gtest_filter='TavrinRun.TheMakerLogoSplash*'
TEST(TavrinRun, TheMakerLogoSplashShowsItsLogoAtThreeSecondsAndHandsOnAtFive)
{
	// The program's whole life, start-up to the shutdown that deletes every engine singleton: once a
	// process.
	testsupport::RunInOwnProcess(TheMakerLogoSplashShowsItsLogoAtThreeSecondsAndHandsOnAtFive);
}
