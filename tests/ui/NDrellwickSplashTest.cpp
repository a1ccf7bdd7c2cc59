// The maker's logo splashes run by the subroutine manager on fixed steps of 1/60 s: the shiny
// splash's camera flight, stinger, fades and release of everything it built, however it ends; the
// flat logo splash's fade; the logo materials' placement and mask; and the splash drawn from the
// built "Engine.npk".
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <SDL.h>

#include "HUDTestSupport.h"
#include "SplashTestHost.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NWaveFile.h"
#include "data/NBinaryReader.h"
#include "render/NCamera.h"
#include "render/NM3D.h"
#include "core/NTimer.h"
#include "presentation/NResSensCamera.h"
#include "render/NMesh.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "ui/NDrellwickIntroSplashShiny.h"
#include "ui/NDrellwickMaterial.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

using hudtest::RecordingMapping;

namespace
{

const float Step = 1.0f / 60.0f;
const NHashedString Stinger("Drellwick Stinger");

// The tests' view: records the scene fade the splash sets.
class FadeView : public hudtest::TestView
{
public:
	float GetSceneFade() const override { return Fade; }
	void SetSceneFade(float fade) override
	{
		Fade = fade;
		++FadeWrites;
	}
	// Starts at 1, the value a finished splash must leave behind, so a test that ends at 1 also
	// needs FadeWrites or an earlier 0 to know that the fade was touched at all.
	float Fade = 1.0f;
	int FadeWrites = 0;
};

int ShaderLoads(const char* name)
{
	const NShaderMgr::NRefCtdShader* entry = NShaderMgr::GetInstance()->Shaders(NHashedString(name));
	return entry != nullptr ? entry->RefCount : 0;
}

int TextureLoads(const char* name)
{
	const NTexMgr::NRefCtdTexture* entry = NTexMgr::GetInstance()->Textures(NHashedString(name));
	return entry != nullptr ? entry->RefCount : 0;
}

// Asks the informant for one named parameter through SetParam and hands back what the mapping
// recorded. A refused name is reported as a failure, but the test goes on with the mapping's
// initial value.
NVec4 VectorOf(NShaderParamInformant& informant, const char* name)
{
	RecordingMapping mapping(name);
	EXPECT_TRUE(informant.SetParam(&mapping, gNullStr, nullptr)) << name;
	return mapping.VectorValue;
}

void ExpectNear(const NVec3& got, const NVec3& want, float tolerance)
{
	EXPECT_NEAR(got.x, want.x, tolerance);
	EXPECT_NEAR(got.y, want.y, tolerance);
	EXPECT_NEAR(got.z, want.z, tolerance);
}

int gChainSteps = 0;

// Gives each test a fresh audio manager, the two render groups a splash draws into and a counter
// for the step that follows it. TearDown ends whatever splash still runs, so a test may stop at
// any point.
class DrellwickSplashTest : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		// SDL looks at this variable when its audio starts, so it is set before the new audio
		// manager is made further down; the dummy driver needs no sound device.
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		NAudioMgr::DestroyInstance();
		NStreamingAudioMgr::ResetState();
		if (gTimer->SecondsPerCount == 0.0)
			gTimer->init();
		// Past the sound's 50 ms play guard.
		SDL_Delay(60);
		gTimer->update();
		NAudioMgr::GetInstance();
		NRenderer* renderer = hudtest::Renderer();
		TitleGroup = renderer->CreateRenderGroup(NHashedString("__Vorn_Default_Title_Screen_Group"));
		SceneGroup = renderer->CreateRenderGroup(NHashedString("__Vorn_Default_Group"));
		gChainSteps = 0;
	}
	void TearDown() override
	{
		// Subroutines go first: a splash still running releases its sound, textures and shaders as
		// it ends, and the audio manager has to be there for that.
		NSubroutineMgr::DestroyInstance();
		NMenuMgr::DestroyInstance();
		// Reads Instance instead of calling GetInstance, which would make a new manager only to
		// tear it down.
		if (NAudioMgr* audio = NAudioMgr::Instance)
		{
			audio->StopAllSounds();
			audio->UnloadAllSounds();
			NStreamingAudioMgr::ServiceStreams();
		}
		NAudioMgr::DestroyInstance();
		NStreamingAudioMgr::ResetState();
	}

	// Starts the splash in the manager, as the intro chain does.
	template <typename T> T* Start(T* splash)
	{
		// The manager owns the splash from here on. The returned pointer is good only while
		// Running() is true: a splash with a time limit of 0 has already ended by the time this
		// returns.
		NSubroutineMgr::GetInstance()->RunSubroutine(splash, gNullStr, -1);
		return splash;
	}
	// One fixed game step; false once the splash has ended (the manager then deleted it).
	bool StepOnce()
	{
		Now += Step;
		NSubroutineMgr::GetInstance()->Update(Now, Step, 2);
		return Running();
	}
	static bool Running()
	{
		// Looks the splash up by name and never touches a pointer to it, so it can be asked after
		// the splash was deleted. The shiny and the flat splash are both found under this name.
		return NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString("Intro Splash Cinematic")) != nullptr;
	}
	// Steps until the splash's clock reaches at least time (the splash still running).
	void RunUntil(NTimedSubroutine* splash, float time)
	{
		// The ASSERT leaves the loop the moment the splash ends, so the condition never asks a
		// deleted splash for its time.
		while (splash->GetElapsedTime() < time)
			ASSERT_TRUE(StepOnce());
	}
	int NumPlays()
	{
		NSound* sound = static_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(Stinger));
		return sound != nullptr ? (int)sound->instances.Count : -1;
	}
	void ExpectEverythingReleased()
	{
		// These are absolute counts, not differences, so a test that calls this must not hold a
		// logo material of its own.
		EXPECT_EQ(TitleGroup->Renderables.Count, 0u);
		EXPECT_EQ(SceneGroup->Renderables.Count, 0u);
		EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(Stinger), nullptr);
		EXPECT_EQ(ShaderLoads("__Default_Drellwick Shader"), 0);
		EXPECT_EQ(ShaderLoads("__Default_Drellwick_Mesh Shader"), 0);
		EXPECT_EQ(TextureLoads("__Default_Drellwick Texture"), 0);
		EXPECT_EQ(TextureLoads("__Default_Drellwick_Mesh Texture"), 0);
		EXPECT_EQ(TextureLoads("__Default_Drellwick_Mesh_Mask Texture"), 0);
	}

	FadeView View;
	NRenderGroup* TitleGroup = nullptr;
	NRenderGroup* SceneGroup = nullptr;
	float Now = 0.0f;
	// The chain's next step, counted in gChainSteps.
	ChainCountingSplashHost Chain{gChainSteps};
};

} // namespace

