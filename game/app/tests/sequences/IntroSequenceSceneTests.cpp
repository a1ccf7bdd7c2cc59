// The story intro on the real game and renderer (a hidden GL window under Xvfb, the game's packs, the
// multi-synth on SDL's dummy audio driver): its clock and pages, the opening and page fades frame by
// frame, the card, the picture texture and "CutsceneTune" from its start to its end, the skip by a
// press of Return, the steps a missing page file, card or voice skip, and the shipped pages drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameSceneTest.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "frontend/TavrinBackdropMaterial.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "presentation/NGameView.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NImage.h"
#include "render/NTexMgr.h"
#include "sequences/IntroCard.h"
#include "sequences/TavrinIntroSequence.h"
#include "support/TestSupport.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

constexpr float Near = 1e-4f;
constexpr int ReturnKey = 40;
// Frames of 1/64 s: every time of the page timeline is a whole number of them, with no rounding.
constexpr float Frame = 1.0f / 64.0f;

float PageFade()
{
	return NSubPalMgr::GetInstance()->GetFadePct();
}

float SceneFade()
{
	return NGameView::Get().GetSceneFade();
}

bool IntroRuns()
{
	return NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString(TavrinIntroSequence::Name, false));
}

bool PictureMade()
{
	return NTexMgr::GetInstance()->get(NHashedString(IntroCardMaterial::TextureName, false)) != nullptr;
}

// A page picture of one colour, written into the folder under name.
void WritePicture(testsupport::TempDir& dir, const char* name, NColor8 colour)
{
	NImage image;
	(void)image.init(16, 16, 3, 0);
	for (int y = 0; y < 16; ++y)
		for (int x = 0; x < 16; ++x)
			image.setPixel(x, y, colour);
	ASSERT_TRUE(image.saveBMP(dir.File(name).c_str())) << name;
}

class IntroSequenceScene : public scenetest::GameSceneTest
{
protected:
	void SetUp() override
	{
		GameSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		ASSERT_NE(Game()->multiSynth, nullptr) << "the game's multi-synth on the dummy audio driver";
		NGameView::Get().SetSceneFade(1.0f);
		NControlConfig::DestroyInstance();
		NInputHandler::DestroyInstance();
		NEngineControls::CreateControls();
		NControlConfig::GetInstance()->ResetToDefaults();
		NControlConfig::GetInstance()->primaryDevice = EHLD_KeyboardMouse;
	}
	void ReleaseScene() override
	{
		// The title a test opened would hold the game paused (and skips ignored) in the next one; the
		// queued menus go while the game that made them still stands.
		NMenuMgr::DestroyInstance();
	}
	void TearDown() override
	{
		const bool bMade = Rig != nullptr;
		GameSceneTest::TearDown();
		if (!bMade)
			return;
		NControlConfig::DestroyInstance();
		NInputHandler::DestroyInstance();
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	}

	// One rendered frame's pass of the subroutines, with Return held through it when pressed (up
	// otherwise): the keys set, the controls ticked, then the pass of mask 4.
	void Step(bool pressed, float dt = Frame)
	{
		NInputHandler* input = NInputHandler::GetInstance();
		input->CurrentState.Keys[ReturnKey] = pressed ? 1 : 0;
		Now += dt;
		NControlConfig::GetInstance()->Tick(dt, Now, 1);
		NControlConfig::GetInstance()->Tick(dt, Now, 2);
		NSubroutineMgr::GetInstance()->Update(Now, dt, 4);
		input->PreviousState = input->CurrentState;
	}
	// Frames without a press until the intro's clock reaches e (or it ends).
	void RunTo(TavrinIntroSequence* intro, float e)
	{
		while (IntroRuns() && intro->elapsedTime + Frame * 0.5f < e)
			Step(false);
	}

	// Two pages: "red.bmp" with no text (4.125 s) and "green.bmp" with the shipped first intro page.
	void UseTwoPages()
	{
		WritePicture(Pages, "red.bmp", NColor8(200, 0, 0, 255));
		WritePicture(Pages, "green.bmp", NColor8(0, 200, 0, 255));
		UsePages("Intro.ndd", "<Intro><Scene Image=\"red.bmp\"/><Scene Image=\"green.bmp\" "
		                      "Text=\"TavrinGame.Intro.Page1\"/></Intro>");
	}
	bool TunePlays() const { return Game()->IsSynthTunePlaying(NHashedString(TavrinIntroSequence::TuneName, false)); }

