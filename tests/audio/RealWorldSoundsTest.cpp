// Sound files shaped like those of other writers: rates other than the mixer's, chunk layouts
// with odd sizes and metadata, formats the mixer does not play, chained Ogg streams.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "audio/NOggVorbisFile.h"
#include "audio/NSoundAsset.h"
#include "audio/NStreamingAudio.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NWaveFile.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLogger.h"
#include "core/NTimer.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using testsupport::U16;
using testsupport::U32;

namespace
{

// One RIFF chunk; a body of odd size is followed by its pad byte unless bPad is false.
std::string Chunk(const char* id, const std::string& body, bool bPad = true)
{
	// The size field counts the body alone: a 7-byte body records 7, even though a pad byte makes
	// it take up 8.
	std::string out = std::string(id, 4) + U32(static_cast<uint32_t>(body.size())) + body;
	if (bPad && (body.size() & 1u) != 0)
		out.push_back('\0');
	return out;
}

// The outer size covers the four bytes of "WAVE" plus the chunks, but not "RIFF" or the size field
// itself.
std::string Riff(const std::string& chunks)
{
	return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The body of a "fmt " chunk.
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits)
{
	// Bytes per frame over all channels: 2 channels of 24 bits give 6. The byte rate below is the
	// sample rate times this.
	const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
	return U16(format) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits);
}

// The body of an extensible "fmt " chunk (40 bytes) whose sub-format names the coding.
std::string FmtExtensible(uint16_t coding, uint16_t channels, uint32_t rate, uint16_t bits)
{
	// The rest of the sub-format GUID that every coding shares.
	const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
	// The 16 bytes from Fmt are followed by the extension's length and its 22 bytes: 2 for valid
	// bits, 4 for the channel mask and 16 for the sub-format, which is the coding plus the 14-byte
	// tail. The tail needs its explicit length because it begins with zero bytes.
	return Fmt(0xFFFE, channels, rate, bits) + U16(22) + U16(bits) + U32(0) + U16(coding) + guidTail;
}

// The cast to unsigned keeps the bit pattern of negative samples: -1 is written as 0xFFFF.
std::string Samples16(const std::vector<int16_t>& samples)
{
	std::string out;
	for (int16_t s : samples)
		out += U16(static_cast<uint16_t>(s));
	return out;
}

// Consecutive values from first, so a skipped, repeated or shifted sample shows up at once.
std::vector<int16_t> Ramp(int count, int first = 1)
{
	std::vector<int16_t> out(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		out[static_cast<size_t>(i)] = static_cast<int16_t>(first + i);
	return out;
}

// The left channel of the mixer's output over successive callbacks of the given sizes in frames.
std::vector<int16_t> MixLeft(const std::vector<int>& chunks)
{
	// Mix is called once per entry, so playback carries on from one chunk to the next and the
	// result reads as one unbroken signal.
	std::vector<int16_t> left;
	for (int frames : chunks)
	{
		const std::vector<int16_t> out = audiotest::Mix(frames);
		for (int i = 0; i < frames; ++i)
			left.push_back(out[static_cast<size_t>(2 * i)]);
	}
	return left;
}

// True when no voice buffer is playing.
bool AllBuffersStopped()
{
	// Looks through the whole shared list, so a voice left playing by any sound makes this false.
	for (uint32_t i = 0; i < QeskAudioMixer::ActiveBuffers.Count; ++i)
	{
		if (QeskAudioMixer::ActiveBuffers.Data[i]->status != 0)
			return false;
	}
	return true;
}

// The search resumes one character after each match, so overlapping matches count too; zero means
// the part is absent.
size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++count;
	return count;
}

