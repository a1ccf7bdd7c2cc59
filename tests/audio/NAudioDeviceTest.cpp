// The mixer on a real SDL audio device: the dummy driver for start-up and shutdown, the disk
// driver (which writes exactly the mixed 16-bit stereo stream to a file) for what is heard.
#include "audio/NAudioMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NSound.h"
#include "audio/NStreamingAudio.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLogger.h"
#include "core/NTimer.h"
#include "support/TestSupport.h"

namespace
{

// Opens SDL's audio subsystem on a chosen driver for the life of the object.
class AudioDriver
{
public:
	AudioDriver(const char* driver, const std::string& file, const char* delayMs)
	{
		setenv("SDL_AUDIODRIVER", driver, 1);
		setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", delayMs, 1);
		bOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
	}
	~AudioDriver()
	{
		if (bOpen)
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	bool bOpen = false;
};

std::vector<int16_t> ReadStereo(const std::string& path)
{
	const std::string bytes = testsupport::ReadFile(path);
	std::vector<int16_t> out(bytes.size() / 2);
	std::memcpy(out.data(), bytes.data(), out.size() * 2);
	return out;
}

// The bytes the disk driver has written so far (0 before the file exists).
size_t OutputSize(const std::string& path)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	long size = 0;
	if (file != nullptr)
	{
		std::fseek(file, 0, SEEK_END);
		size = std::ftell(file);
		std::fclose(file);
	}
	return size > 0 ? static_cast<size_t>(size) : 0;
}

// Waits until the disk driver has written at least bytes (or the timeout passes).
void WaitForOutput(const std::string& path, size_t bytes, uint32_t timeoutMs)
{
	const uint32_t start = SDL_GetTicks();
	while (SDL_GetTicks() - start < timeoutMs)
	{
		if (OutputSize(path) >= bytes)
			return;
		SDL_Delay(5);
	}
}

// Index of the first position where channel c of the interleaved stream starts with the reference's
// first samples, or npos.
size_t FindStart(const std::vector<int16_t>& stereo, int c, const std::vector<int16_t>& reference)
{
	const size_t probe = 64;
	const size_t frames = stereo.size() / 2;
	for (size_t i = 0; i + probe < frames; ++i)
	{
		bool bMatch = true;
		for (size_t k = 0; k < probe && bMatch; ++k)
			bMatch = stereo[(i + k) * 2 + static_cast<size_t>(c)] == reference[k];
		if (bMatch)
			return i;
	}
	return std::string::npos;
}

} // namespace

TEST(NAudioDeviceTest, DummyDeviceStartsAndShutsTheMusicThreadDownQuickly)
{
	audiotest::FreshAudio fresh;
	AudioDriver driver("dummy", "", "0");
	ASSERT_TRUE(driver.bOpen) << SDL_GetError();
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NUtilVector<NHashedString> warnings;
	audio->init(nullptr, warnings);
	EXPECT_NE(audio->device, 0u);
	EXPECT_EQ(warnings.Count, 0u);
	audio->postinit();
	SDL_Delay(150);
	NStreamingThreadHealth health;
	audio->ExportThreadHealth(health);
	EXPECT_GE(health.numFrames, 1u) << "the thread runs its passes";
	const uint64_t start = SDL_GetPerformanceCounter();
	audio->ShutDownStreamingSounds();
	const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
	EXPECT_LT(seconds, 0.5);
	EXPECT_EQ(audio->streamingMgr, nullptr);
	// A second shutdown (as deinit runs it) does not wait again.
	const uint64_t again = SDL_GetPerformanceCounter();
	audio->ShutDownStreamingSounds();
	EXPECT_LT(static_cast<double>(SDL_GetPerformanceCounter() - again) / SDL_GetPerformanceFrequency(), 0.01);
	audio->deinit();
	EXPECT_EQ(audio->device, 0u);
}

TEST(NAudioDeviceTest, ShutdownCutsTheMusicThreadsPauseShort)
{
	// A long stream makes the thread pause about 2 s between passes; the shutdown asked for during
	// that pause waits for one more pass, not for the rest of the pause.
	audiotest::FreshAudio fresh;
	AudioDriver driver("dummy", "", "0");
	ASSERT_TRUE(driver.bOpen) << SDL_GetError();
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NUtilVector<NHashedString> warnings;
	audio->init(nullptr, warnings);
	audio->streamLength = 8.0f;
	audio->postinit();
	const uint32_t waitStart = SDL_GetTicks();
	NStreamingThreadHealth health;
	do
	{
		SDL_Delay(10);
		audio->ExportThreadHealth(health);
	} while (health.numFrames < 1u && SDL_GetTicks() - waitStart < 2000u);
	ASSERT_GE(health.numFrames, 1u) << "the thread ran its first pass and is pausing";
	const uint64_t start = SDL_GetPerformanceCounter();
	audio->ShutDownStreamingSounds();
	const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
	EXPECT_LT(seconds, 0.5) << "the shutdown waited for the thread's pause of about 2 s";
	EXPECT_EQ(audio->streamingMgr, nullptr);
	audio->deinit();
}

