// The game's frame hooks and the end of the intro, on a game object without a window.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "audio/NAudioInterface.h"
#include "entity/GenericData.h"
#include "render/NCamera.h"
#include "render/NMesh.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "support/LogCapture.h"

namespace
{

// A stand-in sound: the menu volume rule only needs one to exist.
class SilentSound : public NAudioInterface
{
};

// Every case gets a game object of its own and writes its fields directly. The cameras, meshes and
// synth hung on it are locals of the case body, which die before TearDown deletes the game, so the
// cases take them off again themselves.
class FlowFrame : public ::testing::Test
{
protected:
	void SetUp() override { Game = new TavrinGame(); }
	void TearDown() override
	{
		// A failed ASSERT leaves the volume case early with its local synth still set; clearing
		// the pointer here keeps the game from being deleted while it holds a dead object.
		Game->multiSynth = nullptr;
		delete Game;
		// PostIntro and the title screen ask the renderer for its groups, which makes one.
		NRenderer::DestroyInstance();
	}
	TavrinGame* Game = nullptr;
};

} // namespace

TEST_F(FlowFrame, MenuVolumeFollowsTheBackdropAtMostEveryTenthSecond)
{
	SilentSound synth;
	Game->multiSynth = &synth;
	// -1 lies outside the volumes expected below, so the first result must have been written by
	// the call.
	float volume = -1.0f;
	ASSERT_TRUE(Game->StepMenuVolume(0.016f, 1.0f, volume)) << "the first frame looks at once";
	EXPECT_NEAR(volume, 0.35f, 1e-6f) << "a fully shown menu";
	// This step and the next add up, 0.05 + 0.05 s making the tenth of a second, so elapsed time
	// has to be kept across calls that answer false.
	EXPECT_FALSE(Game->StepMenuVolume(0.05f, 0.0f, volume)) << "0.05 s later: too soon";
	EXPECT_TRUE(Game->StepMenuVolume(0.05f, 0.0f, volume)) << "0.1 s after the last look";
	EXPECT_EQ(volume, 1.0f) << "no menu";
	// Another 0.1 s has passed, so the interval is open and only the equal volume, 1.0 again,
	// holds the call back.
	EXPECT_FALSE(Game->StepMenuVolume(0.1f, 0.0f, volume)) << "unchanged value: the synth is left alone";

	Game->endingMusicHeld = true;
	// A backdrop of 1.0 would give 0.35 instead of the last 1.0, so the flag alone explains the
	// refusal.
	EXPECT_FALSE(Game->StepMenuVolume(0.1f, 1.0f, volume)) << "held ending music";
	Game->endingMusicHeld = false;
	EXPECT_TRUE(Game->StepMenuVolume(0.1f, std::numeric_limits<float>::quiet_NaN(), volume)) << "NaN always applies";
	Game->multiSynth = nullptr;
	EXPECT_FALSE(Game->StepMenuVolume(0.1f, 1.0f, volume)) << "no multi-synth";
}

TEST_F(FlowFrame, PlayTimeTextDrawsItsOwnLength)
{
	char buffer[40];
	// Filling with 'x' leaves no stray zero, so the string checks depend on the formatter writing
	// its own terminator.
	std::memset(buffer, 'x', sizeof(buffer));
	const int length = TavrinGame::FormatPlayTime(buffer, sizeof(buffer), "Play time", 12.345f);
	EXPECT_STREQ(buffer, "Play time: 12.35");
	EXPECT_EQ(length, 16) << "the text's own length, not the buffer's 40";
	// The caption's 31 characters, ": " and "123456.00" would make 42; the buffer keeps 39 and the
	// terminator, and the result is the kept count, not the 42 wanted.
	const int cut = TavrinGame::FormatPlayTime(buffer, sizeof(buffer), "A caption of thirty-one letters", 123456.0f);
	EXPECT_EQ(cut, 39) << "a cut text stops at the buffer's end";
	EXPECT_EQ(std::strlen(buffer), 39u);
}

TEST_F(FlowFrame, CompositeParityAlternatesFromFrameOne)
{
	EXPECT_FALSE(Game->compositeParity) << "the first frame targets Composite Frame 1";
	Game->AlternateCompositeFrames();
	EXPECT_TRUE(Game->compositeParity);
	// A second call has to lead back to the start, which tells a toggle from a plain set.
	Game->AlternateCompositeFrames();
	EXPECT_FALSE(Game->compositeParity);
}

TEST_F(FlowFrame, PostIntroHomesTheCamerasWithoutARenderer)
{
	NCamera sprite;
	NCamera world;
	Game->spriteCamera = &sprite;
	Game->worldCamera = &world;
	Game->PostIntro();
	EXPECT_TRUE(Game->introFinished);
	EXPECT_EQ(sprite.Pos.x, 128.0f);
	EXPECT_EQ(sprite.Pos.y, 104.0f);
	EXPECT_EQ(sprite.Pos.z, -17.0f);
	EXPECT_EQ(world.Pos.y, 104.0f);
	Game->spriteCamera = nullptr;
	Game->worldCamera = nullptr;
}