	float Now = 0.0f;
};

} // namespace

TEST_F(IntroSequenceScene, PagesTimeTheIntroAndPlaceItsClock)
{
	const std::string sixtyFour(64, 'x');
	ASSERT_NO_FATAL_FAILURE(UseTwoPages());
	TavrinIntroSequence intro(true);
	ASSERT_EQ(intro.Pages.Count, 2u);
	EXPECT_EQ(intro.defaultName, NHashedString(TavrinIntroSequence::Name, false));
	EXPECT_EQ(intro.updateMask, 4);
	EXPECT_TRUE(intro.blocksInput);
	EXPECT_FLOAT_EQ(intro.skipDelay, 1.5f);
	EXPECT_FLOAT_EQ(intro.skipConfirmTime, 0.0f);
	EXPECT_EQ(intro.defaultPriority, 0);
	EXPECT_NEAR(intro.timeLimit, 1.5f + intro.Pages.Data[0].Duration + intro.Pages.Data[1].Duration, Near);

	// Pages of 0 and 64 characters: 1.5 + 4.125 + 6.125 = 11.75 s, the second page from 5.625 s.
	intro.Pages.Data[0].Duration = IntroScene::PageDuration(NString(""));
	intro.Pages.Data[1].Duration = IntroScene::PageDuration(NString(sixtyFour.c_str()));
	struct Row
	{
		float Time;
		int32_t Page;
		float Local;
		float Length;
	};
	// The lead-in is page 0 at 0 of a 1 s page; a boundary belongs to the earlier page.
	const Row rows[] = {
	    {0.0f, 0, 0.0f, 1.0f},       {1.4f, 0, 0.0f, 1.0f},      {1.5f, 0, 0.0f, 4.125f},
	    {5.625f, 0, 4.125f, 4.125f}, {5.65f, 1, 0.025f, 6.125f}, {11.75f, 1, 6.125f, 6.125f},
	};
	for (const Row& row : rows)
	{
		const IntroScene::Place place = IntroScene::PlaceAt(intro.Pages, TavrinIntroSequence::LeadInSeconds, row.Time);
		EXPECT_EQ(place.Page, row.Page) << "at " << row.Time;
		EXPECT_NEAR(place.Local, row.Local, Near) << "at " << row.Time;
		EXPECT_NEAR(place.Length, row.Length, Near) << "at " << row.Time;
	}
	EXPECT_EQ(IntroScene::PlaceAt(NUtilVector<IntroScene>(), 1.5f, 2.0f).Page, -1) << "no pages, no page";

	// The opening fade's smootherstep, clamped outside 0 to 1.
	const float opening[][2] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.103516f},
	                            {0.5f, 0.5f},  {1.0f, 1.0f}, {3.0f, 1.0f}};
	for (const auto& row : opening)
		EXPECT_NEAR(TavrinIntroSequence::OpeningFade(row[0]), row[1], Near) << "opening at x = " << row[0];
}

