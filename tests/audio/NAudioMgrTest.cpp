/*
 * Checks how the audio manager loads, shares, groups, plays and unloads sounds. Each test gets a
 * temporary folder with one short wave file and a fresh audio state, then works through the
 * manager's singleton. The tests move time on themselves: they call Update, service the streams or
 * mix a block, then read the outcome from instances, buffers and member lists. Repeated plays of
 * one sound need the frame clock advanced between them, or the play guard refuses the later one.
 */
#include "audio/NAudioMgr.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "support/TestSupport.h"
#include "audio/NSound.h"
#include "audio/NSoundAsset.h"
#include "audio/NSoundGroup.h"
#include "audio/NStreamingAudio.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLogger.h"
#include "core/NTimer.h"

namespace
{

const NHashedString kBeep("Beep", false);
const NHashedString kEffects("Effects", false);

class NAudioMgrTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Only 441 samples long, so a single mixed block of 1024 frames plays a non-looping
		// instance to its end.
		Dir.Write("beep.wav", audiotest::WaveBytes16(audiotest::Sine(441, 1000.0, 8000.0)));
		Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path());
	}

	// Moves the frame clock past the 50 ms play guard.
	static void NextPlayWindow()
	{
		// The guard goes by frame time, so the delay has no effect until the timer is updated; 60
		// ms leaves 10 ms of margin.
		SDL_Delay(60);
		gTimer->update();
	}

	// Members are destroyed in reverse order: the audio state goes first, then the stream folder,
	// and the directory with the files last.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST_F(NAudioMgrTest, LoadingANameTwiceSharesTheSoundUntilEveryLoadIsUnloaded)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NAudioInterface* first = audio->LoadSound("beep.wav", kBeep, gNullStr, false);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->group, nullptr) << "no group for gNullStr";
	NAudioInterface* second = audio->LoadSound("other.ogg", kBeep, kEffects, true);
	EXPECT_EQ(second, first) << "file, group and stream flag are ignored for a loaded name";
	EXPECT_EQ(audio->GetSoundGroup(kEffects), nullptr);
	EXPECT_EQ(first->asset->useCount, 2u);
	audio->UnloadSound(kBeep);
	EXPECT_EQ(audio->GetSound(kBeep), first);
	audio->UnloadSound(kBeep);
	EXPECT_EQ(audio->GetSound(kBeep), nullptr);
	audio->UnloadSound(kBeep);
}

TEST_F(NAudioMgrTest, KindComesFromTheExactEndingOrTheSynthName)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	struct Case
	{
		const char* file;
		const char* name;
		bool bLoads;
		bool bStreamed;
	};
	// Every case asks for streaming. The ending is matched with its dot and its case, so
	// "BEEP.WAV" and a bare "wav" load nothing, while the synth names match regardless of case and
	// need no file.
	const Case cases[] = {
	    {"beep.wav", "a", true, true},    {"BEEP.WAV", "b", false, false},    {"beep.mp3", "c", false, false},
	    {"wav", "d", false, false},       {nullptr, "pcspeaker", true, true}, {nullptr, "MULTISYNTH", true, true},
	    {nullptr, "Organ", false, false},
	};
	for (const Case& c : cases)
	{
		NAudioInterface* sound = audio->LoadSound(c.file, NHashedString(c.name, false), gNullStr, true);
		EXPECT_EQ(sound != nullptr, c.bLoads) << c.name;
		if (sound != nullptr)
		{
			EXPECT_EQ(sound->GetStreamingSound() != nullptr, c.bStreamed) << c.name;
		}
		EXPECT_EQ(audio->GetSound(NHashedString(c.name, false)), sound) << c.name;
	}
}

TEST_F(NAudioMgrTest, GroupsAreCreatedOnDemandAndScaleStreamedButNotInMemoryVolume)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NAudioInterface* beep = audio->LoadSound("beep.wav", kBeep, kEffects, false);
	NSoundGroup* group = audio->GetSoundGroup(kEffects);
	ASSERT_NE(group, nullptr);
	EXPECT_FLOAT_EQ(group->volume, 1.0f);
	EXPECT_EQ(beep->group, group);
	ASSERT_EQ(group->members.Count, 1u);

	// The two volumes differ so that the result tells them apart: an instance scaled by its group
	// as well would come out at 0.8 * 0.25 = 0.2.
	audio->SetMainVolume(0.8f);
	group->SetVolume(0.25f);
	NSoundInst* instance = static_cast<NSoundInst*>(audio->PlaySound(kBeep, false));
	ASSERT_NE(instance, nullptr);
	EXPECT_FLOAT_EQ(instance->buffer->volume, 0.8f) << "an instance takes the main volume, not its group's";
	beep->SetVolume(0.5f);
	EXPECT_FLOAT_EQ(instance->buffer->volume, 0.4f);
	audio->SetMainVolume(0.0f);
	EXPECT_FLOAT_EQ(instance->buffer->volume, 0.0f);
}

