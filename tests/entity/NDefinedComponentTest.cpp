/*
 * Exercises components whose events and functions are trees of definition nodes.
 * ApplyDefinitionData files Event nodes under their names, RunEvent and RunFunction_Internal walk
 * a body's children in order, and Action nodes pass through the logic core to ActionLog, whose
 * recorded order many of the tests compare. A Query node picks its branches by the answer of
 * IsQuery, which comes from gAnswer, so a test sets that before it runs one. Two tests replace the
 * recording callback with their own, to re-enter an event or to delete the component in the middle
 * of a walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "core/NEntity.h"
#include "entity/NDefinedComponent.h"
#include "entity/NLogicCore.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{

const NUtilVector<NString> kNoTemplates;

// Answers the query word "is" with gAnswer.
bool gAnswer = false;
// The return value says whether the word was recognised; the answer itself goes out through
// result, which stays untouched for other words.
bool IsQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>&, NHandle, NHandle)
{
	if (verb != NHashedString("is", false))
		return false;
	result = gAnswer;
	return true;
}

// A component that also accepts "Wait" nodes, recording them as actions do.
class WaitingComponent : public NDefinedComponent
{
	NRTTI_DECLARE(WaitingComponent, NDefinedComponent)

public:
	explicit WaitingComponent(EEnforcement) : NDefinedComponent(EEnforcement_None) {}
	// Returns true for a tag it accepts. Other tags must go on to the base class, or this
	// component would run neither actions nor queries.
	bool HandleFunctionTag(const NDefFileNode& node, NHandle self, NHandle other) override
	{
		if (node.Name == NHashedString("Wait", false))
		{
			// Written straight to the log and not through the logic core, so waits and actions
			// share one list and their relative order shows.
			ActionLog::Entries.push_back({"wait", self.Key, other.Key});
			return true;
		}
		return NDefinedComponent::HandleFunctionTag(node, self, other);
	}
};

class NDefinedComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Tables is a member and has emptied the callback lists by the time SetUp runs, so the two
		// callbacks added here are the only ones.
		ActionLog::Entries.clear();
		NLogicApplicator::AddActionCallback(ActionLog::Callback);
		NLogicApplicator::AddQueryCallback(IsQuery);
		Component = Entity.AddComponent<NDefinedComponent>();
	}
	// Runs the event with the entity as self and an empty handle as other, which is why the log
	// shows 0 for other.
	void Fire(const char* name) { Component->RunEvent(NHashedString(name, false), Entity.GetHandle(), NHandle()); }

	entitytest::LogicTables Tables;
	NEntity Entity{EEnforcement_None};
	NDefinedComponent* Component = nullptr;
};

TEST_F(NDefinedComponentTest, EventsOfOneNameAccumulateAcrossBlocksEarliestFirst)
{
	// Two blocks count, as OnHit and ONHIT hash alike. The others drop out: one Event has keys but
	// no Name, one has no keys, and one node is called Events.
	const NDefFileNode first = With(Node("Thing"), {
	                                                   With(Node("Event", {{"Name", "OnHit"}}), {ActionNode("a1")}),
	                                                   With(Node("Event", {{"Name", "ONHIT"}}), {ActionNode("a2")}),
	                                                   With(Node("Event", {{"Other", "x"}}), {ActionNode("noname")}),
	                                                   With(Node("Event"), {ActionNode("nokeys")}),
	                                                   With(Node("Events", {{"Name", "OnHit"}}), {ActionNode("b")}),
	                                               });
	// Lower case in the node name, the key and the value must all still match, and a second
	// definition adds to the event rather than replacing it.
	const NDefFileNode second = With(Node("Thing"), {With(Node("event", {{"name", "onhit"}}), {ActionNode("a3")})});
	Component->ApplyDefinitionData(first, kNoTemplates, false);
	Component->ApplyDefinitionData(second, kNoTemplates, false);
	EXPECT_EQ(Component->Events.Count, 1u) << "Event nodes without a Name, or named otherwise, add nothing";

	Fire("onHit");
	EXPECT_EQ(ActionLog::Texts(), (Texts{"a1", "a2", "a3"}));
	ASSERT_FALSE(ActionLog::Entries.empty());
	EXPECT_EQ(ActionLog::Entries[0].self, Entity.GetHandle().Key);
	EXPECT_EQ(ActionLog::Entries[0].other, 0u);

	ActionLog::Entries.clear();
	Fire("OnMiss");
	EXPECT_TRUE(ActionLog::Entries.empty()) << "an event never declared runs nothing";
}

TEST_F(NDefinedComponentTest, OnlyDeferTrueQueuesAnAction)
{
	struct Case
	{
		const char* defer; // null: no Defer key
		bool bQueued;
	};
	const Case cases[] = {{"TRUE", true},   {"true", true}, {"yes", false},  {"1", false},
	                      {"false", false}, {"", false},    {nullptr, false}};
	for (const Case& c : cases)
	{
		// Both lists are emptied for each case, so the counts below are that case's alone.
		ActionLog::Entries.clear();
		NLogicCore::DeferredActions.clear();
		NDefFileNode action = ActionNode("go");
		// A null leaves the key out altogether, which is a different case from a Defer key with
		// empty text.
		if (c.defer != nullptr)
			action.SetKeyValue(NHashedString("Defer", false), c.defer);
		Component->RunFunction_Internal(With(Node("Function"), {action}), Entity.GetHandle(), NHandle());
		const std::string label = c.defer != nullptr ? c.defer : "(none)";
		EXPECT_EQ(NLogicCore::DeferredActions.Count, c.bQueued ? 1u : 0u) << label;
		EXPECT_EQ(ActionLog::Entries.size(), c.bQueued ? 0u : 1u) << label;
	}
	// The last case has no Defer key, so its action has already run and the queue is empty: this
	// call must not add a second "go".
	NLogicCore::RunDeferredActions();
	EXPECT_EQ(ActionLog::Texts(), (Texts{"go"}));
}

TEST_F(NDefinedComponentTest, AQueryRunsEveryBranchOfItsAnswer)
{
	// The two True blocks are split by the False one and spelled differently, so the walk has to
	// look at every child and cannot stop at the first match.
	const NDefFileNode query =
	    With(Node("Query", {{"Text", "is ready"}}), {
	                                                    With(Node("True"), {ActionNode("t1"), ActionNode("t2")}),
	                                                    With(Node("False"), {ActionNode("f1")}),
	                                                    With(Node("true"), {ActionNode("t3")}),
	                                                });
	const NDefFileNode onlyTrue = With(Node("Query", {{"Text", "is ready"}}), {With(Node("True"), {ActionNode("t")})});
	Component->ApplyDefinitionData(With(Node("Thing"), {With(Node("Event", {{"Name", "Both"}}), {query}),
	                                                    With(Node("Event", {{"Name", "One"}}), {onlyTrue})}),
	                               kNoTemplates, false);
	gAnswer = true;
	Fire("Both");
	EXPECT_EQ(ActionLog::Texts(), (Texts{"t1", "t2", "t3"})) << "both True blocks, first block first";
	ActionLog::Entries.clear();
	gAnswer = false;
	Fire("Both");
	EXPECT_EQ(ActionLog::Texts(), (Texts{"f1"}));
	ActionLog::Entries.clear();
	Fire("One");
	EXPECT_TRUE(ActionLog::Entries.empty()) << "false without a False branch runs nothing";

	// IsQuery does not recognise the word "unknown". The query then counts as answered false and
	// runs its False branch; it is not skipped.
	const NDefFileNode unanswered =
	    With(Node("Query", {{"Text", "unknown word"}}),
	         {With(Node("True"), {ActionNode("t")}), With(Node("False"), {ActionNode("f")})});
	Component->RunFunction_Internal(With(Node("Function"), {unanswered}), NHandle(), NHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"f"})) << "a query nobody answers is false";
}

TEST_F(NDefinedComponentTest, DerivedTagsWorkInsideQueryBranchesOnly)
{
	NEntity waiter(EEnforcement_None);
	WaitingComponent* component = waiter.AddComponent<WaitingComponent>();
	// Wait lies two queries deep, so the base class has to come back through the virtual
	// HandleFunctionTag at each level for the override to see it.
	const NDefFileNode nested =
	    With(Node("Query", {{"Text", "is"}}),
	         {With(Node("True"), {With(Node("Query", {{"Text", "is"}}), {With(Node("True"), {Node("Wait")})})})});
	gAnswer = true;
	component->RunFunction_Internal(With(Node("Function"), {nested, ActionNode("after")}), waiter.GetHandle(),
	                                NHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"wait", "after"})) << "the walk recurses through the derived class";

	ActionLog::Entries.clear();
	// Component is a plain NDefinedComponent, without the override. The unknown tag does not end
	// the walk, and the action after it still runs.
	Component->RunFunction_Internal(With(Node("Function"), {Node("Wait"), ActionNode("after")}), NHandle(), NHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"after"})) << "a tag the class does not accept is skipped";
}

// "fire" runs the event OnFire of gFiring again.
NDefinedComponent* gFiring = nullptr;
int gFires = 0;
// Re-enters the event from inside its own action. The count goes up before the call, so it
// includes the deepest action, whose event is refused.
bool Refire(const NHashedString& verb, const NUtilVector<NString>&, NHandle self, NHandle other)
{
	if (verb != NHashedString("fire", false))
		return false;
	++gFires;
	gFiring->RunEvent(NHashedString("OnFire", false), self, other);
	return true;
}

TEST_F(NDefinedComponentTest, AnEventThatFiresItselfStopsAtTheNestingBound)
{
	// Drops the recorder that SetUp registered, leaving Refire as the only action callback.
	NLogicApplicator::ActionCallbacks.free();
	NLogicApplicator::AddActionCallback(Refire);
	// Each event fires itself twice. If the walks went on after the bound was met, every level
	// would run its second action and the calls would double with each level; the expected count
	// holds only if the whole nest unwinds at once.
	Component->ApplyDefinitionData(
	    With(Node("Thing"), {With(Node("Event", {{"Name", "OnFire"}}), {ActionNode("fire"), ActionNode("fire")})}),
	    kNoTemplates, false);
	gFiring = Component;
	gFires = 0;
	const std::string log = entitytest::LoggedDuring([this] { Fire("OnFire"); });
	// With a bound of 8, for example, the levels would run event, action, event, action and so on,
	// which makes 4 actions.
	EXPECT_EQ(gFires, static_cast<int>(NLogicCore::MaxCallDepth / 2)) << "event and action take one level each";
	EXPECT_EQ(entitytest::CountOf(log, "Dev Error: "), 1u) << log;
	// Every level must give its depth back on the way out, or later calls would start with less
	// room.
	EXPECT_EQ(NLogicCallScope::Depth, 0u);
}

// "die" deletes gDoomed.
NEntity* gDoomed = nullptr;
// Deletes the entity, and with it the component, while that component's walk is still on the
// stack. Clearing the pointer lets the test see that the verb ran, and a further "die" would
// delete null, which does nothing.
bool Die(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (verb == NHashedString("die", false))
	{
		delete gDoomed;
		gDoomed = nullptr;
		return true;
	}
	return ActionLog::Callback(verb, tokens, self, other);
}

TEST_F(NDefinedComponentTest, AnEventStopsWhenItsComponentIsDeleted)
{
	NLogicApplicator::ActionCallbacks.free();
	NLogicApplicator::AddActionCallback(Die);
	const NDefFileNode body =
	    With(Node("Event", {{"Name", "OnDeath"}}), {ActionNode("before"), ActionNode("die"), ActionNode("after")});
	const NDefFileNode query =
	    With(Node("Query", {{"Text", "is"}}),
	         {With(Node("True"), {ActionNode("before"), ActionNode("die"), ActionNode("after")})});
	gAnswer = true;
	// Three ways in: 0 is a declared event, 1 a function body, 2 a query branch. In the last two
	// the nodes belong to the test and outlive the component. The handles passed are empty, so the
	// walk cannot notice the deletion through self.
	for (int mode = 0; mode < 3; ++mode)
	{
		ActionLog::Entries.clear();
		// Made anew in each round, as the round before deleted its entity.
		gDoomed = new NEntity(EEnforcement_None);
		NDefinedComponent* doomed = gDoomed->AddComponent<NDefinedComponent>();
		doomed->ApplyDefinitionData(With(Node("Thing"), {body}), kNoTemplates, false);
		if (mode == 0)
			doomed->RunEvent(NHashedString("OnDeath", false), NHandle(), NHandle());
		else if (mode == 1)
			doomed->RunFunction_Internal(body, NHandle(), NHandle());
		else
			doomed->RunQuery_Internal(query, NHandle(), NHandle());
		EXPECT_EQ(gDoomed, nullptr) << mode;
		EXPECT_EQ(ActionLog::Texts(), (Texts{"before"})) << "nothing runs on a deleted component, mode " << mode;
	}
}

TEST_F(NDefinedComponentTest, VectorAndRotationNodes)
{
	const NDefFileNode onlyY = Node("Offset", {{"Y", "2.5"}});
	const NVec3 v = NDefinedComponent::GetVector(onlyY);
	EXPECT_EQ(v.x, 0.0f);
	EXPECT_EQ(v.y, 2.5f);
	EXPECT_EQ(v.z, 0.0f);
	NVec3 appended(1.0f, 2.0f, 3.0f);
	// Only the parts the node names are written, and they replace rather than add: y becomes 2.5
	// and not 4.5, while x and z stay 1 and 3.
	NDefinedComponent::AppendVector(onlyY, appended);
	EXPECT_EQ(appended.x, 1.0f);
	EXPECT_EQ(appended.y, 2.5f);
	EXPECT_EQ(appended.z, 3.0f);
	// Keys match in either case, text that is no number reads as 0, and exponents are understood.
	const NVec3 all = NDefinedComponent::GetVector(Node("V", {{"x", "-1"}, {"Y", "junk"}, {"z", "4e1"}}));
	EXPECT_EQ(all.x, -1.0f);
	EXPECT_EQ(all.y, 0.0f);
	EXPECT_EQ(all.z, 40.0f);

	struct Case
	{
		const char* name;
		NDefFileNode node;
		float w, x, y, z;
	};
	// w is the cosine of half the angle, and the rest is the axis scaled to length 1 times the
	// sine. For the quarter turn both are 0.7071; an axis of 10 left unscaled would give x as
	// 7.071. Without an axis x, y and z stay 0, but w still follows the angle.
	const Case cases[] = {
	    {"half turn about Z", With(Node("R", {{"Angle", "3.14159"}}), {Node("Axis", {{"Z", "1"}})}), 0.0f, 0.0f, 0.0f,
	     1.0f},
	    {"quarter turn about a long X", With(Node("R", {{"Angle", "1.5707963"}}), {Node("Axis", {{"X", "10"}})}),
	     0.7071068f, 0.7071068f, 0.0f, 0.0f},
	    {"no axis, no angle", Node("R"), 1.0f, 0.0f, 0.0f, 0.0f},
	    {"no axis", Node("R", {{"Angle", "1"}}), std::cos(0.5f), 0.0f, 0.0f, 0.0f},
	};
	for (const Case& c : cases)
	{
		const NQuat q = NDefinedComponent::GetQuaternion(c.node);
		// The tolerance is needed because 3.14159 falls just short of pi, which leaves w near
		// 0.0000013 and not at 0.
		EXPECT_NEAR(q.w, c.w, 1e-5f) << c.name;
		EXPECT_NEAR(q.x, c.x, 1e-5f) << c.name;
		EXPECT_NEAR(q.y, c.y, 1e-5f) << c.name;
		EXPECT_NEAR(q.z, c.z, 1e-5f) << c.name;
	}
	NQuat kept(0.5f, NVec3(0.5f, 0.5f, 0.5f));
	// The node describes w 0 and z 1, yet the quaternion passed in keeps its 0.5 in both.
	NDefinedComponent::AppendQuaternion(cases[0].node, kept);
	EXPECT_EQ(kept.w, 0.5f);
	EXPECT_EQ(kept.z, 0.5f);
}

TEST_F(NDefinedComponentTest, TheClassChain)
{
	// The class is asked for by hashed name, so the lower-case spelling matches, and the names of
	// its base classes answer true as well.
	EXPECT_TRUE(Component->IsA(NHashedString("ndefinedcomponent", false)));
	EXPECT_TRUE(Component->IsA(NHashedString("NComponent", false)));
	EXPECT_TRUE(Component->IsA(NHashedString("NEnforcer", false)));
	EXPECT_EQ(Entity.GetComponent<NDefinedComponent>(), Component);
}

} // namespace
