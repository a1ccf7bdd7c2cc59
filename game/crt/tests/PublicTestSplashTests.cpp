// The public-test notice queued by a test and run by the subroutine manager: its settings, its fade,
// the notice fitted to the screen by bisection (at most five steps an update) and refitted after a
// resolution change, and its release. The font and its material come from the built "Tavrin.npk".
#include <gtest/gtest.h>

#include <cstring>

#include "HUDTestSupport.h"
#include "SplashTestHost.h"
#include "crt/PublicTestIntroSplash.h"
#include "data/NStreamMgr.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "support/TestSupport.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// Seconds per update. The fade test also sets elapsedTime one Step early, so that the next update
// lands on the time under test.
const float Step = 1.0f / 60.0f;

// Takes the place of the view whose scene fade the splash drives. Fade starts at 1, so a reading
// of 0 after Start shows that the splash wrote it.
class FadeView : public hudtest::TestView
{
public:
	float GetSceneFade() const override { return Fade; }
	void SetSceneFade(float fade) override { Fade = fade; }
	float Fade = 1.0f;
};

// Outlives the fixtures, so SetUp sets it back to 0 before each test.
int gChainSteps = 0;

class PublicTestSplash : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		// SetUp runs for every test in the process, but the pack must join the stream sources only
		// once.
		static bool bGamePack = false;
		if (!bGamePack)
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
		bGamePack = true;
		HUDGroup = hudtest::Renderer()->CreateRenderGroup(NHashedString("__Vorn_HUD_Group"));
		gChainSteps = 0;
	}
	void TearDown() override
	{
		// Both managers are singletons; destroying them keeps one test's splash and menu state out
		// of the next.
		NSubroutineMgr::DestroyInstance();
		NMenuMgr::DestroyInstance();
	}

	PublicTestIntroSplash* Start()
	{
		auto* splash = new PublicTestIntroSplash();
		NSubroutineMgr::GetInstance()->RunSubroutine(splash, gNullStr, -1);
		return splash;
	}
	// One frame's upkeep; false once the splash has ended.
	bool StepOnce()
	{
		Now += Step;
		// Commits what the previous update queued, so that the queue then holds the new frame's
		// text alone; the tests expect exactly one string after each update. The null checks let a
		// test step on after it has dropped Splash.
		if (Splash != nullptr && Splash->Font != nullptr)
			Splash->Font->Tick_CommitUpdate(0.0f, 1);
		NSubroutineMgr::GetInstance()->Update(Now, Step, 1);
		return NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString(PublicTestIntroSplash::SplashName)) !=
		       nullptr;
	}
	// Measures the whole notice at the given scale in the view less 64 units each way, the same
	// area the splash wraps to. Needs a started splash with its font.
	bool Fits(float scale) const
	{
		float width = 0.0f, height = 0.0f;
		const char* rest = Splash->Font->MeasureText_Legacy(
		    PublicTestIntroSplash::NoticeText, (int)std::strlen(PublicTestIntroSplash::NoticeText), width, height,
		    scale, scale, (float)View.Width - 64.0f, (float)View.Height - 64.0f, 1.0f, false);
		return rest == nullptr || *rest == 0;
	}

	FadeView View;
	NRenderGroup* HUDGroup = nullptr;
	// Not cleared when the splash ends, so a test that ends it must null this first.
	PublicTestIntroSplash* Splash = nullptr;
	float Now = 0.0f;
	// The chain's next step, counted in gChainSteps.
	ChainCountingSplashHost Chain{gChainSteps};
};

} // namespace

TEST_F(PublicTestSplash, SettingsFontAndFade)
{
	Splash = Start();
	EXPECT_FLOAT_EQ(Splash->GetTimeLimit(), 120.0f);
	EXPECT_EQ(Splash->skipDelay, 3.0f);
	EXPECT_EQ(Splash->skipConfirmTime, 4.0f);
	EXPECT_EQ(Splash->updateMask, 1);
	EXPECT_TRUE(Splash->blocksInput);
	// The scene is already dark when the splash starts, before any update.
	EXPECT_EQ(View.Fade, 0.0f);
	ASSERT_NE(Splash->Font, nullptr);
	EXPECT_TRUE(Splash->Font->IsA(NHashedString("NFont")));
	EXPECT_EQ(Splash->Font->GetClassName(), NHashedString("CalibriFont"));
	EXPECT_GT(Splash->Font->HeaderWords[0], 0) << "Calibri_24_1024.uv loads";
	ASSERT_NE(Splash->Font->Material, nullptr);
	EXPECT_TRUE(Splash->Font->Material->IsA(NHashedString("NDefaultHUDMaterial")));
	EXPECT_EQ(Splash->Font->Material->GetClassName(), NHashedString("CalibriFontMaterial"));
	ASSERT_EQ(HUDGroup->Renderables.Count, 1u);
	EXPECT_EQ(HUDGroup->Renderables.Data[0], Splash->Font);
	EXPECT_LE(std::strlen(PublicTestIntroSplash::NoticeText), 1024u);

	struct Point
	{
		float Time, Fade;
	};
	// The rise runs from 0.2 to 36.125, and its middle, (0.2 + 36.125) / 2 = 18.1625, gives 0.5.
	// The fall mirrors it: 0.5 comes 17.9625 seconds before the end at 119.95, the same half
	// length.
	for (const Point& p : {Point{0.2f, 0.0f}, Point{18.1625f, 0.5f}, Point{36.125f, 1.0f}, Point{60.0f, 1.0f},
	                       Point{101.9875f, 0.5f}, Point{119.95f, 0.0f}})
	{
		SCOPED_TRACE(p.Time);
		Splash->elapsedTime = p.Time - Step;
		ASSERT_TRUE(StepOnce());
		EXPECT_NEAR(View.Fade, p.Fade, 1e-4f);
	}
}

