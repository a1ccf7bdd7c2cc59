/*
 * Checks the four-channel synth from its packed tune words up to the mixed samples. Words are
 * decoded into step, volume, duty and flag, tune files are read into rows, and playing tunes are
 * rendered and sent through a chain of effects. Some tests listen to the mixer's output, servicing
 * the streams before each few blocks. The last two compare a block-wise path that passes over
 * silence with plain sample-by-sample work, and demand the same bits in samples and state. Their
 * two synths must therefore be fed identically and in the same order.
 */
#include "audio/NStreamingAudio_NMS.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioEffect.h"
#include "audio/NAudioMgr.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudioMgr.h"
#include "support/TestSupport.h"

namespace
{

using audiotest::TuneBytes;
using audiotest::TuneWord;

class NMultiSynthTest : public testing::Test
{
protected:
	void SetUp() override { Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path()); }

	NStreamingAudio_NMS* LoadSynth()
	{
		// No file is given: the name alone selects the synth, and the cast below relies on the
		// loader having built this type for it.
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("MultiSynth", false), gNullStr, true);
		return static_cast<NStreamingAudio_NMS*>(sound->GetStreamingSound());
	}

	// The audio state is declared last so that it is destroyed first, while the folder its streams
	// read from still exists.
	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

} // namespace

TEST(NM2DatumTest, WordsDecode)
{
	// A step is the share of a cycle covered by one sample: note 69 at 440 Hz gives 440 / 44100,
	// about 0.009977. Twelve notes up doubles it.
	const float step69 = 440.0f / 44100.0f;
	struct Case
	{
		const char* name;
		uint32_t word;
		float step, volume, duty;
		bool flag;
	};
	// Duty bits 0 to 3 stand for 0.125, 0.25, 0.5 and 0.75. Once bit 31 is set the duty is 0.5
	// whatever those bits say; with bit 30 set as well, nonzero duty bits turn the flag on
	// instead.
	const Case cases[] = {
	    {"A 440 duty 0", TuneWord(69, 15, 0), step69, 15, 0.125f, false},
	    {"octave up", TuneWord(81, 3, 1), 2 * step69, 3, 0.25f, false},
	    {"half semitone", TuneWord(69, 0, 2, 0, 32768), static_cast<float>(step69 * std::pow(2.0, 0.5 / 12.0)), 0, 0.5f,
	     false},
	    {"noise bits, duty bits 0", TuneWord(69, 1, 0, 3), step69, 1, 0.5f, false},
	    {"noise bits, duty bits 1", TuneWord(69, 1, 1, 3), step69, 1, 0.5f, true},
	    {"noise bits, duty bits 3", TuneWord(69, 1, 3, 3), step69, 1, 0.5f, true},
	    {"bit 31 only", TuneWord(69, 1, 3, 2), step69, 1, 0.5f, false},
	    {"bit 30 only is ignored", TuneWord(69, 1, 3, 1), step69, 1, 0.75f, false},
	};
	for (const Case& c : cases)
	{
		const NM2SingleDatum d(c.word);
		EXPECT_NEAR(d.step, c.step, 1e-7f) << c.name;
		EXPECT_FLOAT_EQ(d.volume, c.volume) << c.name;
		EXPECT_FLOAT_EQ(d.duty, c.duty) << c.name;
		EXPECT_EQ(d.flag, c.flag) << c.name;
	}
}

