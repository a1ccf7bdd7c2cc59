/*
 * Checks that note strings become the right notes and that the tone voice turns tunes into the
 * right samples. The parser cases compare pitch, seconds and sounding fraction directly. The
 * speaker tests load the voice, hand it tunes with PlayTune, start it with Play and then examine
 * the mixed output or the list of playing tunes. Queued calls and buffer filling are handled by
 * ServiceStreams, so Run steps that before each batch of mixing.
 */
#include "audio/NStreamingAudio_PCS.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NPCSParser.h"
#include "audio/NStreamingAudioMgr.h"

namespace
{

struct Note
{
	int note;
	float duration;
	float fraction;
};

// Copies the parsed tune into plain structs, so the expected notes can be written as literals and
// compared field by field.
std::vector<Note> Parse(const char* text)
{
	NPCSTune tune;
	NPCSParser::ParsePlayString(NString(text), tune);
	std::vector<Note> out;
	for (uint32_t i = 0; i < tune.notes.Count; ++i)
		out.push_back({tune.notes.Data[i].note, tune.notes.Data[i].duration, tune.notes.Data[i].fraction});
	return out;
}

class NPCSpeakerTest : public testing::Test
{
protected:
	NStreamingAudio_PCS* LoadSpeaker()
	{
		NAudioInterface* sound =
		    NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("PCSpeaker", false), gNullStr, true);
		return static_cast<NStreamingAudio_PCS*>(sound->GetStreamingSound());
	}

	// Steps the thread's work and the mixer; returns the left channel.
	static std::vector<int16_t> Run(int passes)
	{
		std::vector<int16_t> left;
		for (int p = 0; p < passes; ++p)
		{
			NStreamingAudioMgr::ServiceStreams();
			for (int c = 0; c < 3; ++c)
			{
				const std::vector<int16_t> out = audiotest::Mix(1024);
				for (size_t f = 0; f < 1024; ++f)
					left.push_back(out[f * 2]);
			}
		}
		return left;
	}

	audiotest::FreshAudio Audio;
};

} // namespace

TEST(NPCSParserTest, PlayStrings)
{
	struct Case
	{
		const char* text;
		std::vector<Note> notes;
	};
	// A length number comes before its note and stays in force: 8CDE gives three notes of 240 /
	// 120 / 8 = 0.25 s. Pitch is octave * 12 plus the semitone, so C in the default octave 4 is
	// 48. O9B gives 107 = 8 * 12 + 11, the octave being held at 8, and O0<C stays at 0.
	const Case cases[] = {
	    {"1R", {{-1, 2.0f, 1.0f}}},
	    {"T120 L4 C", {{48, 0.5f, 1.0f}}},
	    {"D#4.G", {{51, 0.75f, 1.0f}, {55, 0.5f, 1.0f}}},
	    {"Cb", {{47, 0.5f, 1.0f}}},
	    {"E#F", {{53, 0.5f, 1.0f}, {53, 0.5f, 1.0f}}},
	    {"<C", {{36, 0.5f, 1.0f}}},
	    {"O9B", {{107, 0.5f, 1.0f}}},
	    {"O0<C", {{0, 0.5f, 1.0f}}},
	    {"P50 A", {{57, 0.5f, 0.5f}}},
	    {"P150 A", {{57, 0.5f, 1.0f}}},
	    {"P0 A", {{57, 0.5f, 0.0f}}},
	    {"R8C", {{-1, 0.5f, 1.0f}, {48, 0.25f, 1.0f}}},
	    {"8CDE", {{48, 0.25f, 1.0f}, {50, 0.25f, 1.0f}, {52, 0.25f, 1.0f}}},
	    {"c d e", {}},
	    {"", {}},
	    {"O X T", {}},
	    // A length or tempo of 0 is ignored, so no note lasts for ever.
	    {"0C T0 D", {{48, 0.5f, 1.0f}, {50, 0.5f, 1.0f}}},
	    // Huge numbers still give notes at least one sample long.
	    {"99999999999C", {{48, kPCSMinNoteSeconds, 1.0f}}},
	    {"T99999999999 C", {{48, (240.0f / 1000000.0f) / 4.0f, 1.0f}}},
	};
	for (const Case& c : cases)
	{
		const std::vector<Note> got = Parse(c.text);
		ASSERT_EQ(got.size(), c.notes.size()) << c.text;
		for (size_t i = 0; i < got.size(); ++i)
		{
			EXPECT_EQ(got[i].note, c.notes[i].note) << c.text << " note " << i;
			EXPECT_FLOAT_EQ(got[i].duration, c.notes[i].duration) << c.text << " note " << i;
			EXPECT_FLOAT_EQ(got[i].fraction, c.notes[i].fraction) << c.text << " note " << i;
		}
	}
}