// Gives each test a temporary directory for its files and a fresh audio state. Tests write a file
// into Dir, load it by its bare name and then look at the asset, or at what the mixer puts out.
class RealWorldSoundsTest : public testing::Test
{
protected:
	void SetUp() override { Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path()); }

	// Plays are limited to one per play window of the manager.
	static void NextPlayWindow()
	{
		// The timer is updated after the wait, so that code reading gTimer sees the 60 ms as
		// passed.
		SDL_Delay(60);
		gTimer->update();
	}

	// The name is both the file to open and the key of the sound. The last argument, false, asks
	// for a sound held in memory instead of a streamed one.
	NSoundAsset* LoadMemory(const char* name)
	{
		NAudioInterface* sound = NAudioMgr::GetInstance()->LoadSound(name, NHashedString(name, false), gNullStr, false);
		return sound != nullptr ? sound->asset : nullptr;
	}

	// Loads and starts a memory sound, returning its asset.
	NSoundAsset* PlayMemory(const char* name)
	{
		// A null result means that either the load or the start failed; callers assert on it
		// before mixing.
		NAudioInterface* sound = NAudioMgr::GetInstance()->LoadSound(name, NHashedString(name, false), gNullStr, false);
		if (sound == nullptr)
			return nullptr;
		// Without this wait, a play soon after an earlier one could fall into the same window and
		// be turned down.
		NextPlayWindow();
		return sound->Play(false) != nullptr ? sound->asset : nullptr;
	}

	// Members are destroyed in reverse order: Audio first, then Folder, and last Dir, whose path
	// Folder was given.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST_F(RealWorldSoundsTest, EveryRatePlaysSourceFrameNAtOutputFrameNTimesRateOver44100)
{
	// Callbacks of uneven sizes: the position carries over each boundary.
	const std::vector<int> chunks = {1024, 1024, 1000, 333, 17, 1024, 1024, 512};
	// The chunks add up to 5958 output frames. At 8000 Hz these use 5958 * 8000 / 44100 = 1080
	// source frames, and the 16 spare ones below keep the end of the sound out of the comparison.
	int total = 0;
	for (int c : chunks)
		total += c;
	for (const int rate : {8000, 11025, 16000, 22050, 44100, 48000, 96000})
	{
		SCOPED_TRACE(rate);
		// A 425 Hz tone long enough for every callback, marked so that no two frames are alike.
		const int frames = static_cast<int>(static_cast<int64_t>(total) * rate / 44100) + 16;
		std::vector<int16_t> tone = audiotest::Sine(frames, 425.0, 9000.0, 0.0, rate);
		// The low four bits become the frame number modulo 16, so a read that is off by one to
		// fifteen frames gives a different value even where the sine is flat.
		for (int i = 0; i < frames; ++i)
			tone[static_cast<size_t>(i)] = static_cast<int16_t>((tone[static_cast<size_t>(i)] & ~0xF) | (i & 0xF));
		const std::string name = "tone" + std::to_string(rate) + ".wav";
		Dir.Write(name,
		          Riff(Chunk("fmt ", Fmt(1, 1, static_cast<uint32_t>(rate), 16)) + Chunk("data", Samples16(tone))));
		ASSERT_NE(PlayMemory(name.c_str()), nullptr);
		const std::vector<int16_t> heard = MixLeft(chunks);
		for (int n = 0; n < total; ++n)
		{
			// Division rounds down, so output takes the source frame already reached, with no
			// blending between neighbours. At 48000 Hz output frame 100 reads 4800000 / 44100 =
			// 108; at 22050 Hz frame 5 reads 2.
			const int64_t source = static_cast<int64_t>(n) * rate / 44100;
			ASSERT_EQ(heard[static_cast<size_t>(n)], tone[static_cast<size_t>(source)]) << "output frame " << n;
		}
		// The tone has spare frames left, so it must be stopped or it would mix into the next
		// rate's output.
		NAudioMgr::GetInstance()->StopAllSounds();
	}
}

