// The subroutine manager's scheduling: one-shots, refused names, start requests made while it is
// busy, update masks and priorities, and subroutines finished from inside its own passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SubroutineTestSupport.h"
#include "input/NInputBlocker.h"
#include "support/LogCapture.h"
#include "ui/NSubroutineMgr.h"

using namespace subroutinetest;

namespace
{

// Each test hands recording subroutines to the manager and compares the log they leave with the
// expected sequence. Make builds a subroutine that writes to Events, and Run registers it under
// its own tag, so names in the log and names in the manager agree. Events is shared by all
// subroutines of a test, which lets one comparison check the order between them as well as the
// calls on each. Tests clear it after the setup so that only the step under test is compared. The
// manager is a singleton, destroyed and created again around every test.
class SubroutineMgrTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NSubroutineMgr::DestroyInstance();
		Mgr = NSubroutineMgr::GetInstance();
		Events.clear();
	}
	// Runs while Events still exists, because subroutines the manager still holds log their
	// deletion into it.
	void TearDown() override { NSubroutineMgr::DestroyInstance(); }

	// A recorded subroutine (no time limit) logging into Events.
	CountingSubroutine* Make(const char* tag, uint8_t mask = 2, int priority = -1)
	{
		CountingSubroutine* s = new CountingSubroutine(tag, Events);
		s->updateMask = mask;
		s->defaultPriority = priority;
		return s;
	}
	// With the default of -1 the manager falls back on the priority Make stored in
	// defaultPriority. Any name still running is refused, so a tag can be reused only after its
	// subroutine has ended.
	void Run(CountingSubroutine* s, int priority = -1) { Mgr->RunSubroutine(s, N(s->Tag.c_str()), priority); }

	NSubroutineMgr* Mgr = nullptr;
	std::vector<std::string> Events;
};

} // namespace

TEST_F(SubroutineMgrTest, TimeLimitWithinATenThousandthIsAOneShot)
{
	struct Case
	{
		float limit;
		bool recorded;
	};
	// The bound is inclusive on both sides of zero: 0.0001 and -0.0001 are one-shots, 0.00011 is
	// recorded. NaN lands with the one-shots, while -1 is as far from zero as any other limit and
	// is recorded.
	const Case cases[] = {{0.0f, false},    {0.0001f, false}, {-0.0001f, false}, {NAN, false},
	                      {0.00011f, true}, {-1.0f, true},    {2.0f, true}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "time limit " << c.limit);
		Events.clear();
		CountingSubroutine* s = Make("a");
		s->timeLimit = c.limit;
		// RunSubroutine reads the limit, so it has to be set first. For a one-shot s is already
		// deleted when this returns, which is why the checks below go by name and log.
		Run(s);
		EXPECT_EQ(Mgr->IsSubroutineRunning(N("a")), c.recorded);
		if (c.recorded)
			EXPECT_EQ(Events, (std::vector<std::string>{"a:init"}));
		else
			EXPECT_EQ(Events, (std::vector<std::string>{"a:init", "a:deinit(false)", "a:deleted"}))
			    << "initialised, ended by itself and deleted inside RunSubroutine";
		// Frees the name for the next case, which would otherwise be refused. For a one-shot there
		// is nothing left to finish.
		Mgr->FinishSubroutine(N("a"));
	}
}

TEST_F(SubroutineMgrTest, NamesResolveAndARunningNameRefusesASecond)
{
	// Must be listening before the refusals below, as their messages are read from it.
	testsupport::NLogCapture log;
	CountingSubroutine* first = Make("first");
	first->defaultName = N("Card");
	first->defaultPriority = 7;
	Mgr->RunSubroutine(first, gNullStr, -1);
	ASSERT_NE(Mgr->GetRecordWithName(N("Card")), nullptr) << "the null name takes the default name";
	EXPECT_EQ(Mgr->GetRecordWithName(N("Card"))->priority, 7) << "a negative priority takes the default";
	EXPECT_EQ(Mgr->GetSubroutine(N("card")), first) << "names match ignoring case";

	CountingSubroutine* second = Make("second");
	// Ownership passes to the manager even though the name is taken, so the test never deletes
	// second or nameless itself.
	Mgr->RunSubroutine(second, N("Card"), 1);
	CountingSubroutine* nameless = Make("nameless");
	Mgr->RunSubroutine(nameless, gNullStr, 1);
	// A null subroutine leaves no trace: one record remains below, and Free reports no further
	// deletion.
	Mgr->RunSubroutine(nullptr, N("Card"), 1);

	EXPECT_EQ(Events, (std::vector<std::string>{"first:init"})) << "refused subroutines are not initialised";
	EXPECT_EQ(Mgr->GetSubroutine(N("Card")), first);
	EXPECT_EQ(Mgr->records.Count, 1u);
	const std::string text = log.Text();
	EXPECT_NE(text.find("Dev Error: Subroutine Card was refused"), std::string::npos) << text;
	EXPECT_NE(text.find("Dev Error: A subroutine without a name was refused."), std::string::npos) << text;

	// The manager keeps the refused ones (the caller handed them over) and frees them with the rest.
	Events.clear();
	// The running one is ended with Deinit(true) before its deletion. The refused ones follow in
	// the order they were refused and, never having been initialised, get no Deinit.
	Mgr->Free();
	EXPECT_EQ(Events,
	          (std::vector<std::string>{"first:deinit(true)", "first:deleted", "second:deleted", "nameless:deleted"}));
	EXPECT_EQ(Mgr->refused.Count, 0u);
}