TEST_F(NMultiSynthTest, TuneFilesOfBothVersionsAndBrokenOnes)
{
	// Eight words make two rows, because a row holds one word for each of the four channels. The
	// second row's first channel is therefore word 4, TuneWord(70, 5, 1).
	const std::vector<uint32_t> rows = {TuneWord(69, 15, 2), 0, 0, 0, TuneWord(70, 5, 1), 0, 0, 0};
	Dir.Write("v10.nm2", TuneBytes(1, 0, 16, 32, true, 1.5f, rows));
	Dir.Write("v11.nm2", TuneBytes(1, 1, 16, 32, false, 1.0f, rows));
	Dir.Write("rowzero.nm2", TuneBytes(1, 1, 0, 32, false, 0.0f, rows));
	Dir.Write("empty.nm2", TuneBytes(1, 1, 16, 0, false, 0.0f, {}));
	Dir.Write("beyond.nm2", TuneBytes(1, 1, 16, 16 * 1000, true, 0.0f, rows));
	Dir.Write("farloop.nm2", TuneBytes(1, 1, 16, 32, true, 7.0f, rows));
	Dir.Write("negloop.nm2", TuneBytes(1, 1, 16, 32, true, -3.0f, rows));
	// Sizes whose signed quotient overflows 32 bits (INT_MIN / -1).
	Dir.Write("overflow.nm2", TuneBytes(1, 1, 0xFFFFFFFFu, 0x80000000u, true, 0.0f, rows));
	struct Case
	{
		const char* file;
		uint32_t rows;
		bool loop;
		float loopPoint;
	};
	// The row count is data size over row size, limited to the rows present: 32 / 16 = 2, and a
	// claimed 1000 still gives 2. A row size of 0 or a missing file yields a looping one-row tune,
	// while an empty tune keeps the file's loop flag. Loop points are held within the rows, so 7
	// becomes 1 and -3 becomes 0.
	const Case cases[] = {
	    {"v10.nm2", 2, true, 1.5f},     {"v11.nm2", 2, false, 1.0f},     {"rowzero.nm2", 1, true, 0.0f},
	    {"empty.nm2", 1, false, 0.0f},  {"beyond.nm2", 2, true, 0.0f},   {"farloop.nm2", 2, true, 1.0f},
	    {"negloop.nm2", 2, true, 0.0f}, {"overflow.nm2", 2, true, 0.0f}, {"missing.nm2", 1, true, 0.0f},
	};
	for (const Case& c : cases)
	{
		const NM2Tune tune(c.file);
		EXPECT_EQ(tune.rows.Count, c.rows) << c.file;
		EXPECT_EQ(tune.loop, c.loop) << c.file;
		EXPECT_FLOAT_EQ(tune.loopPoint, c.loopPoint) << c.file;
	}
	const NM2Tune v10("v10.nm2");
	EXPECT_FLOAT_EQ(v10.rows.Data[0].channels[0].volume, 15.0f);
	EXPECT_FLOAT_EQ(v10.rows.Data[1].channels[0].duty, 0.25f);
}

TEST_F(NMultiSynthTest, OneRowTuneGivesA440HzHalfDutySquareAtFullVolume)
{
	NStreamingAudio_NMS* synth = LoadSynth();
	ASSERT_NE(synth, nullptr);
	// A new tune already has one row, so channel 0 can be set without adding any; the other three
	// channels stay silent.
	NM2Tune tune;
	tune.rows.Data[0].channels[0] = NM2SingleDatum(TuneWord(69, 15, 2));
	synth->PlayTune(tune, NHashedString("Square", false), NMSTuneUsage_None);
	synth->Play(true);
	std::vector<int16_t> left;
	// Each pass mixes 3 * 1024 frames, so 40 passes give 122880 frames, about 2.8 seconds.
	// Servicing the streams between the blocks keeps the voice supplied.
	for (int pass = 0; pass < 40; ++pass)
	{
		NStreamingAudioMgr::ServiceStreams();
		for (int c = 0; c < 3; ++c)
		{
			const std::vector<int16_t> out = audiotest::Mix(1024);
			for (size_t f = 0; f < 1024; ++f)
				left.push_back(out[f * 2]);
		}
	}
	// Silence (0.0 converts to -1) until the tune starts, then the square: one pulse channel's share of
	// the chip's mix, scaled so that all four channels at full volume would fill the sample range.
	const float full = 95.88f / (8128.0f / 30.0f + 100.0f) +
	                   159.79f / (1.0f / (15.0f * 0.00012155099f + 15.0f * 0.00008169267f) + 100.0f);
	const float high = 95.88f / (8128.0f / 15.0f + 100.0f) / full;
	// This repeats the mixer's conversion with its truncation. For 0.0 it gives trunc(0.5 * 65535)
	// - 32768 = 32767 - 32768 = -1, which is why the low half of the square is compared with -1
	// and not with 0.
	const int expectedHigh = static_cast<int>(std::trunc(static_cast<double>((high + 1.0f) * 0.5f) * 65535.0)) - 32768;
	size_t start = 0;
	while (start < left.size() && (left[start] == -1 || left[start] == 0))
		++start;
	// The search stops at the end of the buffer if no tone came. The window below needs 1000 +
	// 22050 samples after the start, which 30000 covers.
	ASSERT_LT(start + 30000, left.size());
	// Skips the volume glide so that the highs have reached their full level and can be compared
	// with one value.
	const size_t from = start + 1000;
	const size_t count = 44100 / 2;
	int highs = 0;
	int rises = 0;
	for (size_t i = from; i < from + count; ++i)
	{
		// The tolerance of 1 allows for float rounding in the synth's own arithmetic; any other
		// level between low and high fails.
		ASSERT_TRUE(left[i] == -1 || std::abs(left[i] - expectedHigh) <= 1) << "sample " << i << " is " << left[i];
		if (left[i] != -1)
			++highs;
		if (left[i] != -1 && left[i - 1] == -1)
			++rises;
	}
	EXPECT_NEAR(rises, 220, 1) << "440 Hz over half a second";
	EXPECT_NEAR(highs, static_cast<int>(count / 2), 120) << "50 % duty";
	// The volume glides up over about 207 samples.
	EXPECT_LT(left[start + 60], expectedHigh - 100);
}

