/*
 * Pins down how NUtilVector grows, shrinks, copies and sorts, mostly as exact capacities. Capacity
 * doubles from one when a push finds the buffer full, and halves once when a removal brings the
 * count down to a quarter of it or less. MinCapacity and bNoShrink hold that back. The tests read
 * Count, Capacity and Data directly, so they also fix what stays in slots beyond the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NString.h"
#include "core/NUtilVector.h"

namespace
{
// An element with a resource, so that slot contents and resets are visible.
struct Tag
{
	std::string Text;
	bool operator==(const Tag& o) const { return Text == o.Text; }
};

// Empties the vector one element at a time and notes the capacity after each step. The vector
// still has its last buffer on return, which the caller tests next.
std::vector<uint32_t> CapacitiesWhileErasingFront(NUtilVector<int>& v)
{
	std::vector<uint32_t> caps;
	while (v.Count > 0)
	{
		v.erase(0, 1);
		caps.push_back(v.Capacity);
	}
	return caps;
}

// Negative, zero or positive, as the sort expects; the third argument is the user data, unused
// here.
int Ascending(const int* a, const int* b, void*)
{
	return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

struct Record
{
	int Key;
	// Order holds the position at which a record was pushed, so a stable sort can be told from one
	// that swaps equal keys.
	int Order;
};

int ByKey(const Record* a, const Record* b, void* calls)
{
	// The user data is an int counter that shows it was passed through.
	++*static_cast<int*>(calls);
	return a->Key - b->Key;
}
} // namespace

TEST(NUtilVector, DefaultIsEmptyAndPushesDoubleFromOne)
{
	NUtilVector<int> v;
	EXPECT_EQ(v.Count, 0u);
	EXPECT_EQ(v.Capacity, 0u);
	EXPECT_EQ(v.Data, nullptr);

	const uint32_t expected[] = {1, 2, 4, 4, 8};
	for (int i = 0; i < 5; ++i)
	{
		// Growth happens only when the buffer is full: the fourth push fits into 4, and the fifth
		// doubles it to 8.
		v.push(i * 10);
		EXPECT_EQ(v.Capacity, expected[i]) << "after push " << i + 1;
	}
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(v.Data[i], i * 10);
}

TEST(NUtilVector, ErasingHalvesOncePerRemovalAndReleasesAtZero)
{
	NUtilVector<int> v;
	for (int i = 0; i < 8; ++i)
		v.push(i);
	ASSERT_EQ(v.Capacity, 8u);
	// Counts 7..0 after each erase: halving at count 2 (8 -> 4), at 1 (4 -> 2), at 0 (2 -> 1).
	const std::vector<uint32_t> expected = {8, 8, 8, 8, 8, 4, 2, 1};
	EXPECT_EQ(CapacitiesWhileErasingFront(v), expected);
	ASSERT_NE(v.Data, nullptr);

	v.clear();
	EXPECT_EQ(v.Capacity, 0u) << "an empty vector of capacity 1 releases its buffer";
	EXPECT_EQ(v.Data, nullptr);
}

TEST(NUtilVector, EraseRangesOutsideTheCountDoNothing)
{
	NUtilVector<int> v;
	for (int i = 0; i < 4; ++i)
		v.push(i);
	struct
	{
		// A range that runs past the end is refused whole, not cut short. In the last two cases
		// start plus length wraps to 1 in 32 bits, so a test of the plain sum would let them
		// through.
		uint32_t start, n;
	} cases[] = {{4, 1}, {3, 2}, {0, 5}, {0xFFFFFFFFu, 2}, {2, 0xFFFFFFFFu}};
	for (const auto& c : cases)
	{
		v.erase(c.start, c.n);
		EXPECT_EQ(v.Count, 4u) << "erase(" << c.start << ", " << c.n << ")";
	}
	v.erase(1, 2);
	ASSERT_EQ(v.Count, 2u);
	EXPECT_EQ(v.Data[0], 0);
	EXPECT_EQ(v.Data[1], 3);
}

TEST(NUtilVector, ErasedSlotsAreResetAndSetSizeExposesLeftValues)
{
	NUtilVector<Tag> v;
	v.push({"a"});
	v.push({"b"});
	v.push({"c"});
	ASSERT_EQ(v.Capacity, 4u);

	v.setSize(1);
	EXPECT_EQ(v.Capacity, 4u) << "count 3 and 2 are above a quarter of 4";
	v.setSize(3);
	EXPECT_EQ(v.Data[1].Text, "b") << "slots left by setSize are shown again";
	EXPECT_EQ(v.Data[2].Text, "c");

	v.erase(0, 1);
	EXPECT_EQ(v.Data[0].Text, "b");
	EXPECT_EQ(v.Data[1].Text, "c");
	// The count is now 2, so this reads a slot beyond it; the slot still exists because the
	// capacity stays 4.
	EXPECT_EQ(v.Data[2].Text, "") << "the vacated slot is reset";
}

TEST(NUtilVector, SetSizeShrinkTestsTheCountBeforeTheDecrement)
{
	NUtilVector<int> v;
	v.setSize(8);
	ASSERT_EQ(v.Capacity, 8u);
	// Elements go one at a time. At count 2 the capacity falls from 8 to 4 and at count 1 from 4
	// to 2; count 0 is never tested. Erasing tests after the removal and so gets one step further.
	v.setSize(0);
	EXPECT_EQ(v.Capacity, 2u) << "halves at counts 2 and 1 only";
}

TEST(NUtilVector, NoShrinkKeepsCapacityAndClearingTheFlagHalvesOnce)
{
	NUtilVector<int> v;
	v.setNoShrink(true);
	for (int i = 0; i < 8; ++i)
		v.push(i);
	v.erase(0, 6);
	v.setSize(1);
	v.clear();
	EXPECT_EQ(v.Capacity, 8u);
	v.setNoShrink(false);
	EXPECT_EQ(v.Capacity, 4u) << "the halving rule runs once";
}

TEST(NUtilVector, MinCapacityAllocatesAtOnceAndBoundsHalving)
{
	NUtilVector<int> v;
	v.setNoShrink(true);
	v.setMinCapacity(64);
	EXPECT_EQ(v.Capacity, 64u);

	NUtilVector<int> w;
	for (int i = 0; i < 3; ++i)
		w.push(i);
	w.setMinCapacity(3);
	EXPECT_EQ(w.Capacity, 4u);
	// One call removes three elements but halves only once, from 4 to 2.
	w.erase(0, 3);
	EXPECT_EQ(w.Capacity, 2u) << "MinCapacity 3 < 4 lets an empty vector halve below the minimum";
	w.checkDeallocate();
	EXPECT_EQ(w.Capacity, 2u) << "2 does not exceed the minimum";

	NUtilVector<int> empty;
	empty.setMinCapacity(3);
	EXPECT_EQ(empty.Capacity, 2u) << "doubles to 4, then the halving rule runs once";
}

TEST(NUtilVector, InsertClampsTheIndexAndAcceptsOwnElements)
{
	NUtilVector<int> v;
	v.push(1);
	v.push(2);
	// An index beyond the count means the end, so 100 acts as 2.
	v.insert(9, 100);
	ASSERT_EQ(v.Count, 3u);
	EXPECT_EQ(v.Data[2], 9);
	// The capacity is 4, so nothing is reallocated, but shifting overwrites the slot the value
	// comes from. The value has to be saved before the shift.
	v.insert(v.Data[2], 0);
	EXPECT_EQ(v.Data[0], 9);
	EXPECT_EQ(v.Data[1], 1);

	NUtilVector<Tag> t;
	t.push({"x"});
	for (int i = 0; i < 6; ++i)
		t.push(t.Data[0]); // reallocates while the value comes from the old buffer
	for (uint32_t i = 0; i < t.Count; ++i)
		EXPECT_EQ(t.Data[i].Text, "x");
}

TEST(NUtilVector, PushUniqueEraseElementAndAppend)
{
	NUtilVector<int> v;
	v.pushUniqueElement(5);
	v.pushUniqueElement(6);
	v.pushUniqueElement(5);
	EXPECT_EQ(v.Count, 2u);
	v.eraseElement(7);
	EXPECT_EQ(v.Count, 2u);
	v.eraseElement(5);
	ASSERT_EQ(v.Count, 1u);
	EXPECT_EQ(v.Data[0], 6);

	// The number of elements to add has to be fixed before the first push, or the loop would run
	// after its own growth.
	v.append(v);
	ASSERT_EQ(v.Count, 2u) << "appending a vector to itself doubles it";
	EXPECT_EQ(v.Data[1], 6);
}

TEST(NUtilVector, AssignmentCopiesElementsMinimumAndFlag)
{
	NUtilVector<int> src;
	src.setMinCapacity(16);
	src.push(42);
	NUtilVector<int> dst;
	dst = src;
	EXPECT_EQ(dst.Count, 1u);
	// The minimum is copied along with the elements, so a single element still gets 16 slots.
	EXPECT_EQ(dst.Capacity, 16u);
	EXPECT_EQ(dst.MinCapacity, 16u);
	EXPECT_EQ(dst.Data[0], 42);

	NUtilVector<Tag> a;
	a.push({"one"});
	a.setNoShrink(true);
	NUtilVector<Tag> b(a);
	EXPECT_TRUE(b.bNoShrink);
	ASSERT_EQ(b.Count, 1u);
	EXPECT_EQ(b.Data[0].Text, "one");
	b = b;
	EXPECT_EQ(b.Data[0].Text, "one") << "self-assignment keeps the content";
}

TEST(NUtilVector, FreeKeepsPolicy)
{
	NUtilVector<int> v;
	v.setMinCapacity(4);
	v.setNoShrink(true);
	v.push(1);
	// Unlike clear, free drops the buffer even though bNoShrink is set.
	v.free();
	EXPECT_EQ(v.Data, nullptr);
	EXPECT_EQ(v.Count, 0u);
	EXPECT_EQ(v.Capacity, 0u);
	EXPECT_EQ(v.MinCapacity, 4u);
	EXPECT_TRUE(v.bNoShrink);
}

TEST(NUtilVector, StableSortKeepsEqualRecordsInOrder)
{
	NUtilVector<Record> v;
	const int keys[] = {3, 1, 2, 1, 3, 2, 1, 0, 2};
	for (int i = 0; i < 9; ++i)
		v.push({keys[i], i});
	int calls = 0;
	v.sort(ByKey, &calls, true);
	EXPECT_GT(calls, 0) << "user data reaches the comparison";
	for (uint32_t i = 1; i < v.Count; ++i)
	{
		// Keys must rise or stay equal; where they are equal, the push positions decide whether
		// the sort was stable.
		EXPECT_LE(v.Data[i - 1].Key, v.Data[i].Key);
		if (v.Data[i - 1].Key == v.Data[i].Key)
		{
			EXPECT_LT(v.Data[i - 1].Order, v.Data[i].Order) << "equal keys keep their order at " << i;
		}
	}
}

TEST(NUtilVector, SortOrdersStringsWithoutDisturbingThem)
{
	// Sorting swaps raw bytes; owned texts must come through intact either way.
	NUtilVector<NString> v;
	const char* words[] = {"pear", "apple", "fig", "kiwi", "banana", "cherry"};
	for (const char* w : words)
		v.push(NString(w));
	auto byText = [](const NString* a, const NString* b, void*) { return *a < *b ? -1 : (*b < *a ? 1 : 0); };
	for (bool stable : {false, true})
	{
		// Each round sorts a fresh copy, so the second sort does not start from sorted words.
		NUtilVector<NString> copy(v);
		// The plus sign turns the lambda, which captures nothing, into a plain function pointer.
		copy.sort(+byText, nullptr, stable);
		const char* sorted[] = {"apple", "banana", "cherry", "fig", "kiwi", "pear"};
		for (int i = 0; i < 6; ++i)
			EXPECT_STREQ(copy.Data[i].getString(), sorted[i]) << (stable ? "stable" : "quick") << " at " << i;
	}
	NUtilVector<int> empty;
	empty.sort(Ascending, nullptr, false); // no buffer: nothing happens
	EXPECT_EQ(empty.Data, nullptr);
}