TEST_F(NPCSpeakerTest, NoteA4IsASquareOf440Hz)
{
	NStreamingAudio_PCS* speaker = LoadSpeaker();
	ASSERT_NE(speaker, nullptr);
	EXPECT_NEAR(speaker->stepTable[57], 440.0f / 44100.0f, 1e-8f);
	NPCSTune tune;
	NPCSParser::ParsePlayString(NString("A"), tune);
	// One A lasts 0.5 s, or 22050 samples, no more than the stretch measured below; looping keeps
	// the tone going past it.
	tune.loop = true;
	tune.priority = 1;
	speaker->PlayTune(tune);
	speaker->Play(true);
	const std::vector<int16_t> left = Run(20);
	size_t start = 0;
	while (start < left.size() && left[start] == 0)
		++start;
	ASSERT_LT(start + 44100 / 2, left.size());
	EXPECT_EQ(left[start], 8191) << "cosine positive at phase 0";
	int rises = 0;
	int highs = 0;
	// Half a second of 440 Hz holds 220 cycles, and a square wave is high for half of the 22050
	// samples, 11025. A cycle is about 100.2 samples long, so its high part can vary by a sample,
	// hence the wider margin on highs.
	for (size_t i = start + 1; i < start + 1 + 22050; ++i)
	{
		ASSERT_TRUE(left[i] == 8191 || left[i] == -8193) << "sample " << i;
		if (left[i] == 8191)
			++highs;
		if (left[i] == 8191 && left[i - 1] == -8193)
			++rises;
	}
	EXPECT_NEAR(rises, 220, 1);
	EXPECT_NEAR(highs, 11025, 120);
}

TEST_F(NPCSpeakerTest, HighestPriorityIsHeardAndEmptyTunesAreRefused)
{
	NStreamingAudio_PCS* speaker = LoadSpeaker();
	NPCSTune low;
	NPCSParser::ParsePlayString(NString("A"), low);
	low.priority = -1;
	speaker->PlayTune(low);
	speaker->Play(true);
	std::vector<int16_t> left = Run(6);
	for (int16_t s : left)
		ASSERT_EQ(s, 0) << "a negative priority is covered by the idle rest";

	NPCSTune tone;
	NPCSParser::ParsePlayString(NString("A"), tone);
	tone.priority = 1;
	NPCSTune rest;
	NPCSParser::ParsePlayString(NString("R"), rest);
	rest.priority = 2;
	rest.loop = true;
	speaker->PlayTune(tone);
	speaker->PlayTune(rest);
	left = Run(6);
	for (int16_t s : left)
		ASSERT_EQ(s, 0) << "the rest of priority 2 covers the tone of priority 1";

	NPCSTune empty;
	empty.notes.clear();
	const uint32_t before = speaker->playingTunes.Count;
	speaker->PlayTune(empty);
	EXPECT_EQ(speaker->playingTunes.Count, before);
	speaker->ClearTunes();
	// ClearTunes leaves the idle rest in place, so one tune remains, not zero.
	EXPECT_EQ(speaker->playingTunes.Count, 1u);
}

TEST_F(NPCSpeakerTest, DegenerateDurationsStillAdvanceAndNonLoopingTunesFinish)
{
	NStreamingAudio_PCS* speaker = LoadSpeaker();
	NPCSTune odd;
	// Neither 0 s nor 1e-30 s fills one sample at 44100 Hz, so the tune can only reach its third
	// note, and its end, if the voice moves past such notes anyway.
	odd.notes.push({57, 0.0f, 1.0f});
	odd.notes.push({57, 1e-30f, 1.0f});
	odd.notes.push({60, 0.01f, 0.5f});
	odd.loop = false;
	odd.priority = 3;
	speaker->PlayTune(odd);
	speaker->Play(true);
	Run(6);
	NStreamingAudioMgr::ServiceStreams();
	for (uint32_t i = 0; i < speaker->playingTunes.Count; ++i)
		EXPECT_NE(speaker->playingTunes.Data[i].tune.priority, 3) << "the finished tune was removed";
}
