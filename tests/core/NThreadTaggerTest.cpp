/*
 * Runs the thread tagger against real SDL threads and checks its tags, counts, names and texts
 * while each worker is held at a known point. A worker records what the tagger tells it, posts one
 * semaphore and blocks on another, so the test thread can look at a steady state before letting it
 * go. The tests share the static tagger instance, which the fixture replaces before each one and
 * deletes afterwards. The later cases shut the tagger down or replace it, in one of them while a
 * worker is still running.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

#include "core/NHashedString.h"
#include "core/NPlatform.h"
#include "core/NThreadTagger.h"

namespace
{
// A worker that reports what it sees of itself, then waits until the test lets it finish.
struct GatedWork
{
	// Both gates start at zero, so each wait blocks until the other side has posted.
	SDL_sem* Running = SDL_CreateSemaphore(0);
	SDL_sem* Go = SDL_CreateSemaphore(0);
	uint32_t ID = 0;
	NHashedString Name;
	bool bMain = true;
	int Result = 7;

	// A worker uses both gates through its data pointer, so it must be past its wait on Go before
	// this object leaves scope.
	~GatedWork()
	{
		SDL_DestroySemaphore(Running);
		SDL_DestroySemaphore(Go);
	}
};

// Asks about thread 0, which the tagger takes as the calling thread, so the answers are about the
// worker itself.
int RunGated(void* data)
{
	GatedWork* work = static_cast<GatedWork*>(data);
	work->ID = NThreadTagger::GetCurrentThreadID();
	// Reads the static directly because GetInstance would make a tagger if there were none.
	if (NThreadTagger* tagger = NThreadTagger::Instance)
	{
		work->Name = tagger->GetThreadName(0);
		work->bMain = tagger->IsMainThread(0);
	}
	// Posted after the fields are written: once the test has waited on Running, it can read them
	// without a race.
	SDL_SemPost(work->Running);
	SDL_SemWait(work->Go);
	return work->Result;
}

// Yields until done() is true, as the shutdown wait does; false when ten seconds pass first, so a
// fault fails the test instead of hanging it.
template <class Done> bool YieldUntil(Done done)
{
	// Unsigned subtraction keeps the elapsed time right even if the tick counter wraps during the
	// wait.
	const Uint32 start = SDL_GetTicks();
	while (!done())
	{
		if (SDL_GetTicks() - start > 10000)
			return false;
		SDL_Delay(0);
	}
	return true;
}

// Builds the text a tag should hold: "Worker" with id 12 gives "Worker [12]".
std::string Tagged(const char* name, uint32_t id)
{
	char text[128];
	std::snprintf(text, sizeof(text), "%s [%d]", name, static_cast<int>(id));
	return text;
}

class NThreadTaggerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Deleting null does nothing, so this also works when no tagger exists yet.
		delete NThreadTagger::Instance;
		NThreadTagger::Instance = nullptr;
		Tagger = NThreadTagger::GetInstance();
	}
	void TearDown() override
	{
		delete NThreadTagger::Instance;
		NThreadTagger::Instance = nullptr;
	}
	// A plain alias of the instance made in SetUp; it dangles once a test deletes
	// NThreadTagger::Instance.
	NThreadTagger* Tagger = nullptr;
};
} // namespace

TEST_F(NThreadTaggerTest, WorkerIsTaggedWhileItRunsAndUntaggedWhenItReturns)
{
	EXPECT_EQ(Tagger->GetThreadCount(), 1);
	EXPECT_FALSE(NThreadTagger::ThreadsAreActive());

	GatedWork work;
	NThread* thread = Tagger->CreateTaggedThread(&RunGated, &work, "Worker");
	ASSERT_NE(thread, nullptr);
	SDL_SemWait(work.Running);

	// Two tags: the main thread's, present from the start, and the worker's.
	EXPECT_EQ(Tagger->GetThreadCount(), 2);
	EXPECT_TRUE(NThreadTagger::ThreadsAreActive());
	EXPECT_NE(work.ID, NThreadTagger::GetCurrentThreadID()) << "kernel ids differ between live threads";
	EXPECT_EQ(work.Name, NHashedString(Tagged("Worker", work.ID).c_str(), false))
	    << "the tag was registered before the function ran";
	EXPECT_FALSE(work.bMain);
	EXPECT_EQ(Tagger->GetThreadName(work.ID), work.Name);
	EXPECT_TRUE(Tagger->IsMainThread(0));

	SDL_SemPost(work.Go);
	int result = 0;
	// The join must come before the count is read, because the tag is removed on the worker's own
	// thread after RunGated returns.
	result = NThreadWait(thread);
	EXPECT_EQ(result, 7) << "the function's result is the thread's result";
	EXPECT_EQ(Tagger->GetThreadCount(), 1);
	EXPECT_FALSE(NThreadTagger::ThreadsAreActive());
	// The id outlives its thread, but a lookup with it now finds no tag.
	EXPECT_EQ(Tagger->GetThreadName(work.ID), gNullStr);
}

TEST_F(NThreadTaggerTest, DetailTexts)
{
	const uint32_t self = NThreadTagger::GetCurrentThreadID();
	EXPECT_EQ(std::string(Tagger->GetDebugThreadDetails().getString()),
	          Tagged("Main Thread", self) + " (MAIN) (CURRENT)\n");

	GatedWork work;
	// A null name is allowed and shows up as "Unnamed Thread".
	NThread* thread = Tagger->CreateTaggedThread(&RunGated, &work, nullptr);
	ASSERT_NE(thread, nullptr);
	SDL_SemWait(work.Running);

	const std::string main = Tagged("Main Thread", self);
	const std::string worker = Tagged("Unnamed Thread", work.ID);
	// Ascending id order.
	const bool bMainFirst = self < work.ID;
	// With main id 10 and worker id 12 the main line comes first; with worker id 8 the worker's
	// does. The flags stay with the main line either way.
	const std::string expectedDebug =
	    bMainFirst ? main + " (MAIN) (CURRENT)\n" + worker + "\n" : worker + "\n" + main + " (MAIN) (CURRENT)\n";
	EXPECT_EQ(std::string(Tagger->GetDebugThreadDetails().getString()), expectedDebug);

	char* details = NThreadTagger::AllocThreadDetails();
	// Unlike the debug text, this one has no flags and no newline after the last entry.
	const std::string expectedAlloc =
	    bMainFirst ? "Thread tagger:\n" + main + "\n" + worker : "Thread tagger:\n" + worker + "\n" + main;
	EXPECT_EQ(std::string(details), expectedAlloc);
	// The caller owns the returned array and frees it with delete[].
	delete[] details;

	SDL_SemPost(work.Go);
	NThreadWait(thread);

	delete NThreadTagger::Instance;
	EXPECT_EQ(NThreadTagger::Instance, nullptr);
	// Works without an instance, and the fixed text is again an array the caller must free.
	details = NThreadTagger::AllocThreadDetails();
	EXPECT_STREQ(details, "Thread tagger: Shut down.");
	delete[] details;
	EXPECT_FALSE(NThreadTagger::ThreadsAreActive()) << "no tagger, no active threads";
}

TEST_F(NThreadTaggerTest, UntaggedThreadHasNoNameAndAddsNoTag)
{
	GatedWork work;
	// Started through SDL directly, so nothing registers a tag for it.
	SDL_Thread* thread = SDL_CreateThread(&RunGated, "plain", &work);
	ASSERT_NE(thread, nullptr);
	SDL_SemWait(work.Running);
	EXPECT_EQ(work.Name, gNullStr);
	EXPECT_EQ(Tagger->GetThreadCount(), 1);
	SDL_SemPost(work.Go);
	SDL_WaitThread(thread, nullptr);
}

TEST_F(NThreadTaggerTest, MainTagCanBeRemovedAndLongNamesAreCut)
{
	// 100 characters overflow the tag on their own, so the id suffix is cut off too and 63
	// characters plus the terminator remain.
	const std::string longName(100, 'n');
	GatedWork work;
	NThread* thread = Tagger->CreateTaggedThread(&RunGated, &work, longName.c_str());
	ASSERT_NE(thread, nullptr);
	SDL_SemWait(work.Running);
	const char* name = work.Name.getString();
	ASSERT_NE(name, nullptr);
	EXPECT_EQ(std::strlen(name), sizeof(NThreadTag::Name) - 1) << "cut to the tag's 64 bytes";
	EXPECT_EQ(std::string(NThreadTagger::PreName).substr(0, 15), "nnnnnnnnnnnnnnn");
	SDL_SemPost(work.Go);
	NThreadWait(thread);

	// The worker is joined by now, so removing the main tag takes the count from one to zero.
	Tagger->UntagMainThread();
	EXPECT_FALSE(Tagger->IsMainThread(0)) << "no main tag";
	EXPECT_EQ(Tagger->GetThreadCount(), 0);
	EXPECT_EQ(Tagger->MainTag, nullptr);
}

TEST_F(NThreadTaggerTest, ShutdownWaitEndsWhenOnlyTheMainTagIsLeft)
{
	// Detached workers, as the engine's are: nothing joins them, the wait sees only the tags.
	GatedWork works[3];
	for (GatedWork& work : works)
	{
		NThread* thread = Tagger->CreateTaggedThread(&RunGated, &work, "Worker");
		ASSERT_NE(thread, nullptr);
		// The handle must not be used after detaching; from here the tag count alone shows when a
		// worker is done.
		NThreadDetach(thread);
		SDL_SemWait(work.Running);
	}
	EXPECT_EQ(Tagger->GetThreadCount(), 4);

	// Let two finish: the wait must still see the third.
	SDL_SemPost(works[0].Go);
	SDL_SemPost(works[1].Go);
	// The two workers may finish in either order, so the test polls until the count falls from
	// four to two.
	EXPECT_TRUE(YieldUntil([&] { return Tagger->GetThreadCount() <= 2; }));
	EXPECT_TRUE(NThreadTagger::ThreadsAreActive());
	EXPECT_EQ(Tagger->GetThreadName(works[2].ID), NHashedString(Tagged("Worker", works[2].ID).c_str(), false));

	SDL_SemPost(works[2].Go);
	ASSERT_TRUE(YieldUntil([] { return !NThreadTagger::ThreadsAreActive(); }));
	EXPECT_EQ(Tagger->GetThreadCount(), 1);
	EXPECT_TRUE(Tagger->IsMainThread(0)) << "only the main thread's tag is left";
	// Each function returned before its tag went, so the gates may go now.
}

TEST_F(NThreadTaggerTest, WrapperFinishingAfterTheTaggerIsGoneFreesOnlyItsOwnTag)
{
	// With a fresh tagger made meanwhile, and with none at all (the wrapper then only frees its tag).
	for (const bool bFresh : {true, false})
	{
		// Round one uses the tagger from SetUp and round two the fresh one round one left behind,
		// so this acts only if the rounds are reordered.
		if (NThreadTagger::Instance == nullptr)
			NThreadTagger::GetInstance();
		GatedWork work;
		NThread* thread = NThreadTagger::Instance->CreateTaggedThread(&RunGated, &work, "Late");
		ASSERT_NE(thread, nullptr);
		SDL_SemWait(work.Running);

		// The teardown goes ahead while the worker still runs.
		delete NThreadTagger::Instance;
		EXPECT_EQ(NThreadTagger::Instance, nullptr);
		NThreadTagger* fresh = bFresh ? NThreadTagger::GetInstance() : nullptr;
		if (fresh != nullptr)
		{
			// Just the new main tag: the running worker was registered with the deleted tagger and
			// is not carried over.
			EXPECT_EQ(fresh->GetThreadCount(), 1);
		}

		// The wrapper now finishes after the tagger that created its tag has gone.
		SDL_SemPost(work.Go);
		int result = 0;
		result = NThreadWait(thread);
		EXPECT_EQ(result, 7);
		if (fresh != nullptr)
		{
			EXPECT_EQ(fresh->GetThreadCount(), 1) << "the late wrapper leaves the new tagger's tags alone";
			EXPECT_TRUE(fresh->IsMainThread(0));
		}
		else
		{
			EXPECT_FALSE(NThreadTagger::ThreadsAreActive()) << "no tagger";
		}
	}
}
