/*
 * Drives a script component through the actions it fires: each test builds definition nodes,
 * applies them and compares the log their action nodes leave behind. The log callback has to be
 * registered before a block is applied, because OnLoad nodes already run inside
 * ApplyDefinitionData. Other nodes wait for RunFunction, PostLoad or PostSerial. The log is shared
 * static state, so it is emptied in SetUp and again between steps whose results must not add up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialDataPackage.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{

const NUtilVector<NString> kNoTemplates;

class NScriptComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ActionLog::Entries.clear();
		NLogicApplicator::AddActionCallback(ActionLog::Callback);
		Script = Entity.AddComponent<NScriptComponent>();
	}
	void Apply(const NDefFileNode& block) { Script->ApplyDefinitionData(block, kNoTemplates, false); }

	entitytest::LogicTables Tables;
	NEntity Entity{EEnforcement_None};
	NScriptComponent* Script = nullptr;
};

TEST_F(NScriptComponentTest, EveryFunctionOfTheNameRunsInScriptOrder)
{
	// Only the first of these functions answers to "open". The last two, one without a Name and
	// one with an empty Name, are reached by the empty name alone.
	Apply(With(Node("Script"), {
	                               With(Node("Function", {{"Name", "Open"}}), {ActionNode("first")}),
	                               With(Node("Function", {{"Name", "Close"}}), {ActionNode("close")}),
	                               With(Node("Function"), {ActionNode("nameless")}),
	                               With(Node("Function", {{"Name", ""}}), {ActionNode("empty")}),
	                           }));
	// A second block adds to the functions of the first instead of replacing them, and "OPEN"
	// still answers to "open" because case is ignored.
	Apply(With(Node("Script"), {With(Node("Function", {{"Name", "OPEN"}}), {ActionNode("second")})}));
	NEntity other(EEnforcement_None);
	Script->RunFunction("open", Entity.GetHandle(), other.GetHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"first", "second"}));
	EXPECT_EQ(ActionLog::Entries[0].self, Entity.GetHandle().Key);
	EXPECT_EQ(ActionLog::Entries[0].other, other.GetHandle().Key);

	ActionLog::Entries.clear();
	Script->RunFunction("", NHandle(), NHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"nameless", "empty"})) << "the empty name matches a missing Name";
	ActionLog::Entries.clear();
	// "Opened" starts with the name of a stored function, so a prefix match would log "first" and
	// "second" here; the whole name has to match.
	Script->RunFunction("Opened", NHandle(), NHandle());
	EXPECT_TRUE(ActionLog::Entries.empty());
}

TEST_F(NScriptComponentTest, OnLoadNodesOfEarlierBlocksRunAgainAfterEachBlock)
{
	Apply(With(Node("Script", {{"Mode", "a"}}), {With(Node("OnLoad"), {ActionNode("one")})}));
	EXPECT_EQ(ActionLog::Texts(), (Texts{"one"}));
	ASSERT_FALSE(ActionLog::Entries.empty());
	EXPECT_EQ(ActionLog::Entries[0].self, Script->GetHandle().Key) << "self is the component's own handle";
	EXPECT_EQ(ActionLog::Entries[0].other, 0u);
	// The block is named "Scripting" and its child "onload", yet both take effect. Mode goes from
	// "a" to "b" and Extra is added. The log was not cleared, so the earlier "one" is followed by
	// "one" and "two" from this call.
	Apply(With(Node("Scripting", {{"Mode", "b"}, {"Extra", "c"}}), {With(Node("onload"), {ActionNode("two")})}));
	EXPECT_EQ(ActionLog::Texts(), (Texts{"one", "one", "two"}));
	EXPECT_EQ(std::string(Script->script.GetKeyValue(NHashedString("Mode", false)).getString()), "b");
	EXPECT_EQ(std::string(Script->script.GetKeyValue(NHashedString("Extra", false)).getString()), "c");

	ActionLog::Entries.clear();
	// The dummy node brings no script content, so both texts come from nodes kept from the earlier
	// blocks.
	Script->ApplyDefinitionData(NDefFileNode::GetDummyNode(), kNoTemplates, true);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"one", "two"})) << "restoring saved data runs them once more";
	ActionLog::Entries.clear();
	Script->LoadScript(NHandle(), NHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"one", "two"}));
}

TEST_F(NScriptComponentTest, TheWithSerialFilter)
{
	// For each node kind, "false" and "no" select a fresh load, "TRUE" and "1" a load with saved
	// data, and a missing WithSerial runs in both cases.
	Apply(With(Node("Script"), {
	                               With(Node("PostLoad", {{"WithSerial", "false"}}), {ActionNode("post_fresh")}),
	                               With(Node("PostLoad", {{"WithSerial", "TRUE"}}), {ActionNode("post_saved")}),
	                               With(Node("PostLoad"), {ActionNode("post_always")}),
	                               With(Node("OnFullyLoaded", {{"WithSerial", "no"}}), {ActionNode("full_fresh")}),
	                               With(Node("OnFullyLoaded", {{"WithSerial", "1"}}), {ActionNode("full_saved")}),
	                               With(Node("OnFullyLoaded"), {ActionNode("full_always")}),
	                           }));
	struct Case
	{
		bool bWithSerial;
		Texts post;
		Texts full;
	};
	const Case cases[] = {{false, {"post_fresh", "post_always"}, {"full_fresh", "full_always"}},
	                      {true, {"post_saved", "post_always"}, {"full_saved", "full_always"}}};
	for (const Case& c : cases)
	{
		ActionLog::Entries.clear();
		Script->PostLoad(NHandle(), c.bWithSerial);
		EXPECT_EQ(ActionLog::Texts(), c.post) << c.bWithSerial;
		ASSERT_FALSE(ActionLog::Entries.empty());
		EXPECT_EQ(ActionLog::Entries[0].self, Entity.GetHandle().Key) << "PostLoad runs for the owning entity";
		ActionLog::Entries.clear();
		Script->PostSerial(Entity.GetHandle(), NHandle(), c.bWithSerial);
		EXPECT_EQ(ActionLog::Texts(), c.full) << c.bWithSerial;
	}
}

TEST_F(NScriptComponentTest, ASaveWritesNothingForTheScript)
{
	// The block has both an attribute and a function, so the empty package below shows that
	// neither is written.
	Apply(With(Node("Script", {{"Mode", "a"}}), {With(Node("Function", {{"Name", "f"}}), {ActionNode("x")})}));
	NSerialDataPackage package;
	Script->SaveToSerialData(package);
	EXPECT_EQ(package.TopNode.Children.Count, 0u) << "no Script block";
	EXPECT_TRUE(Script->IsA(NHashedString("NSerialComponent", false)));
	EXPECT_EQ(Script->GetSerialDataTag(), NHashedString("script", false));
}

} // namespace
