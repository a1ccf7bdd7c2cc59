/*
 * Checks how condition texts, condition nodes and single tokens become answers and values. Query
 * reads a text as a query word or as operand, operator and operand; QueryAmbiguous takes a node
 * holding a text or a tree of conditions; GetData turns one token into a typed value. The order of
 * lookup matters and is pinned here: a literal handler comes before a data value, a tagged entity
 * before a data value of the same name, and the token's own text last. Fake hosts call hooks that
 * read file-level globals, so a test can change the player, the tagged entity or the allegiance
 * between two checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "EntityTestSupport.h"
#include "entity/FakeLogicHost.h"
#include "GenericDataValues.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"

using entitytest::Node;
using entitytest::With;

namespace
{

// These point at entities owned by the running fixture, so TearDown clears them before those
// entities are destroyed.
NEntity* gPlayer = nullptr;
NEntity* gProxy = nullptr;
NEntity* gTagged = nullptr;
// The answer for any pair of entities. With -1 "Enemy" still resolves to other, with 0 "Friendly"
// finds nobody, and with 1 "Friend" gives other.
int gAllegiance = -1;

NHandle PlayerHook()
{
	// A null pointer becomes an empty handle, which is how a test takes the player away.
	return gPlayer != nullptr ? GetHandle(gPlayer) : NHandle();
}
NHandle ProxyHook()
{
	return gProxy != nullptr ? GetHandle(gProxy) : NHandle();
}
NEntity* TagHook(const NHashedString& tag)
{
	// Only "Lamp" is known as a tag, and while gTagged is null even that finds nothing.
	return tag == NHashedString("Lamp", false) ? gTagged : nullptr;
}
int AllegianceHook(NEntity*, NEntity*, bool)
{
	return gAllegiance;
}
bool gMeasured = false;
// Notes that it was asked but writes no value, so a test can see a built-in name being recognised
// without producing anything.
void VariableHook(NHandle, NHandle, const NString&, GenericData&)
{
	gMeasured = true;
}

// Answers the query word "always" with true and "grounded" with false.
bool QueryWords(bool& result, const NHashedString& verb, const NUtilVector<NString>&, NHandle, NHandle)
{
	// The statement below assigns and returns in one step, so its true means both "handled" and
	// "yes". A false answer cannot be written that way, because returning false would mean "not my
	// word"; hence the two statements for "grounded".
	if (verb == NHashedString("always", false))
		return result = true;
	if (verb == NHashedString("grounded", false))
	{
		result = false;
		return true;
	}
	return false;
}

class NLogicQueryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NLogicApplicator::AddQueryCallback(QueryWords);
		SelfData = Self.AddComponent<NDataComponent>();
		OtherData = Other.AddComponent<NDataComponent>();
		PlayerData = Player.AddComponent<NDataComponent>();
		// The hooks read the globals when they are called, so changing gPlayer or gAllegiance
		// later in a test takes effect at the next lookup.
		Host.Player = PlayerHook;
		Host.Proxy = ProxyHook;
		Components.Tagged = TagHook;
		Components.Allegiance = AllegianceHook;
		Components.Variable = VariableHook;
		gPlayer = &Player;
		gProxy = nullptr;
		gTagged = nullptr;
		gAllegiance = -1;
		gMeasured = false;
	}
	void TearDown() override
	{
		// The handler list is static and outlives the fixture; a handler left in it would go on
		// answering its token in later tests.
		NLogicCore::dLiteralHandler.Functions.clear();
		gPlayer = gProxy = gTagged = nullptr;
	}
	void Set(NDataComponent* data, const char* name, const GenericData& value)
	{
		// The entry has to exist before SetValue; TheDataFamily shows setting a name that was
		// never created failing with "mp". A failed ASSERT_TRUE leaves only this helper, and the
		// calling test goes on.
		data->CreateMappedValue(NHashedString(name, false));
		ASSERT_TRUE(data->SetValue(NHashedString(name, false), value)) << name;
	}
	NHandle S() { return GetHandle(&Self); }
	NHandle O() { return GetHandle(&Other); }

	entitytest::LogicTables Tables;
	logictest::FakeLogicHost Host;
	logictest::FakeLogicComponentHost Components;
	NEntity Self{EEnforcement_None};
	NEntity Other{EEnforcement_None};
	NEntity Player{EEnforcement_None};
	// Gets no NDataComponent in SetUp, so it doubles as the entity without data in TheDataFamily.
	NEntity Lamp{EEnforcement_None};
	NDataComponent* SelfData = nullptr;
	NDataComponent* OtherData = nullptr;
	NDataComponent* PlayerData = nullptr;
};

} // namespace

TEST_F(NLogicQueryTest, ComparisonsReadBothOperandsAndCastTheRightOne)
{
	// The three names sit on three different entities. "gold" is found although only the player
	// holds it, so the operand search covers self, other and player.
	Set(SelfData, "hp", gendata::Int(3));
	Set(OtherData, "mana", gendata::Float(2.5f));
	Set(PlayerData, "gold", gendata::Int(10));
	struct Case
	{
		const char* text;
		bool expected;
	};
	// In "hp ge 3.0" the right side is cast to the Int type of hp before comparing. "==" is not an
	// operator word, and a missing operator or right operand gives false. A query word decides by
	// itself: "always eq 0" is true and "grounded eq 0" false, the reverse of what comparing their
	// answers with 0 would give.
	for (const Case& c :
	     {Case{"hp ge 3", true}, Case{"hp ge 3.0", true}, Case{"hp EQ 3", true}, Case{"hp eq 3", true},
	      Case{"hp ne 3", false}, Case{"hp lt 4", true}, Case{"hp le 2", false}, Case{"hp gt 2", true},
	      Case{"hp == 3", false}, Case{"hp", false}, Case{"hp eq", false}, Case{"mana gt 2.4", true},
	      Case{"gold eq 10", true}, Case{"always eq 0", true}, Case{"grounded eq 0", false}, Case{"", false}})
		EXPECT_EQ(NLogicCore::Query(NString(c.text), S(), O()), c.expected) << c.text;
}

TEST_F(NLogicQueryTest, AnAbsentValueIsItsOwnTextAndComparesFalseEvenForNe)
{
	// No entity holds hp here. As "ne" is false too, it cannot be used to test for absence, nor be
	// taken as the plain negation of "eq".
	for (const char* text : {"hp eq 3", "hp ne 3", "hp lt 3", "hp le 3", "hp gt 3", "hp ge 3"})
		EXPECT_FALSE(NLogicCore::Query(NString(text), S(), O())) << text;
}

TEST_F(NLogicQueryTest, ConditionNodes)
{
	const NDefFileNode yes = Node("Expression", {{"Text", "always"}});
	const NDefFileNode no = Node("Expression", {{"Text", "grounded"}});
	// Has no text of its own, only a condition that would be true if it were looked at. That
	// separates the two paths below: directly under a node's condition it gives false, under a
	// combination true.
	const NDefFileNode nested = With(Node("Expression"), {With(Node("Condition"), {yes})});
	struct Case
	{
		const char* name;
		NDefFileNode node;
		bool expected;
	};
	// An AND without members is true and an OR without members false. The logic word is matched
	// without case, and a missing or unknown one such as XOR gives false even when its only member
	// is true.
	const Case cases[] = {
	    {"text beside condition wins", With(Node("Q", {{"Text", "grounded"}}), {With(Node("Condition"), {yes})}),
	     false},
	    {"condition alone", With(Node("Q"), {With(Node("Condition"), {yes})}), true},
	    {"neither", Node("Q"), false},
	    {"AND empty", With(Node("Q"), {With(Node("Condition"), {Node("Combination", {{"Logic", "and"}})})}), true},
	    {"OR empty", With(Node("Q"), {With(Node("Condition"), {Node("Combination", {{"Logic", "OR"}})})}), false},
	    {"other word",
	     With(Node("Q"), {With(Node("Condition"), {With(Node("Combination", {{"Logic", "XOR"}}), {yes})})}), false},
	    {"no Logic", With(Node("Q"), {With(Node("Condition"), {With(Node("Combination"), {yes})})}), false},
	    {"AND yes no",
	     With(Node("Q"), {With(Node("Condition"), {With(Node("Combination", {{"Logic", "AND"}}), {yes, no})})}), false},
	    {"OR no yes",
	     With(Node("Q"), {With(Node("Condition"), {With(Node("Combination", {{"Logic", "OR"}}), {no, yes})})}), true},
	    {"expression beside combination decides alone",
	     With(Node("Q"), {With(Node("Condition"), {no, With(Node("Combination", {{"Logic", "OR"}}), {yes})})}), false},
	    {"nested condition under an expression of the node is not consulted",
	     With(Node("Q"), {With(Node("Condition"), {nested})}), false},
	    {"nested condition under a combination is",
	     With(Node("Q"), {With(Node("Condition"), {With(Node("Combination", {{"Logic", "AND"}}), {nested})})}), true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NLogicCore::QueryAmbiguous(c.node, S(), O()), c.expected) << c.name;
}

TEST_F(NLogicQueryTest, LiteralsReadByTheirFirstCharacter)
{
	struct Case
	{
		const char* token;
		GenericData expected;
	};
	// A digit or a minus starts a number, and a dot inside makes it a Float: 1.5f is the Float
	// 1.5, while 5f has no dot and is the Int 5. A lone minus reads as 0, ".5" starts with a dot
	// and stays text, and surrounding quotes are removed.
	for (const Case& c : {Case{"12", gendata::Int(12)}, Case{"-3", gendata::Int(-3)}, Case{"1.5", gendata::Float(1.5f)},
	                      Case{"1.5f", gendata::Float(1.5f)}, Case{"5f", gendata::Int(5)}, Case{"-", gendata::Int(0)},
	                      Case{".5", gendata::String(".5")}, Case{"TRUE", gendata::Bool(true)},
	                      Case{"false", gendata::Bool(false)}, Case{"'a b'", gendata::String("a b")},
	                      Case{"\"x\"", gendata::String("x")}, Case{"nothing", gendata::String("nothing")}})
	{
		const GenericData value = NLogicCore::GetData(S(), O(), NString(c.token));
		EXPECT_EQ(value.Type, c.expected.Type) << c.token;
		if (c.expected.Type == GenDataType_String)
			EXPECT_STREQ(value.Data.String.getString(), c.expected.Data.String.getString()) << c.token;
		else
			EXPECT_TRUE(value == c.expected) << c.token;
	}
}

TEST_F(NLogicQueryTest, BuiltInVariablesStopTheReadingWhetherOrNotTheyWrite)
{
	// Self also holds a value under this name. Had the reading gone on from the built-in variable
	// to the data, the result would be 7 instead of the untouched 42.
	Set(SelfData, "facingx", gendata::Int(7));
	GenericData value = gendata::Int(42);
	NLogicCore::GetDataFromLiteralOrVariable(S(), O(), NString("FacingX"), value);
	EXPECT_TRUE(gMeasured);
	EXPECT_EQ(value.Type, GenDataType_Int);
	EXPECT_EQ(value.Data.Int, 42) << "an unmeasured variable leaves the value untouched";
}

TEST_F(NLogicQueryTest, EntityWordsNamedHandlesAndTags)
{
	gTagged = &Lamp;
	Set(SelfData, "Lamp", gendata::Int(4));
	// A tag wins over a data value of the same name.
	GenericData value = NLogicCore::GetData(S(), O(), NString("Lamp"));
	ASSERT_EQ(value.Type, GenDataType_Handle);
	EXPECT_TRUE(value.Data.Handle == GetHandle(&Lamp));

	// A non-handle value of self skips other's handle of the same name and goes to the tags.
	Set(OtherData, "Lamp", gendata::Handle(GetHandle(&Player)));
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Lamp", false), S(), O()), &Lamp);
	// With the tag gone the token resolves to no entity at all, although other holds a handle
	// named Lamp: self's Int of that name hides it.
	gTagged = nullptr;
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Lamp", false), S(), O()), nullptr);
	value = NLogicCore::GetData(S(), O(), NString("Lamp"));
	EXPECT_TRUE(value == gendata::Int(4)) << "then self's Int is read";
	// Stored as "Buddy" and asked for as "buddy", so data names ignore case as well.
	Set(SelfData, "Buddy", gendata::Handle(GetHandle(&Lamp)));
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("buddy", false), S(), O()), &Lamp);

	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("SELF", false), S(), O()), &Self);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("context", false), S(), O()), &Self);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Enemy", false), S(), O()), &Other)
	    << "without allegiances the enemy is other";
	gAllegiance = 0;
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Friendly", false), S(), O()), nullptr);
	gAllegiance = 1;
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Friend", false), S(), O()), &Other);

	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Player", false), S(), O()), &Player);
	// The proxy is used once the player hook returns an empty handle.
	gPlayer = nullptr;
	gProxy = &Lamp;
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Player", false), S(), O()), &Lamp)
	    << "the proxy stands in";
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("World", false), S(), O()), nullptr);
}

TEST_F(NLogicQueryTest, LiteralHandlersAnswerBeforeEntitiesAndData)
{
	// Without the handler pushed below, this Int 1 would be the answer.
	Set(SelfData, "pname", gendata::Int(1));
	NLogicCore::dLiteralHandler.Functions.push(
	    [](NHandle, NHandle, const NString& token, GenericData& out)
	    {
		    // The comparison has to ignore case, since the test asks for "PNAME".
		    if (!(token ^ "pname"))
			    return false;
		    out = gendata::String("Ada");
		    return true;
	    });
	const GenericData name = NLogicCore::GetData(S(), O(), NString("PNAME"));
	EXPECT_EQ(name.Type, GenDataType_String);
	EXPECT_STREQ(name.Data.String.getString(), "Ada");
	// The handler returns false for this token, which lets the ordinary number reading go on.
	EXPECT_TRUE(NLogicCore::GetData(S(), O(), NString("12")) == gendata::Int(12));
}

TEST_F(NLogicQueryTest, TheDataFamily)
{
	const NHashedString hp("hp", false);
	Set(SelfData, "hp", gendata::Int(3));
	EXPECT_TRUE(NLogicCore::InitDataFromHandle(S(), hp, gendata::Int(9)));
	EXPECT_TRUE(NLogicCore::GetData(S(), O(), NString("hp")) == gendata::Int(3)) << "init keeps";
	EXPECT_TRUE(NLogicCore::CreateSetDataFromHandle(S(), hp, gendata::Int(9)));
	EXPECT_TRUE(NLogicCore::GetData(S(), O(), NString("hp")) == gendata::Int(9)) << "create-set overwrites";
	// 9 + 2 = 11, and the minimum of 11 and 5 leaves the 5 read back below.
	EXPECT_TRUE(NLogicCore::IncDataFromHandle(S(), hp, gendata::Int(2)));
	EXPECT_TRUE(NLogicCore::MinDataFromHandle(S(), hp, gendata::Int(5)));
	EXPECT_TRUE(NLogicCore::GetData(S(), O(), NString("hp")) == gendata::Int(5));
	// Plain setting does not create an entry, unlike CreateSetDataFromHandle above.
	EXPECT_FALSE(NLogicCore::SetDataFromHandle(S(), NHashedString("mp", false), gendata::Int(1)));
	EXPECT_TRUE(NLogicCore::ClearDataFromHandle(S()));
	EXPECT_FALSE(SelfData->HasValue(hp));

	// No data component: every member is false.
	const NHandle bare = GetHandle(&Lamp);
	GenericData out;
	EXPECT_FALSE(NLogicCore::GetDataFromHandle(bare, hp, out));
	EXPECT_FALSE(NLogicCore::InitDataFromHandle(bare, hp, out));
	EXPECT_FALSE(NLogicCore::CreateSetDataFromHandle(bare, hp, out));
	EXPECT_FALSE(NLogicCore::DivDataFromHandle(bare, hp, out));
	EXPECT_FALSE(NLogicCore::ClearDataFromHandle(bare));
	EXPECT_FALSE(NLogicCore::DebugDataFromHandle(bare, hp));
}
