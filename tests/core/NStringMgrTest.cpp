/*
 * Checks formatted temporary texts and several text helpers. Text formats into a buffer that stays
 * readable until the pool of its thread is emptied: update does that for the calling thread,
 * UpdateThread lets a worker do it for itself, and DestroyInstance also empties the caller's pool.
 * Pointers are therefore read before the update that ends their life. The worker test hands
 * control back and forth through a mutex, a condition variable and a stage number.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "core/NStringMgr.h"

TEST(NStringMgr, TextLivesUntilItsThreadsUpdate)
{
	// Empties what earlier tests left in this thread's pool, so the count of 2 below is exact.
	NStringMgr::GetInstance()->update();
	const char* first = Text("%d-%s", 42, "x");
	const char* second = Text("%05.1f", 2.25);
	EXPECT_STREQ(first, "42-x") << "still readable after a further Text";
	// 2.25 is exact in binary, so one decimal is a tie and rounds to the even digit; width 5 adds
	// the zeros.
	EXPECT_STREQ(second, "002.2");
	EXPECT_EQ(NStringMgr::GetThreadTextCount(), 2u);
	NStringMgr::GetInstance()->update();
	EXPECT_EQ(NStringMgr::GetThreadTextCount(), 0u) << "the frame's update frees them";
}

TEST(NStringMgr, EmptyFormatGivesAOneByteBuffer)
{
	const char* empty = Text("%s", "");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty[0], 0);
	const char* fromNull = Text(nullptr);
	ASSERT_NE(fromNull, nullptr);
	EXPECT_EQ(fromNull[0], 0);
	NStringMgr::GetInstance()->update();
}

TEST(NStringMgr, TextEndingInACutImageCodeIsMeasuredToItsZero)
{
	// "%s" stops at the first zero byte, so formatting a text that holds an image code with zero id bytes
	// leaves the code cut at the end. An NString rebuilt from the result ends at that zero byte.
	const char code[] = {0x7F, 5, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0};
	const struct
	{
		const char* Label;
		const char* Formatted;
		std::string Kept; // the bytes before the text's zero byte
	} cases[] = {
	    {"a 0x7F as the last byte", Text("%s\x7F", "ab"), "ab\x7F"},
	    {"a code cut at its first zero byte", Text("[%s", code), "[\x7F\x05"},
	};
	for (const auto& c : cases)
	{
		const NString rebuilt(c.Formatted);
		ASSERT_EQ(rebuilt.GetLength(), static_cast<int>(c.Kept.size())) << c.Label;
		EXPECT_EQ(std::string(rebuilt.getString(), size_t(rebuilt.GetLength())), c.Kept) << c.Label;
	}
	// The update has to wait until the loop is done, because the table holds pointers into the
	// pool.
	NStringMgr::GetInstance()->update();
}

TEST(NStringMgr, ManagerIsCreatedOnFirstUseAndCounted)
{
	NStringMgr::DestroyInstance();
	EXPECT_EQ(NStringMgr::Instance, nullptr);
	const int before = NStringMgr::InitCount;
	(void)Text("x");
	EXPECT_NE(NStringMgr::Instance, nullptr);
	EXPECT_EQ(NStringMgr::InitCount, before + 1);
	NStringMgr::DestroyInstance();
	EXPECT_EQ(NStringMgr::GetThreadTextCount(), 0u) << "deleting the manager frees the calling thread's texts";
}

// A worker's texts survive the main thread's frame update; the worker frees them itself.
TEST(NStringMgr, MainThreadUpdateLeavesWorkerTextsAlone)
{
	std::mutex mutex;
	std::condition_variable changed;
	// Stage 0 means the worker has yet to format, 1 that its text exists, 2 that the main thread
	// has updated.
	int stage = 0;
	std::string seenAfterUpdate;
	uint32_t countAfterUpdate = 0;
	// Starts at a value other than the expected 0, so a worker that stored no count would fail.
	uint32_t countAfterOwnUpdate = 99;

	std::thread worker(
	    [&]
	    {
		    const char* mine = Text("worker %d", 7);
		    {
			    std::unique_lock<std::mutex> lock(mutex);
			    stage = 1;
			    changed.notify_all();
			    // wait releases the mutex while it sleeps, which lets the main thread take it; the
			    // predicate covers spurious wakeups.
			    changed.wait(lock, [&] { return stage == 2; });
		    }
		    // The main thread's update has run by now.
		    seenAfterUpdate = mine;
		    countAfterUpdate = NStringMgr::GetThreadTextCount();
		    NStringMgr::UpdateThread();
		    countAfterOwnUpdate = NStringMgr::GetThreadTextCount();
	    });

	{
		std::unique_lock<std::mutex> lock(mutex);
		changed.wait(lock, [&] { return stage == 1; });
	}
	(void)Text("main");
	NStringMgr::GetInstance()->update();
	EXPECT_EQ(NStringMgr::GetThreadTextCount(), 0u);
	{
		std::lock_guard<std::mutex> lock(mutex);
		stage = 2;
		changed.notify_all();
	}
	// join orders the worker's writes before the reads below, which take no lock.
	worker.join();
	EXPECT_EQ(seenAfterUpdate, "worker 7");
	EXPECT_EQ(countAfterUpdate, 1u) << "the worker's pool was not emptied by the main thread";
	EXPECT_EQ(countAfterOwnUpdate, 0u);
}

TEST(NStringMgr, ManyThreadsFormatAtOnce)
{
	std::thread threads[4];
	bool ok[4] = {};
	for (int t = 0; t < 4; ++t)
	{
		threads[t] = std::thread(
		    [t, &ok]
		    {
			    bool good = true;
			    for (int round = 0; round < 20; ++round)
			    {
				    const char* texts[50];
				    // The batch of 50 is formatted before the first comparison, so a buffer reused
				    // too early would show up. For t = 2, round = 3, i = 4 the text is 2:3:4.
				    for (int i = 0; i < 50; ++i)
					    texts[i] = Text("%d:%d:%d", t, round, i);
				    for (int i = 0; i < 50; ++i)
					    good = good && std::string(texts[i]) ==
					                       std::to_string(t) + ":" + std::to_string(round) + ":" + std::to_string(i);
				    NStringMgr::UpdateThread();
			    }
			    ok[t] = good;
		    });
	}
	for (int i = 0; i < 200; ++i)
	{
		(void)Text("main %d", i);
		NStringMgr::GetInstance()->update();
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < 4; ++t)
		EXPECT_TRUE(ok[t]) << "thread " << t;
}

TEST(TextUtilities, Stristr)
{
	const char* text = "hello world";
	EXPECT_EQ(stristr(text, "WORLD"), text + 6);
	EXPECT_EQ(stristr(text, "lo W"), text + 3);
	EXPECT_EQ(stristr(text, ""), text);
	EXPECT_EQ(stristr(text, "worlds"), nullptr) << "runs past the text";
	EXPECT_EQ(stristr("ab", "abc"), nullptr) << "longer than the text";
	EXPECT_EQ(stristr(text, "xyz"), nullptr);
	const char* repeated = "aaab";
	// The match at 0 fails at the third character, and the search resumes at 1 rather than after
	// the matched part.
	EXPECT_EQ(stristr(repeated, "AAB"), repeated + 1) << "restarts after a partial match";
}

TEST(TextUtilities, HexCharToInt)
{
	const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'f', 15},
	                                      {'F', 15}, {'g', -1}, {'x', -1}, {' ', -1}};
	for (const auto& [c, value] : cases)
		EXPECT_EQ(HexCharToInt(c), value) << c;
}

TEST(TextUtilities, StripNonAlphanumeric)
{
	char text[] = "Ab-C_9 z!";
	// Letters are lower-cased and the underscore stays. The source takes 10 bytes with its zero,
	// so 6 characters leave 4 zero bytes. This call comes first because the inline form overwrites
	// text.
	char* copy = StripNonAlphanumeric_Alloc(text);
	EXPECT_STREQ(copy, "abc_9z");
	EXPECT_EQ(std::memcmp(copy, "abc_9z\0\0\0\0", 10), 0) << "the rest of the array is zero";
	delete[] copy;
	StripNonAlphanumeric_Inline(text);
	EXPECT_STREQ(text, "abc_9z");
	EXPECT_EQ(std::memcmp(text, "abc_9z\0\0\0\0", 10), 0);
}

TEST(TextUtilities, RomanNumerals)
{
	// Numbers outside 1-3999 give an empty numeral. 1994 is M, CM, XC and IV, seven characters.
	const std::pair<int, const char*> cases[] = {{1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {3888, "MMMDCCCLXXXVIII"},
	                                             {1, "I"},          {40, "XL"},          {0, ""},
	                                             {-5, ""},          {4000, ""},          {2024, "MMXXIV"}};
	for (const auto& [number, numeral] : cases)
	{
		const NString roman = RomanNumeral(number);
		EXPECT_STREQ(roman.getString(), numeral) << number;
		EXPECT_EQ(roman.GetLength(), static_cast<int>(std::strlen(numeral))) << number;
	}
	EXPECT_EQ(TotalRomanNumeralChars(1994), 7);
	EXPECT_EQ(TotalRomanNumeralChars(0), 0);
	EXPECT_EQ(TotalRomanNumeralChars(-12), 0);
	EXPECT_EQ(RomanNumeralChars(8), 4);
}