TEST_F(DrellwickSplashTest, ShinyBuildsItsSceneAndBlacksTheScreenOut)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	ASSERT_TRUE(Running());
	// The view starts at 1, so 0 here can only have come from the splash's start, before a single
	// update ran.
	EXPECT_EQ(View.Fade, 0.0f);
	EXPECT_TRUE(splash->blocksInput);
	EXPECT_FLOAT_EQ(splash->GetTimeLimit(), 4.5f);
	ASSERT_NE(splash->LogoQuad, nullptr);
	ASSERT_NE(splash->LogoMesh, nullptr);
	EXPECT_NE(splash->LogoMesh->VertBuf, nullptr) << "drellwick.m3d loads";
	EXPECT_NE(splash->LogoMesh->IndBuf, nullptr);
	ASSERT_EQ(TitleGroup->Renderables.Count, 1u);
	EXPECT_EQ(TitleGroup->Renderables.Data[0], splash->LogoQuad);
	ASSERT_EQ(SceneGroup->Renderables.Count, 1u);
	EXPECT_EQ(SceneGroup->Renderables.Data[0], splash->LogoMesh);
	EXPECT_TRUE(splash->LogoQuad->Material->IsA(NHashedString("NDrellwickMaterial")));
	EXPECT_TRUE(splash->LogoMesh->Material->IsA(NHashedString("Drellwick_Mesh_Material")));
	// A material leaves to this informant what it does not answer itself, such as camPos or the
	// fade colours the splash works out.
	EXPECT_EQ(splash->LogoQuad->Material->GetDeferredSPI(), splash);
	EXPECT_EQ(splash->LogoMesh->Material->GetDeferredSPI(), splash);
	EXPECT_NE(NAudioMgr::GetInstance()->GetSound(Stinger), nullptr);

	ASSERT_NE(splash->LogoCamera, nullptr);
	const NResSensCamera& camera = *splash->LogoCamera;
	ExpectNear(camera.Pos, NVec3(-0.425f, -0.0875f, 2.3576908f), 1e-6f);
	ExpectNear(camera.Forward, NVec3(0.0f, 0.0f, -1.0f), 1e-6f);
	ExpectNear(camera.Up, NVec3(1.0f, 0.0f, 0.0f), 1e-6f);
	EXPECT_FALSE(camera.bWorldUpLock);
	EXPECT_FLOAT_EQ(camera.TargetAspectRatio, 1.3333334f);
	EXPECT_FLOAT_EQ(camera.AspectRatio, 1280.0f / 720.0f);
	EXPECT_FLOAT_EQ(camera.NearPlane, 0.1f);
	EXPECT_FLOAT_EQ(camera.FarPlane, 100.0f);
}

