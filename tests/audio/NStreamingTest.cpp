/*
 * Checks the streaming manager and the voices it services, stepping the music thread's work by
 * hand so that results do not depend on timing. Calls on a voice only queue messages;
 * ServiceStreams adopts new voices, applies the messages in order, refills rings and deletes
 * voices that were given up. Run alternates one such pass with a fixed amount of mixing, and the
 * tests compare what was heard sample by sample with the source. The manager's lists, counters and
 * end flag are static, so a test that changes them has to leave them usable for the next.
 */
#include "audio/NStreamingAudioMgr.h"

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "support/TestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "audio/NStreamingAudio.h"
#include "audio/NStreamingAudio_File.h"
#include "audio/QeskAudioMixer.h"
#include "core/NRunningAverage.h"
#include "core/NStringMgr.h"
#include "core/NTimer.h"

namespace
{

// A voice that records the music-thread calls it receives.
class RecordingVoice : public NStreamingAudio
{
public:
	// The manager deletes the voices it is given, so the count is static and can be read after the
	// object is gone. A test that relies on it sets it to zero first.
	~RecordingVoice() override { ++Deleted; }
	static inline int Deleted = 0;
	void MsT_Play(bool loop, bool once) override
	{
		Log += loop ? "play(loop)" : "play";
		Log += once ? "once;" : ";";
	}
	void MsT_Pause() override { Log += "pause;"; }
	void MsT_Stop() override { Log += "stop;"; }
	void MsT_SetVolume(float value) override { Log += "volume " + std::to_string(value) + ";"; }
	void MsT_SetPan(float value) override { Log += "pan " + std::to_string(value) + ";"; }
	void MsT_PassMsg(uint32_t word) override { Log += "msg " + std::to_string(word) + ";"; }
	void MsT_InitStream() override { Log += "init;"; }
	void MsT_DeinitStream() override { Log += "deinit;"; }
	std::string Log;
};

class NStreamingTest : public testing::Test
{
protected:
	void SetUp() override { Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path()); }

	// Steps the music thread's work once, then mixes callbacks of 1024 frames; returns the left channel.
	static std::vector<int16_t> Run(int passes, int callbacksPerPass)
	{
		std::vector<int16_t> left;
		for (int p = 0; p < passes; ++p)
		{
			NStreamingAudioMgr::ServiceStreams();
			// For 16-bit mono at 44100 Hz, three callbacks use 3 * 1024 * 2 = 6144 bytes between
			// passes. That is well under the 44100-byte ring, so playback cannot overtake the
			// refills.
			for (int c = 0; c < callbacksPerPass; ++c)
			{
				const std::vector<int16_t> out = audiotest::Mix(1024);
				for (size_t f = 0; f < 1024; ++f)
					left.push_back(out[f * 2]);
			}
		}
		return left;
	}

	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST_F(NStreamingTest, MessagesApplyInCallOrderOncePerPass)
{
	RecordingVoice* voice = new RecordingVoice();
	NStreamingAudioMgr::MnT_AddSound(voice);
	voice->Play(true);
	voice->SetVolume(0.5f);
	voice->PassMsg(7);
	EXPECT_EQ(voice->Log, "") << "nothing happens on the main thread";
	NStreamingAudioMgr::ServiceStreams();
	// Adoption comes first, so init precedes the messages that were queued before it. Play queues
	// the voice's volume and pan along with itself, which is why 1.0 appears ahead of the 0.5 set
	// afterwards.
	EXPECT_EQ(voice->Log, "init;play(loop);volume 1.000000;pan 0.000000;volume 0.500000;msg 7;");
	voice->Log.clear();
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_EQ(voice->Log, "") << "the queue is emptied by the pass";
	NStreamingAudioMgr::MnT_RemoveSound(voice);
	// The removal also takes effect in a pass; the voice is deleted there, so it must not be
	// touched afterwards.
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds.Count, 0u);
}