TEST_F(NAudioMgrTest, StreamedVoiceQueuesItsGroupScaledVolume)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NAudioInterface* voice = audio->LoadSound(nullptr, NHashedString("PCSpeaker", false), kEffects, true);
	ASSERT_NE(voice, nullptr);
	NStreamingAudio* stream = voice->GetStreamingSound();
	ASSERT_NE(stream, nullptr);
	audio->SetMainVolume(0.5f);
	audio->GetSoundGroup(kEffects)->SetVolume(0.5f);
	stream->SetVolume(0.8f);
	// The buffer gets its volume when the streams are serviced: 0.8 of the stream times 0.5 main
	// times 0.5 group gives 0.2.
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_FLOAT_EQ(stream->GetBuffer()->volume, 0.2f);
}

TEST_F(NAudioMgrTest, DestroyingAGroupReleasesItsMembers)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NAudioInterface* beep = audio->LoadSound("beep.wav", kBeep, kEffects, false);
	NAudioInterface* voice = audio->LoadSound(nullptr, NHashedString("PCSpeaker", false), kEffects, true);
	audio->DestroySoundGroup(kEffects);
	EXPECT_EQ(audio->GetSoundGroup(kEffects), nullptr);
	EXPECT_EQ(beep->group, nullptr);
	EXPECT_EQ(voice->group, nullptr);
	// Without a group the modifier falls back to 1, so it leaves the sound's own volume as it is.
	EXPECT_FLOAT_EQ(beep->GetVolumeMod(), 1.0f);

	audio->CreateSoundGroup(kEffects);
	audio->AddSoundToGroup(beep, kEffects);
	audio->DestroyAllSoundGroups();
	EXPECT_EQ(beep->group, nullptr);
	// Unloading after the groups are gone touches no deleted group.
	audio->UnloadSound(kBeep);
}

TEST_F(NAudioMgrTest, UnloadedStreamedVoiceLeavesItsGroupBeforeTheThreadTakesIt)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	const NHashedString speaker("PCSpeaker", false);
	NAudioInterface* voice = audio->LoadSound(nullptr, speaker, kEffects, true);
	ASSERT_NE(voice, nullptr);
	NSoundGroup* group = audio->GetSoundGroup(kEffects);
	ASSERT_EQ(group->members.Count, 1u);
	NStreamingAudioMgr::ServiceStreams();
	// A streaming manager as init makes it, with this test stepping the thread's work.
	NStreamingAudioMgr stepped;
	// With a streaming manager set, unloading hands the voice over to the removed list instead of
	// deleting it on the spot. The manager lives on this test's stack, so the pointer is cleared
	// right after the call.
	audio->streamingMgr = &stepped;
	audio->UnloadSound(speaker);
	audio->streamingMgr = nullptr;
	// The group is main-thread data: the voice is out of it before the music thread deletes it.
	EXPECT_EQ(group->members.Count, 0u);
	ASSERT_EQ(NStreamingAudioMgr::StreamingSounds_Removed.Count, 1u);
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds_Removed.Data[0]->group, nullptr);
	// This pass empties the removed list and deletes the voice, so the pointer from LoadSound must
	// not be used from here on.
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds.Count, 0u);
	EXPECT_EQ(audio->GetSoundGroup(kEffects), group) << "the group itself stays";
}

TEST_F(NAudioMgrTest, MovingASoundToAnotherGroupLeavesTheFirst)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NAudioInterface* beep = audio->LoadSound("beep.wav", kBeep, kEffects, false);
	NSoundGroup* music = audio->CreateSoundGroup(NHashedString("Music", false));
	music->AddSound(beep);
	EXPECT_EQ(audio->GetSoundGroup(kEffects)->members.Count, 0u);
	EXPECT_EQ(beep->group, music);
	// A group removes the link of a sound that is not its member as well.
	NSoundGroup* other = audio->CreateSoundGroup(NHashedString("Other", false));
	// The call goes to a group that never held the sound, yet it has to clear both the sound's
	// link and its entry in the Music list.
	other->RemoveSound(beep);
	EXPECT_EQ(beep->group, nullptr);
	EXPECT_EQ(music->members.Count, 0u) << "no list keeps a sound whose link names another group";
	music->SetVolume(0.5f);
}