TEST_F(DrellwickSplashTest, ShinyCameraFliesAHalfCircleWhileZooming)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	ASSERT_TRUE(StepOnce());
	const NResSensCamera& camera = *splash->LogoCamera;
	// One step in, the clock is at 1/60 s, still short of the flight's start at 0.2 s. This is
	// therefore the flight's first pose: at z = -0.422, looking along +z at the origin with the
	// widest view, 120 degrees.
	ExpectNear(camera.Pos, NVec3(0.0f, 0.0f, -0.422f), 5e-4f);
	EXPECT_NEAR(camera.FOV, 120.0f * 0.017453292f, 1e-5f);
	ExpectNear(camera.Forward, NVec3(0.0f, 0.0f, 1.0f), 1e-5f);

	// Half way through the flight (progress 0.5 at 1.05 s): 62.5 degrees, on the -y side.
	splash->elapsedTime = 1.05f - Step;
	// The clock was set one step short, so this update lands on 1.05 s: (1.05 - 0.2) / 1.7 = 0.5.
	// The angle is then 120 + (5 - 120) * 0.5 = 62.5 degrees.
	ASSERT_TRUE(StepOnce());
	// The distance to the target is 2.5887 - 0.04375 = 2.545, far under the mean of 0.422 and 54.
	// What grows evenly is distance times tan(FOV / 2), half the extent in view: 0.731 at the
	// start, 1.544 here, 2.358 at the end. Interpolating the distance itself would fail this line.
	ExpectNear(camera.Pos, NVec3(-0.2125f, -2.5887f, 0.0f), 2e-3f);
	EXPECT_NEAR(camera.FOV, 62.5f * 0.017453292f, 1e-4f);
	const NVec3 toTarget = NVec3(-0.2125f, -0.04375f, 0.0f) - camera.Pos;
	ExpectNear(camera.Forward, toTarget / toTarget.length(), 1e-3f);

	RunUntil(splash, 2.0f);
	ExpectNear(camera.Pos, NVec3(-0.425f, -0.0875f, 54.0f), 0.02f);
	EXPECT_NEAR(camera.FOV, 5.0f * 0.017453292f, 1e-6f);
	// The screen's vertical axis stays the world x axis.
	ExpectNear(camera.Up, NVec3(1.0f, 0.0f, 0.0f), 1e-6f);

	RecordingMapping wvp("wvpMat"), world("worldMat");
	ASSERT_TRUE(splash->SetParam(&wvp, gNullStr, nullptr));
	for (int i = 0; i < 16; ++i)
		EXPECT_FLOAT_EQ(wvp.MatrixValue.m[i], splash->LogoCamera->getViewProjMatrix().m[i]);
	ASSERT_TRUE(splash->SetParam(&world, gNullStr, nullptr));
	EXPECT_FLOAT_EQ(world.MatrixValue.m[0], 1.0f);
	EXPECT_FLOAT_EQ(world.MatrixValue.m[15], 1.0f);
	const NVec4 position = VectorOf(*splash, "camPos");
	EXPECT_NEAR(position.z, 54.0f, 0.02f);
	EXPECT_EQ(position.w, 0.0f);
}