TEST_F(IntroSequenceScene, PlaysItsPagesFrameByFrameToItsTuneThenOpensTheTitle)
{
	ASSERT_NO_FATAL_FAILURE(UseTwoPages());
	auto* intro = new TavrinIntroSequence(true);
	const float page0 = intro->Pages.Data[0].Duration;
	NSubroutineMgr::GetInstance()->RunSubroutine(intro, gNullStr, -1);
	ASSERT_TRUE(IntroRuns());
	EXPECT_TRUE(Game()->introFinished) << "its start ends the intro for the game";
	ASSERT_NE(intro->Card, nullptr) << "the intro card was built";
	EXPECT_TRUE(intro->Card->IsA(NHashedString("IntroCard", false)));
	EXPECT_EQ(intro->CurrentPage, 0) << "page 0's picture before the first frame";
	EXPECT_TRUE(PictureMade());
	EXPECT_NEAR(PageFade(), 1.0f, Near) << "dark before the first frame";
	EXPECT_NEAR(SceneFade(), 0.0f, Near) << "the opening fade starts from black";
	EXPECT_TRUE(NSubroutineMgr::GetInstance()->IsBlockingInput());
	EXPECT_TRUE(TunePlays()) << "\"maj7.nm2\" as \"CutsceneTune\"";

	// The opening fade follows the clock after each update, the page fade the clock before it (one frame
	// earlier).
	struct Row
	{
		float Time;
		float Screen;
		float Page;
	};
	const Row rows[] = {
	    {0.75f, 0.5f, 1.0f},
	    {1.5f, 1.0f, 1.0f},
	    // Page 0 from 1.5 s: 0.3125 s in, half way in; full from 0.625 s until d - 1.
	    {1.5f + 0.3125f + Frame, 1.0f, 0.5f},
	    {1.5f + 0.625f + Frame, 1.0f, 0.0f},
	    {1.5f + page0 - 1.0f + Frame, 1.0f, 0.0f},
	    {1.5f + page0 - 0.6875f + Frame, 1.0f, 0.5f},
	    {1.5f + page0 - 0.375f + Frame, 1.0f, 1.0f},
	};
	for (const Row& row : rows)
	{
		RunTo(intro, row.Time);
		ASSERT_TRUE(IntroRuns()) << "at " << row.Time;
		EXPECT_NEAR(intro->elapsedTime, row.Time, 1e-3f);
		EXPECT_NEAR(SceneFade(), row.Screen, 1e-3f) << "screen at " << row.Time;
		EXPECT_NEAR(PageFade(), row.Page, 1e-3f) << "page at " << row.Time;
		EXPECT_EQ(intro->CurrentPage, 0) << "at " << row.Time;
	}
	RunTo(intro, 1.5f + page0 + 2.0f * Frame);
	EXPECT_EQ(intro->CurrentPage, 1) << "the second page's picture";
	EXPECT_TRUE(PictureMade());
	RunTo(intro, intro->timeLimit + Frame);
	for (int i = 0; i < 20 && !TitleMenuOpenOrOpening(); ++i)
		Step(false);

	EXPECT_FALSE(IntroRuns()) << "the pages ran out";
	EXPECT_FALSE(TunePlays());
	EXPECT_FALSE(PictureMade()) << "the page texture is released";
	EXPECT_NEAR(PageFade(), 0.0f, Near) << "full brightness for what follows";
	EXPECT_NEAR(SceneFade(), 1.0f, Near);
	EXPECT_TRUE(TitleMenuOpenOrOpening()) << "the chain ends at the title";
}

// A page's picture replaces the one the card has drawn, and the intro's end releases it, without
// leaving the card's parameter pointing at a texture that goes (which the texture manager would log);
// the card then draws the new picture.
TEST_F(IntroSequenceScene, ANewPageReplacesThePictureTheCardDrew)
{
	ASSERT_NO_FATAL_FAILURE(UseTwoPages());
	auto* intro = new TavrinIntroSequence(true);
	const float page0 = intro->Pages.Data[0].Duration;
	NSubroutineMgr::GetInstance()->RunSubroutine(intro, gNullStr, -1);
	const auto logged = [](const std::function<void()>& what)
	{
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = true;
		testing::internal::CaptureStdout();
		what();
		const std::string out = testing::internal::GetCapturedStdout();
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
		return out;
	};
	// The middle of the picture in the frame drawn now.
	const auto middle = []()
	{
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		const std::vector<NColor8> bottomUp = scenetest::TavrinSceneRig::ReadTexture("Fade Frame", width, height);
		return bottomUp.size() == 256u * 240u ? bottomUp[static_cast<size_t>(239 - 60) * 256 + 128] : NColor8();
	};

	RunTo(intro, 1.5f + 0.625f + 2.0f * Frame);
	ASSERT_EQ(intro->CurrentPage, 0);
	const NColor8 red = middle();
	EXPECT_GT(red.r, red.g + 100) << "the first page's red picture";

	std::string out = logged([&] { RunTo(intro, 1.5f + page0 + 0.625f + 2.0f * Frame); });
	ASSERT_EQ(intro->CurrentPage, 1);
	EXPECT_EQ(out.find("pending deletion"), std::string::npos) << out;
	const NColor8 green = middle();
	EXPECT_GT(green.g, green.r + 100) << "the second page's green picture";

	out = logged(
	    [&]
	    {
		    RunTo(intro, intro->timeLimit + Frame);
		    for (int i = 0; i < 20 && IntroRuns(); ++i)
			    Step(false);
	    });
	EXPECT_FALSE(IntroRuns());
	EXPECT_FALSE(PictureMade()) << "the page texture is released";
	EXPECT_EQ(out.find("pending deletion"), std::string::npos) << out;
}

