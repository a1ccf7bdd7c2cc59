/*
 * Checks the table of interned names and the small ids that stand for them. An id combines a
 * bucket, taken from the low ten bits of the case-insensitive hash, with a position in that
 * bucket's chain, and two names are equal when their ids are. The table is shared by the whole
 * program and keeps the first spelling it sees, so tests use names of their own to stay
 * independent of what ran before. The last test destroys the table and therefore runs in a child
 * process.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/NHashedString.h"

// Built by this file's static initialiser, whatever order the initialisers of the program run in.
static const NHashedString EarlyDefault;
// Interning this name may need the table before other static objects exist, so the table has to be
// created on first use.
static const NHashedString EarlyNamed("CtEarlyStaticName");

namespace
{
// Bucket and Position split an id: 1344 is (1 << 10) | 320, the second entry of bucket 320, while
// 320 itself is that bucket's head.
int Bucket(const NHashedString& h)
{
	return h.getID() & 0x3FF;
}
int Position(const NHashedString& h)
{
	return h.getID() >> 10;
}
} // namespace

TEST(NHashedString, HashFunctionsGiveTheDocumentedValues)
{
	EXPECT_EQ(GetCaseInsensitiveTextHashValue(""), 5381);
	// The hash starts at 5381 and takes hash * 33 + byte for each character: 177670 after 'a',
	// 5863208 after 'b', 193485963 after 'c'.
	EXPECT_EQ(GetCaseInsensitiveTextHashValue("abc"), 193485963);
	EXPECT_EQ(GetCaseInsensitiveTextHashValue("ABC"), 193485963) << "A-Z fold to lower case";
	EXPECT_EQ(GetCaseInsensitiveTextHashValue("NULL"), 0x7C9B6140);
	EXPECT_EQ(GetCaseInsensitiveTextHashValue("null"), 0x7C9B6140);
	EXPECT_EQ(GetTextHashValue("abc"), 193485963);
	EXPECT_NE(GetTextHashValue("ABC"), GetTextHashValue("abc")) << "the plain hash does not fold case";
	// Here each step shifts the hash left by four bits and adds the byte: 0x61, 0x672, 0x6783.
	EXPECT_EQ(GetTextHashValue_ELF("abc"), 0x6783u);
	// Bytes of 0x80 and above are taken as signed: 0xE9 adds -23.
	EXPECT_EQ(GetCaseInsensitiveTextHashValue("\xE9"), static_cast<int32_t>(5381u * 33u - 23u));
}

TEST(NHashedString, NullSpellingsDefaultAndNullPointerAreGNullStr)
{
	// The low ten bits of 0x7C9B6140 are 0x140 = 320, and position 0 adds nothing. The id is this
	// small only because NULL is the first entry in its bucket.
	EXPECT_EQ(gNullStr.getID(), 320) << "NULL heads bucket 320";
	EXPECT_STREQ(gNullStr.getString(), "NULL");
	for (const char* text : {"NULL", "null", "Null"})
		EXPECT_EQ(NHashedString(text), gNullStr) << text;
	EXPECT_EQ(NHashedString(), gNullStr);
	EXPECT_EQ(NHashedString(nullptr), gNullStr);
	EXPECT_EQ(NHashedString(nullptr, true), gNullStr);
	EXPECT_NE(gEmptyStr, gNullStr);
	// The empty text hashes to 5381, and 5381 - 5 * 1024 = 261.
	EXPECT_EQ(gEmptyStr.getID(), 261) << "the empty text heads bucket 261";
	EXPECT_EQ(NHashedString(""), gEmptyStr);
	EXPECT_STREQ(gEmptyStr.getString(), "");
}

TEST(NHashedString, StaticsBuiltDuringStaticInitialisationAreValid)
{
	EXPECT_EQ(EarlyDefault, gNullStr);
	EXPECT_STREQ(EarlyDefault.getString(), "NULL");
	EXPECT_STREQ(EarlyNamed.getString(), "CtEarlyStaticName");
	EXPECT_EQ(NHashedString("cteARLYstaticname"), EarlyNamed);
}

// The outcome depends on the order of these two lines, and would change if another test interned
// the same name earlier in a different spelling.
TEST(NHashedString, FirstSpellingWinsCaseInsensitively)
{
	const NHashedString lower("ctfirstspelling");
	const NHashedString mixed("CtFirstSpelling");
	EXPECT_EQ(mixed, lower);
	EXPECT_STREQ(mixed.getString(), "ctfirstspelling");
	EXPECT_EQ(Bucket(lower), GetCaseInsensitiveTextHashValue("ctfirstspelling") & 0x3FF);
}

TEST(NHashedString, CaseSensitiveInterningMakesANewEntryInTheSameBucket)
{
	const NHashedString foo("ctsensitivefoo");
	// The case-sensitive search passes over foo and appends a new entry behind it. The hash folds
	// case even here, which keeps both spellings in one chain.
	const NHashedString exact("CtSensitiveFoo", true);
	EXPECT_NE(exact, foo);
	EXPECT_EQ(Bucket(exact), Bucket(foo));
	EXPECT_GT(Position(exact), Position(foo));
	EXPECT_STREQ(exact.getString(), "CtSensitiveFoo");
	EXPECT_EQ(NHashedString("CtSensitiveFoo", true), exact) << "an exact match is reused";
	// A case-insensitive search starts at the head of the chain, so the later exact spelling is
	// never reached this way.
	EXPECT_EQ(NHashedString("CTSENSITIVEFOO"), foo) << "case-insensitive interning finds the first entry";
	// Looking up the id of the exact spelling gives foo: GetStringFromID does not hand back the
	// same id when an earlier entry differs only in case.
	EXPECT_EQ(NHashedStringTable::GetInstance()->GetStringFromID(exact.getID()), foo);
}

TEST(NHashedString, LongTextsAreCutTo255Bytes)
{
	std::string text(300, 'q');
	for (size_t i = 0; i < text.size(); ++i)
		text[i] = static_cast<char>('a' + i % 26);
	const NHashedString h(text.c_str());
	EXPECT_EQ(std::string(h.getString()), text.substr(0, 255));
	// Only 255 bytes are stored, so a search comparing all 300 would never match and would add
	// another entry on each call.
	EXPECT_EQ(NHashedString(text.c_str()), h) << "the same long text interned again finds its entry";
	EXPECT_EQ(NHashedString(text.c_str(), true), h);
	std::string upper = text;
	// toupper is undefined for negative values, hence the cast to unsigned char.
	for (char& c : upper)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	EXPECT_EQ(NHashedString(upper.c_str()), h);
}

TEST(NHashedString, ANameEndingInAnImageCodeByteIsCopiedUpToItsZero)
{
	// Names come from files: a 0x7F byte close to the end of an exact-size text must not make the
	// copy step over 12 more bytes as an image code of a display text would.
	const char spellings[][4] = {"ab\x7F", "\x7F", "a\x7F\x7F"};
	for (const char* spelling : spellings)
	{
		const size_t length = std::strlen(spelling);
		// The block is exactly as long as the text with its zero, so a memory checker can catch a
		// read beyond it. The rows of spellings are padded to four bytes and could hide such a
		// read.
		std::unique_ptr<char[]> exact(new char[length + 1]);
		std::memcpy(exact.get(), spelling, length + 1);
		const NHashedString name(exact.get(), true);
		EXPECT_STREQ(name.getString(), spelling) << "the name ends at its zero byte";
	}
}

TEST(NHashedString, IdsOfMissingEntriesReadAsNull)
{
	NHashedStringTable* table = NHashedStringTable::GetInstance();
	const NHashedString h("ctlonelyentry");
	// Keeps the bucket but asks for a position 50 links further on, where the chain has no entry.
	const int pastEnd = ((Position(h) + 50) << 10) | Bucket(h);
	// FromID accepts the number unchecked; the gap shows only when the text is asked for, as a
	// null pointer. GetStringFromID answers with gNullStr instead, so callers of the two must test
	// for different things.
	EXPECT_EQ(NHashedString::FromID(pastEnd).getString(), nullptr);
	EXPECT_EQ(table->GetStringFromID(pastEnd), gNullStr);
	EXPECT_EQ(table->getString(Bucket(h), Position(h) + 50), nullptr);
	EXPECT_STREQ(table->getString(320, 0), "NULL");
	EXPECT_STREQ(table->getString(320, -3), "NULL") << "a position of 0 or less is the head";

	// The failed lookup left the mutex free: another thread can look up and intern.
	const char* seen = nullptr;
	// The pointer stays usable after the temporary is gone because the text belongs to the table.
	// If the failed lookup still held the mutex, join would hang here.
	std::thread other([&] { seen = NHashedString("ctotherthread").getString(); });
	other.join();
	EXPECT_STREQ(seen, "ctotherthread");
}

TEST(NHashedString, ThreadsInterningTheSameNamesAgreeOnIds)
{
	constexpr int ThreadCount = 4;
	constexpr int NameCount = 200;
	// Sized before the threads start, and each thread writes only to its own row, so the results
	// need no lock.
	std::vector<std::vector<int32_t>> ids(ThreadCount, std::vector<int32_t>(NameCount));
	std::vector<std::thread> threads;
	for (int t = 0; t < ThreadCount; ++t)
	{
		threads.emplace_back(
		    [t, &ids]
		    {
			    for (int i = 0; i < NameCount; ++i)
			    {
				    // 7 and 200 share no factor, so each thread visits each name exactly once, in
				    // steps of 7 from its own offset: thread 1 starts with 13, 20, 27. The
				    // different offsets make some threads create a name while others look it up.
				    const std::string name = "CtThreaded_" + std::to_string((i * 7 + t * 13) % NameCount);
				    ids[t][(i * 7 + t * 13) % NameCount] = NHashedString(name.c_str()).getID();
			    }
		    });
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int i = 0; i < NameCount; ++i)
	{
		for (int t = 1; t < ThreadCount; ++t)
			ASSERT_EQ(ids[t][i], ids[0][i]) << "name " << i;
		const std::string name = "CtThreaded_" + std::to_string(i);
		EXPECT_STREQ(NHashedString::FromID(ids[0][i]).getString(), name.c_str());
	}
}

TEST(NHashedString, ReportStatsDescribesTheChains)
{
	(void)NHashedString("ctstatsname");
	// The -1 values make sure that a reported 0 was really written.
	int buckets = 0, strings = 0, shortest = -1, longest = -1;
	float mean = 0, variance = 0, deviation = 0;
	NHashedStringTable::GetInstance()->ReportStats(buckets, strings, shortest, longest, mean, variance, deviation);
	EXPECT_EQ(buckets, 1024);
	// NULL, the empty text and the name above are present even if this test runs alone.
	EXPECT_GE(strings, 3);
	// Holds as long as the whole program interns fewer than 1024 names, since at least one bucket
	// must then be empty.
	EXPECT_EQ(shortest, 0) << "most buckets are still empty";
	EXPECT_GE(longest, 1);
	EXPECT_FLOAT_EQ(mean, static_cast<float>(strings) / 1024.0f);
	// With one chain of length 0 and another of at least 1, the lengths can't all be equal.
	EXPECT_GT(variance, 0.0f);
	EXPECT_FLOAT_EQ(deviation, std::sqrt(variance));
}

// The child's checks are folded into its exit code, which the parent compares with 0. Their order
// matters: Instance is read right after the destroy, before any lookup can build a new table, and
// the stale id is tested before the name is interned again, since that could put the same text
// back under the old id. A stale id may also find some other entry, so only the old text counts as
// a failure. gNullStr and gEmptyStr keep working because the new table puts both texts at the head
// of their buckets again.
TEST(NHashedStringDeathTest, DestroyInstanceStartsAFreshTableWithNullFirst)
{
	// In a child process: destroying the table invalidates the ids every other test holds.
	EXPECT_EXIT(
	    {
		    const NHashedString before("ctbeforedestroy");
		    NHashedStringTable::DestroyInstance();
		    const bool gone = NHashedStringTable::Instance == nullptr;
		    const bool nullReads = std::strcmp(gNullStr.getString(), "NULL") == 0;
		    const bool emptyReads = std::strcmp(gEmptyStr.getString(), "") == 0;
		    const bool staleIsMissing = before.getID() == NHashedString::NullID || before.getString() == nullptr ||
		                                std::strcmp(before.getString(), "ctbeforedestroy") != 0;
		    const bool reinterned = std::strcmp(NHashedString("ctbeforedestroy").getString(), "ctbeforedestroy") == 0;
		    std::exit(gone && nullReads && emptyReads && staleIsMissing && reinterned ? 0 : 1);
	    },
	    ::testing::ExitedWithCode(0), "");
}