TEST_F(DrellwickSplashTest, ShinyTimelineStingerFadesAndRelease)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	auto* meshMaterial = static_cast<Drellwick_Mesh_Material*>(splash->LogoMesh->Material);
	float lastFade = 0.0f, lastMesh = 0.0f, lastLogo = 0.0f;
	int steps = 0;
	bool bSawFlatLogoFull = false;
	// Float noise at the turning points.
	const float e = 1e-5f;
	// StepOnce returns false on the update that deletes the splash, so the body reads it only
	// while it exists.
	while (StepOnce())
	{
		++steps;
		const float t = splash->GetElapsedTime();
		// The turning points hang together: 1.275 s is three quarters of the 1.7 s flight. The
		// mesh rises from 0.2 to 1.475 and falls until 2.75; the flat logo starts at 0.2 + 0.75 *
		// 1.275 = 1.15625 and is full at 2.43125; from 3.175 both the screen and the flat logo go
		// dark by 4.45.
		const float fade = View.Fade;
		const float mesh = VectorOf(*splash, "MeshModColor").x;
		const float logo = VectorOf(*splash, "ModColor").x;
		SCOPED_TRACE(t);
		// The stinger starts on the first update past 0.2 s, and only then.
		EXPECT_EQ(splash->StingerPlayed, t > 0.2f);
		EXPECT_EQ(NumPlays(), t > 0.2f ? 1 : 0);
		// Screen: black, fading in with the flight, full, fading out by 4.45 s.
		if (t <= 0.2f)
			EXPECT_EQ(fade, 0.0f);
		else if (t < 1.9f)
			EXPECT_GE(fade, lastFade - e);
		else if (t < 3.175f)
			EXPECT_EQ(fade, 1.0f);
		else if (t < 4.45f)
			EXPECT_LE(fade, lastFade + e);
		else
			EXPECT_EQ(fade, 0.0f);
		// Flight progress into the mask.
		EXPECT_NEAR(meshMaterial->MaskProgress, t <= 1.9f ? std::max(0.0f, (t - 0.2f) / 1.7f) : 1.0f, 1e-4f);
		// 3D logo: up over 0.2..1.475, down over 1.475..2.75, dark after.
		if (t <= 0.2f || t >= 2.75f)
			EXPECT_EQ(mesh, 0.0f);
		else if (t < 1.475f)
			EXPECT_GE(mesh, lastMesh - e);
		else
			EXPECT_LE(mesh, lastMesh + e);
		// Flat logo: dark until 1.15625, up to 2.43125, full to 3.175, down to 4.45.
		if (t <= 1.15625f || t >= 4.45f)
			EXPECT_EQ(logo, 0.0f);
		else if (t < 2.43125f)
			EXPECT_GE(logo, lastLogo - e);
		else if (t <= 3.175f)
		{
			EXPECT_EQ(logo, 1.0f);
			bSawFlatLogoFull = true;
		}
		else
			EXPECT_LE(logo, lastLogo + e);
		lastFade = fade;
		lastMesh = mesh;
		lastLogo = logo;
		EXPECT_EQ(gChainSteps, 0);
	}
	EXPECT_TRUE(bSawFlatLogoFull);
	EXPECT_LT(lastFade, 0.01f) << "faded out before the end";
	// The update that reaches 4.5 s ends it: the scene fade back to 1, the chain moved on, all freed.
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_EQ(gChainSteps, 1);
	ExpectEverythingReleased();
	// 4.5 s at 60 steps a second make 270 updates. The one that ends the splash is not counted,
	// and rounding in the summed clock can move the end by an update, hence the tolerance of 1.
	EXPECT_NEAR(steps, 270, 1);
}