TEST_F(FlowFrame, DialogCuesAndTitleThemeNeedTheSynth)
{
	// Without a multi-synth every audio hook is a no-op (nothing to crash on).
	for (int cue = 0; cue <= 6; ++cue)
		Game->PlayDialogAudio(cue);
	Game->PlayTitleTheme();
	// Called without a null check, because the host is expected to be installed as soon as a game
	// object exists.
	FrontEndHost::Installed()->StopTitleTheme();
	Game->campaignPrefix = "XP_Test_";
	EXPECT_EQ(Game->GetDialogLocFilename(), NHashedString("XP_Test_Strings"));
}

TEST_F(FlowFrame, PostIntroShowsTheGroupOfThePictureInUseAndSkipsAMissingOne)
{
	// Both expectations are written against UseCRTSim, so the case holds in either picture mode.
	// The second PostIntro also shows that the call may be repeated and picks up a group made
	// since the first.
	NRenderer* renderer = NRenderer::GetInstance();
	// Only "No CRT Group" exists: the missing screen group is skipped (and logged), the other set.
	NRenderGroup* plain = renderer->CreateRenderGroup(NHashedString("No CRT Group"));
	plain->bVisible = false;
	Game->PostIntro();
	EXPECT_EQ(plain->bVisible, !Game->UseCRTSim());
	NRenderGroup* screen = renderer->CreateRenderGroup(NHashedString("Screen Group"));
	Game->PostIntro();
	EXPECT_EQ(screen->bVisible, Game->UseCRTSim());
	EXPECT_NE(screen->bVisible, plain->bVisible) << "exactly one of the two pictures shows";
	renderer->DestroyRenderGroup(NHashedString("Screen Group"));
	renderer->DestroyRenderGroup(NHashedString("No CRT Group"));
}

TEST_F(FlowFrame, TitleScreenSendsEverythingHome)
{
	NCamera sprite;
	NCamera world;
	// Moved away first, so that arriving at x 128, y 104 proves the call moved the camera.
	sprite.setPos(NVec3(900.0f, 5.0f, 1.0f));
	Game->spriteCamera = &sprite;
	Game->worldCamera = &world;
	Game->saveProfile = NHashedString("slot2");
	Game->OnTitleScreenOpened(nullptr);
	EXPECT_EQ(Game->saveProfile, NHashedString("etc"));
	EXPECT_EQ(sprite.Pos.x, 128.0f);
	EXPECT_EQ(sprite.Pos.y, 104.0f);
	EXPECT_EQ(world.Pos.z, -17.0f);
	EXPECT_TRUE(Game->introFinished);
	EXPECT_FALSE(Game->OnNewGameStart()) << "a new game answers false";
	Game->spriteCamera = nullptr;
	Game->worldCamera = nullptr;
}

TEST_F(FlowFrame, LiteralsPresetAndIntroQueue)
{
	// Starting from a known Int 7 shows whether a refused literal touched the value.
	GenericData value;
	value.Type = GenDataType_Int;
	value.Data.Int = 7;
	EXPECT_FALSE(Game->VirtualLiteralHandler(NHandle(), NHandle(), NString("PName"), value)) << "no title";
	EXPECT_EQ(value.Type, GenDataType_Int) << "the value is left as it was";
	EXPECT_EQ(value.Data.Int, 7);
	Game->bossMusic = "BossTheme";
	// The literal's name is matched without regard to letter case, and the answer turns the Int
	// value into a string.
	ASSERT_TRUE(Game->VirtualLiteralHandler(NHandle(), NHandle(), NString("BOSSMUSIC"), value));
	EXPECT_STREQ(value.GetString().getString(), "BossTheme");
	EXPECT_FALSE(Game->VirtualLiteralHandler(NHandle(), NHandle(), NString("other"), value));

	Game->PreSelectZeroContent();
	EXPECT_STREQ(Game->playerKernelFile.getString(), "XK_Vireo.ndd");
	EXPECT_STREQ(Game->mapPlayerKernelFile.getString(), "XK_Mapfarer.ndd");
	EXPECT_STREQ(Game->campaignFile.getString(), "XP_Tavrin Prefabs.xdd");
}

TEST_F(FlowFrame, NewGameHidesTheTunerAndAFullEndForgetsWhatWasPending)
{
	NMesh back(EEnforcement_None);
	NMesh ball(EEnforcement_None);
	back.bVisible = true;
	ball.bVisible = true;
	Game->assets.tunerBackMesh = &back;
	Game->assets.tunerBallMesh = &ball;
	EXPECT_FALSE(Game->OnNewGameStart());
	EXPECT_FALSE(back.bVisible) << "the tuner's back quad";
	EXPECT_FALSE(ball.bVisible) << "the tuner's ball";
	Game->assets.tunerBackMesh = nullptr;
	Game->assets.tunerBallMesh = nullptr;

	EntityInstance instance;
	instance.InstanceID = 3;
	Game->rooms.pendingInstances.push(instance);
	Game->rooms.pendingDynEntRecords.push(DynEntRecord());
	// The flag chooses between a partial end (false) and a full one (true); running the partial
	// end first shows that the queues survive it.
	Game->EndGame(false);
	EXPECT_EQ(Game->rooms.pendingInstances.Count, 1u) << "a partial end keeps what waits to be built";
	Game->EndGame(true);
	EXPECT_EQ(Game->rooms.pendingInstances.Count, 0u) << "a full end forgets the pending instances";
	EXPECT_EQ(Game->rooms.pendingDynEntRecords.Count, 0u) << "and the pending records";
}
