// The picture and camera settings: the filmic scalar's rules, the effective field of view, the monitor
// camera's placement and the shaky camera.
#include <gtest/gtest.h>

#include <cmath>

#include "app/TavrinGame.h"
#include "core/NWander.h"
#include "data/NConfigFile.h"
#include "render/NCamera.h"

namespace
{

const NHashedString CRT("CRT");

class Picture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NConfigFile::DestroyInstance();
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(true);
		Game.registerConfigVars();
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(false);
		// The game starts in the high-performance mode, which has no CRT chain; these tests want one.
		SetBool(gNullStr, "HighPerfMode", false);
	}
	void TearDown() override
	{
		delete Game.Camera;
		Game.Camera = nullptr;
		Game.IntroCinematics.clear();
		delete Game.shakyCamWander1;
		delete Game.shakyCamWander2;
		delete Game.shakyCamWander3;
		Game.shakyCamWander1 = Game.shakyCamWander2 = Game.shakyCamWander3 = nullptr;
		NConfigFile::DestroyInstance();
	}

	static void SetFloat(const char* name, float value)
	{
		NConfigFile::GetInstance()->Access(CRT, NHashedString(name))->Value.Float = value;
	}
	static void SetBool(NHashedString section, const char* name, bool value)
	{
		NConfigFile::GetInstance()->Access(section, NHashedString(name))->Value.Bool = value;
	}

	TavrinGame Game;
};

} // namespace

TEST_F(Picture, FilmicScalarRules)
{
	EXPECT_EQ(Game.GetModifiedFilmicScalar(), 0.0f) << "nothing shows: no look";

	// Forced: the camera-effects value, whatever shows.
	SetBool(CRT, "ForceCameraEffects", true);
	SetFloat("CameraEffects", 0.4f);
	EXPECT_FLOAT_EQ(Game.GetModifiedFilmicScalar(), 0.4f);

	// Without the CRT chain it is 0, forced or not; the high-performance mode counts as no chain.
	SetBool(CRT, "Sim", false);
	EXPECT_EQ(Game.GetModifiedFilmicScalar(), 0.0f);
	SetBool(CRT, "Sim", true);
	SetBool(gNullStr, "HighPerfMode", true);
	EXPECT_EQ(Game.GetModifiedFilmicScalar(), 0.0f);
	SetBool(gNullStr, "HighPerfMode", false);
	SetBool(CRT, "ForceCameraEffects", false);

	// A queued intro applies the look; with CameraEffects 0 it still stays above 0.
	Game.IntroCinematics.push(nullptr);
	SetFloat("CameraEffects", 0.0f);
	EXPECT_FLOAT_EQ(Game.GetModifiedFilmicScalar(), 0.0001f);
	Game.IntroCinematics.clear();

	EXPECT_FLOAT_EQ(Game.GetPixelAspectRatio(), 8.0f / 7.0f);
	SetBool(CRT, "Sim", false);
	EXPECT_FLOAT_EQ(Game.GetPixelAspectRatio(), 1.0f);
}

TEST_F(Picture, EffectiveFieldOfViewInterpolatesTheTangent)
{
	EXPECT_NEAR(Game.GetEffectiveCameraFOV(), 15.0f, 1e-4f);
	SetBool(CRT, "ForceCameraEffects", true);
	SetFloat("CameraEffects", 0.5f);
	const double expected =
	    2.0 * std::atan((std::tan(7.5 * M_PI / 180.0) + std::tan(12.0 * M_PI / 180.0)) / 2.0) * 180.0 / M_PI;
	EXPECT_NEAR(Game.GetEffectiveCameraFOV(), expected, 1e-3);
	EXPECT_NEAR(Game.GetEffectiveCameraFOV(), 19.53f, 0.01f);
	SetFloat("CameraEffects", 1.0f);
	EXPECT_NEAR(Game.GetEffectiveCameraFOV(), 24.0f, 1e-3f);
}

TEST_F(Picture, PlacementPutsTheCameraWhereTheViewSpansAHalfHeightOfOne)
{
	Game.OnSetFOV(); // no camera: nothing
	Game.Camera = new NCamera(15.0f, 4.0f / 3.0f, 0.1f, 100.0f);
	Game.OnSetFOV();
	EXPECT_NEAR(Game.Camera->Pos.x, -7.5958f, 1e-3f);
	EXPECT_EQ(Game.Camera->Pos.y, 0.0f);
	EXPECT_EQ(Game.Camera->Pos.z, 0.0f);
	EXPECT_FLOAT_EQ(Game.Camera->NearPlane, 1.0f);
	EXPECT_NEAR(Game.Camera->FarPlane, 17.5958f, 1e-3f);
}

TEST_F(Picture, ShakyCamera)
{
	Game.Camera = new NCamera(15.0f, 4.0f / 3.0f, 0.1f, 100.0f);
	Game.UpdateWandering(true); // no wanders: axes reset only
	EXPECT_EQ(Game.Camera->Forward.x, 1.0f);

	Game.shakyCamWander1 = new NWander();
	Game.shakyCamWander2 = new NWander();
	Game.shakyCamWander3 = new NWander();
	for (NWander* wander : {Game.shakyCamWander1, Game.shakyCamWander2, Game.shakyCamWander3})
		wander->Tick_CalcUpdate(0.37f, 1);

	// Scalar 0 and forced: no turn, and the field of view comes back to the effective one.
	Game.Camera->setFOV(50.0f);
	Game.UpdateWandering(true);
	EXPECT_NEAR(Game.Camera->FOV * 57.295776f, Game.GetEffectiveCameraFOV(), 1e-3f);
	EXPECT_NEAR(Game.Camera->Forward.x, 1.0f, 1e-6f);
	EXPECT_NEAR(Game.Camera->Up.z, 1.0f, 1e-6f);
	EXPECT_EQ(Game.shakyCamWander1->SpeedScale, 0.75f);

	// Scalar 0 and not forced: nothing beyond the axes.
	Game.Camera->setFOV(50.0f);
	Game.UpdateWandering(false);
	EXPECT_NEAR(Game.Camera->FOV * 57.295776f, 50.0f, 1e-3f);

	// Power 0 (below the slider): pow(0, 0) is 1, so the shake goes on at scalar 0.
	SetFloat("ShakyCamPower", 0.0f);
	SetFloat("ShakyCam", 4.0f);
	SetFloat("ShakyCamFOV", 4.0f);
	Game.UpdateWandering(true);
	EXPECT_GT(std::fabs(Game.Camera->Forward.y) + std::fabs(Game.Camera->Forward.z), 1e-5f);
}