TEST_F(DrellwickSplashTest, SkippingAtOneSecondRestoresTheFadeAndFreesEverything)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	RunUntil(splash, 1.0f);
	// At 1 s the flight is at (1 - 0.2) / 1.7 = 0.47, so the fade is part way up and a 1 after the
	// end can only be the restored value.
	EXPECT_GT(View.Fade, 0.0f);
	EXPECT_LT(View.Fade, 1.0f);
	EXPECT_TRUE(splash->StingerPlayed);
	// A skip press sets the finished flag; the next update ends it.
	splash->isFinished = true;
	EXPECT_FALSE(StepOnce());
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_EQ(gChainSteps, 1);
	ExpectEverythingReleased();
}

TEST_F(DrellwickSplashTest, EndedFromOutsideReleasesAsWell)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	RunUntil(splash, 0.5f);
	// Frees the manager's subroutines without another update, so the release is reached by a path
	// other than the time limit or the finished flag.
	NSubroutineMgr::GetInstance()->Free();
	EXPECT_EQ(View.Fade, 1.0f);
	ExpectEverythingReleased();
}

TEST_F(DrellwickSplashTest, QuickStartPlaysNothingAndEndsWithTheFadeAt1)
{
	auto* splash = new NDrellwickIntroSplashShiny();
	// Has to be set before Start, which already runs the splash to its end when the limit is 0.
	splash->timeLimit = 0.0f;
	Start(splash);
	EXPECT_FALSE(Running());
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_GE(View.FadeWrites, 2) << "blacked out by Init, restored by Deinit";
	EXPECT_EQ(gChainSteps, 1);
	ExpectEverythingReleased();
}

TEST_F(DrellwickSplashTest, FlatSplashFadesInHoldsAndFadesOut)
{
	NDrellwickIntroSplash* splash = Start(new NDrellwickIntroSplash());
	EXPECT_FLOAT_EQ(splash->GetTimeLimit(), 2.5f);
	ASSERT_EQ(TitleGroup->Renderables.Count, 1u);
	EXPECT_EQ(splash->LogoQuad->Material->GetDeferredSPI(), splash);
	EXPECT_EQ(View.FadeWrites, 0) << "the flat splash leaves the scene fade alone";
	float last = 0.0f;
	// The summed clock can stand a hair under 2.5 s after 150 steps; the 1e-4 counts that as
	// arrived, so the ending update is left for the check after the loop.
	while (splash->GetElapsedTime() < 2.5f - 1e-4f)
	{
		ASSERT_TRUE(StepOnce());
		const float t = splash->GetElapsedTime();
		const NVec4 colour = VectorOf(*splash, "ModColor");
		SCOPED_TRACE(t);
		EXPECT_EQ(colour.w, 1.0f);
		// Dark until 0.2 s, up over 0.75 s to 0.95, full until 1.75, then down over the last 0.75
		// s to 2.5.
		if (t <= 0.2f)
			EXPECT_EQ(colour.x, 0.0f);
		else if (t < 0.95f)
			EXPECT_GE(colour.x, last);
		else if (t <= 1.75f)
			EXPECT_NEAR(colour.x, 1.0f, 1e-5f);
		else
			EXPECT_LE(colour.x, last);
		last = colour.x;
	}
	RecordingMapping other("Other");
	EXPECT_FALSE(splash->SetParam(&other, gNullStr, nullptr));
	EXPECT_FALSE(StepOnce());
	EXPECT_EQ(gChainSteps, 1);
	EXPECT_EQ(TitleGroup->Renderables.Count, 0u);
	EXPECT_EQ(TextureLoads("__Default_Drellwick Texture"), 0);
}