TEST_F(NAudioMgrTest, PlayGuardPauseStopAndUpdate)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NSound* beep = static_cast<NSound*>(audio->LoadSound("beep.wav", kBeep, gNullStr, false));
	ASSERT_NE(beep, nullptr);
	NextPlayWindow();
	EXPECT_NE(audio->PlaySound(kBeep, true), nullptr);
	EXPECT_EQ(audio->PlaySound(kBeep, true), nullptr) << "within 50 ms of frame time";
	NextPlayWindow();
	NAudioInterface* second = audio->PlaySound(kBeep, false);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(beep->instances.Count, 2u);

	audio->Update();
	EXPECT_EQ(beep->instances.Count, 2u) << "both still play";
	// The non-looping instance ends (441 frames); the looping one plays on.
	audiotest::Mix(1024);
	audio->Update();
	ASSERT_EQ(beep->instances.Count, 1u);
	EXPECT_TRUE(beep->instances.Data[0]->buffer->loop);

	audio->PauseSound(kBeep);
	// A paused instance counts as finished although it has not reached its end. Pausing alone
	// leaves it in the list; the next Update drops it, so a pause is not something to resume from
	// later.
	EXPECT_TRUE(beep->instances.Data[0]->Finished());
	audio->Update();
	EXPECT_EQ(beep->instances.Count, 0u) << "a paused instance goes at the next update";

	NextPlayWindow();
	audio->PlaySound(kBeep, true);
	audio->StopSound(kBeep);
	// Stopping, unlike pausing, empties the list at once, with no Update in between.
	EXPECT_EQ(beep->instances.Count, 0u);
	EXPECT_EQ(audio->PlaySound(NHashedString("Missing", false), false), nullptr);
}

TEST_F(NAudioMgrTest, UnloadAllFreesSingleLoadsAndForgetsTheRest)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	audio->LoadSound("beep.wav", kBeep, gNullStr, false);
	const NHashedString twice("Twice", false);
	NAudioInterface* kept = audio->LoadSound("beep.wav", twice, gNullStr, false);
	audio->LoadSound("beep.wav", twice, gNullStr, false);
	// Two assets are loaded at this point, one used once and one used twice, so the count tells
	// whether the shared one was freed too.
	const uint32_t buffersBefore = QeskAudioMixer::ActiveBuffers.Count;
	audio->UnloadAllSounds();
	EXPECT_EQ(audio->GetSound(kBeep), nullptr);
	EXPECT_EQ(audio->GetSound(twice), nullptr);
	EXPECT_EQ(QeskAudioMixer::ActiveBuffers.Count, buffersBefore - 1) << "only the single load was freed";
	// The manager has forgotten this sound without freeing it, so the test holds the remaining
	// pointer and must delete it.
	delete kept;
}

TEST_F(NAudioMgrTest, MissingFileGivesAShortSilentSoundAndADevError)
{
	testsupport::TempDataHome home;
	audiotest::LoggingCore logging;
	NAudioMgr* audio = NAudioMgr::GetInstance();
	const NHashedString names[] = {NHashedString("NoWave", false), NHashedString("NoOgg", false)};
	NAudioInterface* wave = audio->LoadSound("absent.wav", names[0], gNullStr, false);
	NAudioInterface* ogg = audio->LoadSound("absent.ogg", names[1], gNullStr, true);
	ASSERT_NE(wave, nullptr);
	ASSERT_NE(ogg, nullptr);
	EXPECT_TRUE(wave->asset->bLoadFailed);
	EXPECT_TRUE(ogg->asset->bLoadFailed);
	EXPECT_EQ(wave->asset->buffer->size, static_cast<uint32_t>(kFailedSoundBytes));
	NStreamingAudioMgr::ServiceStreams();
	NextPlayWindow();
	audio->PlaySound(names[0], false);
	audio->PlaySound(names[1], false);
	// Serviced again after the play so that the streamed sound can queue its data before the mix.
	NStreamingAudioMgr::ServiceStreams();
	const std::vector<int16_t> out = audiotest::Mix(1024);
	for (int16_t s : out)
		ASSERT_EQ(s, 0);
	const std::string log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	EXPECT_NE(log.find("Dev Error: could not load the wave sound \"absent.wav\""), std::string::npos) << log;
	EXPECT_NE(log.find("Dev Error: could not load the Ogg Vorbis sound \"absent.ogg\""), std::string::npos) << log;
}
