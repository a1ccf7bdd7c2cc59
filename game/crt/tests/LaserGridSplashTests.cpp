// The maker-logo laser-grid splash run by the subroutine manager on fixed rendered-frame steps of
// 1/60 s: its camera, quads and materials, the screen fade, the colour envelopes and the flight, the
// stinger, the layers' parameters at the timeline's turning points, and the release of everything it
// built however it ends. The layers load their shaders and textures from the built "Tavrin.npk".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "HUDTestSupport.h"
#include "SplashTestHost.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "audio/NStreamingAudioMgr.h"
#include "core/NTimer.h"
#include "crt/DrellwickIntroSplash_LaserGrid.h"
#include "crt/LGIMaterials.h"
#include "data/NStreamMgr.h"
#include "presentation/NResSensCamera.h"
#include "render/NMesh.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "support/TestSupport.h"
#include "ui/NDrellwickMaterial.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

using hudtest::RecordingMapping;

namespace
{

// Fixed frame length, so a test's timing depends on the number of steps and not on the machine's
// speed.
const float Step = 1.0f / 60.0f;
const NHashedString Stinger("Drellwick Stinger");

// Keeps the last fade written to it. It starts at 1, so a 0 after Start can only have been written
// by the splash.
class FadeView : public hudtest::TestView
{
public:
	float GetSceneFade() const override { return Fade; }
	void SetSceneFade(float fade) override { Fade = fade; }
	float Fade = 1.0f;
};

// A key without an entry counts as 0, so "released" and "never loaded" look the same here. That is
// why the first test also checks that the counts are above 0 while the splash runs.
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

// Asks for one parameter by name and hands back the recorder, from which the caller reads the
// field of the expected kind. A refused name fails the test but does not stop it.
RecordingMapping Ask(NShaderParamInformant& informant, const char* name)
{
	RecordingMapping mapping(name);
	EXPECT_TRUE(informant.SetParam(&mapping, gNullStr, nullptr)) << name;
	return mapping;
}

// Held while the splash runs and back to a count of 0 after it. The default pair at the end of
// both lists belongs to the plain NDrellwickMaterial quad.
const char* const Shaders[] = {"LGI Shader - Backdrop", "LGI Shader - Grid", "LGI Shader - Horizon",
                               "LGI Shader - Glow",     "LGI Shader - Logo", "__Default_Drellwick Shader"};
const char* const Textures[] = {
    "Mottled Backdrop",    "Starfield Texture",   "Laser Grid Texture",         "Laser Horizon",
    "Logo Back Glow",      "Opaque Logo - Fill",  "Opaque Logo - Outline",      "Opaque Logo - CRT 1",
    "Opaque Logo - CRT 2", "Opaque Logo - CRT 3", "__Default_Drellwick Texture"};

// The point p carried by m as the shaders carry it: the row (x, y, z, 1) times m.
NVec3 Apply(const NMat4& m, const NVec3& p)
{
	// With row vectors the translation sits in m[12] to m[14], so the origin comes out as exactly
	// those three. The fourth component is dropped without a divide, so this suits affine matrices
	// and not a projection.
	const float in[4] = {p.x, p.y, p.z, 1.0f};
	float out[3] = {};
	for (int c = 0; c < 3; ++c)
		for (int r = 0; r < 4; ++r)
			out[c] += in[r] * m.m[4 * r + c];
	return NVec3(out[0], out[1], out[2]);
}

// Lives outside the fixture and so outlasts each test; SetUp has to set it back to 0.
int gChainSteps = 0;

class LaserGridSplash : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		// SetUp runs for each test, but the pack is added to the stream manager only once per
		// process.
		static bool bGamePack = false;
		if (!bGamePack)
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
		bGamePack = true;
		// SDL reads this variable when its audio starts, so it must be set before GetInstance
		// below builds a new manager. The old manager is destroyed first so that none opened
		// earlier stays in use.
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		NAudioMgr::DestroyInstance();
		NStreamingAudioMgr::ResetState();
		if (gTimer->SecondsPerCount == 0.0)
			gTimer->init();
		// Past the sound's 50 ms play guard.
		SDL_Delay(60);
		// Read the clock again after the wait, so that the timer's time includes those 60 ms.
		gTimer->update();
		NAudioMgr::GetInstance();
		// The groups must exist before Start. Index i means the same layer in Groups, GroupNames
		// and the splash's Quads.
		for (int i = 0; i < DrellwickIntroSplash_LaserGrid::QuadCount; ++i)
			Groups[i] =
			    hudtest::Renderer()->CreateRenderGroup(NHashedString(DrellwickIntroSplash_LaserGrid::GroupNames[i]));
		gChainSteps = 0;
	}
	void TearDown() override
	{
		// Several tests end with the splash still running, so the subroutines go first, while the
		// audio manager, View and Chain are all still there.
		NSubroutineMgr::DestroyInstance();
		NMenuMgr::DestroyInstance();
		// Looks at Instance directly, so that cleaning up does not create a manager just to empty
		// it.
		if (NAudioMgr* audio = NAudioMgr::Instance)
		{
			audio->StopAllSounds();
			audio->UnloadAllSounds();
			NStreamingAudioMgr::ServiceStreams();
		}
		NAudioMgr::DestroyInstance();
		NStreamingAudioMgr::ResetState();
	}

	// The manager owns the splash from here on. The returned pointer holds only until a step
	// returns false.
	DrellwickIntroSplash_LaserGrid* Start()
	{
		auto* splash = new DrellwickIntroSplash_LaserGrid();
		NSubroutineMgr::GetInstance()->RunSubroutine(splash, gNullStr, -1);
		return splash;
	}
	// One rendered frame; false once the splash has ended (the manager then deleted it).
	bool StepOnce()
	{
		Now += Step;
		NSubroutineMgr::GetInstance()->Update(Now, Step, 4);
		// Looked up by name and not through the splash's pointer, which may already be deleted at
		// this point.
		return NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString("Intro Splash Cinematic")) != nullptr;
	}
	// The frame whose update brings the clock to time.
	bool StepTo(DrellwickIntroSplash_LaserGrid* splash, float time)
	{
		// Puts the splash's own clock one step short, so the update lands on time: for 1.0 it is
		// set to 0.9833. The frames between are skipped, and time may also run backwards. Now only
		// moves on by one step.
		splash->elapsedTime = time - Step;
		return StepOnce();
	}
	// Returns -1 when the sound is not loaded, to tell that apart from 0, loaded but not played.
	int NumPlays()
	{
		NSound* sound = static_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(Stinger));
		return sound != nullptr ? (int)sound->instances.Count : -1;
	}
	// Uses only the managers and the groups, since the splash is gone by now. The groups
	// themselves remain and must be empty.
	void ExpectEverythingReleased()
	{
		for (NRenderGroup* group : Groups)
			EXPECT_EQ(group->Renderables.Count, 0u);
		EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(Stinger), nullptr);
		for (const char* shader : Shaders)
			EXPECT_EQ(ShaderLoads(shader), 0) << shader;
		for (const char* texture : Textures)
			EXPECT_EQ(TextureLoads(texture), 0) << texture;
	}

	FadeView View;
	NRenderGroup* Groups[DrellwickIntroSplash_LaserGrid::QuadCount] = {};
	float Now = 0.0f;
	// The chain's next step, counted in gChainSteps.
	ChainCountingSplashHost Chain{gChainSteps};
};

} // namespace

