// Wave files written by an independent tool (sox), when it is installed: tones at other rates,
// 8-bit and stereo files, metadata chunks, and formats the mixer does not play.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLogger.h"
#include "core/NTimer.h"
#include "support/TestSupport.h"

namespace
{

// The shell's "command -v" exits with zero only when it finds the program; its output is thrown
// away.
bool HaveSox()
{
	return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// Runs sox with the arguments; true when it succeeded.
bool Sox(const std::string& arguments)
{
	// The arguments go through the shell, so callers put file paths in quotes. Sox's own messages
	// are discarded, and only the exit status tells of a failure.
	return std::system(("sox " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The file's samples as sox decodes them, 16-bit signed interleaved, without dither.
std::vector<int16_t> Decoded(const std::string& path)
{
	// The raw samples go to a file beside the source, so the path must be in a directory that can
	// be written to.
	const std::string raw = path + ".raw";
	std::vector<int16_t> out;
	// A failed conversion returns an empty vector, which the caller must check before indexing.
	if (!Sox("-D \"" + path + "\" -t raw -e signed-integer -b 16 -L \"" + raw + "\""))
		return out;
	const std::string bytes = testsupport::ReadFile(raw);
	// The low byte comes first, as -L asks. Going through uint8_t stops a byte such as 0xFF from
	// being sign-extended over the high byte: 0xFF, 0x01 gives 0x01FF.
	for (size_t i = 0; i + 1 < bytes.size(); i += 2)
		out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
	return out;
}

class SoxFilesTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// A skip in SetUp also keeps the test body from running, so Folder is not needed when it
		// stays null.
		if (!HaveSox())
			GTEST_SKIP() << "sox is not installed";
		Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path());
	}

	// Dir is declared first and so destroyed last, after the audio state and the folder that was
	// given its path.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST_F(SoxFilesTest, TonesPlayEverySourceFrameOnTime)
{
	struct Case
	{
		const char* name;
		const char* options;
		int rate;
		int channels;
	};
	const Case cases[] = {
	    {"8k.wav", "-r 8000 -b 16 -c 1", 8000, 1},           {"11k-8bit.wav", "-r 11025 -b 8 -c 1", 11025, 1},
	    {"16k-stereo.wav", "-r 16000 -b 16 -c 2", 16000, 2}, {"22k-8bit-stereo.wav", "-r 22050 -b 8 -c 2", 22050, 2},
	    {"44k.wav", "-r 44100 -b 16 -c 1", 44100, 1},        {"48k.wav", "-r 48000 -b 16 -c 1", 48000, 1},
	    {"96k-stereo.wav", "-r 96000 -b 16 -c 2", 96000, 2},
	};
	for (const Case& c : cases)
	{
		const std::string path = Dir.File(c.name);
		// A comment makes sox write a LIST/INFO chunk beside the sound.
		ASSERT_TRUE(Sox(std::string("-n --comment \"tone for ") + c.name + "\" " + c.options + " \"" + path +
		                "\" synth 0.5 sine 425 sine 660 vol 0.5"))
		    << c.name;
		// Sox decodes its own file here, so the expected samples do not depend on the loader under
		// test; 8-bit files are compared at 16-bit scale.
		const std::vector<int16_t> expected = Decoded(path);
		ASSERT_FALSE(expected.empty()) << c.name;
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(c.name, NHashedString(c.name, false), gNullStr, false);
		ASSERT_NE(sound, nullptr) << c.name;
		ASSERT_FALSE(sound->asset->bLoadFailed) << c.name;
		// Waits out the manager's play window, then updates the timer so that the wait is seen.
		SDL_Delay(60);
		gTimer->update();
		ASSERT_NE(sound->Play(false), nullptr) << c.name;
		// 0.3 s of output in the device's usual callbacks, all inside the sound.
		const int frames = 1024 * 13;
		// 13 * 1024 = 13312 frames last about 0.3 s, well short of the 0.5 s tone, so no index
		// below passes the end of the expected samples.
		std::vector<int16_t> heard;
		for (int k = 0; k < 13; ++k)
		{
			const std::vector<int16_t> out = audiotest::Mix(1024);
			heard.insert(heard.end(), out.begin(), out.end());
		}
		for (int n = 0; n < frames; ++n)
		{
			// The frame number is scaled first and then multiplied by the channels, which keeps
			// the index on a left sample. At 16000 Hz stereo, output frame 1000 is source frame
			// 362, at index 724.
			const size_t source = static_cast<size_t>(static_cast<int64_t>(n) * c.rate / 44100) * c.channels;
			const int16_t left = expected[source];
			// For mono the offset is zero, so the right side must equal the left.
			const int16_t right = expected[source + static_cast<size_t>(c.channels - 1)];
			ASSERT_EQ(heard[static_cast<size_t>(2 * n)], left) << c.name << " frame " << n;
			ASSERT_EQ(heard[static_cast<size_t>(2 * n + 1)], right) << c.name << " frame " << n;
		}
		// The tone still has 0.2 s to run and would be heard in the next case.
		NAudioMgr::GetInstance()->StopAllSounds();
	}
}

TEST_F(SoxFilesTest, WideAndFloatFilesFailWithALineNamingTheirFormat)
{
	testsupport::TempDataHome home;
	audiotest::LoggingCore logging;
	struct Case
	{
		const char* name;
		const char* options;
		const char* described;
	};
	// Only the bit width is matched; the format number that the log prints before it is left open.
	const Case cases[] = {
	    {"24bit.wav", "-r 44100 -b 24 -c 1", "with 24 bits"},
	    {"32bit.wav", "-r 44100 -b 32 -e signed-integer -c 2", "with 32 bits"},
	    {"float.wav", "-r 48000 -b 32 -e floating-point -c 1", "with 32 bits"},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(Sox(std::string("-n ") + c.options + " \"" + Dir.File(c.name) + "\" synth 0.2 sine 440")) << c.name;
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(c.name, NHashedString(c.name, false), gNullStr, false);
		ASSERT_NE(sound, nullptr) << c.name;
		EXPECT_TRUE(sound->asset->bLoadFailed) << c.name;
		// Each rejected file leaves the same fixed length of silence, not the size of its own
		// data.
		EXPECT_EQ(sound->asset->buffer->size, static_cast<uint32_t>(kFailedSoundBytes)) << c.name;
	}
	const std::string log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	for (const Case& c : cases)
	{
		const std::string start = std::string("Dev Error: the wave sound \"") + c.name + "\" is in format ";
		const size_t at = log.find(start);
		// Stops here when the line is missing, since the next search starts from this position.
		ASSERT_NE(at, std::string::npos) << c.name << "\n" << log;
		EXPECT_NE(log.find(c.described, at), std::string::npos) << c.name;
	}
}