TEST_F(DrellwickSplashTest, FlatLogoKeepsThePicturesAspectTurnedAQuarter)
{
	// The picture is 512 by 256, and what is seen must stay 2:1 in pixels. At 1024 x 768 that is
	// 0.927 * 1024 = 949 by 0.618 * 768 = 475. At 1280 x 1024 a height of 0.618 would need a width
	// of 2 * 1024 / 1280 * 0.618 = 0.989; the width stops at 0.927 and the height shrinks to 0.927
	// / 1.6 = 0.579375.
	const struct
	{
		int Width, Height;
		float Sx, Sy;
	} cases[] = {{1024, 768, 0.927f, 0.618f}, {1280, 1024, 0.927f, 0.579375f}, {1920, 1080, 0.6952f, 0.618f}};
	NDrellwickMaterial material(EEnforcement_None);
	ASSERT_NE(material.LogoTexture, nullptr);
	EXPECT_EQ(material.LogoTexture->Width, 512);
	EXPECT_EQ(material.LogoTexture->Height, 256);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Width);
		View.Width = c.Width;
		View.Height = c.Height;
		RecordingMapping wvp("wvpMat");
		ASSERT_TRUE(material.SetParam(&wvp, gNullStr, nullptr));
		// Rotation by -90 degrees about z first: the picture's x scale lands on the screen's y.
		const NMat4& m = wvp.MatrixValue;
		EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);
		EXPECT_NEAR(m.m[5], 0.0f, 1e-6f);
		EXPECT_NEAR(std::fabs(m.m[1]), c.Sy, 1e-4f);
		EXPECT_NEAR(std::fabs(m.m[4]), c.Sx, 1e-4f);
		EXPECT_NEAR(m.m[10], 0.618f, 1e-6f);
		EXPECT_EQ(m.m[12], 0.0f);
	}
	RecordingMapping tex("DrellwickTexture");
	EXPECT_TRUE(material.SetParam(&tex, gNullStr, nullptr));
	EXPECT_EQ(tex.StringValue, NHashedString("__Default_Drellwick Texture"));

	// Without its picture the logo has no width instead of a division by zero.
	NTexture* picture = material.LogoTexture;
	material.LogoTexture = nullptr;
	RecordingMapping wvp("wvpMat");
	ASSERT_TRUE(material.SetParam(&wvp, gNullStr, nullptr));
	EXPECT_EQ(wvp.MatrixValue.m[4], 0.0f);
	EXPECT_FALSE(std::isnan(wvp.MatrixValue.m[1]));
	material.LogoTexture = picture;
}