TEST_F(NStreamingTest, VoiceGivenUpBeforeAdoptionIsNeverAdopted)
{
	RecordingVoice::Deleted = 0;
	RecordingVoice* early = new RecordingVoice();
	// Registered and given up between the adoption and the removal stages of one pass.
	NStreamingAudioMgr::MnT_AddSound(early);
	NStreamingAudioMgr::MnT_RemoveSound(early);
	NStreamingAudioMgr::ReleaseRemovedStreams();
	EXPECT_EQ(RecordingVoice::Deleted, 1);
	// The voice is already deleted here. If its pointer stayed in the pending list, the adoption
	// below would put a dead voice into service.
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds_Added.Count, 0u) << "dropped from the pending list too";
	NStreamingAudioMgr::AdoptAddedStreams();
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds.Count, 0u);
}

TEST_F(NStreamingTest, PacingSleepsTheRestOfThePeriodLessAMargin)
{
	struct Case
	{
		float awake;
		int32_t sleepMs;
		bool dropout;
	};
	// The period is 0.5 * 0.25 s = 125 ms, and the results show a margin of 16 ms: awake for 10 ms
	// gives 125 - 10 - 16 = 99. At 110 ms awake only 15 ms remain, less than the margin, so the
	// sleep is 0 but the period was still met. At 200 ms it was overrun, which counts as a
	// dropout.
	const Case cases[] = {
	    {0.010f, 99, false},
	    {0.200f, 0, true},
	    {0.110f, 0, false},
	    {0.0f, 109, false},
	};
	for (const Case& c : cases)
	{
		// Starts as the opposite of the expected value, so the call has to write it.
		bool dropout = !c.dropout;
		EXPECT_EQ(NStreamingAudioMgr::ComputeSleepMs(0.5f, 0.25f, c.awake, dropout), c.sleepMs) << c.awake;
		EXPECT_EQ(dropout, c.dropout) << c.awake;
	}
}

TEST_F(NStreamingTest, HealthStartsAtZeroAndIgnoresRatesOfNothing)
{
	NStreamingThreadHealth health;
	health.numFrames = 99;
	NStreamingAudioMgr::ExportThreadHealth(health);
	EXPECT_EQ(health.numFrames, NStreamingAudioMgr::NumFrames);
	// A voice that writes nothing adds no 0/0 rate sample.
	RecordingVoice* voice = new RecordingVoice();
	NStreamingAudioMgr::MnT_AddSound(voice);
	NStreamingAudioMgr::ServiceStreams();
	NStreamingAudioMgr::ExportThreadHealth(health);
	EXPECT_FALSE(std::isnan(health.avgBPS));
	// The sum is checked as well because a NaN added to it would stay there through every later
	// addition and subtraction.
	EXPECT_FALSE(std::isnan(NStreamingAudioMgr::Avg_BPS.Sum));
	NStreamingAudioMgr::MnT_RemoveSound(voice);
	NStreamingAudioMgr::ServiceStreams();
}