TEST_F(LaserGridSplash, BuildsItsCameraQuadsAndLayersAndBlacksTheScreenOut)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	// No frame has been stepped yet, so the black comes from starting the splash and not from its
	// first update.
	EXPECT_EQ(View.Fade, 0.0f);
	EXPECT_TRUE(splash->blocksInput);
	EXPECT_FLOAT_EQ(splash->GetTimeLimit(), 5.0f);
	EXPECT_EQ(splash->skipDelay, 0.0f);
	EXPECT_EQ(splash->skipConfirmTime, 0.0f);
	EXPECT_EQ(splash->updateMask, 4);
	EXPECT_NE(NAudioMgr::GetInstance()->GetSound(Stinger), nullptr) << "drellwick4.wav loads";

	const char* const classes[] = {"LGIMaterial_Backdrop", "LGIMaterial_Grid", "LGIMaterial_Horizon",
	                               "LGIMaterial_Glow",     "LGIMaterial_Logo", "NDrellwickMaterial"};
	for (int i = 0; i < DrellwickIntroSplash_LaserGrid::QuadCount; ++i)
	{
		SCOPED_TRACE(DrellwickIntroSplash_LaserGrid::GroupNames[i]);
		NMesh* quad = splash->Quads[i];
		ASSERT_NE(quad, nullptr);
		EXPECT_NE(quad->VertBuf, nullptr);
		ASSERT_EQ(Groups[i]->Renderables.Count, 1u);
		EXPECT_EQ(Groups[i]->Renderables.Data[0], quad);
		ASSERT_NE(quad->Material, nullptr);
		EXPECT_TRUE(quad->Material->IsA(NHashedString(classes[i])));
		// Parameter names a material does not answer itself are passed on to this object.
		EXPECT_EQ(quad->Material->GetDeferredSPI(), splash);
		EXPECT_NE(quad->Material->GetTechniqueForPass(NHashedString("any pass")), nullptr) << "technique Tech";
	}
	for (const char* shader : Shaders)
		EXPECT_GT(ShaderLoads(shader), 0) << shader;
	for (const char* texture : Textures)
		EXPECT_GT(TextureLoads(texture), 0) << texture;

	ASSERT_NE(splash->Camera, nullptr);
	const NResSensCamera& camera = *splash->Camera;
	EXPECT_FLOAT_EQ(camera.Pos.x, 0.0f);
	EXPECT_FLOAT_EQ(camera.Pos.z, 4.08364f);
	EXPECT_FALSE(camera.bWorldUpLock);
	EXPECT_FLOAT_EQ(camera.TargetAspectRatio, 4.0f / 3.0f);
	EXPECT_FLOAT_EQ(camera.AspectRatio, 1280.0f / 720.0f);
	EXPECT_NEAR(camera.FOV, 1.0471976f, 1e-6f);
	EXPECT_FLOAT_EQ(camera.NearPlane, 0.1f);
	EXPECT_FLOAT_EQ(camera.FarPlane, 100.0f);
	// Pitched by -0.1445 rad about the screen's horizontal axis, the screen's up being the world's x.
	EXPECT_NEAR(std::acos(-camera.Forward.z), 0.14451326f, 1e-4f);
	// The arc cosine above gives only the size of the tilt; a zero y keeps the tilt in the x-z
	// plane.
	EXPECT_NEAR(camera.Forward.y, 0.0f, 1e-6f);

	// The layers' own placement comes through other parameters, so this matrix is the camera's
	// view and projection alone.
	const RecordingMapping wvp = Ask(*splash, "wvpMat");
	for (int i = 0; i < 16; ++i)
		EXPECT_FLOAT_EQ(wvp.MatrixValue.m[i], splash->Camera->getViewProjMatrix().m[i]);
	EXPECT_FLOAT_EQ(Ask(*splash, "worldMat").MatrixValue.m[5], 1.0f);
	EXPECT_FLOAT_EQ(Ask(*splash, "camPos").VectorValue.z, 4.08364f);
	RecordingMapping other("SomethingElse");
	EXPECT_FALSE(splash->SetParam(&other, gNullStr, nullptr));
}