TEST_F(NMultiSynthTest, FourChannelsAtFullVolumeFillTheSampleRange)
{
	NStreamingAudio_NMS* synth = LoadSynth();
	ASSERT_NE(synth, nullptr);
	NM2Tune tune;
	// Two low pulses, the triangle and the noise at volume 15: where all four are high at once the mix is
	// at its loudest.
	for (int c = 0; c < 4; ++c)
		tune.rows.Data[0].channels[c] = NM2SingleDatum(TuneWord(c < 3 ? 45 : 69, 15, 2));
	synth->PlayTune(tune, NHashedString("Loudest", false), NMSTuneUsage_None);
	synth->Play(true);
	// Note 45 is two octaves below 69, so 110 Hz: each high half of a pulse lasts about 200
	// samples, time enough for the noise to go high as well. The peak is taken over the whole run
	// because it is not known when all four meet.
	int loudest = -32768;
	for (int pass = 0; pass < 40; ++pass)
	{
		NStreamingAudioMgr::ServiceStreams();
		for (int c = 0; c < 3; ++c)
		{
			const std::vector<int16_t> out = audiotest::Mix(1024);
			for (size_t f = 0; f < 1024; ++f)
				loudest = std::max(loudest, static_cast<int>(out[f * 2]));
		}
	}
	// Unscaled, the chip's loudest mix (about 0.505) would stop near 16400.
	EXPECT_GE(loudest, 32000) << "the loudest mix reaches the top of the sample range";
}

TEST_F(NMultiSynthTest, ReverbWordsBuildTheChain)
{
	NStreamingAudio_NMS* synth = LoadSynth();
	// The first three effects are the fixed filters, so the reverbs start at index 3. Dividing by
	// 44.1 samples per millisecond turns a line's length back into its delay.
	auto reverbDelays = [&]()
	{
		std::vector<float> delays;
		for (uint32_t i = 3; i < synth->effects.Count; ++i)
			delays.push_back(static_cast<NReverbLink*>(synth->effects.Data[i])->delayLength / 44.1f);
		return delays;
	};
	synth->MsT_PassMsg(0);
	EXPECT_EQ(synth->effects.Count, 3u) << "DC bias, low-pass, high-pass";
	// The word carries the longest delay (100 ms), the lowest (30 ms), and the dry and wet gains
	// in fifteenths. Each link's delay is about 0.618 of the one before: 100, 61.8, 38.2. The next
	// would be 23.6, below 30, so the chain ends there.
	synth->MsT_PassMsg((100u << 20) | (30u << 12) | (15u << 8) | (8u << 4) | 2u);
	const std::vector<float> delays = reverbDelays();
	ASSERT_EQ(delays.size(), 3u);
	EXPECT_NEAR(delays[0], 100.0f, 0.05f);
	EXPECT_NEAR(delays[1], 61.8f, 0.05f);
	EXPECT_NEAR(delays[2], 38.2f, 0.05f);
	EXPECT_FLOAT_EQ(static_cast<NReverbLink*>(synth->effects.Data[3])->dryGain, 1.0f);
	EXPECT_FLOAT_EQ(static_cast<NReverbLink*>(synth->effects.Data[3])->wetGain, 8.0f / 15.0f);

	synth->MsT_PassMsg(0x40000000u | (50u << 20));
	EXPECT_EQ(synth->effects.Count, 6u) << "a word with bit 30 set is ignored";
	// A low delay of 0 ends the chain at one sample instead of never.
	synth->MsT_PassMsg((10u << 20) | (0u << 12) | (8u << 4));
	EXPECT_GT(synth->effects.Count, 3u);
	EXPECT_LT(synth->effects.Count, 20u);
}

