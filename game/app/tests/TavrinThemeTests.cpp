// The title theme's score, written by the tune writer and read back as the multi-synth reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/NM2Tune.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "tunewriter/TuneScore.h"

namespace
{

// Reads in binary mode so that line ends reach the parser as they are stored. A file that cannot
// be opened gives an empty string and no error of its own, so a caller that needs the text has to
// check for that.
std::string ReadText(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

} // namespace

TEST(TitleTheme, ScoreWritesATuneTheSynthReads)
{
	tunewriter::TuneRows rows;
	std::string error;
	ASSERT_TRUE(tunewriter::ParseScore(ReadText(testsupport::SourcePath("content/game/music/theme.txt")), rows, error))
	    << error;
	testsupport::TempDir folder;
	const std::string path = folder.Path() + "/theme.nm2";
	ASSERT_TRUE(tunewriter::WriteNM2(path, rows));
	// NM2Tune finds its file by bare name through the stream manager, so the folder must be
	// registered before the tune is built. The rows are checked after the manager is gone, so the
	// tune has to hold them itself by then.
	NStreamMgr::GetInstance()->AddSourceFolder(folder.Path().c_str());
	const NM2Tune tune("theme.nm2");
	NStreamMgr::DestroyInstance();
	// A row is four words, one for each voice: 288 rows come from 1152 words.
	ASSERT_EQ(tune.rows.Count, static_cast<int>(rows.Words.size() / 4));
	EXPECT_EQ(tune.rows.Count, 32 * 9) << "32 steps of 9 rows";
	EXPECT_TRUE(tune.loop);
	EXPECT_EQ(tune.loopPoint, 0.0f);
	// The first row: A4 at 440 Hz on the lead, loud enough to be heard; the bass on the triangle.
	EXPECT_NEAR(tune.rows.Data[0].channels[0].step * 44100.0f, 440.0f, 0.01f);
	EXPECT_EQ(tune.rows.Data[0].channels[0].volume, 14.0f);
	// A channel's step times 44100 gives its pitch in hertz, so 110 Hz is a step of about 0.0025.
	EXPECT_NEAR(tune.rows.Data[0].channels[2].step * 44100.0f, 110.0f, 0.01f);
	// With nine rows a step, row 8 is the last row of step 0, and row 9 would begin step 1.
	EXPECT_EQ(tune.rows.Data[8].channels[0].volume, 0.0f) << "the step's last row parts the notes";
}

TEST(TitleTheme, ScoreErrorsNameTheLine)
{
	struct Case
	{
		const char* Score;
		const char* Error;
	};
	// Lines count from 1 and include the tempo and loop lines. Steps count from 0, so two steps
	// make "loop 1 2" out of range. That error names the loop's own line, although it can be known
	// only once the steps after it are read.
	const Case cases[] = {
	    {"A4 - - -\nA4 -\n", "line 2: a step needs four voices"},
	    {"H4 - - -\n", "line 1: \"H4\" is not a note"},
	    {"A4:16 - - -\n", "line 1: \"A4:16\" is not a note"},
	    {"A4:d4 - - -\n", "line 1: \"A4:d4\" is not a note"},
	    {"tempo 0\n", "line 1: tempo must be 1 to 60 rows a step"},
	    {"loop\n", "line 1: \"loop\" needs a number"},
	    // A looping tune must reach its loop step; the step is counted, never multiplied out.
	    {"loop 1 2\nA4 - - -\nA4 - - -\n", "line 1: loop step 2 is not a step of the tune"},
	    {"tempo 60\nA4 - - -\nloop 1 -1\n", "line 3: loop step -1 is not a step of the tune"},
	    {"tempo 60\nloop 1 2000000000\nA4 - - -\n", "line 2: loop step 2000000000 is not a step of the tune"},
	};
	for (const Case& c : cases)
	{
		tunewriter::TuneRows rows;
		std::string error;
		EXPECT_FALSE(tunewriter::ParseScore(c.Score, rows, error)) << c.Score;
		EXPECT_EQ(error, c.Error) << c.Score;
	}
	tunewriter::TuneRows rows;
	std::string error;
	ASSERT_TRUE(tunewriter::ParseScore("tempo 2\nloop 0\nC4 . - -\n. . - -\n", rows, error)) << error;
	EXPECT_FALSE(rows.bLoop);
	// Two steps at tempo 2 make four rows of four words.
	EXPECT_EQ(rows.Words.size(), 16u);
	EXPECT_EQ(rows.Words[0], tunewriter::NoteWord(60, 10, 2)) << "C4 at the default volume and duty";
	// Word 8 is row 2, voice 0: the first row of the second step.
	EXPECT_EQ(rows.Words[8], tunewriter::NoteWord(60, 10, 2)) << "\".\" holds the note";
}

TEST(TitleTheme, TheLoopPointIsTheFirstRowOfItsStepAcrossTempoChanges)
{
	struct Case
	{
		const char* Score;
		float LoopPoint;
	};
	// The loop point is the sum of the rows of the steps before the loop step, each at its own
	// tempo. In the second case steps 0 and 1 take 2 and 5 rows, so step 2 begins at row 7; the
	// loop step times either tempo would give 4 or 10.
	const Case cases[] = {
	    {"tempo 4\nloop 1 1\nC4 - - -\nD4 - - -\n", 4.0f},
	    {"tempo 2\nloop 1 2\nC4 - - -\ntempo 5\nD4 - - -\nE4 - - -\n", 7.0f},
	    {"tempo 3\nC4 - - -\nloop 1 0\nD4 - - -\n", 0.0f},
	    {"loop 0 9\nC4 - - -\n", 0.0f}, // a tune that does not loop keeps no step
	};
	for (const Case& c : cases)
	{
		tunewriter::TuneRows rows;
		std::string error;
		ASSERT_TRUE(tunewriter::ParseScore(c.Score, rows, error)) << c.Score << ": " << error;
		EXPECT_EQ(rows.LoopPoint, c.LoopPoint) << c.Score;
	}
}

TEST(TitleTheme, DamagedCopiesOfTheShippedScoresAreRefusedWithTheirLineOrPlayWhole)
{
	testsupport::TempDir folder;
	NStreamMgr::GetInstance()->AddSourceFolder(folder.Path().c_str());
	for (const char* name : {"theme", "maj7", "sickle"})
	{
		const std::string original = ReadText(testsupport::SourcePath("content/game/music/") + name + ".txt");
		ASSERT_FALSE(original.empty()) << name;
		for (const testsupport::Mutation& m : testsupport::Mutations(original, 4021))
		{
			tunewriter::TuneRows rows;
			std::string error;
			// A damaged copy may still be a valid score, so both outcomes pass: a refusal that
			// names its line, or a tune that matches the parsed rows.
			if (!tunewriter::ParseScore(m.Bytes, rows, error))
			{
				// Searching back from position 0 can match only at the start, so this tests for a
				// prefix.
				EXPECT_EQ(error.rfind("line ", 0), 0u) << name << ", " << m.What << ": " << error;
				continue;
			}
			ASSERT_TRUE(tunewriter::WriteNM2(folder.Path() + "/copy.nm2", rows)) << name << ", " << m.What;
			const NM2Tune tune("copy.nm2");
			const int rowCount = static_cast<int>(rows.Words.size() / 4);
			if (rowCount == 0)
				continue; // no step: the synth's one silent row
			EXPECT_EQ(tune.rows.Count, rowCount) << name << ", " << m.What;
			EXPECT_EQ(tune.loop, rows.bLoop) << name << ", " << m.What;
			EXPECT_EQ(tune.loopPoint, rows.LoopPoint) << name << ", " << m.What << ": the loop point lies in the tune";
		}
	}
	// Drops the manager together with the temporary folder registered in it, so that the folder
	// does not stay a source for later tests.
	NStreamMgr::DestroyInstance();
}