TEST_F(RealWorldSoundsTest, ChunkLayoutsOfOtherWritersLoadTheirSamplesExactly)
{
	const std::vector<int16_t> ramp = Ramp(40);
	const std::string fmt = Chunk("fmt ", Fmt(1, 1, 44100, 16));
	const std::string data = Chunk("data", Samples16(ramp));
	// A LIST/INFO chunk whose text makes its size odd.
	const std::string info = Chunk("LIST", "INFO" + std::string("ISFT") + U32(5) + std::string("sox\0\0", 5));
	// The fact chunk carries the number of samples, 40, matching the ramp.
	const std::string fact = Chunk("fact", U32(40));
	struct Case
	{
		const char* name;
		std::string bytes;
	};
	// The info body is 17 bytes (4 + 4 + 4 + 5), so a pad byte follows it. A reader that forgets
	// the pad looks for the next chunk one byte early and misses the data. The chunk without a pad
	// ends the file, and its absence must not fail the load.
	const Case cases[] = {
	    {"info-fact-before-list-after.wav", Riff(fmt + info + fact + data + info)},
	    {"seven-byte-chunk-with-pad.wav", Riff(fmt + Chunk("junk", "1234567") + data)},
	    {"odd-chunk-before-fmt.wav", Riff(Chunk("bext", "abc") + fmt + data)},
	    {"odd-last-chunk-without-pad.wav", Riff(fmt + data + Chunk("note", "abc", false))},
	    {"extensible-pcm.wav", Riff(Chunk("fmt ", FmtExtensible(1, 1, 44100, 16)) + fact + data)},
	};
	for (const Case& c : cases)
	{
		Dir.Write(c.name, c.bytes);
		NSoundAsset* asset = LoadMemory(c.name);
		ASSERT_NE(asset, nullptr) << c.name;
		EXPECT_FALSE(asset->bLoadFailed) << c.name;
		// 40 samples make 80 bytes; a larger size would mean that bytes of a neighbouring chunk
		// were taken in. The assertion also keeps the memcmp below within the buffer.
		ASSERT_EQ(asset->buffer->size, ramp.size() * 2) << c.name;
		EXPECT_EQ(std::memcmp(asset->buffer->data, ramp.data(), ramp.size() * 2), 0) << c.name;
	}

	// An 8-bit data chunk of odd size, padded, with a chunk after it: the pad is not a sample.
	Dir.Write("odd-data.wav", Riff(Chunk("fmt ", Fmt(1, 1, 44100, 8)) + Chunk("data", "\x81\x82\x83\x84\x85") + info));
	NSoundAsset* asset = LoadMemory("odd-data.wav");
	ASSERT_NE(asset, nullptr);
	EXPECT_FALSE(asset->bLoadFailed);
	// The chunk records 5 bytes although 6 are in the file.
	ASSERT_EQ(asset->buffer->size, 5u);
	// 8-bit wave samples are unsigned around 128, so the last byte, 0x85 or 133, becomes 133 - 128
	// = 5.
	EXPECT_EQ(static_cast<int8_t>(asset->buffer->data[4]), 5) << "8-bit samples are held signed";
}

TEST_F(RealWorldSoundsTest, FormatsTheMixerDoesNotPlayFailWithOneLineAndAShortSilence)
{
	testsupport::TempDataHome home;
	audiotest::LoggingCore logging;
	struct Case
	{
		const char* name;
		std::string fmt;
		const char* described;
	};
	// The two extensible files are reported by their outer tag, 0xFFFE or 65534, and not by the
	// coding inside the sub-format.
	const Case cases[] = {
	    {"24-bit.wav", Fmt(1, 1, 44100, 24), "format 1 with 24 bits"},
	    {"32-bit.wav", Fmt(1, 2, 44100, 32), "format 1 with 32 bits"},
	    {"float.wav", Fmt(3, 1, 44100, 32), "format 3 with 32 bits"},
	    {"mu-law.wav", Fmt(7, 1, 8000, 8), "format 7 with 8 bits"},
	    {"extensible-24-bit.wav", FmtExtensible(1, 2, 48000, 24), "format 65534 with 24 bits"},
	    {"extensible-float.wav", FmtExtensible(3, 1, 44100, 16), "format 65534 with 16 bits"},
	};
	for (const Case& c : cases)
	{
		Dir.Write(c.name, Riff(Chunk("fmt ", c.fmt) + Chunk("data", std::string(3000, '\x55'))));
		for (const bool stream : {false, true})
		{
			// The streamed sound gets its own key, so both loads of one file can exist together
			// and the plain name still finds the memory sound.
			const std::string name = std::string(c.name) + (stream ? " streamed" : "");
			NAudioInterface* sound =
			    NAudioMgr::GetInstance()->LoadSound(c.name, NHashedString(name.c_str(), false), gNullStr, stream);
			ASSERT_NE(sound, nullptr) << name;
			EXPECT_TRUE(sound->asset->bLoadFailed) << name;
			// 44100 frames of one 16-bit channel are 88200 bytes per second, whatever the file
			// declared; the stereo 32-bit case would otherwise give 352800.
			EXPECT_EQ(sound->asset->BytesPerSecond(), 88200u) << name << ": the failed sound's own format";
		}
		// The memory sound plays its silence and stops.
		NextPlayWindow();
		ASSERT_NE(NAudioMgr::GetInstance()->GetSound(NHashedString(c.name, false))->Play(false), nullptr);
		// The silence is mono 16-bit, so it lasts half as many frames as it has bytes. The 64
		// extra frames carry the mixer past its end, which lets the voice stop before the next
		// check.
		for (int16_t s : audiotest::Mix(kFailedSoundBytes / 2 + 64))
			ASSERT_EQ(s, 0) << c.name;
		EXPECT_TRUE(AllBuffersStopped()) << c.name;
		NAudioMgr::GetInstance()->UnloadAllSounds();
		NStreamingAudioMgr::ServiceStreams();
	}
	const std::string log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	for (const Case& c : cases)
	{
		const std::string line = std::string("Dev Error: the wave sound \"") + c.name + "\" is in " + c.described;
		// Two lines are expected because each file was loaded twice, once into memory and once as
		// a stream.
		EXPECT_EQ(CountOf(log, line), 2u) << "one line per load of " << c.name << "\n" << log;
		// The general load failure message must not be added to the one that names the format.
		EXPECT_EQ(CountOf(log, std::string("could not load the wave sound \"") + c.name), 0u) << c.name;
	}
}

