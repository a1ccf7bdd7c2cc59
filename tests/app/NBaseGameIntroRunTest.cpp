// The base game's whole life under Xvfb with the engine's real intro queue: start-up, the frame loop
// on fixed engine steps of 1/60 s, the maker's logo splash drawn into the window, and shutdown. About
// two seconds of game time into the splash the window is read back: the logo is on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "support/TestSupport.h"
#include "app/NBaseGame.h"
#include "core/NColor.h"
#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "render/NRenderer.h"
#include "ui/NDrellwickIntroSplashShiny.h"
#include "ui/NSubroutineMgr.h"

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// The base game with a fixed engine step of 1/60 s that reads its back buffer once, in the first
// frame drawn at or after CaptureTime of game time.
class IntroRunGame : public NBaseGame
{
public:
	float GetDefaultFixedEngineFPS() override { return 60.0f; }

	void render() override
	{
		NRenderer* renderer = NRenderer::Instance;
		if (bCaptured || GameTime < CaptureTime || renderer == nullptr || !renderer->IsInitialised())
		{
			NBaseGame::render();
			return;
		}
		// Drawn as the base game draws, read back before the swap.
		renderer->Begin();
		renderer->RenderAll();
		renderer->End();
		bCaptured = true;
		CapturedAt = GameTime;
		NSubroutine* running =
		    NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(NDefaultSplashCinematic::CinematicName));
		bShinyRunning = dynamic_cast<NDrellwickIntroSplashShiny*>(running) != nullptr;
		SceneFadeAtCapture = GetSceneFade();
		int width = 0, height = 0;
		SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
		Width = width;
		Height = height;
		Pixels.resize((size_t)width * (size_t)height);
		glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
		glReadBuffer(GL_BACK);
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
		renderer->Present();
		QuitGame();
	}

	// The spacer's 0.15 s, then two seconds of the splash.
	float CaptureTime = 2.15f;
	bool bCaptured = false;
	float CapturedAt = 0.0f;
	bool bShinyRunning = false;
	float SceneFadeAtCapture = -1.0f;
	int Width = 0;
	int Height = 0;
	std::vector<NColor8> Pixels;
};

} // namespace

TEST(BaseGameIntroRun, TheMakersSplashIsOnScreenTwoSecondsIn)
{
	testsupport::TempDir home;
	setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	// The program moves to its own folder, where the build links "Engine.npk".
	NMessageBox::Sink previous = NMessageBox::SetSink(IgnoreBox);

	IntroRunGame* game = new IntroRunGame();
	// Only a guard against a loop that never ends: start-up throttling holds game time still for up to
	// five seconds of real time, however many frames a loaded machine fits into them.
	game->MaxFrames = 20000;
	char commandLine[1] = {0};
	game->run(nullptr, nullptr, commandLine, 0);
	const bool bCaptured = game->bCaptured;
	const float capturedAt = game->CapturedAt;
	const bool bShiny = game->bShinyRunning;
	const float fade = game->SceneFadeAtCapture;
	const int width = game->Width, height = game->Height;
	const std::vector<NColor8> pixels = game->Pixels;
	delete game;
	NCore::WantsToQuit = false;
	NMessageBox::SetSink(previous);

	ASSERT_TRUE(bCaptured) << "the frame loop reached 2.15 s of game time";
	EXPECT_LT(capturedAt, 2.3f);
	EXPECT_TRUE(bShiny) << "the maker's shiny splash runs two seconds after the first spacer";
	EXPECT_EQ(fade, 1.0f) << "between the fade-in and the fade-out";
	ASSERT_GT(width, 0);
	ASSERT_GT(height, 0);
	// Pixel statistics: a part of the screen is lit, and not all of it in one colour.
	long lit = 0;
	double sum = 0.0, sumSquares = 0.0;
	for (const NColor8& c : pixels)
	{
		const int v = c.r + c.g + c.b;
		lit += v > 60 ? 1 : 0;
		sum += v;
		sumSquares += (double)v * v;
	}
	const double n = (double)pixels.size();
	const double mean = sum / n;
	const double variance = sumSquares / n - mean * mean;
	EXPECT_GT(lit, (long)(n / 100)) << "the logo covers part of the window";
	EXPECT_GT(mean, 3.0) << "not black";
	EXPECT_GT(variance, 100.0) << "not a flat fill";
}