TEST_F(SubroutineMgrTest, MasksChooseThePassesAndPrioritiesTheOrder)
{
	// Started in an order that matches neither masks nor priorities, so the expected lists can
	// come only from sorting by ascending priority: 1, 3, 5, 9.
	Run(Make("mask4", 4, 5));
	Run(Make("mask2", 2, 9));
	Run(Make("mask3", 3, 1));
	Run(Make("mask1", 1, 3));
	struct Case
	{
		unsigned char pass;
		std::vector<std::string> updated;
	};
	// A subroutine is updated when its mask shares a bit with the pass. Mask 3 holds bits 1 and 2,
	// so it appears in passes 1 and 2 but not in pass 4; pass 7 reaches all four.
	const Case cases[] = {
	    {4, {"mask4:update"}},
	    {2, {"mask3:update", "mask2:update"}},
	    {1, {"mask3:update", "mask1:update"}},
	    {7, {"mask3:update", "mask1:update", "mask4:update", "mask2:update"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "pass mask " << (int)c.pass);
		Events.clear();
		Mgr->Update(1.0f, 0.25f, c.pass);
		EXPECT_EQ(Events, c.updated);
	}
}

TEST_F(SubroutineMgrTest, StartsMadeDuringAPassRunAfterIt)
{
	// "a" ends by itself in its first update; its Deinit starts a successor under its own name, and
	// its Update starts "c". Both must wait until "b" has been updated and "a" removed.
	CountingSubroutine* a = Make("a", 2, 0);
	// Equal to the step passed to Update below, so the first update already reaches the limit.
	a->timeLimit = 0.25f;
	a->OnUpdate = [this] { Mgr->RunSubroutine(Make("c", 2, 5), N("c"), -1); };
	// The name "a" is the one a running record would cause to be refused, so this request depends
	// on being queued. Deinit comes after Update, which puts it behind "c" in the queue.
	a->OnDeinit = [this](bool) { Mgr->RunSubroutine(Make("a2", 2, 0), N("a"), -1); };
	Run(a);
	Run(Make("b", 2, 1));
	Events.clear();
	Mgr->Update(0.25f, 0.25f, 2);
	EXPECT_EQ(Events,
	          (std::vector<std::string>{"a:update", "a:deinit(false)", "a:deleted", "b:update", "c:init", "a2:init"}));
	EXPECT_FALSE(Mgr->isUpdating);
	EXPECT_EQ(Mgr->deferred.Count, 0u);
	ASSERT_NE(Mgr->GetSubroutine(N("a")), nullptr);
	EXPECT_EQ(static_cast<CountingSubroutine*>(Mgr->GetSubroutine(N("a")))->Tag, "a2")
	    << "the successor reuses the name of the one it follows";
}

TEST_F(SubroutineMgrTest, ElapsedTimeEqualToTheLimitFinishes)
{
	CountingSubroutine* s = Make("timed");
	// 0.25 and 0.5 are exact in binary floating point, so two steps add up to precisely the limit
	// and the test really hits the equal case.
	s->timeLimit = 0.5f;
	Run(s);
	Mgr->Update(0.25f, 0.25f, 2);
	EXPECT_EQ(s->elapsedTime, 0.25f);
	EXPECT_TRUE(Mgr->IsSubroutineRunning(N("timed")));
	Events.clear();
	Mgr->Update(0.5f, 0.25f, 2);
	// Deinit(false) marks an end by its own time limit, where an end requested through the manager
	// passes true. From this update on s is deleted.
	EXPECT_EQ(Events, (std::vector<std::string>{"timed:update", "timed:deinit(false)", "timed:deleted"}));
	EXPECT_FALSE(Mgr->IsSubroutineRunning(N("timed")));
}

TEST_F(SubroutineMgrTest, FinishAllKillsOrStartsTheQueue)
{
	for (bool kill : {true, false})
	{
		SCOPED_TRACE(kill ? "kill the queue" : "start the queue");
		Events.clear();
		Run(Make("running"));
		Mgr->DeferSubroutine(Make("queued"), N("queued"), -1);
		// The flag decides only about the queue; the running subroutine gets Deinit(true) either
		// way.
		Mgr->FinishAllSubroutines(kill);
		if (kill)
			EXPECT_EQ(Events, (std::vector<std::string>{"running:init", "running:deinit(true)", "running:deleted",
			                                            "queued:deleted"}))
			    << "queued subroutines go without Init";
		else
			EXPECT_EQ(Events, (std::vector<std::string>{"running:init", "running:deinit(true)", "running:deleted",
			                                            "queued:init"}));
		EXPECT_EQ(Mgr->deferred.Count, 0u);
		// In the second round "queued" is now running and would refuse its name to a later start.
		Mgr->FinishAllSubroutines(true);
	}
}

TEST_F(SubroutineMgrTest, FinishingFromInsideTheWalkEndsAfterIt)
{
	// "a" updates first and finishes subroutines from inside the walk, as a door verb or a quit from
	// a cinematic would: the records stay valid for the rest of the walk, the ended ones get
	// Deinit(true) once it is over, and the queued request then starts or is dropped.
	struct Case
	{
		const char* name;
		// Called from inside the update of "a", with the manager in the middle of its walk.
		std::function<void(NSubroutineMgr*)> act;
		std::vector<std::string> events;
	};
	// A subroutine marked as ended before its turn is skipped: when "a" ends "b", no b:update
	// appears, and ending all silences both "b" and "c". Ending "a" itself leaves the others their
	// update first.
	const Case cases[] = {
	    {"a ends itself",
	     [](NSubroutineMgr* m) { m->FinishSubroutine(N("a")); },
	     {"a:update", "b:update", "c:update", "a:deinit(true)", "a:deleted", "queued:init"}},
	    {"a ends a later one",
	     [](NSubroutineMgr* m) { m->FinishSubroutine(N("b")); },
	     {"a:update", "c:update", "b:deinit(true)", "b:deleted", "queued:init"}},
	    {"a quits the game",
	     [](NSubroutineMgr* m) { m->FinishAllSubroutines(true); },
	     {"a:update", "a:deinit(true)", "a:deleted", "b:deinit(true)", "b:deleted", "c:deinit(true)", "c:deleted",
	      "queued:deleted"}},
	    {"a ends all, the queue goes on",
	     [](NSubroutineMgr* m) { m->FinishAllSubroutines(false); },
	     {"a:update", "a:deinit(true)", "a:deleted", "b:deinit(true)", "b:deleted", "c:deinit(true)", "c:deleted",
	      "queued:init"}},
	    {"a ends itself twice",
	     [](NSubroutineMgr* m)
	     {
		     // The second request meets a record that is already marked but not yet removed, and
		     // must not add another Deinit.
		     m->FinishSubroutine(N("a"));
		     m->FinishSubroutine(N("a"));
	     },
	     {"a:update", "b:update", "c:update", "a:deinit(true)", "a:deleted", "queued:init"}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		CountingSubroutine* a = Make("a", 2, 0);
		a->OnUpdate = [this, &c] { c.act(Mgr); };
		Run(a);
		Run(Make("b", 2, 1));
		Run(Make("c", 2, 2));
		Mgr->DeferSubroutine(Make("queued"), N("queued"), -1);
		Events.clear();
		Mgr->Update(1.0f, 0.25f, 2);
		EXPECT_EQ(Events, c.events);
		EXPECT_FALSE(Mgr->isUpdating) << "the pass is over";
		EXPECT_EQ(Mgr->deferred.Count, 0u);
		// Survivors differ by case, for example "b", "c" and "queued" in the first and "a" in the
		// second. All must go, or the next case could not reuse their names.
		Mgr->FinishAllSubroutines(true);
	}
}

TEST_F(SubroutineMgrTest, ADeinitThatFinishesAnotherDuringFinishAll)
{
	// Ending "a" from outside ends "b" from its Deinit: "b" must end exactly once.
	CountingSubroutine* a = Make("a", 2, 0);
	a->OnDeinit = [this](bool) { Mgr->FinishSubroutine(N("b")); };
	Run(a);
	// Priority 1 puts "b" after "a", so FinishAll has not reached it when the Deinit of "a" asks
	// for its end.
	Run(Make("b", 2, 1));
	Events.clear();
	Mgr->FinishAllSubroutines(false);
	// "a" is deleted before "b" is deinitialised, so the nested request does not end "b" inside
	// the Deinit of "a".
	EXPECT_EQ(Events, (std::vector<std::string>{"a:deinit(true)", "a:deleted", "b:deinit(true)", "b:deleted"}));
	EXPECT_EQ(Mgr->records.Count, 0u);
}

TEST_F(SubroutineMgrTest, RunningBlockersBlockInput)
{
	CountingSubroutine* blocker = Make("blocker");
	blocker->blocksInput = true;
	Mgr->DeferSubroutine(blocker, N("blocker"), -1);
	EXPECT_FALSE(Mgr->IsBlockingInput()) << "queued subroutines do not count";
	// Starts the queue directly, without an update pass around it.
	Mgr->RunDeferred();
	EXPECT_TRUE(Mgr->IsBlockingInput());
	EXPECT_TRUE(NInputBlocker::CallIsBlockingInput()) << "the manager answers the input layer's blocker";
	Mgr->FinishSubroutine(N("blocker"));
	EXPECT_FALSE(NInputBlocker::CallIsBlockingInput());
	// Mgr dangles from here on, so the last check asks NInputBlocker instead.
	NSubroutineMgr::DestroyInstance();
	EXPECT_EQ(NInputBlocker::Installed(), nullptr) << "a deleted manager is no longer the blocker";
}
