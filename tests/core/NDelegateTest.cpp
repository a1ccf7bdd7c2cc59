/*
 * Checks the multicast delegate and QuickSort. A delegate calls the plain function pointers in its
 * Functions list in order, passes the same arguments to each and returns the last result, or
 * DefaultResult when nothing ran. The helper functions can't capture anything, so they report
 * through file-level variables, which the tests reset before use. The sort tests compare with
 * std::sort first and then pin down the exact order of equal keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/NDelegate.h"
#include "core/NSort.h"

namespace
{
bool ReturnTrue(int)
{
	return true;
}
bool ReturnFalse(int)
{
	return false;
}

std::vector<int> gCalls;
int Record1(int v)
{
	gCalls.push_back(1);
	return v + 1;
}
int Record2(int v)
{
	gCalls.push_back(2);
	return v + 2;
}

// Lets AppendsSecond reach the delegate that is calling it; it must be set before the call.
NDelegate<VOID_TYPE, int>* gSelfGrowing = nullptr;
int gSecondRuns = 0;
void Second(int)
{
	++gSecondRuns;
}
void AppendsSecond(int)
{
	gSelfGrowing->Functions.push(Second);
}

void AddTo(int& total, int amount)
{
	total += amount;
}

// Comparing instead of subtracting avoids overflow for ints that lie far apart. The last parameter
// is the caller's context pointer, unused here.
int Ascending(const int* a, const int* b, void*)
{
	return *a < *b ? -1 : (*a > *b ? 1 : 0);
}
} // namespace

TEST(NDelegate, ResultIsTheLastFunctionsOrTheDefault)
{
	NDelegate<bool, int> d;
	EXPECT_FALSE(d(1)) << "no functions: the zeroed default";
	d.DefaultResult = true;
	EXPECT_TRUE(d(1));
	d.DefaultResult = false;
	d.Functions.push(ReturnTrue);
	d.Functions.push(ReturnFalse);
	EXPECT_FALSE(d(1)) << "the last function's result wins";
}

TEST(NDelegate, SkipsNullEntriesAndCallsInOrder)
{
	gCalls.clear();
	NDelegate<int, int> d;
	d.Functions.push(Record1);
	d.Functions.push(nullptr);
	d.Functions.push(Record2);
	d.Functions.push(Record1);
	// The final Record1 receives the original 10, not the 12 that Record2 returned; results are
	// not chained.
	EXPECT_EQ(d(10), 11);
	EXPECT_EQ(gCalls, (std::vector<int>{1, 2, 1}));

	NDelegate<int, int> copy;
	copy = d;
	// The copy keeps the null entry: nulls are skipped when called, not removed.
	EXPECT_EQ(copy.Functions.Count, 4u);
}

TEST(NDelegate, FunctionsAppendedDuringACallRunInThatCall)
{
	NDelegate<VOID_TYPE, int> d;
	gSelfGrowing = &d;
	gSecondRuns = 0;
	d.Functions.push(AppendsSecond);
	// AppendsSecond runs at index 0 and adds Second at index 1. The loop therefore has to read the
	// count and the array afresh on each step, since the push may also move the storage.
	d(0);
	EXPECT_EQ(gSecondRuns, 1);
	gSelfGrowing = nullptr;
}

TEST(NDelegate, ReferenceArgumentsStayReferences)
{
	NDelegate<VOID_TYPE, int&, int> d;
	d.Functions.push(AddTo);
	d.Functions.push(AddTo);
	int total = 0;
	d(total, 5);
	// Had the arguments been copied on the way through, total would still be 0.
	EXPECT_EQ(total, 10);
}

TEST(QuickSort, OrdersAsSpecifiedCases)
{
	struct Case
	{
		const char* Name;
		std::vector<int> In;
	} cases[] = {
	    {"empty", {}},
	    {"one", {7}},
	    {"three", {3, 1, 2}},
	    {"sorted", {1, 2, 3, 4, 5, 6}},
	    {"reversed", {9, 8, 7, 6, 5, 4, 3, 2, 1}},
	    {"duplicates", {2, 2, 1, 2, 1, 3, 3, 1, 2}},
	    {"all equal", {4, 4, 4, 4}},
	};
	for (Case& c : cases)
	{
		std::vector<int> expected = c.In;
		std::sort(expected.begin(), expected.end());
		QuickSort(c.In.data(), static_cast<uint32_t>(c.In.size()), Ascending, nullptr);
		EXPECT_EQ(c.In, expected) << c.Name;
	}
}

TEST(QuickSort, PivotIsTheMiddleElementAndEqualsStayRight)
{
	// Records (key, id): with the middle pivot, equal keys move right of it. The expected order comes
	// from tracing the documented partition by hand.
	struct R
	{
		int Key, Id;
	};
	R items[] = {{1, 0}, {1, 1}, {0, 2}};
	auto byKey = [](const R* a, const R* b, void*) { return a->Key - b->Key; };
	// The unary plus turns the captureless lambda into a function pointer, because template
	// deduction does not apply that conversion by itself.
	QuickSort(items, 3, +byKey, nullptr);
	// mid 1 swaps with last: (1,0) (0,2) (1,1); pivot (1,1); (0,2) goes left: k=1 -> (0,2) (1,0) (1,1);
	// pivot swaps with k=1: (0,2) (1,1) (1,0).
	EXPECT_EQ(items[0].Id, 2);
	EXPECT_EQ(items[1].Id, 1);
	EXPECT_EQ(items[2].Id, 0);
}