TEST_F(NMultiSynthTest, TuneListOperations)
{
	NStreamingAudio_NMS* synth = LoadSynth();
	NUtilVector<NM2Tune_Playing> tunes;
	synth->GetTunesPlaying(tunes);
	ASSERT_EQ(tunes.Count, 1u) << "the idle tune";
	EXPECT_EQ(tunes.Data[0].name, gNullStr);
	const NHashedString theme("Theme", false);
	synth->PlayTune(NM2Tune(), theme, NMSTuneUsage_Music);
	synth->PlayTune(NM2Tune(), theme, NMSTuneUsage_Music);
	synth->PlayTune(NM2Tune(), gNullStr, NMSTuneUsage_None);
	// The list passed in still holds the idle tune from the call above. The count of 3 (idle,
	// theme, anonymous) shows that its contents are replaced, not added to.
	synth->GetTunesPlaying(tunes);
	EXPECT_EQ(tunes.Count, 3u) << "a named tune is not restarted; anonymous ones always add";
	EXPECT_TRUE(synth->IsTunePlaying(theme));
	synth->StopTune(theme);
	EXPECT_FALSE(synth->IsTunePlaying(theme));
	synth->ClearTunes();
	synth->GetTunesPlaying(tunes);
	EXPECT_EQ(tunes.Count, 1u);

	// A tune handed over without rows or with a loop point past its rows is made safe.
	NM2Tune broken;
	broken.rows.clear();
	broken.loopPoint = 12.0f;
	synth->PlayTune(broken, NHashedString("Broken", false), NMSTuneUsage_None);
	synth->GetTunesPlaying(tunes);
	// Index 0 is the idle tune, which ClearTunes leaves in place, so the new tune is at index 1.
	EXPECT_EQ(tunes.Data[1].tune.rows.Count, 1u);
	EXPECT_FLOAT_EQ(tunes.Data[1].tune.loopPoint, 0.0f);
}

TEST_F(NMultiSynthTest, LoopPointCarriesItsFractionAndNonLoopingTunesFinish)
{
	NStreamingAudio_NMS* synth = LoadSynth();
	NM2Tune_Playing playing;
	playing.tune.rows.clear();
	for (int r = 0; r < 3; ++r)
		playing.tune.rows.push(NM2Datum());
	playing.tune.loopPoint = 2.5f;
	float out = 0.0f;
	// Four rows' worth of samples: past the last row the tune is in row 2 with half a row spent.
	const int samples = static_cast<int>(std::ceil(4 * 0.0166667 * 44100));
	for (int i = 0; i < samples; ++i)
		synth->GetNMSBufferValueForTune(playing, &out);
	EXPECT_EQ(playing.row, 2);
	playing = NM2Tune_Playing();
	playing.tune.loop = false;
	// The default tune's single row is over after 735 samples, so 1000 calls run past its end.
	for (int i = 0; i < 1000; ++i)
		synth->GetNMSBufferValueForTune(playing, &out);
	EXPECT_TRUE(playing.finished);
}

