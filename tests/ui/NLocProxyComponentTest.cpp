// The localized-name proxy: "LocProxy" and "Loc" blocks of cooked definitions mapping dialog keys to
// string-table sections.
#include <gtest/gtest.h>

#include "FactoryTestSupport.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"
#include "entity/NDefinitionApplicator.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NLocProxyComponent.h"

namespace
{
NHashedString N(const char* text)
{
	return NHashedString(text, false);
}
} // namespace

// Five blocks leave two entries: "NoText" lacks its text, another block lacks its key, and
// "GREETING" falls on the same entry as "Greeting" because names match regardless of case.
TEST(LocProxyComponentTest, BlocksWithAllThreeKeysMapTheLaterSectionOfAKey)
{
	entitytest::CookedDefs defs;
	// Must be registered before the definitions are applied, as it is what turns the block tags
	// into components.
	NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	defs.Add("Npc.ndd", "<LocProxy Key=\"Greeting\" Section=\"Old\" Text=\"Hello\"/>"
	                    "<LocProxy Key=\"NoText\" Section=\"Nowhere\"/>"
	                    "<LocProxy Section=\"NoKey\" Text=\"x\"/>"
	                    "<Loc Key=\"Farewell\" Section=\"Town\" Text=\"Bye\"/>"
	                    "<LocProxy Key=\"GREETING\" Section=\"Tavern\" Text=\"Hello again\"/>");
	NEntity entity(EEnforcement_None);
	NUtilVector<NHashedString> names;
	names.push(N("Npc.ndd"));
	NDefinitionApplicator::ApplyDefinitions(&entity, names);

	NLocProxyComponent* proxy = entity.GetComponent<NLocProxyComponent>();
	ASSERT_NE(proxy, nullptr);
	// The count has to be read before the lookups below, because indexing a key that is absent
	// inserts it.
	EXPECT_EQ(proxy->SectionOfKey.Count, 2u) << "blocks lacking a key map nothing";
	EXPECT_EQ(proxy->SectionOfKey[N("greeting")], N("Tavern")) << "the later block wins";
	EXPECT_EQ(proxy->SectionOfKey[N("Farewell")], N("Town")) << "\"Loc\" feeds the same component";
	// A rejected block and a key never mentioned look the same: both give the null string. Each
	// lookup also adds an entry, so the count goes from 2 to 4.
	EXPECT_EQ(proxy->SectionOfKey[N("NoText")], gNullStr);
	EXPECT_EQ(proxy->SectionOfKey[N("Unnamed")], gNullStr);

	// The mapping is not written back: collecting serial data leaves the node and the string list
	// empty.
	NDefFileNode saved;
	NUtilVector<NString> strings;
	proxy->CollateSerialData(saved, strings);
	EXPECT_EQ(saved.KeyValues.Count, 0u);
	EXPECT_EQ(saved.Children.Count, 0u);
	EXPECT_EQ(strings.Count, 0u);
	EXPECT_EQ(proxy->GetSerialDataTag(), N("LocProxy"));
	EXPECT_TRUE(proxy->IsA(N("NSerialComponent")));

	// The dummy node of a missing block adds nothing.
	proxy->ApplyDefinitionData(NDefFileNode::GetDummyNode(), strings, false);
	EXPECT_EQ(proxy->SectionOfKey.Count, 4u) << "the two reads above entered their keys";
}