TEST_F(IntroSequenceScene, ReturnSkipsOnlyAfterTheLeadIn)
{
	ASSERT_NO_FATAL_FAILURE(UseTwoPages());
	auto* intro = new TavrinIntroSequence(false);
	NSubroutineMgr::GetInstance()->RunSubroutine(intro, gNullStr, -1);
	EXPECT_NEAR(SceneFade(), 1.0f, Near) << "without the opening fade the whole picture shows at once";
	const NHandle card = intro->Card->GetHandle();

	// A press at 1.4 s is within the lead-in: ignored.
	RunTo(intro, 1.4f);
	Step(true);
	Step(false);
	ASSERT_TRUE(IntroRuns()) << "no skip during the lead-in";
	EXPECT_NEAR(SceneFade(), 1.0f, Near);

	// At 3 s it ends the intro at once.
	RunTo(intro, 3.0f);
	ASSERT_TRUE(IntroRuns());
	EXPECT_TRUE(TunePlays());
	Step(true);
	EXPECT_FALSE(IntroRuns()) << "skipped";
	EXPECT_FALSE(TunePlays()) << "the tune stopped";
	EXPECT_EQ(Resolve<NEntity>(card.Get()), nullptr) << "the card destroyed";
	EXPECT_FALSE(PictureMade()) << "the page texture released";
	EXPECT_NEAR(PageFade(), 0.0f, Near) << "full brightness";
	Step(false);
	for (int i = 0; i < 20 && !TitleMenuOpenOrOpening(); ++i)
		Step(false);
	EXPECT_TRUE(TitleMenuOpenOrOpening());
}

TEST_F(IntroSequenceScene, MissingPartsSkipOnlyTheirSteps)
{
	// No pages (a file without an "Intro" block): 1.5 s of darkness, no page touched, no texture.
	ASSERT_NO_FATAL_FAILURE(UsePages("Intro.ndd", "<Outro><Scene Image=\"red.bmp\"/></Outro>"));
	auto* empty = new TavrinIntroSequence(true);
	EXPECT_EQ(empty->Pages.Count, 0u);
	EXPECT_FLOAT_EQ(empty->timeLimit, 1.5f);
	NSubroutineMgr::GetInstance()->RunSubroutine(empty, gNullStr, -1);
	EXPECT_EQ(empty->CurrentPage, -1);
	EXPECT_FALSE(PictureMade()) << "no page, no texture";
	RunTo(empty, 1.0f);
	EXPECT_NEAR(PageFade(), 1.0f, Near) << "dark";
	EXPECT_FALSE(PictureMade());
	RunTo(empty, 2.0f);
	EXPECT_FALSE(IntroRuns()) << "over after its lead-in";
	EXPECT_NEAR(SceneFade(), 1.0f, Near);
	NMenuMgr::DestroyInstance();
	UsePackedPages();

	// A tune that already plays under the name is left as it is; without a voice nothing plays and the
	// end stops nothing; a forced end during the opening fade still shows the whole picture afterwards.
	Game()->gameHost.PlayTune(NString("theme.nm2"), NHashedString(TavrinIntroSequence::TuneName, false), 1);
	ASSERT_TRUE(TunePlays());
	NAudioInterface* synth = Game()->multiSynth;
	Game()->multiSynth = nullptr;
	auto* mute = new TavrinIntroSequence(true);
	NSubroutineMgr::GetInstance()->RunSubroutine(mute, gNullStr, -1);
	RunTo(mute, 0.5f);
	EXPECT_GT(SceneFade(), 0.0f);
	EXPECT_LT(SceneFade(), 1.0f);
	NSubroutineMgr::GetInstance()->FinishSubroutine(NHashedString(TavrinIntroSequence::Name, false));
	EXPECT_FALSE(IntroRuns());
	EXPECT_NEAR(SceneFade(), 1.0f, Near) << "a forced end leaves no dimmed picture";
	EXPECT_NEAR(PageFade(), 0.0f, Near);
	Game()->multiSynth = synth;
	EXPECT_TRUE(TunePlays()) << "the tune the intro did not start goes on";
}

