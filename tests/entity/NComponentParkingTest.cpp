#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NComponentParking.h"
#include "entity/NDefinedComponent.h"
#include "entity/NLogicCore.h"
#include "entity/NTimerComponent.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{

const NUtilVector<NString> kNoTemplates;

int gDeleted = 0;

// Components that count their deletions, so a second delete or a missing one shows.
class CountedDefined : public NDefinedComponent
{
	NRTTI_DECLARE(CountedDefined, NDefinedComponent)

public:
	explicit CountedDefined(EEnforcement) : NDefinedComponent(EEnforcement_None) {}
	~CountedDefined() override { ++gDeleted; }
};

class CountedTimer : public NTimerComponent
{
	NRTTI_DECLARE(CountedTimer, NTimerComponent)

public:
	explicit CountedTimer(EEnforcement) : NTimerComponent(EEnforcement_None) {}
	~CountedTimer() override { ++gDeleted; }
};

// "park" removes every component of gEntity through the parking and records what it saw then;
// "nest" runs "park" as a nested logic call and records whether anything was deleted meanwhile.
NEntity* gEntity = nullptr;
struct Seen
{
	bool bMapEmpty = false;
	bool bParked = false;
	int deleted = -1;
	int deletedAfterNested = -1;
};
Seen gSeen;

bool ParkVerbs(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (verb == NHashedString("park", false))
	{
		CountedDefined* defined = gEntity->GetComponent<CountedDefined>();
		NComponentParking::RemoveAllComponents(gEntity);
		gSeen.bMapEmpty = gEntity->GetComponent<CountedDefined>() == nullptr &&
		                  gEntity->GetComponent<CountedTimer>() == nullptr && gEntity->ComponentMap.Count == 0;
		gSeen.bParked = NComponentParking::IsParked(defined);
		gSeen.deleted = gDeleted;
	}
	if (verb == NHashedString("nest", false))
	{
		NLogicCore::Action(NString("park"), self, other);
		gSeen.deletedAfterNested = gDeleted;
	}
	return ActionLog::Callback(verb, tokens, self, other);
}

class NComponentParkingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ActionLog::Entries.clear();
		NLogicApplicator::AddActionCallback(ParkVerbs);
		gDeleted = 0;
		gSeen = Seen();
		gEntity = &Entity;
		Defined = Entity.AddComponent<CountedDefined>();
		Timer = Entity.AddComponent<CountedTimer>();
	}
	void TearDown() override
	{
		NComponentParking::DeleteParked();
		gEntity = nullptr;
	}

	entitytest::LogicTables Tables;
	NEntity Entity{EEnforcement_None};
	CountedDefined* Defined = nullptr;
	CountedTimer* Timer = nullptr;
};

} // namespace

TEST_F(NComponentParkingTest, AComponentRemovedByItsOwnLogicIsParkedUntilTheOutermostCallReturns)
{
	// Each way logic runs on a component: its event, its function, a timer's walk; the parking
	// action runs directly or nested one call deeper.
	enum class Run
	{
		Event,
		Function,
		TimerWalk
	};
	struct Case
	{
		Run run;
		const char* verb;
	};
	for (const Case& c : {Case{Run::Event, "park"}, Case{Run::Function, "park"}, Case{Run::TimerWalk, "park"},
	                      Case{Run::Event, "nest"}, Case{Run::TimerWalk, "nest"}})
	{
		SCOPED_TRACE(testing::Message() << "run " << static_cast<int>(c.run) << " " << c.verb);
		if (Entity.ComponentMap.Count == 0)
		{
			Defined = Entity.AddComponent<CountedDefined>();
			Timer = Entity.AddComponent<CountedTimer>();
		}
		gDeleted = 0;
		gSeen = Seen();
		ActionLog::Entries.clear();
		const NDefFileNode body =
		    With(Node("Event", {{"Name", "OnPark"}}), {ActionNode("before"), ActionNode(c.verb), ActionNode("after")});
		switch (c.run)
		{
		case Run::Event:
			Defined->ApplyDefinitionData(With(Node("Thing"), {body}), kNoTemplates, false);
			Defined->RunEvent(NHashedString("OnPark", false), Entity.GetHandle(), NHandle());
			break;
		case Run::Function:
			Defined->RunFunction_Internal(body, Entity.GetHandle(), NHandle());
			break;
		case Run::TimerWalk:
			// Two timers due in the same step: the second must not run on the parked component.
			for (const char* name : {"a", "b"})
			{
				const NHashedString hashed(name, false);
				Timer->SetTimerDuration(hashed, 1.0f);
				Timer->SetTimerFunction(hashed, body);
				Timer->StartTimer(hashed, false);
			}
			Timer->Tick_CalcUpdate(1.0f, ETickGroup_GameFixed);
			break;
		}
		EXPECT_TRUE(gSeen.bMapEmpty) << "out of the map at once";
		EXPECT_TRUE(gSeen.bParked);
		EXPECT_EQ(gSeen.deleted, 0) << "not freed under its own feet";
		if (std::string(c.verb) == "nest")
		{
			EXPECT_EQ(gSeen.deletedAfterNested, 0) << "a nested call's return is not the outermost";
		}
		EXPECT_EQ(gDeleted, 2) << "each component deleted once when the outermost call returned";
		EXPECT_EQ(NComponentParking::Parked.Count, 0u);
		Texts expected{"before"};
		if (std::string(c.verb) == "nest")
			expected.push_back("park");
		expected.push_back(c.verb);
		EXPECT_EQ(ActionLog::Texts(), expected) << "the walk stops once its component is parked";
	}
}

TEST_F(NComponentParkingTest, OutsideLogicComponentsGoAtOnceAndTheFixedStepEmptiesTheParking)
{
	NComponentParking::RemoveAllComponents(&Entity);
	EXPECT_EQ(gDeleted, 2) << "no logic runs: nothing to wait for";
	EXPECT_EQ(NComponentParking::Parked.Count, 0u);
	EXPECT_EQ(Entity.ComponentMap.Count, 0u);

	// A component parked while no call is running goes at the end of the fixed step.
	NComponentParking::Parked.push(new CountedDefined(EEnforcement_None));
	NLogicCore::RunDeferredActions();
	EXPECT_EQ(gDeleted, 3);
	EXPECT_EQ(NComponentParking::Parked.Count, 0u);

	NComponentParking::RemoveAllComponents(nullptr);
}
