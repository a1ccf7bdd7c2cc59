/*
 * Checks the order, deltas and group masks with which the tickable manager calls its members, and
 * what happens when members come and go during a tick. Recorder objects append each call they
 * receive to the shared gCalls list, and Sequence turns that list into a short string to compare.
 * Hooks on the recorders create or delete other tickables from inside a pass, which reaches the
 * manager's pending, post-step and compaction paths. The fixture drops the manager and clears the
 * list before each test. The last two tests swap the global settings object to check logging.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/NCore.h"
#include "core/NTickable.h"
#include "core/NTickableManager.h"
#include "support/TestSupport.h"

namespace
{
// One call the manager made: who, which pass, with what delta and mask.
struct TickCall
{
	std::string Who;
	char Pass; // 'c' calculate, 'm' commit
	float Dt;
	unsigned Mask;
};

// Entries hold copies of the names, so the record stays readable after a recorder is deleted in
// mid-tick.
std::vector<TickCall> gCalls;

// The base class decides the groups: engine recorders are called for mask 1, fixed ones for masks
// 2 and 4.
template <class Base> class Recorder : public Base
{
public:
	// The this-> is required because SetPriority comes from a base that depends on the template
	// parameter.
	explicit Recorder(std::string name, int priority = 0) : Name(std::move(name)) { this->SetPriority(priority); }
	void Tick_CalcUpdate(float dt, unsigned char mask) override
	{
		// Recorded before the hook runs, so the list shows this call ahead of whatever the hook
		// sets off.
		gCalls.push_back({Name, 'c', dt, mask});
		if (OnCalc)
			OnCalc();
	}
	void Tick_CommitUpdate(float dt, unsigned char mask) override
	{
		gCalls.push_back({Name, 'm', dt, mask});
		if (OnCommit)
			OnCommit();
	}
	std::string Name;
	std::function<void()> OnCalc;
	std::function<void()> OnCommit;
};

using EngineRecorder = Recorder<NTickableEngine>;
using FixedRecorder = Recorder<NTickableGameFixed>;

// Puts a space after each call, the last included, which is why the expected strings end in one.
std::string Sequence()
{
	std::string out;
	for (const TickCall& call : gCalls)
		out += call.Who + call.Pass + " ";
	return out;
}

// Every test starts from an empty manager, so other tests' tickables cannot interfere.
class NTickableManagerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Tickables built before a test first calls GetInstance are still ticked, so no test has
		// to create the manager up front.
		delete NTickableManager::Instance;
		NTickableManager::Instance = nullptr;
		gCalls.clear();
	}
	void TearDown() override
	{
		delete NTickableManager::Instance;
		NTickableManager::Instance = nullptr;
	}
};
} // namespace

TEST_F(NTickableManagerTest, PriorityOrderCalculateBeforeCommit)
{
	// Built out of priority order on purpose, so creation order cannot pass for sorting.
	EngineRecorder five("5", 5);
	EngineRecorder minus("-1", -1);
	EngineRecorder zero("0", 0);
	NTickableManager::GetInstance()->Tick(0.25f, 1);
	EXPECT_EQ(Sequence(), "-1c 0c 5c -1m 0m 5m ");
	for (const TickCall& call : gCalls)
	{
		EXPECT_EQ(call.Dt, 0.25f);
		EXPECT_EQ(call.Mask, 1u);
	}
}

TEST_F(NTickableManagerTest, GameFixedGetsEachGroupMaskApart)
{
	FixedRecorder fixed("f");
	EngineRecorder engine("e");
	NTickableManager* manager = NTickableManager::GetInstance();
	manager->Tick(0.1f, 2);
	manager->Tick(0.2f, 4);
	EXPECT_EQ(Sequence(), "fc fm fc fm ") << "the engine member is not in groups 2 and 4";
	ASSERT_EQ(gCalls.size(), 4u);
	EXPECT_EQ(gCalls[0].Mask, 2u);
	// Entries 0 and 1 belong to the first tick, so entry 2 is the first call of the group 4 tick.
	EXPECT_EQ(gCalls[2].Mask, 4u);
	EXPECT_EQ(gCalls[2].Dt, 0.2f);
}

TEST_F(NTickableManagerTest, CreatedDuringATickIsAdoptedAtItsEndWithZeroDelta)
{
	FixedRecorder first("a", 0);
	FixedRecorder second("b", 1);
	FixedRecorder* created = nullptr;
	// Priority -10 would put the newcomer ahead of both others, so seeing it last shows that it
	// was held back. The null test limits the hook to one creation over several ticks.
	first.OnCalc = [&]
	{
		if (created == nullptr)
			created = new FixedRecorder("n", -10);
	};
	NTickableManager* manager = NTickableManager::GetInstance();

	manager->Tick(0.5f, 2);
	EXPECT_EQ(Sequence(), "ac bc am bm nc nm ") << "after every regular commit, in the same Tick";
	// Four regular calls come first, so entry 4 is the newcomer's calculate call.
	EXPECT_EQ(gCalls[4].Dt, 0.0f);
	EXPECT_EQ(gCalls[4].Mask, 2u);

	gCalls.clear();
	manager->Tick(0.5f, 2);
	EXPECT_EQ(Sequence(), "nc ac bc nm am bm ") << "from the next tick on, in priority order";
	EXPECT_EQ(gCalls[0].Dt, 0.5f);

	gCalls.clear();
	manager->Tick(0.75f, 4);
	EXPECT_EQ(Sequence(), "ac bc am bm nc nm ") << "waited in group 4's pending list until a group-4 tick";
	EXPECT_EQ(gCalls[4].Dt, 0.0f);
	EXPECT_EQ(gCalls[4].Mask, 4u);
	delete created;
}

TEST_F(NTickableManagerTest, CreatedDuringThePostStepIsTickedInAFurtherPass)
{
	EngineRecorder trigger("t");
	EngineRecorder* late = nullptr;
	EngineRecorder* later = nullptr;
	// Sets up a chain within one Tick: t makes l in the regular pass, and l makes x while being
	// ticked in the post step.
	trigger.OnCalc = [&]
	{
		if (late != nullptr)
			return;
		late = new EngineRecorder("l");
		late->OnCalc = [&]
		{
			if (later == nullptr)
				later = new EngineRecorder("x");
		};
	};
	NTickableManager::GetInstance()->Tick(1.0f, 1);
	EXPECT_EQ(Sequence(), "tc tm lc lm xc xm ");
	EXPECT_EQ(gCalls[4].Dt, 0.0f);
	// The trigger and both late arrivals have joined the group 1 set.
	EXPECT_EQ(NTickableManager::GetInstance()->TickSets[1]->Tickables.Count, 3u);
	delete later;
	delete late;
}

TEST_F(NTickableManagerTest, DestroyedDuringATickIsNotCalledAgainAndItsSlotIsCompacted)
{
	EngineRecorder killer("k", 0);
	EngineRecorder* victim = new EngineRecorder("v", 1);
	EngineRecorder last("z", 2);
	// The victim sorts right after the killer, so it dies before its first call. That z still runs
	// shows the pass steps over the emptied slot.
	killer.OnCalc = [&]
	{
		delete victim;
		victim = nullptr;
	};
	NTickableManager* manager = NTickableManager::GetInstance();
	manager->Tick(1.0f, 1);
	EXPECT_EQ(Sequence(), "kc zc km zm ");
	EXPECT_EQ(manager->TickSets[1]->Tickables.Count, 2u) << "the null slot is compacted at the end of the tick";
	EXPECT_FALSE(manager->bTicking);
	EXPECT_FALSE(manager->bPostTicking);
}

TEST_F(NTickableManagerTest, DestroyedDuringThePostStepIsSkipped)
{
	EngineRecorder trigger("t");
	EngineRecorder* a = nullptr;
	EngineRecorder* b = nullptr;
	trigger.OnCalc = [&]
	{
		if (a != nullptr)
			return;
		a = new EngineRecorder("a", 0);
		b = new EngineRecorder("b", 1);
		// Both newcomers wait for the post step; a sorts first there and deletes b before b has
		// had any call.
		a->OnCalc = [&]
		{
			delete b;
			b = nullptr;
		};
	};
	NTickableManager* manager = NTickableManager::GetInstance();
	manager->Tick(1.0f, 1);
	EXPECT_EQ(Sequence(), "tc tm ac am ");
	EXPECT_EQ(manager->DestroyedDuringPost.Count, 0u) << "emptied when the post step ends";
	delete a;
}

TEST_F(NTickableManagerTest, FixedMemberDestroyedInAGroup2TickLeavesAHoleInGroup4)
{
	FixedRecorder killer("k");
	FixedRecorder* victim = new FixedRecorder("v", 1);
	killer.OnCalc = [&]
	{
		delete victim;
		victim = nullptr;
	};
	NTickableManager* manager = NTickableManager::GetInstance();
	// Only group 2 is ticked, so only its set is compacted. The group 4 set keeps two slots, with
	// the victim's at index 1 because its priority 1 sorts after the killer's 0.
	manager->Tick(1.0f, 2);
	EXPECT_EQ(manager->TickSets[2]->Tickables.Count, 1u);
	EXPECT_EQ(manager->TickSets[4]->Tickables.Count, 2u);
	EXPECT_EQ(manager->TickSets[4]->Tickables.Data[1], nullptr) << "a null slot until the next group-4 tick";
	// An emptied std::function tests false, so the recorder skips the hook in the next tick.
	killer.OnCalc = nullptr;
	gCalls.clear();
	manager->Tick(1.0f, 4);
	EXPECT_EQ(Sequence(), "kc km ");
	EXPECT_EQ(manager->TickSets[4]->Tickables.Count, 1u);
}

TEST_F(NTickableManagerTest, SuppressedMembersKeepTheirPlace)
{
	EngineRecorder a("a", 0);
	EngineRecorder b("b", 1);
	a.SetSuppressTick(true);
	NTickableManager* manager = NTickableManager::GetInstance();
	manager->Tick(1.0f, 1);
	EXPECT_EQ(Sequence(), "bc bm ");
	a.SetSuppressTick(false);
	gCalls.clear();
	manager->Tick(1.0f, 1);
	// Back ahead of b without registering again, since suppression skipped the calls but kept the
	// slot.
	EXPECT_EQ(Sequence(), "ac bc am bm ");
}

TEST_F(NTickableManagerTest, DestroyedWhileIdleIsRemovedAtOnce)
{
	EngineRecorder* gone = new EngineRecorder("g");
	EngineRecorder stays("s");
	NTickableManager* manager = NTickableManager::GetInstance();
	EXPECT_EQ(manager->TickSets[1]->Tickables.Count, 2u);
	delete gone;
	// The count drops with no tick in between: outside a tick the slot is removed directly instead
	// of being left null.
	EXPECT_EQ(manager->TickSets[1]->Tickables.Count, 1u);
	manager->Tick(1.0f, 1);
	EXPECT_EQ(Sequence(), "sc sm ");
}

TEST_F(NTickableManagerTest, SortTickablesTreatsNullsAsEqual)
{
	EngineRecorder low("l", -3);
	EngineRecorder high("h", 4);
	NTickableBase* a = &low;
	NTickableBase* b = &high;
	NTickableBase* none = nullptr;
	// The result is the left priority minus the right one: -3 - 4 = -7, so a negative value puts
	// the left first.
	EXPECT_EQ(NTickableManager::SortTickables(&a, &b, nullptr), -7);
	// A null slot and a null pointer to a slot both compare as equal, as this line and the next
	// show.
	EXPECT_EQ(NTickableManager::SortTickables(&a, &none, nullptr), 0);
	EXPECT_EQ(NTickableManager::SortTickables(nullptr, &b, nullptr), 0);
}

TEST_F(NTickableManagerTest, TickableOutlivingTheManagerUnregistersFromAFreshOne)
{
	EngineRecorder* late = new EngineRecorder("late");
	delete NTickableManager::Instance;
	EXPECT_EQ(NTickableManager::Instance, nullptr);
	// Unregistering brings up a new manager that has never seen this tickable, so removal must
	// cope with a member it cannot find. TearDown frees that manager.
	delete late;
	ASSERT_NE(NTickableManager::Instance, nullptr);
	EXPECT_EQ(NTickableManager::Instance->TickSets[1]->Tickables.Count, 0u);
}

namespace
{
class LoggingCore : public NCore
{
public:
	bool DoLogging() override { return true; }
};

// Installs a settings object (or none, as late in shutdown) for one test and restores the old one.
class ScopedCore
{
public:
	// Saved is set in the initializer list, before the body overwrites the global. The core is
	// only borrowed and must outlive this object.
	explicit ScopedCore(NCore* core) : Saved(NCore::Instance)
	{
		NCore::Instance = core;
		// Without a core the quit flag is raised as well; the test that passes null relies on
		// GetInstance returning null.
		NCore::WantsToQuit = core == nullptr;
	}
	~ScopedCore()
	{
		NCore::Instance = Saved;
		// The earlier flag is not saved, so this class suits only tests that start with it false.
		NCore::WantsToQuit = false;
	}

private:
	NCore* Saved;
};

// Creates a tickable and destroys another while the post step runs.
void ChurnDuringPost(EngineRecorder& trigger, EngineRecorder*& made)
{
	// The regular pass creates m, which is then ticked in the post step; its hook makes and
	// deletes "brief" there. One creation and one destruction thus fall inside the post step.
	trigger.OnCalc = [&]
	{
		if (made != nullptr)
			return;
		made = new EngineRecorder("m");
		made->OnCalc = [&] { delete new EngineRecorder("brief"); };
	};
	NTickableManager::GetInstance()->Tick(1.0f, 1);
}
} // namespace

TEST_F(NTickableManagerTest, MidPostTickChangesAreLoggedWhenLoggingIsOn)
{
	testsupport::TempDataHome home; // the file copy of each line goes to a temporary user folder
	LoggingCore core;
	// Declared after the core, so it is destroyed first and the global stops pointing at the core
	// before that goes away.
	ScopedCore scoped(&core);
	EngineRecorder trigger("t");
	EngineRecorder* made = nullptr;
	testing::internal::CaptureStdout();
	ChurnDuringPost(trigger, made);
	// Capture ends before made is deleted, so just the output of the Tick is checked.
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find(": Creating tickable 0x"), std::string::npos) << out;
	EXPECT_NE(out.find(" mid-post-tick!\r\n"), std::string::npos) << out;
	EXPECT_NE(out.find(": Destroying tickable 0x"), std::string::npos) << out;
	// Searches again from one past the first match; finding nothing proves there was exactly one
	// creation line.
	EXPECT_EQ(out.find("Creating tickable 0x", out.find("Creating tickable 0x") + 1), std::string::npos)
	    << "the tickable made during the ordinary pass is not logged";
	EXPECT_EQ(testsupport::ReadFile(home.Path() + "/Drellwick Games/Vorn Core/Logs/Log.txt"), out)
	    << "the same lines go to the log file";
	delete made;
}

TEST_F(NTickableManagerTest, MidPostTickChangesWithoutSettingsAreNotLogged)
{
	ScopedCore scoped(nullptr);
	// The test means nothing if a settings object can still be reached, so it stops here in that
	// case.
	ASSERT_EQ(NCore::GetInstance(), nullptr);
	EngineRecorder trigger("t");
	EngineRecorder* made = nullptr;
	testing::internal::CaptureStdout();
	ChurnDuringPost(trigger, made);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	// The calls to m prove that the churn took place, so the empty output is not for lack of
	// changes. "brief" is gone before it could be ticked.
	EXPECT_EQ(Sequence(), "tc tm mc mm ");
	delete made;
}