TEST_F(LaserGridSplash, TheTimelineFadesTheScreenColoursAndFlight)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	struct Point
	{
		float Time;
		float Fade, Mesh, Colour, Motion;
	};
	// Marks a column that is not checked at that time. The real values lie between 0 and 1, so -1
	// cannot be mistaken for one.
	const float any = -1.0f;
	const Point points[] = {
	    {0.2f, 0.0f, 0.0f, 0.0f, 0.0f},   {0.3f, 0.3544f, any, 0.0f, any},   {1.0f, 1.0f, any, 0.0f, 0.5854f},
	    {2.3375f, 1.0f, 1.0f, 0.0f, any}, {2.575f, 1.0f, 1.0f, any, 1.0f},   {3.0f, 1.0f, any, any, 1.0f},
	    {3.05f, 1.0f, any, 1.0f, 1.0f},   {4.2375f, 1.0f, 0.0f, 1.0f, 1.0f}, {4.95f, 0.0f, 0.0f, 0.0f, 1.0f},
	};
	for (const Point& p : points)
	{
		SCOPED_TRACE(p.Time);
		// Must stop the test on failure: a false return means the splash was deleted, and the
		// lines below use it.
		ASSERT_TRUE(StepTo(splash, p.Time));
		EXPECT_NEAR(View.Fade, p.Fade, 5e-5f);
		if (p.Mesh != any)
		{
			EXPECT_NEAR(Ask(*splash, "MeshModColor").VectorValue.x, p.Mesh, 1e-5f);
		}
		if (p.Colour != any)
		{
			EXPECT_NEAR(Ask(*splash, "ModColor").VectorValue.x, p.Colour, 1e-5f);
		}
		EXPECT_EQ(Ask(*splash, "ModColor").VectorValue.w, 1.0f);
		if (p.Motion != any)
		{
			EXPECT_NEAR(splash->GetMotion(), p.Motion, 5e-5f);
		}
	}

	// The logo's scale follows the motion: 4 - 3.385 s, and it rises by 0.22 on a 16:9 screen.
	ASSERT_TRUE(StepTo(splash, 1.0f));
	const NMat4 logo = Ask(*splash, "DeferMat_Logo").MatrixValue;
	const NMat4 glow = Ask(*splash, "DeferMat_Glow").MatrixValue;
	const NVec3 centre = Apply(logo, NVec3(0.0f, 0.0f, 0.0f));
	const NVec3 right = Apply(logo, NVec3(1.0f, 0.0f, 0.0f));
	// Subtracting the moved centre cancels the translation and leaves the x scale: 4 - 3.385 *
	// 0.5854 = 2.018.
	EXPECT_NEAR(right.x - centre.x, 4.0f - 3.385f * 0.5854f, 2e-4f);
	EXPECT_NEAR(centre.y, 0.5854f * 0.22f, 2e-5f);
	// The glow starts smaller than the logo, 3.5 against 4, but both end at 0.615 when the motion
	// reaches 1.
	EXPECT_NEAR(Apply(glow, NVec3(1.0f, 0.0f, 0.0f)).x - Apply(glow, NVec3()).x, 3.5f - 2.885f * 0.5854f, 2e-4f);
}