TEST_F(DrellwickSplashTest, MeshMaskSweepsWithTheClampedProgress)
{
	Drellwick_Mesh_Material material(EEnforcement_None);
	EXPECT_EQ(material.MaskProgress, 0.0f);
	EXPECT_NE(material.GridTexture, nullptr);
	EXPECT_NE(material.GridMaskTexture, nullptr);
	// The offset is 0.75 - 1.4 * progress with progress held to 0..1: 0.5 gives 0.05, and 7 gives
	// the same -0.65 as 1. NaN compares false with everything, so it takes a clamp that lets it
	// fall to 0, the start of the sweep.
	const struct
	{
		float Progress, Offset;
	} cases[] = {{0.0f, 0.75f}, {0.5f, 0.05f}, {1.0f, -0.65f}, {-3.0f, 0.75f}, {7.0f, -0.65f}, {NAN, 0.75f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Progress);
		material.MaskProgress = c.Progress;
		const NVec4 offset = VectorOf(material, "MaskOffset");
		EXPECT_NEAR(offset.x, c.Offset, 1e-6f);
		EXPECT_NEAR(offset.y, c.Offset, 1e-6f);
		EXPECT_EQ(offset.z, 0.0f);
		EXPECT_EQ(offset.w, 0.0f);
	}
	RecordingMapping grid("DrellwickMeshTexture"), mask("DrellwickMeshMaskTexture"), other("camPos");
	EXPECT_TRUE(material.SetParam(&grid, gNullStr, nullptr));
	EXPECT_EQ(grid.StringValue, NHashedString("__Default_Drellwick_Mesh Texture"));
	EXPECT_TRUE(material.SetParam(&mask, gNullStr, nullptr));
	EXPECT_EQ(mask.StringValue, NHashedString("__Default_Drellwick_Mesh_Mask Texture"));
	EXPECT_FALSE(material.SetParam(&other, gNullStr, nullptr)) << "left to the splash";
}

TEST_F(DrellwickSplashTest, ShinySplashDrawsTheLogoTwoSecondsIn)
{
	NDrellwickIntroSplashShiny* splash = Start(new NDrellwickIntroSplashShiny());
	RunUntil(splash, 2.0f);
	// At 2 s the screen fade is full, the mesh is on its way down and the flat logo on its way up,
	// so both groups put light into the picture.
	const hudtest::Picture picture = hudtest::DrawGroups({SceneGroup, TitleGroup}, hudtest::WindowWidth,
	                                                     hudtest::WindowHeight, NColor8(0, 0, 0, 255));
	int lit = 0;
	long sum = 0;
	for (const NColor8& c : picture.Pixels)
	{
		const int v = c.r + c.g + c.b;
		sum += v;
		if (v > 60)
			++lit;
	}
	const int total = (int)picture.Pixels.size();
	EXPECT_GT(lit, total / 100) << "the logo covers part of the screen";
	EXPECT_LT(lit, total) << "not a flat fill";
	EXPECT_GT(sum, 0);
	// The flat logo, turned upright, sits in the middle of the screen.
	int litMiddle = 0;
	for (int y = hudtest::WindowHeight / 4; y < hudtest::WindowHeight * 3 / 4; ++y)
		for (int x = hudtest::WindowWidth / 3; x < hudtest::WindowWidth * 2 / 3; ++x)
		{
			const NColor8 c = picture.At(x, y);
			litMiddle += c.r + c.g + c.b > 60 ? 1 : 0;
		}
	EXPECT_GT(litMiddle, 100);
}

