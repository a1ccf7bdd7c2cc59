/*
 * Checks how named countdown timers elapse, refill, pause, save and restore, and how a component's
 * walk over them copes with changes made by the nodes it runs. The fixture gives each test an
 * entity with a timer component and a logging action callback, so an elapsing timer shows up in
 * ActionLog. Some tests step a bare TimerRecord, others go through definitions, StartTimer and
 * Tick_CalcUpdate. Most times are multiples of a quarter, which a float holds exactly, so they are
 * compared with plain equality. The last two tests swap the callback for TimerVerbs, which adds
 * timers or deletes the entity in mid-walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialDataPackage.h"
#include "entity/NTimerComponent.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{

const NUtilVector<NString> kNoTemplates;
const NHashedString kBell("Bell", false);

// Builds a record that is already counting, so a test can place it at a chosen point of its period
// without calling Start, which may itself change remaining.
TimerRecord Running(float duration, float remaining, bool looping)
{
	TimerRecord record;
	record.duration = duration;
	record.remaining = remaining;
	record.looping = looping;
	record.active = true;
	return record;
}

class NTimerComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The log is shared between tests, so entries left by an earlier one would otherwise be
		// counted here.
		ActionLog::Entries.clear();
		NLogicApplicator::AddActionCallback(ActionLog::Callback);
		Timers = Entity.AddComponent<NTimerComponent>();
	}
	void Apply(const NDefFileNode& block, bool bFromSave = false)
	{
		Timers->ApplyDefinitionData(block, kNoTemplates, bFromSave);
	}

	// Declared before Entity, so it is built first and destroyed last, and the tables exist for
	// the entity's whole life.
	entitytest::LogicTables Tables;
	NEntity Entity{EEnforcement_None};
	NTimerComponent* Timers = nullptr;
};

// Four steps of 0.25 use up the period of 1.0. The step that reaches zero also refills the timer,
// so remaining reads 1.0 after step 4, not 0, and the node runs at steps 4 and 8. The upper-case
// TRUE has to count as true for the second period to happen.
TEST_F(NTimerComponentTest, ALoopingTimerElapsesEveryFullPeriod)
{
	Apply(With(Node("Timer"), {With(Node("Timer", {{"Name", "Bell"}, {"Duration", "1.0"}, {"Looping", "TRUE"}}),
	                                {With(Node("OnElapsed"), {ActionNode("ring")})})}));
	Timers->StartTimer(kBell, false);
	std::vector<int> elapsedAt;
	const float expected[] = {0.75f, 0.5f, 0.25f, 1.0f};
	for (int step = 1; step <= 8; ++step)
	{
		const size_t before = ActionLog::Entries.size();
		Timers->Tick_CalcUpdate(0.25f, ETickGroup_GameFixed);
		if (ActionLog::Entries.size() > before)
			elapsedAt.push_back(step);
		EXPECT_EQ(Timers->timers[kBell].remaining, expected[(step - 1) % 4]) << "step " << step;
	}
	EXPECT_EQ(elapsedAt, (std::vector<int>{4, 8}));
	ASSERT_FALSE(ActionLog::Entries.empty());
	EXPECT_EQ(ActionLog::Entries[0].self, Entity.GetHandle().Key) << "the node runs for the owning entity";
	EXPECT_TRUE(Timers->timers[kBell].active);

	const size_t before = ActionLog::Entries.size();
	for (int step = 0; step < 8; ++step)
		Timers->Tick_CalcUpdate(0.25f, ETickGroup_Render);
	EXPECT_EQ(ActionLog::Entries.size(), before) << "a rendered-frame tick changes nothing";
	EXPECT_EQ(Timers->timers[kBell].remaining, 1.0f);
}

// Steps a copy of each record once. An overshoot is folded back by whole periods: 0.25 - 2.5 is
// -2.25, and three periods of 1.0 bring it to 0.75, yet Tick reports a single elapse.
TEST_F(NTimerComponentTest, CountdownSteps)
{
	struct Case
	{
		const char* name;
		TimerRecord record;
		float dt;
		bool bElapsed;
		// A negative value is a marker, not a time: the case then accepts any remaining above 0
		// and up to the duration.
		float remaining;
		bool bActive;
	};
	// NaN in either operand makes the countdown NaN, and an infinite step makes it minus infinity.
	// Adding periods brings neither back into range, so these cases expect the full duration.
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const Case cases[] = {
	    {"one step over several periods elapses once", Running(1.0f, 0.25f, true), 2.5f, true, 0.75f, true},
	    {"a one-shot timer stops, refilled", Running(1.0f, 0.25f, false), 0.5f, true, 0.75f, false},
	    {"duration 0 never counts", Running(0.0f, 0.25f, true), 1.0f, false, 0.25f, true},
	    {"duration -1 never counts", Running(-1.0f, 0.25f, true), 1.0f, false, 0.25f, true},
	    {"a NaN remaining refills to the duration", Running(2.0f, nan, true), 0.5f, true, 2.0f, true},
	    {"a NaN step refills to the duration", Running(2.0f, 1.0f, true), nan, true, 2.0f, true},
	    {"an endless step refills to the duration", Running(2.0f, 1.0f, true), inf, true, 2.0f, true},
	    // Adding 0.1 to -1e9 gives -1e9 again: the one-period-at-a-time refill never ended here.
	    {"a huge overshoot is refilled directly", Running(0.1f, 0.05f, true), 1e9f, true, -1.0f, true},
	};
	for (const Case& c : cases)
	{
		TimerRecord record = c.record;
		EXPECT_EQ(record.Tick(c.dt), c.bElapsed) << c.name;
		if (c.remaining >= 0.0f)
			EXPECT_EQ(record.remaining, c.remaining) << c.name;
		else
			EXPECT_TRUE(record.remaining > 0.0f && record.remaining <= record.duration)
			    << c.name << " " << record.remaining;
		EXPECT_EQ(record.active, c.bActive) << c.name;
	}
}

TEST_F(NTimerComponentTest, RecordOperations)
{
	TimerRecord stopped = Running(1.0f, 0.25f, false);
	// 0.25 - 0.5 leaves -0.25, and one period of 1.0 turns that into the 0.75 that Start(false)
	// must keep.
	ASSERT_TRUE(stopped.Tick(0.5f));
	stopped.Start(false);
	EXPECT_EQ(stopped.remaining, 0.75f) << "Start(false) resumes from the refilled time";
	stopped.Start(true);
	EXPECT_EQ(stopped.remaining, 1.0f) << "Start(true) restarts";

	TimerRecord paused = Running(1.0f, 0.5f, true);
	paused.Pause();
	EXPECT_FALSE(paused.active);
	EXPECT_FALSE(paused.Tick(0.25f));
	paused.Pause();
	EXPECT_TRUE(paused.active) << "a second Pause resumes";
	paused.Stop();
	EXPECT_FALSE(paused.active);
	paused.Start(false);
	EXPECT_EQ(paused.remaining, 1.0f) << "Stop then Start runs a full period";

	TimerRecord resized = Running(1.0f, 0.25f, true);
	// The time already run is 1.0 - 0.25 = 0.75, so the new duration leaves 2.0 - 0.75 = 1.25.
	resized.SetDuration(2.0f);
	EXPECT_EQ(resized.remaining, 1.25f) << "the elapsed 0.75 is kept";
	TimerRecord fresh;
	fresh.duration = 1.0f;
	fresh.SetDuration(2.0f);
	EXPECT_EQ(fresh.remaining, 2.0f) << "a timer never started gets the whole duration";

	// Starting an unknown name creates a record instead of being ignored. It is looked up in
	// another case to show that these names match regardless of case.
	Timers->StartTimer(NHashedString("Undeclared", false), false);
	const TimerRecord& undeclared = Timers->timers[NHashedString("undeclared", false)];
	EXPECT_TRUE(undeclared.active);
	EXPECT_EQ(undeclared.duration, -1.0f) << "active but never counting";
}

TEST_F(NTimerComponentTest, DefinitionKeysAndTheSavedState)
{
	Apply(With(Node("Timer"), {
	                              Node("Timer", {{"Duration", "3"}}),
	                              Node("Timer", {{"Name", "Quiet"}}),
	                              Node("Timer", {{"Name", "Bell"}, {"Duration", "1.0"}, {"Looping", "yes"}}),
	                          }));
	EXPECT_EQ(Timers->timers.Count, 1u) << "a Timer without a Name, or with nothing to set, adds nothing";
	EXPECT_FALSE(Timers->timers[kBell].looping) << "Looping only for true";
	Timers->StartTimer(kBell, false);
	// Leaves 1.0 - 0.75 = 0.25, a value that differs from the duration, so the save and the load
	// below can be told apart from a fresh timer.
	Timers->Tick_CalcUpdate(0.75f, ETickGroup_GameFixed);

	NSerialDataPackage package;
	Timers->SaveToSerialData(package);
	const NDefFileNode& block = package.TopNode.GetChildByName(NHashedString("Timer", false));
	ASSERT_FALSE(block.IsDummy);
	ASSERT_EQ(block.Children.Count, 1u);
	const NDefFileNode& saved = block.Children.Data[0];
	EXPECT_EQ(std::string(saved.GetKeyValue(NHashedString("Name", false)).getString()), "Bell");
	EXPECT_EQ(std::string(saved.GetKeyValue(NHashedString("Remaining", false)).getString()), "0.250000");
	EXPECT_EQ(std::string(saved.GetKeyValue(NHashedString("Active", false)).getString()), "true");
	EXPECT_EQ(saved.KeyValues.Count, 3u) << "duration, looping and the node come from the definitions";

	NEntity rebuilt(EEnforcement_None);
	NTimerComponent* restored = rebuilt.AddComponent<NTimerComponent>();
	// The definition goes in before the load because the package holds no duration. Loading then
	// lays the saved remaining and active over the declared timer.
	restored->ApplyDefinitionData(With(Node("Timer"), {Node("Timer", {{"Name", "Bell"}, {"Duration", "1.0"}})}),
	                              kNoTemplates, false);
	restored->LoadFromSerialData(package);
	EXPECT_EQ(restored->timers[kBell].remaining, 0.25f);
	EXPECT_TRUE(restored->timers[kBell].active);
	EXPECT_EQ(restored->timers[kBell].duration, 1.0f);
}

// "add" starts the timers gLater and gEarlier of gTimers; "die" deletes gDoomed.
NTimerComponent* gTimers = nullptr;
NHashedString gLater, gEarlier;
NEntity* gDoomed = nullptr;
// Stands in for the fixture's callback and changes the timers or the entity while Tick_CalcUpdate
// is still walking them. It forwards each verb to ActionLog::Callback, so handled verbs are logged
// too.
bool TimerVerbs(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (verb == NHashedString("add", false))
	{
		for (const NHashedString& name : {gLater, gEarlier})
		{
			gTimers->SetTimerDuration(name, 0.5f);
			gTimers->SetTimerFunction(name, With(Node("OnElapsed"), {ActionNode(name.getString())}));
			gTimers->StartTimer(name, false);
			// With 0.1 left, a timer reached by the running step of 1.0 elapses at once, while one
			// that is passed over is still due on the next step of 0.1.
			gTimers->SetTimerRemaining(name, 0.1f);
		}
		// Enough more timers to make the map rebalance under the walk.
		for (int i = 0; i < 40; ++i)
			gTimers->SetTimerDuration(NHashedString(("filler" + std::to_string(i)).c_str(), false), 1.0f);
	}
	if (verb == NHashedString("die", false))
	{
		delete gDoomed;
		// Cleared so that a second "die" would delete null, which does nothing, and show up as an
		// extra log entry.
		gDoomed = nullptr;
	}
	return ActionLog::Callback(verb, tokens, self, other);
}

TEST_F(NTimerComponentTest, TimersAddedByAnElapsedNodeAreVisitedOnlyWhenTheirNameComesLater)
{
	// Drops the logger added by SetUp, since TimerVerbs calls it itself and a verb could otherwise
	// be logged twice.
	NLogicApplicator::ActionCallbacks.free();
	NLogicApplicator::AddActionCallback(TimerVerbs);
	// Two names on either side of the adding timer's.
	const NHashedString adder("Adder", false);
	bool bLater = false, bEarlier = false;
	// The walk goes by ID, not by spelling, so names are tried until one ID falls on each side of
	// the adder's. The flags decide this because the globals may hold names already.
	for (int i = 0; !(bLater && bEarlier); ++i)
	{
		const NHashedString name(("side" + std::to_string(i)).c_str(), false);
		if (!bLater && name.getID() > adder.getID())
			gLater = name, bLater = true;
		if (!bEarlier && name.getID() < adder.getID())
			gEarlier = name, bEarlier = true;
	}
	gTimers = Timers;
	Timers->SetTimerDuration(adder, 1.0f);
	Timers->SetTimerFunction(adder, With(Node("OnElapsed"), {ActionNode("add")}));
	Timers->StartTimer(adder, false);
	Timers->Tick_CalcUpdate(1.0f, ETickGroup_GameFixed);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"add", gLater.getString()}));
	ActionLog::Entries.clear();
	// The earlier timer was not visited in the step that added it, so its 0.1 is still whole and
	// runs out here.
	Timers->Tick_CalcUpdate(0.1f, ETickGroup_GameFixed);
	EXPECT_EQ(ActionLog::Texts(), (Texts{gEarlier.getString()})) << "the earlier one waits for the next step";
}

// All three timers are due in the same step, and the first node run deletes their owner. Neither
// the "after" action of that node nor the other two timers may run. The local pointer dangles
// after the tick, so the checks use just gDoomed and the log.
TEST_F(NTimerComponentTest, TheWalkEndsWhenAnElapsedNodeDeletesTheEntity)
{
	NLogicApplicator::ActionCallbacks.free();
	NLogicApplicator::AddActionCallback(TimerVerbs);
	gDoomed = new NEntity(EEnforcement_None);
	NTimerComponent* timers = gDoomed->AddComponent<NTimerComponent>();
	for (const char* name : {"a", "b", "c"})
	{
		const NHashedString hashed(name, false);
		timers->SetTimerDuration(hashed, 1.0f);
		timers->SetTimerFunction(hashed, With(Node("OnElapsed"), {ActionNode("die"), ActionNode("after")}));
		timers->StartTimer(hashed, false);
	}
	timers->Tick_CalcUpdate(1.0f, ETickGroup_GameFixed);
	EXPECT_EQ(gDoomed, nullptr);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"die"})) << "nothing runs after the component is gone";
}

} // namespace