TEST_F(LaserGridSplash, ANarrowWindowLowersTheRise)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	// At 3 s the motion is 1, so the matrices show the full rise.
	ASSERT_TRUE(StepTo(splash, 3.0f));
	struct Case
	{
		int Width, Height;
		float Rise;
	};
	// The rise shrinks by the aspect over 4:3, and never grows beyond 0.22. 720 x 720 gives 1 /
	// 1.3333 = 0.75, and 600 x 800 gives 0.75 / 1.3333 = 0.5625.
	for (const Case& c : {Case{1280, 720, 0.22f}, Case{1024, 768, 0.22f}, Case{720, 720, 0.22f * 0.75f},
	                      Case{600, 800, 0.22f * 0.5625f}})
	{
		SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
		// No frame is stepped after the resize, so the matrices must be worked out from the view's
		// size when asked for.
		View.Width = c.Width;
		View.Height = c.Height;
		EXPECT_NEAR(Apply(Ask(*splash, "DeferMat_Logo").MatrixValue, NVec3()).y, c.Rise, 1e-5f);
		EXPECT_NEAR(Apply(Ask(*splash, "DeferMat_Glow").MatrixValue, NVec3()).y, c.Rise, 1e-5f);
	}
}

TEST_F(LaserGridSplash, TheStingerPlaysOnceOnTheFirstFramePastItsKey)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	// Goes frame by frame and not through StepTo, because every frame counts here. The key at
	// 0.4375 s falls between frame 26 (0.4333 s) and frame 27 (0.45 s); a second play would raise
	// the count to 2.
	while (splash->GetElapsedTime() < 1.0f)
	{
		ASSERT_TRUE(StepOnce());
		const float t = splash->GetElapsedTime();
		SCOPED_TRACE(t);
		EXPECT_EQ(splash->StingerPlayed, t > 0.4375f);
		EXPECT_EQ(NumPlays(), t > 0.4375f ? 1 : 0);
	}
	NSound* sound = static_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(Stinger));
	ASSERT_NE(sound, nullptr);
	ASSERT_EQ(sound->instances.Count, 1u);
	EXPECT_FLOAT_EQ(sound->instances.Data[0]->volume, 0.425f);
}