TEST_F(PublicTestSplash, ANoticeThatFitsDrawsAtScaleOneFromTheFirstFrame)
{
	// Large enough for the whole notice at scale 1, so no bisection is needed and the first update
	// settles.
	View.Width = 4000;
	View.Height = 3000;
	Splash = Start();
	ASSERT_TRUE(StepOnce());
	EXPECT_TRUE(Splash->bFitSettled);
	EXPECT_EQ(Splash->TextScale, 1.0f);
	ASSERT_EQ(Splash->Font->QueuedStrings.Count, 1u);
	const NFont::QueuedString& queued = Splash->Font->QueuedStrings.Data[0];
	EXPECT_EQ(queued.ScaleX, 1.0f);
	// A margin of 32 on each side makes up the 64 taken off the wrap width below.
	EXPECT_EQ(queued.X, 32.0f);
	EXPECT_EQ(queued.Y, 32.0f);
	EXPECT_EQ(queued.WrapWidth, 4000.0f - 64.0f);
	EXPECT_EQ(queued.TopColor.a, 255);
	EXPECT_EQ(queued.TopColor.r, 255);
}

TEST_F(PublicTestSplash, ASmallScreenSettlesOnTheLargestFittingScaleFiveStepsAtATime)
{
	View.Width = 640;
	View.Height = 360;
	Splash = Start();
	ASSERT_FALSE(Fits(1.0f)) << "the notice must not fit at 1 for this case";
	int updates = 0;
	float drawn = 0.0f;
	while (!Splash->bFitSettled)
	{
		ASSERT_TRUE(StepOnce());
		++updates;
		// Keeps the loop from running for ever if the fit never settles.
		ASSERT_LT(updates, 20);
		ASSERT_EQ(Splash->Font->QueuedStrings.Count, 1u);
		drawn = Splash->Font->QueuedStrings.Data[0].ScaleX;
		EXPECT_EQ(drawn, Splash->TextScale) << "drawn at the current scale, settled or not";
	}
	// Halving [0, 1] down to 0.00001 takes about seventeen steps: at least four updates.
	EXPECT_GE(updates, 4);
	// Together these two check the bracket the bisection keeps: TextScale fits, HighestTried does
	// not, and the gap between them is tiny.
	EXPECT_TRUE(Fits(Splash->TextScale));
	EXPECT_FALSE(Fits(Splash->HighestTried));
	EXPECT_LT(Splash->HighestTried - Splash->TextScale, 0.0001f);
	EXPECT_GT(Splash->TextScale, 0.0f);

	// A resolution change refits from 1.
	const float settled = Splash->TextScale;
	View.Width = 4000;
	View.Height = 3000;
	Splash->ResolutionChanged(4000, 3000);
	EXPECT_EQ(Splash->TextScale, 1.0f);
	EXPECT_EQ(Splash->LowestFit, 0.0f);
	EXPECT_EQ(Splash->HighestTried, 1.0f);
	EXPECT_FALSE(Splash->bFitSettled);
	ASSERT_TRUE(StepOnce());
	EXPECT_TRUE(Splash->bFitSettled);
	EXPECT_EQ(Splash->TextScale, 1.0f);
	// Without this the refit would prove little: had the small screen also settled at 1, a stale
	// scale would pass.
	EXPECT_NE(settled, 1.0f);
}

TEST_F(PublicTestSplash, EndingRestoresTheFadeFreesTheFontAndMovesTheChainOn)
{
	Splash = Start();
	Splash->elapsedTime = 3.5f;
	ASSERT_TRUE(StepOnce());
	// At about 3.52 seconds the rise has only reached about 0.09, so the 1 expected below must
	// come from the ending.
	EXPECT_LT(View.Fade, 1.0f);
	Splash->isFinished = true;
	// The next update ends the splash, after which nothing may read through this pointer.
	Splash = nullptr;
	EXPECT_FALSE(StepOnce());
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_EQ(gChainSteps, 1);
	// The first test found the font in this group, so an empty group shows that it was taken out.
	EXPECT_EQ(HUDGroup->Renderables.Count, 0u);
}