TEST_F(NStreamingTest, StreamedWaveRefillsOnlyPastTheThresholdAndLoopsSeamlessly)
{
	// 1.3 rings of sound: the loop point falls inside a refill.
	std::vector<int16_t> samples(28665);
	// The values run from 1 to 28665 without repeating, so a skipped or repeated stretch anywhere
	// in the loop fails the comparison, and so does a gap of zeros.
	for (size_t i = 0; i < samples.size(); ++i)
		samples[i] = static_cast<int16_t>(i % 30000 + 1);
	Dir.Write("loop.wav", audiotest::WaveBytes16(samples));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("loop.wav", NHashedString("Loop", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	NStreamingAudio* voice = sound->GetStreamingSound();
	ASSERT_NE(voice, nullptr);
	voice->Play(true);
	// 5 callbacks (10240 bytes) stay under 11025 bytes: nothing is written yet.
	std::vector<int16_t> heard = Run(1, 5);
	NStreamingAudioMgr::ServiceStreams();
	// The position moves on only when a refill is made, so 0 shows that this pass left the ring
	// alone.
	EXPECT_EQ(voice->lastPlayPosition, 0u);
	const std::vector<int16_t> more = Run(25, 3);
	heard.insert(heard.end(), more.begin(), more.end());
	ASSERT_GT(heard.size(), samples.size() * 2);
	for (size_t i = 0; i < heard.size(); ++i)
		ASSERT_EQ(heard[i], samples[i % samples.size()]) << "frame " << i;
}

TEST_F(NStreamingTest, StreamedOggLoopsSeamlesslyAndStopRewinds)
{
	const std::vector<int16_t> tone = audiotest::Sine(30000, 330.0, 12000.0, 0.5);
	const std::string bytes = audiotest::OggBytes(tone, 1, 44100);
	const std::vector<int16_t> decoded = audiotest::DecodeOgg(bytes);
	ASSERT_EQ(decoded.size(), tone.size());
	Dir.Write("music.ogg", bytes);
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("music.ogg", NHashedString("Music", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	ASSERT_FALSE(sound->asset->bLoadFailed);
	NStreamingAudio* voice = sound->GetStreamingSound();
	voice->Play(true);
	// 16 * 3 * 1024 = 49152 frames, enough to pass the loop point at 30000 once.
	const std::vector<int16_t> heard = Run(16, 3);
	ASSERT_GT(heard.size(), decoded.size() * 1);
	for (size_t i = 0; i < heard.size(); ++i)
		ASSERT_EQ(heard[i], decoded[i % decoded.size()]) << "frame " << i;

	// Stop rewinds and refills the ring but keeps playing.
	voice->Stop();
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_FALSE(voice->Stopped());
	// Both start at 1 so that the zero checked below must come from the call.
	uint32_t play = 1, write = 1;
	voice->GetBuffer()->GetCurrentPosition(&play, &write);
	EXPECT_EQ(play, 0u);
	EXPECT_EQ(voice->lastPlayPosition, 0u);
	// Pause then Stop halts it with the ring at 0.
	voice->Pause();
	voice->Stop();
	NStreamingAudioMgr::ServiceStreams();
	EXPECT_TRUE(voice->Stopped());
}

TEST_F(NStreamingTest, NonLoopingStreamsPlayToTheirLastSampleThenRestAtTheirStart)
{
	// Longer than the 22050-sample ring, so the end arrives in a refill behind the play cursor.
	const std::vector<int16_t> tone = audiotest::Sine(30000, 300.0, 11000.0, 1.1);
	const std::string oggBytes = audiotest::OggBytes(tone, 1, 44100);
	const std::vector<int16_t> decoded = audiotest::DecodeOgg(oggBytes);
	ASSERT_EQ(decoded.size(), tone.size());
	Dir.Write("once.ogg", oggBytes);
	Dir.Write("once.wav", audiotest::WaveBytes16(tone));
	struct Case
	{
		const char* file;
		const std::vector<int16_t>* expected;
	};
	const Case cases[] = {{"once.ogg", &decoded}, {"once.wav", &tone}};
	for (const Case& c : cases)
	{
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(c.file, NHashedString(c.file, false), gNullStr, true);
		NStreamingAudio* voice = sound->GetStreamingSound();
		// The second round shows that a finished stream has gone back to its first sample and can
		// be played again without a new load.
		for (int round = 0; round < 2; ++round)
		{
			voice->Play(false);
			// 76800 frames are heard: 30000 of sound and then 46800 of silence. The silence is
			// longer than two turns of the 22050-sample ring, so old data left in the ring would
			// be heard again if the voice did not stop or clear it.
			const std::vector<int16_t> heard = Run(25, 3);
			for (size_t i = 0; i < heard.size(); ++i)
				ASSERT_EQ(heard[i], i < c.expected->size() ? (*c.expected)[i] : 0)
				    << c.file << " round " << round << " frame " << i;
			EXPECT_TRUE(voice->Stopped()) << c.file;
			NStreamingAudioMgr::ServiceStreams();
			EXPECT_FALSE(voice->ending) << c.file << ": ready for the next play";
		}
		// Unloads the sound before the next file is tried, so that only one stream is ever in
		// play.
		NAudioMgr::GetInstance()->UnloadSound(NHashedString(c.file, false));
	}
}

TEST_F(NStreamingTest, WaveShorterThanItsRingPlaysOnceWithoutReadingPastItsData)
{
	std::vector<int16_t> samples(3000, 2000);
	Dir.Write("short.wav", audiotest::WaveBytes16(samples));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("short.wav", NHashedString("Short", false), gNullStr, true);
	NStreamingAudio* voice = sound->GetStreamingSound();
	for (int round = 0; round < 2; ++round)
	{
		voice->Play(false);
		// 49152 frames take the ring round more than twice, yet the 3000 samples may be heard only
		// once per Play.
		const std::vector<int16_t> heard = Run(16, 3);
		for (size_t i = 0; i < heard.size(); ++i)
			ASSERT_EQ(heard[i], i < samples.size() ? 2000 : 0) << "round " << round << " frame " << i;
		EXPECT_TRUE(voice->Stopped());
		// Resting after the end does not start it again by itself.
		const std::vector<int16_t> rest = Run(2, 3);
		for (int16_t s : rest)
			ASSERT_EQ(s, 0);
	}
}

TEST_F(NStreamingTest, LoopingStreamsShorterThanTheirRingHaveNoGap)
{
	const std::vector<int16_t> tone = audiotest::Sine(9000, 440.0, 10000.0, 0.9);
	const std::string oggBytes = audiotest::OggBytes(tone, 1, 44100);
	const std::vector<int16_t> decoded = audiotest::DecodeOgg(oggBytes);
	ASSERT_EQ(decoded.size(), tone.size());
	Dir.Write("short.ogg", oggBytes);
	Dir.Write("short.wav", audiotest::WaveBytes16(tone));
	struct Case
	{
		const char* file;
		const std::vector<int16_t>* expected;
	};
	const Case cases[] = {{"short.ogg", &decoded}, {"short.wav", &tone}};
	for (const Case& c : cases)
	{
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(c.file, NHashedString(c.file, false), gNullStr, true);
		ASSERT_NE(sound, nullptr) << c.file;
		NStreamingAudio* voice = sound->GetStreamingSound();
		// A fresh load leaves zeros after the data when the sound is shorter than the ring. A
		// looping play therefore needs the ring filled again with wrapped data before anything is
		// heard: 9000 samples go into 22050 almost two and a half times, and any zeros left
		// between the repeats would be a gap.
		voice->Play(true);
		const std::vector<int16_t> heard = Run(20, 3);
		ASSERT_GT(heard.size(), c.expected->size() * 5);
		for (size_t i = 0; i < heard.size(); ++i)
			ASSERT_EQ(heard[i], (*c.expected)[i % c.expected->size()]) << c.file << " frame " << i;
		NAudioMgr::GetInstance()->UnloadSound(NHashedString(c.file, false));
	}
}

TEST_F(NStreamingTest, OnePassOfTheThreadLoopCountsAFrameAndHonoursTheEndRequest)
{
	NTimer timer;
	timer.init();
	const uint32_t frames = NStreamingAudioMgr::NumFrames;
	RecordingVoice* voice = new RecordingVoice();
	NStreamingAudioMgr::MnT_AddSound(voice);
	EXPECT_TRUE(NStreamingAudioMgr::MusicThreadPass(timer));
	EXPECT_EQ(NStreamingAudioMgr::NumFrames, frames + 1);
	// Read the log before the voice is removed, since the next pass deletes it.
	EXPECT_EQ(voice->Log, "init;") << "the pass adopted the voice";
	NStreamingAudioMgr::MnT_RemoveSound(voice);
	// Asks the loop to end. The pass that sees the request still does its work, so the voice
	// removed just above is gone when it returns false.
	NStreamingAudioMgr::MnT_Deinit();
	EXPECT_FALSE(NStreamingAudioMgr::MusicThreadPass(timer)) << "the pass that sees the request is the last";
	EXPECT_EQ(NStreamingAudioMgr::StreamingSounds.Count, 0u);
	// The flag is static and would end the first pass of any later test.
	NStreamingAudioMgr::bWantsToDelete = false;
}

TEST_F(NStreamingTest, EachPassEmptiesTheThreadsTextPool)
{
	// Run on a worker of its own, as the music thread is: a pass frees the texts that thread made.
	uint32_t before = 0;
	uint32_t after = 1;
	std::thread worker(
	    [&]()
	    {
		    Text("Bitstream is %d channel, %ldHz", 1, 44100L);
		    before = NStringMgr::GetThreadTextCount();
		    NTimer timer;
		    timer.init();
		    NStreamingAudioMgr::MusicThreadPass(timer);
		    after = NStringMgr::GetThreadTextCount();
	    });
	worker.join();
	EXPECT_GE(before, 1u);
	EXPECT_EQ(after, 0u);
}