TEST_F(LaserGridSplash, TheLayersAnswerTheirParametersAlongTheTimeline)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	NMaterialInterface* backdrop = splash->Quads[0]->Material;
	NMaterialInterface* glow = splash->Quads[3]->Material;
	NMaterialInterface* logo = splash->Quads[4]->Material;
	struct Point
	{
		float Time;
		float W1, W2, W3, Extra;
	};
	// The logo's weights pass from the third through the second to the first. ExtraOpacity fits a
	// straight ramp from 0.2 s to 2.575 s: (1.625 - 0.2) / 2.375 = 0.6, the point where the second
	// weight stands alone.
	for (const Point& p : {Point{0.1f, 0, 0, 1, 0}, Point{0.2f, 0, 0, 1, 0}, Point{1.625f, 0, 1, 0, 0.6f},
	                       Point{2.575f, 1, 0, 0, 1}, Point{4.0f, 1, 0, 0, 1}})
	{
		SCOPED_TRACE(p.Time);
		ASSERT_TRUE(StepTo(splash, p.Time));
		EXPECT_NEAR(Ask(*logo, "Weight1").FloatValue, p.W1, 1e-5f);
		EXPECT_NEAR(Ask(*logo, "Weight2").FloatValue, p.W2, 1e-5f);
		EXPECT_NEAR(Ask(*logo, "Weight3").FloatValue, p.W3, 1e-5f);
		EXPECT_NEAR(Ask(*glow, "ExtraOpacity").FloatValue, p.Extra, 1e-5f);
	}
	// Samples both sides of 0.6, where the blend changes over. A sum other than 1 would make the
	// logo brighten or dim during the change.
	for (float e : {0.1f, 0.3f, 0.59f, 0.61f, 0.8f, 0.99f})
	{
		float w1 = 0, w2 = 0, w3 = 0;
		LGIMaterial_Logo::Weights(e, w1, w2, w3);
		EXPECT_NEAR(w1 + w2 + w3, 1.0f, 1e-6f) << e;
	}

	// The backdrop's zooms: none at the start; at n = 1 0.95 and 0.9 of the texture, texels kept square.
	ASSERT_TRUE(StepTo(splash, 0.2f));
	const NMat4 still = Ask(*backdrop, "uvMat1").MatrixValue;
	EXPECT_NEAR(Apply(still, NVec3(1.0f, 1.0f, 0.0f)).y, 1.0f, 1e-5f);
	ASSERT_TRUE(StepTo(splash, 4.95f));
	struct Screen
	{
		int Width, Height;
		float ScaleX, ScaleY;
	};
	// On 16:9 the x scale is the y scale times the aspect. 1280 x 1024 is narrower than 4:3, so x
	// stays at 0.95 * 4/3 and y grows by 1 / 0.9375; their ratio is still the aspect, 1.25.
	for (const Screen& s :
	     {Screen{1280, 720, 0.95f * 16.0f / 9.0f, 0.95f}, Screen{1280, 1024, 0.95f / 0.75f, 0.95f / 0.9375f}})
	{
		SCOPED_TRACE(s.Width);
		View.Width = s.Width;
		View.Height = s.Height;
		const NMat4 zoom = Ask(*backdrop, "uvMat1").MatrixValue;
		const NVec3 o = Apply(zoom, NVec3(0.5f, 0.5f, 0.0f));
		EXPECT_NEAR(o.x, 0.5f, 1e-5f) << "about the centre";
		EXPECT_NEAR(Apply(zoom, NVec3(1.5f, 0.5f, 0.0f)).x - o.x, s.ScaleX, 1e-4f);
		EXPECT_NEAR(Apply(zoom, NVec3(0.5f, 1.5f, 0.0f)).y - o.y, s.ScaleY, 1e-4f);
	}
	// Back to 16:9, where the y scale is the zoom itself, 0.9 for the second map.
	View.Width = 1280;
	View.Height = 720;
	const NMat4 zoom2 = Ask(*backdrop, "uvMat2").MatrixValue;
	EXPECT_NEAR(Apply(zoom2, NVec3(0.5f, 1.5f, 0.0f)).y - Apply(zoom2, NVec3(0.5f, 0.5f, 0.0f)).y, 0.9f, 1e-4f);

	EXPECT_EQ(Ask(*backdrop, "DiffuseMap1").StringValue, NHashedString("Mottled Backdrop"));
	EXPECT_EQ(Ask(*logo, "Texture_CRT3").StringValue, NHashedString("Opaque Logo - CRT 3"));
	EXPECT_EQ(Ask(*splash->Quads[1]->Material, "DiffuseMap").StringValue, NHashedString("Laser Grid Texture"));
	// Names a layer leaves alone reach the splash.
	EXPECT_FLOAT_EQ(Ask(*logo, "DeferMat_Logo").MatrixValue.m[0], 4.0f - 3.385f);
	EXPECT_EQ(Ask(*glow, "ModColor").Kind, RecordingMapping::Vector);
}

