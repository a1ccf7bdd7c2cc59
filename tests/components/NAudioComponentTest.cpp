/*
 * Checks how an audio component turns the distance between a listener and a sound's source into
 * volume and pan, and how it keeps track of loads and looping instances. The fixture puts a
 * listener entity with a camera and a source entity into a fixed geometry, and names the source
 * through the static SpatialContext. Tests move the listener or spoil the view, then spatialize
 * either a probe that records what it is given or a real playing sound. The sound is a generated
 * sine wave in a temporary folder.
 */
#include "components/NAudioComponent.h"

#include <cmath>

#include <SDL.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "audio/NSoundAsset.h"
#include "components/NCameraComponent.h"
#include "core/NEntity.h"
#include "core/NTimer.h"
#include "physics/NSpatialComponent.h"
#include "support/TestSupport.h"

namespace
{

// Records the volume and pan it is given.
class ProbeSound : public NAudioInterface
{
public:
	void SetVolume(float v) override { Volume = v; }
	void SetPan(float p) override { Pan = p; }
	// Lies outside the volumes and pans expected here (0 to 1 and -1 to 1), so an untouched probe
	// can be told from one that was set to zero.
	float Volume = -7.0f;
	float Pan = -7.0f;
};

const NHashedString kBeep("Beep", false);

class NAudioComponentTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Dir.Write("beep.wav", audiotest::WaveBytes16(audiotest::Sine(4410, 1000.0, 8000.0)));
		Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path());
		// On the heap rather than members, so that a test can delete the listener early and look
		// at what is left.
		Listener = new NEntity(EEnforcement_None);
		Source = new NEntity(EEnforcement_None);
		Audio = Listener->AddComponent<NAudioComponent>();
		Source->AddComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(0.0f, 0.0f, 0.0f);
		Listener->AddComponent<NSpatialComponent>();
		Listener->AddComponent<NCameraComponent>()->SetCamera(&Camera);
		NCamera* camera = &Camera;
		// 45 degrees: the view width equals the camera's distance from the source (10). Looking along
		// +z with y up and its own up axis, the left axis is normalise(up x forward) = (1, 0, 0).
		camera->bWorldUpLock = false;
		camera->setPos(NVec3(0.0f, 0.0f, -10.0f));
		camera->setForward(NVec3(0.0f, 0.0f, 1.0f));
		camera->setUp(NVec3(0.0f, 1.0f, 0.0f));
		camera->setFOV(45.0f);
		// A static shared by all audio components, so TearDown has to reset it before the source
		// it points to is deleted.
		NAudioComponent::SpatialContext = Source;
	}

	void TearDown() override
	{
		NAudioComponent::SpatialContext = nullptr;
		delete Listener;
		delete Source;
	}

	// Moves the listener's position but not the camera, so the view width stays 10 while the
	// distance to the source becomes |x|.
	void PlaceListener(float x)
	{
		Listener->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(x, 0.0f, 0.0f);
	}

	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Fresh;
	NCamera Camera{45.0f, 1.0f, 1.0f, 1000.0f};
	NEntity* Listener = nullptr;
	NEntity* Source = nullptr;
	NAudioComponent* Audio = nullptr;
};

} // namespace

// A distance of 2.5 gives a table position of 2 * 2.5 / 10 = 0.5, hence volume 0.825 and pan 0.25;
// 12.5 gives 2.5, hence 0.175 and full pan. The pan's sign is opposite to the listener's x.
// Distance 25 gives 5, where the sound is silent, and 1e30, whose square does not fit a float,
// must end up the same.
TEST_F(NAudioComponentTest, SpatialTablesInterpolateByDistance)
{
	struct Case
	{
		float listenerX;
		float volume;
		float pan;
	};
	// x = 2 * distance / 10.
	const Case cases[] = {
	    {0.0f, 1.0f, 0.0f},     {2.5f, 0.825f, -0.25f}, {-2.5f, 0.825f, 0.25f},
	    {12.5f, 0.175f, -1.0f}, {25.0f, 0.0f, -1.0f},   {1.0e30f, 0.0f, -1.0f},
	};
	for (const Case& c : cases)
	{
		PlaceListener(c.listenerX);
		// A new probe for each case, so a value left from the case before cannot pass.
		ProbeSound probe;
		Audio->Spatialize_Internal(&probe);
		EXPECT_NEAR(probe.Volume, c.volume, 1e-5f) << c.listenerX;
		EXPECT_NEAR(probe.Pan, c.pan, 1e-5f) << c.listenerX;
	}
}