TEST_F(NMultiSynthTest, TheChainPassesSilenceOverWithTheSameSamples)
{
	// The game's chain (reverb 200 ms down to 40 ms, dry 1, wet 0.2, damping 5) run twice over silence,
	// a note, its tail dying away in silence and a second note: once sample by sample through every
	// effect, once in blocks through ApplyChain; both states advance alike.
	NStreamingAudio_NMS reference;
	NStreamingAudio_NMS tested;
	for (NStreamingAudio_NMS* synth : {&reference, &tested})
		synth->InitEffectsChain(200.0f, 40.0f, 1.0f, 0.2f, 5.0f);
	// The three filters plus reverbs of 200, 123.6, 76.4 and 47.2 ms; the next delay, 29.2 ms,
	// would be below 40.
	ASSERT_EQ(reference.effects.Count, 7u);
	std::vector<float> signal(4000, 0.0f);
	for (int note = 0; note < 2; ++note)
	{
		for (int i = 0; i < 2000; ++i)
			signal.push_back(0.5f * ((i / 50) % 2 == 0 ? 1.0f : 0.0f));
		signal.insert(signal.end(), 100000, 0.0f);
	}
	// The order matters: the committed pass comes first, and the Cycle calls after it copy its
	// state, so the look-ahead pass starts with whatever the effects then hold.
	for (AudioEffectState state : {AudioEffectState_Committed, AudioEffectState_LookAhead})
	{
		std::vector<float> expected = signal;
		for (float& sample : expected)
			for (uint32_t e = 0; e < reference.effects.Count; ++e)
				reference.effects.Data[e]->Apply(sample, state);
		std::vector<float> actual = signal;
		for (size_t at = 0; at < actual.size(); at += 256)
		{
			// The signal has 208000 samples, which is 812 blocks of 256 and a last one of 128.
			const uint32_t length = static_cast<uint32_t>(std::min<size_t>(256, actual.size() - at));
			const bool silent =
			    NAudioEffect::ApplyChain(tested.effects.Data, tested.effects.Count, actual.data() + at, length, state);
			// A plain comparison treats -0.0 as equal to 0.0, hence the sign check.
			const bool allZero = std::all_of(actual.data() + at, actual.data() + at + length,
			                                 [](float x) { return x == 0.0f && !std::signbit(x); });
			if (at == 0 && state == AudioEffectState_Committed)
			{
				EXPECT_TRUE(silent) << "silence through a fresh chain";
			}
			if (silent)
			{
				ASSERT_TRUE(allZero) << "a block told silent holds only +0.0, at " << at;
			}
		}
		ASSERT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0)
		    << (state == AudioEffectState_Committed ? "committed" : "look-ahead");
		for (NStreamingAudio_NMS* synth : {&reference, &tested})
			for (uint32_t e = 0; e < synth->effects.Count; ++e)
				synth->effects.Data[e]->Cycle();
	}
}

