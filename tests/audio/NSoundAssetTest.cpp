/*
 * Checks how sound files become asset data: which bytes are taken as samples, which formats are
 * refused, and how a ring is refilled from a wave or Ogg stream. Most tests write a small file
 * into the temporary folder, load it through the audio manager and inspect the asset behind the
 * returned sound. The fill tests use the wave and Ogg classes directly, calling InitFromFile first
 * and then FillBuffer with a flag that chooses between wrapping to the start and stopping at the
 * end. A failed load still gives a sound, marked by bLoadFailed and holding a substitute buffer.
 */
#include "audio/NSoundAsset.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "support/TestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NOggVorbisFile.h"
#include "audio/NSound.h"
#include "audio/NWaveFile.h"
#include "core/NTimer.h"

namespace
{

// Each value is its index plus one, so a shifted or repeated read shows up in the comparison, and
// no sample can be mistaken for the zeros used as padding. This holds for counts up to 32767, the
// largest int16_t.
std::vector<int16_t> Ramp(int count)
{
	std::vector<int16_t> out(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		out[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
	return out;
}

class NSoundAssetTest : public testing::Test
{
protected:
	void SetUp() override { Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path()); }

	// Members are destroyed in reverse order: the audio state goes first, while the folder it
	// streams from still exists.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST_F(NSoundAssetTest, WaveLayoutsReadTheSampleDataOnly)
{
	const std::vector<int16_t> samples = Ramp(300);
	struct Case
	{
		const char* name;
		audiotest::WaveLayout layout;
		uint32_t expectedBytes;
	};
	audiotest::WaveLayout plain;
	audiotest::WaveLayout list;
	list.listBeforeFmt = true;
	audiotest::WaveLayout longFmt;
	longFmt.fmtExtraBytes = 22;
	audiotest::WaveLayout trailing;
	trailing.trailingChunk = true;
	audiotest::WaveLayout overstated;
	overstated.declaredDataSize = 100000;
	// All five must give the same 300 * 2 = 600 bytes. The reader has to step over a chunk before
	// the format, skip the 22 extra format bytes, leave a trailing chunk out of the samples, and
	// cut a declared size of 100000 down to what the file holds.
	const Case cases[] = {
	    {"plain.wav", plain, 600},           {"list.wav", list, 600},
	    {"longfmt.wav", longFmt, 600},       {"trailing.wav", trailing, 600},
	    {"overstated.wav", overstated, 600},
	};
	for (const Case& c : cases)
	{
		Dir.Write(c.name, audiotest::WaveBytes16(samples, c.layout));
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(c.name, NHashedString(c.name, false), gNullStr, false);
		ASSERT_NE(sound, nullptr) << c.name;
		NSoundAsset* asset = sound->asset;
		EXPECT_FALSE(asset->bLoadFailed) << c.name;
		EXPECT_EQ(asset->channels, 1) << c.name;
		EXPECT_EQ(asset->bitsPerSample, 16) << c.name;
		EXPECT_EQ(asset->sampleRate, 44100) << c.name;
		ASSERT_EQ(asset->buffer->size, c.expectedBytes) << c.name;
		EXPECT_EQ(std::memcmp(asset->buffer->data, samples.data(), c.expectedBytes), 0) << c.name;
	}
}

TEST_F(NSoundAssetTest, EightBitWaveIsHeardAroundItsMidpoint)
{
	audiotest::WaveLayout layout;
	layout.bits = 8;
	layout.channels = 2;
	// Unsigned bytes: 0x80 is silence, 0xC0 half scale up, 0x40 half scale down.
	Dir.Write("eight.wav", audiotest::WaveBytes({0xC0, 0x40, 0x80, 0xFF}, layout));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("eight.wav", NHashedString("Eight", false), gNullStr, false);
	ASSERT_NE(sound, nullptr);
	SDL_Delay(60);
	gTimer->update();
	ASSERT_NE(sound->Play(false), nullptr);
	// The four bytes are two stereo frames. Each becomes (byte - 0x80) * 256: 0xC0 gives 64 * 256
	// = 16384 and 0xFF gives 127 * 256 = 32512. Index 4 is the left sample of the third frame,
	// past the data.
	const std::vector<int16_t> out = audiotest::Mix(4);
	EXPECT_EQ(out[0], 64 * 256);
	EXPECT_EQ(out[1], -64 * 256);
	EXPECT_EQ(out[2], 0);
	EXPECT_EQ(out[3], 127 * 256);
	EXPECT_EQ(out[4], 0) << "then silence";
}

TEST_F(NSoundAssetTest, WaveWithoutItsChunksFailsInsteadOfSearchingPastTheEnd)
{
	audiotest::WaveLayout noData;
	noData.omitData = true;
	Dir.Write("nodata.wav", audiotest::WaveBytes16(Ramp(10), noData));
	// The explicit length keeps the zero bytes that would otherwise end the string. The last four
	// bytes are a little-endian chunk size of 0x7FFFFFFF, so a chunk search that followed it
	// without checking would leave the 20-byte file.
	Dir.Write("garbage.wav", std::string("RIFF\x10\0\0\0WAVEjunk\xff\xff\xff\x7f", 20));
	Dir.Write("short.wav", std::string("RIF", 3));
	for (const char* name : {"nodata.wav", "garbage.wav", "short.wav"})
	{
		NAudioInterface* sound = NAudioMgr::GetInstance()->LoadSound(name, NHashedString(name, false), gNullStr, false);
		ASSERT_NE(sound, nullptr) << name;
		EXPECT_TRUE(sound->asset->bLoadFailed) << name;
		EXPECT_EQ(sound->asset->buffer->size, static_cast<uint32_t>(kFailedSoundBytes)) << name;
	}
}

TEST_F(NSoundAssetTest, WaveWithAnImpossibleFormatFailsInsteadOfMakingAHugeRing)
{
	// Offsets of the format fields in a plain wave file.
	struct Case
	{
		const char* name;
		size_t offset;
		int width;
		uint32_t value;
	};
	const Case cases[] = {
	    {"channels.wav", 22, 2, 0xFFFF}, {"bits.wav", 34, 2, 0xFFFF},
	    {"rate.wav", 24, 4, 0x7FFFFFFF}, {"negative-rate.wav", 24, 4, 0xFFFFFFFFu},
	    {"nine-channels.wav", 22, 2, 9}, {"fast.wav", 24, 4, static_cast<uint32_t>(kMaxSoundSampleRate + 1)},
	};
	for (const Case& c : cases)
	{
		std::string bytes = audiotest::WaveBytes16(Ramp(64));
		// Overwrites the field in little-endian order, lowest byte first: 0x7FFFFFFF at offset 24
		// becomes FF FF FF 7F.
		for (int i = 0; i < c.width; ++i)
			bytes[c.offset + static_cast<size_t>(i)] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
		Dir.Write(c.name, bytes);
		for (const bool stream : {false, true})
		{
			// The streamed load gets a key of its own, so both ways of loading the same file are
			// tested.
			const std::string name = std::string(c.name) + (stream ? " streamed" : "");
			NAudioInterface* sound =
			    NAudioMgr::GetInstance()->LoadSound(c.name, NHashedString(name.c_str(), false), gNullStr, stream);
			ASSERT_NE(sound, nullptr) << name;
			EXPECT_TRUE(sound->asset->bLoadFailed) << name;
			// One channel * 2 bytes * 44100 Hz = 88200, so none of the refused values reach the
			// asset's format.
			EXPECT_EQ(sound->asset->BytesPerSecond(), 88200u) << name << ": the failed sound's own format";
		}
	}
	// The widest format a file may declare still loads.
	audiotest::WaveLayout wide;
	wide.channels = kMaxSoundChannels;
	wide.rate = kMaxSoundSampleRate;
	Dir.Write("wide.wav", audiotest::WaveBytes16(Ramp(64), wide));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("wide.wav", NHashedString("Wide", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	EXPECT_FALSE(sound->asset->bLoadFailed);
	// The ring holds half a second: channels * 2 bytes * rate, divided by 2.
	EXPECT_EQ(sound->asset->BufferLen_Bytes(), static_cast<uint32_t>(kMaxSoundChannels * 2 * kMaxSoundSampleRate / 2));
}

TEST_F(NSoundAssetTest, StreamedWaveSizesItsRingFromTheStreamLength)
{
	Dir.Write("long.wav", audiotest::WaveBytes16(Ramp(20000)));
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound("long.wav", NHashedString("Long", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	NSoundAsset* asset = sound->asset;
	EXPECT_EQ(asset->BufferLen_Bytes(), 44100u);
	EXPECT_EQ(asset->BufferLen_Samples(), 22050u);
	EXPECT_FLOAT_EQ(asset->BufferLen_Seconds(), 0.5f);
	// A pre-fill longer than the data ends in zeros.
	const int16_t* ring = reinterpret_cast<const int16_t*>(asset->buffer->data);
	// The 20000 samples leave the last 2050 of the ring's 22050 empty. No voice has been started
	// yet, so this is the state the load itself leaves.
	EXPECT_EQ(ring[19999], 20000);
	EXPECT_EQ(ring[20000], 0);
	EXPECT_EQ(ring[22049], 0);
}

TEST_F(NSoundAssetTest, WaveFillWrapsOrStopsAndReportsAnEndAtTheRegionEdge)
{
	Dir.Write("ten.wav", audiotest::WaveBytes16(Ramp(10)));
	NWaveFile wave;
	ASSERT_TRUE(wave.InitFromFile("ten.wav"));
	NBinaryReader* opened = wave.StreamFromFile();
	ASSERT_NE(opened, nullptr);
	NBinaryReader& file = *opened;

	int16_t out[25] = {};
	// 50 bytes are 25 samples, two and a half times the data, so one call has to wrap more than
	// once. Without the stop flag the wrap is not reported as an end.
	EXPECT_FALSE(wave.FillBuffer(reinterpret_cast<char*>(out), 50, false, file));
	for (int i = 0; i < 25; ++i)
		ASSERT_EQ(out[i], i % 10 + 1) << "seamless wrap at " << i;

	ASSERT_TRUE(file.Seek(wave.dataStart));
	int16_t exact[10] = {};
	EXPECT_TRUE(wave.FillBuffer(reinterpret_cast<char*>(exact), 20, true, file))
	    << "ending exactly at the region's end is an end";
	EXPECT_EQ(exact[9], 10);
	EXPECT_EQ(file.Tell(), wave.dataStart) << "rewound";

	int16_t tail[8] = {};
	ASSERT_TRUE(file.Seek(wave.dataStart + 14));
	// Offset 14 is sample 7, so only 8, 9 and 10 are left; they fill tail[0] to tail[2] and the
	// rest of the region is zeroed.
	EXPECT_TRUE(wave.FillBuffer(reinterpret_cast<char*>(tail), 16, true, file));
	EXPECT_EQ(tail[2], 10);
	EXPECT_EQ(tail[3], 0);

	// Past the data end (a ring longer than the sound) counts as the end, without reading on.
	// The reader cannot be placed past the file, so the end of the data stands for it.
	ASSERT_TRUE(file.Seek(wave.dataStart + wave.dataLength));
	int16_t past[4] = {9, 9, 9, 9};
	EXPECT_TRUE(wave.FillBuffer(reinterpret_cast<char*>(past), 8, true, file));
	EXPECT_EQ(past[0], 0);
	EXPECT_EQ(past[3], 0);
}

TEST_F(NSoundAssetTest, OggReadsItsFormatAndFillsWithWrapOrEnd)
{
	const std::vector<int16_t> tone = audiotest::Sine(6000, 500.0, 9000.0, 1.0);
	const std::string bytes = audiotest::OggBytes(tone, 1, 44100);
	// Vorbis is lossy, so the fills are compared with a separate decode of the same bytes and not
	// with the tone that was encoded. The equal length checked next lets the index wrap at the
	// right sample.
	const std::vector<int16_t> decoded = audiotest::DecodeOgg(bytes);
	ASSERT_EQ(decoded.size(), tone.size());
	Dir.Write("tone.ogg", bytes);

	NOggVorbisFile ogg;
	ASSERT_TRUE(ogg.InitFromFile("tone.ogg"));
	EXPECT_EQ(ogg.channels, 1);
	EXPECT_EQ(ogg.bitsPerSample, 16);
	EXPECT_EQ(ogg.sampleRate, 44100);
	std::vector<int16_t> out(15000);
	EXPECT_FALSE(ogg.FillBuffer(reinterpret_cast<char*>(out.data()), 30000, false));
	for (size_t i = 0; i < out.size(); ++i)
		ASSERT_EQ(out[i], decoded[i % decoded.size()]) << "seamless wrap at " << i;

	// Exactly the rest of the stream: the end is reported by the next fill, all silence.
	ov_raw_seek(&ogg.decoder, 0);
	std::vector<int16_t> whole(decoded.size());
	EXPECT_FALSE(ogg.FillBuffer(reinterpret_cast<char*>(whole.data()), static_cast<int32_t>(whole.size() * 2), true));
	// Filled with 7 first, so the zeros checked below must have been written by the call. Unlike
	// the wave fill, which reports an end reached exactly at the region's edge, this one reports
	// it only when a further read finds nothing.
	std::vector<int16_t> next(100, 7);
	EXPECT_TRUE(ogg.FillBuffer(reinterpret_cast<char*>(next.data()), 200, true));
	EXPECT_EQ(next[0], 0);
	EXPECT_EQ(next[99], 0);
	ogg.CloseFile();
}

TEST_F(NSoundAssetTest, CorruptOggFailsCleanly)
{
	Dir.Write("bad.ogg", std::string(500, 'x'));
	NOggVorbisFile ogg;
	EXPECT_FALSE(ogg.InitFromFile("bad.ogg"));
	EXPECT_TRUE(ogg.bLoadFailed);
	EXPECT_EQ(ogg.channels, 1);
	int16_t out[4] = {5, 5, 5, 5};
	// A fill after a failed open reports the end and writes silence, so a caller needs no separate
	// path for it.
	EXPECT_TRUE(ogg.FillBuffer(reinterpret_cast<char*>(out), 8, true));
	EXPECT_EQ(out[0], 0);
}

// The mixer reads three values through the format pointer; they must be an array of three, not
// one field with its neighbours read past its end.
TEST_F(NSoundAssetTest, FormatPointerCoversAnArrayOfTheThreeFormatValues)
{
	static_assert(std::extent_v<decltype(NSoundAsset::formatFields)> == 3, "channels, bits, rate");
	NSoundAsset asset;
	asset.channels = 2;
	asset.bitsPerSample = 8;
	asset.sampleRate = 22050;
	asset.PostInit(false);
	const QeskAudioBufferDesc desc = asset.GetDesc();
	// The description points into the asset and holds no copy of the format, so it may be used
	// only while the asset lives. Values set by name must also read back through the array, in the
	// order channels, bits, rate.
	ASSERT_EQ(desc.format, asset.formatFields) << "the format points at the start of the array";
	EXPECT_EQ(desc.format[0], 2);
	EXPECT_EQ(desc.format[1], 8);
	EXPECT_EQ(desc.format[2], 22050);

	// A buffer made from the description has the asset's format.
	QeskAudioBuffer* buffer = QeskAudioBuffer::CreateFromDesc(desc);
	ASSERT_NE(buffer, nullptr);
	EXPECT_EQ(buffer->channels, 2);
	EXPECT_EQ(buffer->bitsPerSample, 8);
	EXPECT_EQ(buffer->samplesPerSecond, 22050);
	QeskAudioBuffer::Release(buffer);
}