TEST_F(DrellwickSplashTest, GeneratedLogoMeshAndStingerReadBackThroughTheEngineReaders)
{
	NBinaryReader mesh;
	ASSERT_TRUE(mesh.Open("drellwick.m3d"));
	NM3DContent content;
	ASSERT_TRUE(ReadM3D(mesh, content)) << "indices within the vertices, counts within the file";
	ASSERT_EQ(content.Descriptions.size(), 3u);
	EXPECT_EQ(content.Descriptions[0].Usage, SU_POSITION);
	EXPECT_EQ(content.Descriptions[1].Usage, SU_NORMAL);
	EXPECT_EQ(content.Descriptions[2].Usage, SU_TEXCOORD0);
	EXPECT_EQ(content.Indices.size() % 3, 0u);
	EXPECT_GT(content.Indices.size(), 0u);
	// The logo lies in the x-y plane within the unit square, 0.2 thick; its normals are unit vectors.
	const float* positions = reinterpret_cast<const float*>(content.Data[0].data());
	const float* normals = reinterpret_cast<const float*>(content.Data[1].data());
	for (uint32_t v = 0; v < content.VertexCount; ++v)
	{
		EXPECT_LE(std::fabs(positions[3 * v]), 1.0f);
		EXPECT_LE(std::fabs(positions[3 * v + 1]), 1.0f);
		EXPECT_NEAR(std::fabs(positions[3 * v + 2]), 0.1f, 1e-6f);
		const NVec3 n(normals[3 * v], normals[3 * v + 1], normals[3 * v + 2]);
		EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
	}

	NWaveFileHeader header;
	NBinaryReader sound;
	ASSERT_TRUE(header.LoadWAVHeader("drellwick3.wav", sound));
	EXPECT_EQ(header.audioFormat, 1);
	EXPECT_EQ(header.numChannels, 1);
	EXPECT_EQ(header.sampleRate, 22050u);
	EXPECT_EQ(header.bitsPerSample, 16);
	// 1.6 s of mono 16-bit sound: 22050 * 16 / 10 = 35280 samples of 2 bytes, 70560 bytes.
	// Multiplying by 16 before dividing by 10 keeps the integer arithmetic exact.
	EXPECT_EQ(header.dataChunkSize, 22050u * 16u / 10u * 2u);
	// Not silent: the first tenth of a second holds the chord's attack.
	int peak = 0;
	for (int i = 0; i < 2205; ++i)
	{
		int16_t sample = 0;
		ASSERT_TRUE(sound.ReadI16LE(sample));
		// Widened to int first, because -32768 has no positive counterpart in 16 bits.
		peak = std::max(peak, std::abs((int)sample));
	}
	EXPECT_GT(peak, 8000);
}

TEST(NCameraAim, LooksAtATargetAndBuildsItsAxes)
{
	NCamera camera(90.0f, 16.0f / 9.0f, 0.1f, 100.0f);
	EXPECT_TRUE(camera.bWorldUpLock);
	camera.bWorldUpLock = false;
	camera.setPos(NVec3(0.0f, -3.0f, 0.0f));
	camera.setUp(NVec3(2.0f, 0.0f, 0.0f));
	camera.lookAt(NVec3(0.0f, 0.0f, 0.0f));
	ExpectNear(camera.Forward, NVec3(0.0f, 1.0f, 0.0f), 1e-6f);
	ExpectNear(camera.Up, NVec3(1.0f, 0.0f, 0.0f), 1e-6f);
	camera.update();
	// Left = up x forward.
	ExpectNear(camera.Left, NVec3(0.0f, 0.0f, 1.0f), 1e-6f);

	// From the world up vector: left = (0, 0, 1) x forward, up = forward x left.
	camera.bWorldUpLock = true;
	// bWorldUpLock is written directly, so the camera is marked dirty by hand for update to work
	// out the axes again.
	camera.bDirty = true;
	camera.update();
	ExpectNear(camera.Left, NVec3(-1.0f, 0.0f, 0.0f), 1e-6f);
	ExpectNear(camera.Up, NVec3(0.0f, 0.0f, 1.0f), 1e-6f);

	// A target aspect ratio wider than the screen keeps the horizontal extent of that ratio.
	NCamera narrow(90.0f, 4.0f / 3.0f, 0.1f, 100.0f);
	NCamera wide(90.0f, 16.0f / 9.0f, 0.1f, 100.0f);
	narrow.setTargetAspectRatio(16.0f / 9.0f);
	wide.setTargetAspectRatio(16.0f / 9.0f);
	narrow.getViewProjMatrix();
	wide.getViewProjMatrix();
	EXPECT_NEAR(narrow.Projection.m[0], wide.Projection.m[0], 1e-5f);
	// With the same horizontal scale, the vertical one goes with the screen's own ratio: (4 / 3) /
	// (16 / 9) = 0.75, so the narrow screen sees more above and below.
	EXPECT_LT(narrow.Projection.m[5], wide.Projection.m[5]);
}