// One probe goes through every step and must keep its -7 until the last, so the step that does
// write has to stay at the end.
TEST_F(NAudioComponentTest, NothingChangesWithoutAUsableView)
{
	// With a usable view this distance gives 0.825, as the last step shows, so an unchanged probe
	// is due to the view or the source.
	PlaceListener(2.5f);
	NCamera* camera = Listener->GetComponent<NCameraComponent>()->GetCamera();
	ProbeSound probe;
	camera->setFOV(120.0f);
	Audio->Spatialize_Internal(&probe);
	EXPECT_FLOAT_EQ(probe.Volume, -7.0f) << "a view wider than 90 degrees has no width";
	camera->setFOV(45.0f);
	camera->setPos(NVec3(0.0f, 0.0f, 0.0f));
	Audio->Spatialize_Internal(&probe);
	EXPECT_FLOAT_EQ(probe.Volume, -7.0f) << "a source at the camera has no width";

	// The good view is restored first, leaving the source as the sole reason for no change.
	camera->setPos(NVec3(0.0f, 0.0f, -10.0f));
	// Lives on the stack, so the context is pointed elsewhere before the test returns.
	NEntity bare(EEnforcement_None);
	NAudioComponent::SpatialContext = &bare;
	Audio->Spatialize_Internal(&probe);
	EXPECT_FLOAT_EQ(probe.Volume, -7.0f) << "a source without a position";
	NAudioComponent::SpatialContext = nullptr;
	Audio->Spatialize_Internal(&probe);
	EXPECT_FLOAT_EQ(probe.Volume, -7.0f) << "no source";

	NAudioComponent::SpatialContext = Source;
	// The orthographic size of 45 read as an angle gives the same width of 10 as the perspective
	// view, hence the same volume.
	camera->toggleOrthographic(true, 45.0f);
	Audio->Spatialize_Internal(&probe);
	EXPECT_NEAR(probe.Volume, 0.825f, 1e-5f) << "an orthographic width is taken as degrees";
}

TEST_F(NAudioComponentTest, LoadsUnloadOncePerLoadAndLoopsAreRemembered)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	Audio->LoadSound("beep.wav", kBeep, gNullStr, false);
	Audio->LoadSound("beep.wav", kBeep, gNullStr, false);
	audio->LoadSound("beep.wav", kBeep, gNullStr, false);
	// Two loads through the component and one straight from the manager; deleting the component
	// later gives back its two and leaves 1.
	EXPECT_EQ(audio->GetSound(kBeep)->asset->useCount, 3u);

	// Real time has to pass and the timer has to be updated before each play, so that no two plays
	// happen at the same timer time.
	SDL_Delay(60);
	gTimer->update();
	NAudioInterface* once = Audio->PlaySound(kBeep, false, false);
	ASSERT_NE(once, nullptr);
	EXPECT_FALSE(Audio->loopingInstances.exists(kBeep));
	SDL_Delay(60);
	gTimer->update();
	NAudioInterface* looping = Audio->PlaySound(kBeep, true, false);
	ASSERT_NE(looping, nullptr);
	EXPECT_EQ(*Audio->loopingInstances(kBeep), looping);

	// The looping instance's sound stops it: the remembered pointer must not be used.
	audio->StopSound(kBeep);
	// Spatializing is what notices the dead instance: the entry stays in the table, but its
	// pointer becomes null.
	Audio->SpatializeSound(kBeep);
	EXPECT_EQ(*Audio->loopingInstances(kBeep), nullptr);
	// A name that was never played must be passed over without harm.
	Audio->SpatializeSound(NHashedString("Unknown", false));

	SDL_Delay(60);
	gTimer->update();
	NAudioInterface* again = Audio->PlaySound(kBeep, true, true);
	ASSERT_NE(again, nullptr);
	// Shows that the table now holds the new instance: 12.5 gives the 0.175 and -1 of the distance
	// test.
	PlaceListener(12.5f);
	Audio->SpatializeSound(kBeep);
	EXPECT_NEAR(static_cast<NSoundInst*>(again)->volume, 0.175f, 1e-5f);
	EXPECT_NEAR(static_cast<NSoundInst*>(again)->pan, -1.0f, 1e-5f);

	delete Listener;
	// Keeps TearDown from deleting the listener twice; deleting null does nothing. Audio must not
	// be used from here on.
	Listener = nullptr;
	ASSERT_NE(audio->GetSound(kBeep), nullptr) << "the other holder's load remains";
	EXPECT_EQ(audio->GetSound(kBeep)->asset->useCount, 1u);
	EXPECT_FALSE(static_cast<NSoundInst*>(again)->Finished()) << "the looping instance plays on";
}