TEST_F(RealWorldSoundsTest, OggLoadedIntoMemoryFailsWithOneLineAndItsVoiceEnds)
{
	testsupport::TempDataHome home;
	audiotest::LoggingCore logging;
	Dir.Write("tone.ogg", audiotest::OggBytes(audiotest::Sine(8000, 440.0, 9000.0), 1, 44100));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("tone.ogg", NHashedString("Tone", false), gNullStr, false);
	ASSERT_NE(sound, nullptr);
	EXPECT_TRUE(sound->asset->bLoadFailed);
	// A failed sound still owns a buffer, the short silence, so it can be played like any other.
	EXPECT_EQ(sound->asset->buffer->size, static_cast<uint32_t>(kFailedSoundBytes));
	NStreamingAudio* voice = sound->GetStreamingSound();
	ASSERT_NE(voice, nullptr);
	NStreamingAudioMgr::ServiceStreams();
	NextPlayWindow();
	sound->Play(false);
	// The limit of 40 passes, 20480 frames in all, makes a voice that never ends fail the test
	// instead of hanging it.
	bool bStopped = false;
	for (int pass = 0; pass < 40 && !bStopped; ++pass)
	{
		// Streams are serviced both before and after each mix, so the voice can react to what the
		// mixer just used before Stopped is asked.
		NStreamingAudioMgr::ServiceStreams();
		for (int16_t s : audiotest::Mix(512))
			ASSERT_EQ(s, 0) << "pass " << pass;
		NStreamingAudioMgr::ServiceStreams();
		bStopped = voice->Stopped();
	}
	EXPECT_TRUE(bStopped) << "the voice ends";
	const std::string log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	// Loading and then playing the sound must leave a single error between them; the next check
	// pins down its text.
	EXPECT_EQ(CountOf(log, "Dev Error: "), 1u) << log;
	EXPECT_NE(log.find("Dev Error: the Ogg Vorbis sound \"tone.ogg\" can only be streamed"), std::string::npos) << log;
}