TEST_F(NMultiSynthTest, SilentRowsRenderTheSameSamplesAndStateAsEverySampleMixed)
{
	// Each case's tunes are rendered twice into the same background (values other tunes left there,
	// -0.0 among them): sample by sample, and in runs of uneven length through RenderTune. The samples,
	// each tune's oscillators, volumes and clock, and the shared noise register must agree bit for bit.
	auto rows = [](const std::vector<std::array<uint32_t, 4>>& words)
	{
		NM2Tune tune;
		// A new tune starts with one row of its own, which would otherwise come before the rows
		// given here.
		tune.rows.clear();
		for (const std::array<uint32_t, 4>& row : words)
			tune.rows.push(NM2Datum(row.data()));
		return tune;
	};
	const std::array<uint32_t, 4> quiet = {0, 0, 0, 0};
	// All volumes are 0 but the notes are set, so nothing is heard while the phases and the noise
	// register still have to advance.
	const std::array<uint32_t, 4> quietNoise = {TuneWord(60, 0, 1), TuneWord(64, 0, 2), TuneWord(40, 0, 0),
	                                            TuneWord(90, 0, 1, 3)};
	const std::array<uint32_t, 4> chord = {TuneWord(69, 15, 2), TuneWord(73, 9, 1), TuneWord(45, 12, 0),
	                                       TuneWord(95, 6, 1, 3)};
	const std::array<uint32_t, 4> lowNoise = {0, 0, 0, TuneWord(100, 4, 2, 2)};
	const std::array<uint32_t, 4> faint = {0, 0, TuneWord(57, 1, 0), 0};
	struct Case
	{
		const char* name;
		std::vector<NM2Tune> tunes;
		NMSTuneUsage usage;
		float musicVolume, soundVolume;
	};
	NM2Tune unlooped = rows({quiet, chord, quiet});
	unlooped.loop = false;
	// The tune re-enters halfway through row 1, so later row boundaries no longer fall on
	// multiples of 735 samples.
	NM2Tune fractionLoop = rows({quietNoise, quiet, chord, quietNoise});
	fractionLoop.loopPoint = 1.5f;
	const Case cases[] = {
	    {"the idle tune", {NM2Tune()}, NMSTuneUsage_None, 1.0f, 1.0f},
	    {"silent rows whose oscillators and noise still run",
	     {rows({quietNoise, quiet})},
	     NMSTuneUsage_None,
	     1.0f,
	     1.0f},
	    {"a chord and its release tail",
	     {rows({chord, quiet, quiet, quiet, quietNoise})},
	     NMSTuneUsage_None,
	     1.0f,
	     1.0f},
	    {"silence, then an attack", {rows({quiet, faint, quietNoise, chord, chord})}, NMSTuneUsage_None, 1.0f, 1.0f},
	    {"music volume", {rows({quiet, chord, quiet, quiet})}, NMSTuneUsage_Music, 0.6f, 1.0f},
	    {"sound volume 0", {rows({chord, quiet})}, NMSTuneUsage_Sound, 1.0f, 0.0f},
	    {"a tune that ends", {unlooped}, NMSTuneUsage_None, 1.0f, 1.0f},
	    {"a loop point inside a row", {fractionLoop}, NMSTuneUsage_None, 1.0f, 1.0f},
	    {"a silent tune's noise clocks a sounding one's",
	     {rows({quietNoise}), rows({lowNoise, quiet, lowNoise})},
	     NMSTuneUsage_None,
	     1.0f,
	     1.0f},
	};
	// The runs add up to 15140 samples, over 20 rows. Their lengths put row changes inside a run:
	// the fourth goes from sample 308 to 1041 and crosses the one at 735, and the last spans about
	// 12 rows.
	const uint32_t runs[] = {1, 7, 300, 733, 2, 4096, 1000, 1, 9000};
	for (const Case& c : cases)
	{
		// The manager is shared by all cases, so both volumes are set each time and none carries
		// over from the case before.
		NAudioMgr::GetInstance()->musicVolume = c.musicVolume;
		NAudioMgr::GetInstance()->soundVolume = c.soundVolume;
		NStreamingAudio_NMS reference;
		NStreamingAudio_NMS tested;
		std::vector<NM2Tune_Playing> expectedTunes, actualTunes;
		for (const NM2Tune& tune : c.tunes)
		{
			NM2Tune_Playing playing;
			playing.tune = tune;
			playing.usage = c.usage;
			expectedTunes.push_back(playing);
			actualTunes.push_back(playing);
		}
		uint32_t total = 0;
		for (uint32_t run : runs)
			total += run;
		std::vector<float> expected(total);
		// Adding 0.0 to -0.0 gives +0.0, so a silent tune that is skipped instead of added can
		// show in the sign bit alone.
		for (uint32_t i = 0; i < total; ++i)
			expected[i] = i % 5 == 0 ? -0.0f : (i % 5 == 1 ? 0.0f : 0.001f * static_cast<float>(i % 17));
		std::vector<float> actual = expected;
		for (uint32_t at = 0, r = 0; r < std::size(runs); at += runs[r], ++r)
		{
			// Within a run each tune is finished before the next begins, on both synths. The tunes
			// draw on one noise register, so alternating them sample by sample on one side would
			// clock it in another order and change the noise.
			for (size_t t = 0; t < c.tunes.size(); ++t)
			{
				for (uint32_t i = at; i < at + runs[r]; ++i)
					reference.GetNMSBufferValueForTune(expectedTunes[t], &expected[i]);
				tested.RenderTune(actualTunes[t], &actual[at], runs[r]);
			}
		}
		for (uint32_t i = 0; i < total; ++i)
		{
			// Comparing bytes also catches a differing sign of zero. Only the first difference is
			// reported, since later ones mostly follow from it.
			if (std::memcmp(&actual[i], &expected[i], sizeof(float)) != 0)
			{
				ADD_FAILURE() << c.name << ": first differing sample " << i << ", " << actual[i] << " against "
				              << expected[i];
				break;
			}
		}
		for (size_t t = 0; t < c.tunes.size(); ++t)
		{
			const NM2Tune_Playing& e = expectedTunes[t];
			const NM2Tune_Playing& a = actualTunes[t];
			EXPECT_EQ(std::memcmp(a.phase, e.phase, sizeof(e.phase)), 0) << c.name << ": phases of tune " << t;
			EXPECT_EQ(std::memcmp(a.volume, e.volume, sizeof(e.volume)), 0) << c.name << ": volumes of tune " << t;
			EXPECT_EQ(std::memcmp(&a.rowTime, &e.rowTime, sizeof(float)), 0) << c.name << ": row time of tune " << t;
			EXPECT_EQ(std::memcmp(&a.elapsed, &e.elapsed, sizeof(float)), 0) << c.name << ": elapsed of tune " << t;
			EXPECT_EQ(a.row, e.row) << c.name << ": row of tune " << t;
			EXPECT_EQ(a.finished, e.finished) << c.name << ": finished, tune " << t;
		}
		// Equal samples do not prove equal noise state, because a silent noise channel hides it; a
		// missed step would be heard only in a later row.
		EXPECT_EQ(tested.noiseRegister, reference.noiseRegister) << c.name << ": noise register";
		EXPECT_EQ(tested.noiseMode, reference.noiseMode) << c.name << ": noise mode";
	}
}