TEST(NAudioDeviceTest, ShutdownBeforePostInitDoesNotWaitForEver)
{
	// Start-up that fails between init and postinit still shuts audio down: the thread, held at its
	// first lock, is let go and finishes.
	audiotest::FreshAudio fresh;
	AudioDriver driver("dummy", "", "0");
	ASSERT_TRUE(driver.bOpen) << SDL_GetError();
	NAudioMgr* audio = NAudioMgr::GetInstance();
	NUtilVector<NHashedString> warnings;
	audio->init(nullptr, warnings);
	const uint64_t start = SDL_GetPerformanceCounter();
	audio->deinit();
	const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
	EXPECT_LT(seconds, 0.5);
	EXPECT_EQ(audio->streamingMgr, nullptr);
	EXPECT_TRUE(NStreamingAudioMgr::MnT_SafeToDelete());
	// A late postinit changes nothing.
	audio->postinit();
}

TEST(NAudioDeviceTest, TheAlsaDriverWritesNothingOfItsOwnOnStandardError)
{
	// Without a sound card ALSA reports every device name it tries on standard error; with one,
	// nothing is written either.
	audiotest::FreshAudio fresh;
	testsupport::TempDir dir;
	const std::string errors = dir.File("stderr.txt");
	std::fflush(stderr);
	const int saved = dup(2);
	ASSERT_GE(saved, 0);
	FILE* capture = std::fopen(errors.c_str(), "wb");
	ASSERT_NE(capture, nullptr);
	dup2(fileno(capture), 2);
	bool bDriver = false;
	{
		AudioDriver driver("alsa", "", "0");
		bDriver = driver.bOpen;
		if (bDriver)
		{
			NAudioMgr* audio = NAudioMgr::GetInstance();
			NUtilVector<NHashedString> warnings;
			audio->init(nullptr, warnings);
			audio->postinit();
			audio->deinit();
		}
	}
	std::fflush(stderr);
	dup2(saved, 2);
	close(saved);
	std::fclose(capture);
	if (!bDriver)
		GTEST_SKIP() << "SDL has no ALSA driver here";
	const std::string text = testsupport::ReadFile(errors);
	EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

TEST(NAudioDeviceTest, VolumeAndPanReachTheDeviceByTheMixingRules)
{
	testsupport::TempDir dir;
	audiotest::StreamFolder folder(dir.Path());
	const std::vector<int16_t> tone = audiotest::Sine(4410, 1000.0, 20001.0, 0.3);
	dir.Write("tone.wav", audiotest::WaveBytes16(tone));
	const std::string output = dir.File("mix.raw");
	audiotest::FreshAudio fresh;
	{
		AudioDriver driver("disk", output, "0");
		ASSERT_TRUE(driver.bOpen) << SDL_GetError();
		NAudioMgr* audio = NAudioMgr::GetInstance();
		NUtilVector<NHashedString> warnings;
		audio->init(nullptr, warnings);
		audio->postinit();
		ASSERT_NE(audio->LoadSound("tone.wav", NHashedString("Tone", false), gNullStr, false), nullptr);
		SDL_Delay(60);
		gTimer->update();
		// Start, volume and pan in one step of the mixer, so no chunk is mixed in between.
		QeskAudioMixer::LockMixer();
		NAudioInterface* instance = audio->PlaySound(NHashedString("Tone", false), false);
		ASSERT_NE(instance, nullptr);
		instance->SetVolume(0.5f);
		instance->SetPan(-0.5f);
		QeskAudioMixer::UnlockMixer();
		// The driver runs ahead of real time without a delay: the tone, and a stretch of silence after
		// it, are counted from what it had written when the tone started.
		WaitForOutput(output, OutputSize(output) + tone.size() * 4 * 2 + 65536, 5000);
		audio->deinit();
	}
	const std::vector<int16_t> stereo = ReadStereo(output);
	size_t first = 0;
	while (first * 2 < stereo.size() && stereo[first * 2] == 0 && stereo[first * 2 + 1] == 0)
		++first;
	ASSERT_LT((first + tone.size()) * 2, stereo.size()) << "the tone was heard whole";
	for (size_t i = 0; i < tone.size(); ++i)
	{
		const long double left = static_cast<long double>(tone[i]) * 0.5L;
		const long double right = left * (1.0L - 0.5L);
		ASSERT_EQ(stereo[(first + i) * 2], static_cast<int16_t>(left)) << "left, frame " << i;
		ASSERT_EQ(stereo[(first + i) * 2 + 1], static_cast<int16_t>(right)) << "right, frame " << i;
	}
	EXPECT_EQ(stereo[(first + tone.size()) * 2], 0) << "silence after the tone";
}

TEST(NAudioDeviceTest, StreamedOggLoopsOnTheMusicThreadBesideAShortSound)
{
	testsupport::TempDir dir;
	testsupport::TempDataHome home;
	audiotest::StreamFolder folder(dir.Path());
	const std::vector<int16_t> music = audiotest::Sine(30870, 220.0, 9000.0, 0.7);
	const std::string oggBytes = audiotest::OggBytes(music, 1, 44100);
	const std::vector<int16_t> decoded = audiotest::DecodeOgg(oggBytes);
	ASSERT_EQ(decoded.size(), music.size());
	dir.Write("music.ogg", oggBytes);
	const std::vector<int16_t> blip = audiotest::Sine(2205, 1000.0, 15000.0, 0.4);
	dir.Write("blip.wav", audiotest::WaveBytes16(blip));
	const std::string output = dir.File("stream.raw");
	audiotest::FreshAudio fresh;
	audiotest::LoggingCore logging;
	std::string log;
	{
		// About twice real time: the thread's refills keep ahead of the device with a wide margin.
		AudioDriver driver("disk", output, "10");
		ASSERT_TRUE(driver.bOpen) << SDL_GetError();
		NAudioMgr* audio = NAudioMgr::GetInstance();
		NUtilVector<NHashedString> warnings;
		audio->init(nullptr, warnings);
		audio->streamLength = 2.0f;
		audio->streamUpdatePercent = 0.1f;
		audio->postinit();
		NAudioInterface* voice =
		    audio->LoadSound("music.ogg", NHashedString("Music", false), NHashedString("MusicGroup", false), true);
		ASSERT_NE(voice, nullptr);
		ASSERT_NE(voice->GetStreamingSound(), nullptr);
		voice->SetPan(-1.0f);
		voice->Play(true);
		ASSERT_NE(audio->LoadSound("blip.wav", NHashedString("Blip", false), gNullStr, false), nullptr);
		SDL_Delay(300);
		gTimer->update();
		QeskAudioMixer::LockMixer();
		NAudioInterface* instance = audio->PlaySound(NHashedString("Blip", false), false);
		ASSERT_NE(instance, nullptr);
		instance->SetPan(1.0f);
		QeskAudioMixer::UnlockMixer();
		// Three and a half seconds of output: the 2-second ring wraps and the tune loops four times.
		WaitForOutput(output, 44100 * 4 * 7 / 2, 20000);
		audio->StopAllSounds();
		audio->UnloadAllSounds();
		audio->deinit();
		log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	}
	const std::vector<int16_t> stereo = ReadStereo(output);
	const size_t musicStart = FindStart(stereo, 0, decoded);
	ASSERT_NE(musicStart, std::string::npos) << "the tune's start is on the left channel";
	const size_t frames = stereo.size() / 2;
	ASSERT_GT(frames, musicStart + decoded.size() * 3);
	for (size_t i = 0; i < decoded.size() * 3; ++i)
		ASSERT_EQ(stereo[(musicStart + i) * 2], decoded[i % decoded.size()]) << "no gap and no repeat at frame " << i;
	const size_t blipStart = FindStart(stereo, 1, blip);
	ASSERT_NE(blipStart, std::string::npos) << "the short sound plays beside the stream, on the right";
	for (size_t i = 0; i < blip.size(); ++i)
		ASSERT_EQ(stereo[(blipStart + i) * 2 + 1], blip[i]) << "blip frame " << i;

	size_t descriptions = 0;
	for (size_t at = log.find("Bitstream is 1 channel, 44100Hz"); at != std::string::npos;
	     at = log.find("Bitstream is 1 channel, 44100Hz", at + 1))
		++descriptions;
	EXPECT_EQ(descriptions, 2u) << "once when loaded, once when the thread reopens it:\n" << log;
	EXPECT_NE(log.find("Decoded length: 30870 samples"), std::string::npos) << log;
	EXPECT_NE(log.find("TITLE=generated tone"), std::string::npos) << log;
	EXPECT_NE(log.find("Encoded by: "), std::string::npos) << log;
}