TEST_F(RealWorldSoundsTest, ChainedOggEndsAtALinkInAnotherFormatAndPlaysOnThroughTheSameFormat)
{
	// Links of several pages each, as real files have (the decoder misplaces a chain whose first
	// link has a single page of audio).
	const std::string first = audiotest::OggBytes(audiotest::Sine(300000, 440.0, 9000.0), 1, 44100, 1);
	const std::vector<int16_t> firstDecoded = audiotest::DecodeOgg(first);
	const std::string sameRate = audiotest::OggBytes(audiotest::Sine(90000, 660.0, 7000.0), 1, 44100, 2);
	const std::string otherRate = audiotest::OggBytes(audiotest::Sine(90000, 660.0, 7000.0), 1, 22050, 3);
	const std::string otherChannels = audiotest::OggBytes(audiotest::Sine(180000, 660.0, 7000.0), 2, 44100, 4);
	// When rate and channels match, the expected sound is both links joined; for the other two
	// files it is the first link alone.
	std::vector<int16_t> sameDecoded = firstDecoded;
	const std::vector<int16_t> second = audiotest::DecodeOgg(sameRate);
	sameDecoded.insert(sameDecoded.end(), second.begin(), second.end());
	struct Case
	{
		const char* name;
		std::string bytes;
		const std::vector<int16_t>* expected;
	};
	const Case cases[] = {
	    {"same.ogg", first + sameRate, &sameDecoded},
	    {"rate.ogg", first + otherRate, &firstDecoded},
	    {"channels.ogg", first + otherChannels, &firstDecoded},
	};
	for (const Case& c : cases)
	{
		Dir.Write(c.name, c.bytes);
		NOggVorbisFile ogg;
		ASSERT_TRUE(ogg.InitFromFile(c.name)) << c.name;
		const size_t length = c.expected->size();
		// The 300 extra samples start as 7, so the tail is zero only if the fill wrote silence
		// there.
		std::vector<int16_t> out(length + 300, 7);
		EXPECT_TRUE(ogg.FillBuffer(reinterpret_cast<char*>(out.data()), static_cast<int32_t>(out.size() * 2), true))
		    << c.name << ": the stream ends in this fill";
		for (size_t i = 0; i < length; ++i)
			ASSERT_EQ(out[i], (*c.expected)[i]) << c.name << " sample " << i;
		for (size_t i = length; i < out.size(); ++i)
			ASSERT_EQ(out[i], 0) << c.name << " sample " << i << " after the end";

		// Without stopping at the end the sound wraps to its start at the same place.
		ov_raw_seek(&ogg.decoder, 0);
		std::vector<int16_t> looped(length + 300);
		EXPECT_FALSE(
		    ogg.FillBuffer(reinterpret_cast<char*>(looped.data()), static_cast<int32_t>(looped.size() * 2), false));
		// The index wraps at the expected length, so the sample just past the end must be the
		// first one again. For the files with a foreign link this means that the loop skips that
		// link altogether.
		for (size_t i = 0; i < looped.size(); ++i)
			ASSERT_EQ(looped[i], (*c.expected)[i % length]) << c.name << " looped sample " << i;
		ogg.CloseFile();
	}
}

TEST_F(RealWorldSoundsTest, StreamedDataWithAStrayOddByteStopsAtTheLastWholeFrame)
{
	struct Case
	{
		const char* name;
		uint16_t channels;
		int stray;
	};
	// The ramp is 40 bytes: 20 mono frames or 10 stereo ones. The stray bytes make it 41 or 43,
	// which still holds only 40 bytes of whole frames; in the last case the three bytes even
	// contain a complete sample, but not a frame.
	const Case cases[] = {{"mono.wav", 1, 1}, {"stereo-one.wav", 2, 1}, {"stereo-three.wav", 2, 3}};
	const std::vector<int16_t> ramp = Ramp(20);
	for (const Case& c : cases)
	{
		const std::string data = Samples16(ramp) + std::string(static_cast<size_t>(c.stray), '\x7F');
		Dir.Write(c.name, Riff(Chunk("fmt ", Fmt(1, c.channels, 44100, 16)) + Chunk("data", data)));
		NWaveFile wave;
		ASSERT_TRUE(wave.InitFromFile(c.name)) << c.name;
		EXPECT_EQ(wave.dataLength, 40) << c.name;
		NBinaryReader* file = wave.StreamFromFile();
		ASSERT_NE(file, nullptr) << c.name;
		std::vector<int16_t> out(32, 9);
		// 64 bytes are 32 samples, more than the 20 in the file, so the fill must reach the end
		// and return true.
		EXPECT_TRUE(wave.FillBuffer(reinterpret_cast<char*>(out.data()), 64, true, *file)) << c.name;
		for (size_t i = 0; i < ramp.size(); ++i)
			ASSERT_EQ(out[i], ramp[i]) << c.name << " sample " << i;
		// The remaining 12 samples must be silence: neither the 9s put there beforehand nor
		// anything built from the stray 0x7F bytes.
		for (size_t i = ramp.size(); i < out.size(); ++i)
			ASSERT_EQ(out[i], 0) << c.name << " sample " << i << " after the last frame";
	}
}