TEST_F(IntroSequenceScene, TheShippedPagesShowTheirPicturesAndTypedText)
{
	auto* intro = new TavrinIntroSequence(true);
	ASSERT_EQ(intro->Pages.Count, 3u) << "the shipped pages";
	for (uint32_t i = 0; i < intro->Pages.Count; ++i)
	{
		EXPECT_EQ(intro->Pages.Data[i].Picture.getWidth(), 256) << "page " << i;
		EXPECT_EQ(intro->Pages.Data[i].Picture.getHeight(), 240) << "page " << i;
		EXPECT_EQ(std::string(intro->Pages.Data[i].Text.getString()).find("[Unable"), std::string::npos)
		    << "page " << i << " has its text";
	}
	NSubroutineMgr::GetInstance()->RunSubroutine(intro, gNullStr, -1);
	const char* folder = std::getenv("TAVRIN_INTRO_FRAMES");
	for (uint32_t i = 0; i < intro->Pages.Count; ++i)
	{
		// Mid-page, with the text typed for 2.5 s.
		float start = 1.5f;
		for (uint32_t k = 0; k < i; ++k)
			start += intro->Pages.Data[k].Duration;
		RunTo(intro, start + 2.5f);
		// The fonts drop what passes their queue: one frame drawn, then the next update's text alone.
		scenetest::TavrinSceneRig::RenderFrame();
		Step(false);
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		const std::vector<NColor8> bottomUp = scenetest::TavrinSceneRig::ReadTexture("Fade Frame", width, height);
		ASSERT_EQ(width, 256);
		ASSERT_EQ(height, 240);
		auto at = [&](int x, int y) { return bottomUp[static_cast<size_t>(239 - y) * 256 + x]; };
		int scene = 0, text = 0;
		for (int y = 0; y < 240; ++y)
			for (int x = 0; x < 256; ++x)
			{
				const NColor8 c = at(x, y);
				if (y < 144)
					scene += c.r + c.g + c.b > 60 ? 1 : 0;
				else if (y >= 150)
					text += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
			}
		EXPECT_GT(scene, 256 * 40) << "page " << i << ": its picture above";
		if (i == 0)
		{
			int sky = 0;
			for (int x = 0; x < 256; ++x)
				sky += at(x, 8).b > at(x, 8).r + 40 ? 1 : 0;
			EXPECT_EQ(sky, 256) << "page 1's evening sky across its top rows";
		}
		EXPECT_GT(text, 40) << "page " << i << ": its text typed below";
		if (folder != nullptr)
		{
			NImage image;
			(void)image.init(256, 240, 3, 0);
			for (int y = 0; y < 240; ++y)
				for (int x = 0; x < 256; ++x)
					image.setPixel(x, y, at(x, y));
			(void)image.saveBMP((std::string(folder) + "/intro_page" + std::to_string(i + 1) + ".bmp").c_str());
		}
	}
}

TEST_F(IntroSequenceScene, TheIntrosEndGivesTheMenuBackdropTheSettingsColour)
{
	// The menus' depth backdrop as the start-up makes it, with the game's material.
	const NHashedString name("Depth Backdrop");
	NEntity* backdrop = Game()->GetNewDepthBackdropEntity();
	ASSERT_NE(backdrop, nullptr);
	Game()->PersistentEntities[name] = backdrop;
	Game()->AssignDepthBackdropMaterial(new TavrinBackdropMaterial(EEnforcement_None));
	NRenderableComponent* renderables = backdrop->GetComponent<NRenderableComponent>();
	NRenderableInterface* quad = renderables != nullptr ? renderables->GetRenderableByName(gNullStr) : nullptr;
	TavrinBackdropMaterial* material =
	    quad != nullptr ? dynamic_cast<TavrinBackdropMaterial*>(quad->Material) : nullptr;
	ASSERT_NE(material, nullptr) << "the backdrop wears the game's material";
	EXPECT_TRUE(material->bFixedColor) << "black behind the splashes and the intro";

	Game()->introFinished = false;
	Game()->PostIntro();
	EXPECT_TRUE(Game()->introFinished);
	EXPECT_FALSE(material->bFixedColor) << "from the intro's end on, the CRT settings' background colour";
	Game()->PersistentEntities.remove(name);
	NEntityFactory::DestroyEntity(backdrop);
}