TEST_F(LaserGridSplash, RunsFiveSecondsThenMovesTheChainOnAndFreesEverything)
{
	DrellwickIntroSplash_LaserGrid* splash = Start();
	int steps = 0;
	// The step that ends the splash is not counted. Five seconds make 300 frames, with one frame
	// of slack for rounding in the summed clock.
	while (StepOnce())
	{
		++steps;
		EXPECT_EQ(gChainSteps, 0);
	}
	(void)splash;
	EXPECT_NEAR(steps, 300, 1);
	// The timeline had faded to 0 by 4.95 s, so this 1 is set by the ending.
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_EQ(gChainSteps, 1);
	ExpectEverythingReleased();
}

TEST_F(LaserGridSplash, SkippingAtOnceRestoresTheFadeAndStartsTheNextCinematic)
{
	// Ends before a single frame has run, so the release must also work for a splash that was only
	// started.
	DrellwickIntroSplash_LaserGrid* splash = Start();
	EXPECT_EQ(View.Fade, 0.0f);
	// A skip press sets the finished flag; the next update ends it.
	splash->isFinished = true;
	EXPECT_FALSE(StepOnce());
	EXPECT_EQ(View.Fade, 1.0f);
	EXPECT_EQ(gChainSteps, 1);
	ExpectEverythingReleased();
}
