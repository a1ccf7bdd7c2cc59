// The row tables: the areas' lists joined in order with a name taken twice refused, and one area's
// rows registered alone, building entities from cooked definitions with only the tile world linked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RowsTestSupport.h"
#include "base/tests/FakeGameHost.h"
#include "entity/NLogicCore.h"
#include "support/LogCapture.h"
#include "world/EventLockComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldRows.h"

namespace
{
// Which function of two rows of one name ran or answered.
std::vector<std::string> gRan;

// The makers and handlers return null, so a caller cannot tell from the result which one ran; the
// entry in gRan tells it.
NEntity* MakeFirst()
{
	gRan.push_back("entity first");
	return nullptr;
}
NEntity* MakeSecond()
{
	gRan.push_back("entity second");
	return nullptr;
}
NDefinedComponent* HandleFirst(NEntity*)
{
	gRan.push_back("component first");
	return nullptr;
}
NDefinedComponent* HandleSecond(NEntity*)
{
	gRan.push_back("component second");
	return nullptr;
}
void VerbFirst(const NUtilVector<NString>&, NHandle, NHandle)
{
	gRan.push_back("verb first");
}
void VerbSecond(const NUtilVector<NString>&, NHandle, NHandle)
{
	gRan.push_back("verb second");
}
// The questions write nothing to gRan. Their opposite answers show which of them was asked.
bool QuestionFirst(const NUtilVector<NString>&, NHandle, NHandle)
{
	return true;
}
bool QuestionSecond(const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

// The names differ only in case, which makes them the same name to the tables. Barrel is free, so
// it may share MakeSecond without making the record ambiguous.
const NEntityTableRow FirstEntity{"Crate", &MakeFirst};
const NEntityTableRow SecondEntity{"CRATE", &MakeSecond};
const NEntityTableRow OtherEntity{"Barrel", &MakeSecond};
// One row can serve several tags with one handler; each tag is entered or refused by itself.
const NComponentTableRow FirstComponent{&HandleFirst, {"Box", "Lid"}};
// "lid" is the first row's; "Hinge" is new and enters.
const NComponentTableRow SecondComponent{&HandleSecond, {"lid", "Hinge"}};

const NEntityTableRow* const FirstEntities[] = {&FirstEntity};
const NComponentTableRow* const FirstComponents[] = {&FirstComponent};
const ScriptVerbRow FirstVerbs[] = {{"push", &VerbFirst}};
const ScriptQuestionRow FirstQuestions[] = {{"full", &QuestionFirst}};
const NEntityTableRow* const SecondEntities[] = {&SecondEntity, &OtherEntity};
const NComponentTableRow* const SecondComponents[] = {&SecondComponent};
// A list may take a name twice itself: the same rule holds within it.
const ScriptVerbRow SecondVerbs[] = {{"Push", &VerbSecond}, {"pull", &VerbSecond}, {"pull", &VerbFirst}};
// Answers false where the first row's "full" answers true, so a wrong winner changes the result.
const ScriptQuestionRow SecondQuestions[] = {{"FULL", &QuestionSecond}};

// The order decides who wins: the first list is added first, so its rows keep the names that both
// lists take.
const AreaRows Lists[] = {
    {FirstEntities, FirstComponents, FirstVerbs, FirstQuestions},
    {SecondEntities, SecondComponents, SecondVerbs, SecondQuestions},
};

class Joined : public RowsFixture
{
protected:
	// Starts with no rows, so the test can add the lists itself once its log capture is running.
	Joined() : RowsFixture(std::span<const AreaRows>()) {}
	void SetUp() override
	{
		RowsFixture::SetUp();
		// gRan is global and would otherwise carry entries over from an earlier test in the same
		// process.
		gRan.clear();
	}
};

class WorldAlone : public RowsFixture
{
protected:
	WorldAlone() : RowsFixture(WorldRows()) {}
	// Runs a line of script as an action. The first word is the keyword and also stays in the
	// tokens: "eventlock 1" passes both words. The text must hold at least one word, since Data[0]
	// is read unchecked. False means that no action took the keyword.
	static bool Run(const char* text, NHandle self = NHandle())
	{
		NUtilVector<NString> tokens;
		NString(text).Tokenize(tokens);
		return NLogicApplicator::RunAction(NHashedString(tokens.Data[0].getString()), tokens, self, NHandle());
	}
	// Returns whether a question took the keyword; the answer itself goes to result, which stays
	// as it was when none did.
	static bool Ask(bool& result, const char* keyword)
	{
		NUtilVector<NString> tokens;
		tokens.push(NString(keyword));
		return NLogicApplicator::RunQuery(result, NHashedString(keyword), tokens, NHandle(), NHandle());
	}
};
} // namespace

TEST_F(Joined, ANameTakenTwiceIsRefusedWithADevErrorAndTheFirstRowKeepsIt)
{
	// The refusals are logged while the rows are added, so the capture has to exist before the
	// loop.
	testsupport::NLogCapture log;
	for (const AreaRows& rows : Lists)
		RowTables::Add(rows);

	EXPECT_EQ(RowTables::Entities.Count, 2u) << "Crate and Barrel";
	// Tags are counted, not rows: "lid" is refused, while "Hinge" from the same row still enters.
	EXPECT_EQ(RowTables::Components.Count, 3u) << "Box, Lid and Hinge";
	EXPECT_EQ(RowTables::Verbs.Count, 2u) << "push and pull";
	EXPECT_EQ(RowTables::Questions.Count, 1u);

	const NUtilVector<NString> none;
	NEntity entity(EEnforcement_None);
	// Two lists were added, yet the rows stand behind a single callback beside the engine's.
	EXPECT_EQ(NEntityFactory::EntityCreationCallbacks.Count, 2u) << "the engine's table, then the rows'";
	EXPECT_EQ(RowTables::CreateEntity(NHashedString("crate")), nullptr);
	EXPECT_EQ(RowTables::CreateEntity(NHashedString("Barrel")), nullptr);
	EXPECT_EQ(RowTables::CreateEntity(NHashedString("Chest")), nullptr) << "a name of no row asks nothing";
	EXPECT_EQ(RowTables::CreateComponent(&entity, NHashedString("LID")), nullptr);
	EXPECT_EQ(RowTables::CreateComponent(&entity, NHashedString("Hinge")), nullptr);
	EXPECT_EQ(RowTables::CreateComponent(nullptr, NHashedString("Box")), nullptr) << "no entity asks nothing";
	EXPECT_TRUE(RowTables::RunVerb(NHashedString("PUSH"), none, NHandle(), NHandle()));
	EXPECT_TRUE(RowTables::RunVerb(NHashedString("pull"), none, NHandle(), NHandle()));
	EXPECT_FALSE(RowTables::RunVerb(NHashedString("shove"), none, NHandle(), NHandle()));
	// Starts as the second row's answer, so only the first row's question can turn it true.
	bool answer = false;
	ASSERT_TRUE(RowTables::RunQuestion(answer, NHashedString("full"), none, NHandle(), NHandle()));
	EXPECT_TRUE(answer) << "the first row's question answers";
	bool untouched = true;
	EXPECT_FALSE(RowTables::RunQuestion(untouched, NHashedString("empty"), none, NHandle(), NHandle()));
	EXPECT_TRUE(untouched);

	// The unknown names and the null entity above leave no entry. "entity second" comes from
	// Barrel, and "verb second" from the earlier of the two "pull" rows.
	const std::vector<std::string> ran = {"entity first",     "entity second", "component first",
	                                      "component second", "verb first",    "verb second"};
	EXPECT_EQ(gRan, ran) << "each name runs the row that took it first";

	// Each message quotes the refused spelling, such as "CRATE", not the one that was kept.
	const std::string text = log.Text();
	for (const char* refusal :
	     {"Dev Error: entity class \"CRATE\" is in the game's entity table twice; the first row keeps it",
	      "Dev Error: component tag \"lid\" is in the game's creation table twice; the first row keeps it",
	      "Dev Error: action keyword \"Push\" is in the game's action table twice; the first row keeps it",
	      "Dev Error: action keyword \"pull\" is in the game's action table twice; the first row keeps it",
	      "Dev Error: query keyword \"FULL\" is in the game's query table twice; the first row keeps it"})
		EXPECT_NE(text.find(refusal), std::string::npos) << refusal << "\nin:\n" << text;
	EXPECT_EQ(text.find("\"Hinge\""), std::string::npos) << "a new name is not refused";

	RowTables::Clear();
	EXPECT_TRUE(RowTables::IsEmpty());
	EXPECT_FALSE(RowTables::RunVerb(NHashedString("push"), none, NHandle(), NHandle())) << "cleared";
}

TEST_F(WorldAlone, BuildsItsOwnComponentsFromDefinitionsAndRunsItsOwnVerbsOnly)
{
	// World and EventLock are tags of the world's rows, Health is the engine's and Equipment has
	// no row here. The unanswered tag must not stop the entity from being built.
	Defs.Add("Room.ndd", "<World/><EventLock/><Equipment/><Health/>");
	NEntity* room = Build("Room.ndd");
	ASSERT_NE(room, nullptr);
	EXPECT_NE(room->GetComponent<WorldComponent>(), nullptr) << "the world's row";
	ASSERT_NE(room->GetComponent<EventLockComponent>(), nullptr) << "the world's row";
	// The map is keyed by the component's class name, not by its tag, so a component can be looked
	// for without its type.
	EXPECT_TRUE(room->ComponentMap.exists(NHashedString("NHealthComponent"))) << "the engine's table first";
	EXPECT_FALSE(room->ComponentMap.exists(NHashedString("EquipmentComponent")))
	    << "combat's tag: no row of the world answers it";

	FakeGameHost game;
	// The verb and the question find the room through the host's world component, so it is set
	// before either runs.
	game.Component = room->GetComponent<WorldComponent>();
	// Starts as the opposite of the expected answer, which shows that the question really wrote
	// it.
	bool locked = true;
	ASSERT_TRUE(Ask(locked, "haseventlock"));
	EXPECT_FALSE(locked);
	EXPECT_TRUE(Run("eventlock 1"));
	ASSERT_TRUE(Ask(locked, "HasEventLock"));
	EXPECT_TRUE(locked) << "the verb locked the room the game's world component holds";
	EXPECT_FALSE(Run("equip Self Primary Sword")) << "combat's verb: not the world's";
	bool answer = true;
	EXPECT_FALSE(Ask(answer, "dead")) << "combat's question: not the world's";
	EXPECT_TRUE(answer);
	// The entity from Build belongs to the test, which deletes it itself.
	delete room;
}
