/*
 * Checks how the tags of entity definitions become components, and which entity classes can be
 * made by name. Defs supplies definition texts under file names; ApplyDefinitions goes through the
 * names in order, and the registered creation callbacks find or make a component for each tag. The
 * callback list is static and shared between tests, so the fixture registers the default callback
 * before each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "entity/EntityTestSupport.h"
#include "FactoryTestSupport.h"
#include "components/NAnimComponent.h"
#include "components/NCollectComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

using entitytest::CookedDefs;

namespace
{

NUtilVector<NHashedString> Names(std::initializer_list<const char*> names)
{
	NUtilVector<NHashedString> list;
	for (const char* name : names)
		list.push(NHashedString(name, false));
	return list;
}

// The texts of the actions of the component's event "E", in order.
std::string EventTexts(NDefinedComponent* component)
{
	std::string texts;
	// A component without the event gives an empty text, the same as an event without actions.
	const NDefFileNode* body = component->Events(NHashedString("E", false));
	if (body == nullptr)
		return texts;
	// The semicolon after each text makes order and number visible: two actions h1 and h2 read as
	// "h1;h2;".
	for (uint32_t i = 0; i < body->Children.Count; ++i)
		texts += std::string(body->Children.Data[i].GetKeyValue(NHashedString("Text", false)).getString()) + ";";
	return texts;
}

// The distinct components of the entity.
std::set<NComponent*> Distinct(const NEntity& entity)
{
	// Collecting into a set counts a component once even if the entity lists it several times.
	NUtilVector<NComponent*> list;
	entity.FillOutComponentList(list);
	return std::set<NComponent*>(list.Data, list.Data + list.Count);
}

class NDefinitionApplicatorTest : public ::testing::Test
{
protected:
	// Repeated for each test because one of them empties the callback list.
	void SetUp() override { NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation); }

	CookedDefs Defs;
};

} // namespace

TEST_F(NDefinitionApplicatorTest, TheTableAnswersEveryTagWithItsClassOnce)
{
	// The map is read directly below, so it is initialised here rather than left to a first
	// lookup.
	NDefaultCreationCallbacks::TryInitMap();
	EXPECT_EQ(NDefaultCreationCallbacks::TagMap.Count, NDefaultCreationCallbacks::TagCount);

	NEntity entity(EEnforcement_None);
	// Tags of one class must answer the same pointer, so the size of this set is the number of
	// classes. A tag that made its own second component would push it above ClassCount, and two
	// classes sharing one component would leave it below.
	std::set<NDefinedComponent*> made;
	for (NUtilMapIter<NComponentTableRow::Handler, NHashedString> it(NDefaultCreationCallbacks::TagMap); it.IsValid();
	     it.next())
	{
		NDefinedComponent* first = NDefinitionApplicator::GetComponent(&entity, it.GetKey());
		ASSERT_NE(first, nullptr) << it.GetKey().getString();
		EXPECT_EQ(NDefinitionApplicator::GetComponent(&entity, it.GetKey()), first)
		    << it.GetKey().getString() << ": asking again answers the same component";
		made.insert(first);
	}
	EXPECT_EQ(made.size(), NDefaultCreationCallbacks::ClassCount);
	EXPECT_EQ(NDefinitionApplicator::GetComponent(&entity, NHashedString("NoSuchTag", false)), nullptr);
}

TEST_F(NDefinitionApplicatorTest, TagsShareOrSplitComponentsAsTheTableSays)
{
	// The odd spellings of the health tag here and in B.ndd show that tags match whatever their
	// case. Seven known tags should leave five components: Anim and Animation share one, as do
	// Jump and Gravity, while Coll and Collect stay apart despite their similar names.
	Defs.Add("A.ndd", "<hEaLtH><Event Name=\"E\"><Action Text=\"h1\"/></Event></hEaLtH>"
	                  "<Anim><Event Name=\"E\"><Action Text=\"a1\"/></Event></Anim>"
	                  "<Animation><Event Name=\"E\"><Action Text=\"a2\"/></Event></Animation>"
	                  "<Coll/><Collect/><Jump/><Gravity/><Unknown/><Class Name=\"X\"/>"
	                  "");
	Defs.Add("B.ndd", "<HEALTH><Event Name=\"E\"><Action Text=\"h2\"/></Event></HEALTH>");

	NEntity entity(EEnforcement_None);
	// Missing.ndd was not added, and must be passed over without disturbing the others.
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"A.ndd", "B.ndd", "Missing.ndd"}));

	NHealthComponent* health = entity.GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	EXPECT_EQ(EventTexts(health), "h1;h2;") << "one health component reads both definitions' blocks in order";
	NAnimComponent* anim = entity.GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);
	EXPECT_EQ(EventTexts(anim), "a1;a2;") << "\"Anim\" and \"Animation\" make one component";
	NCollisionComponent* collision = entity.GetComponent<NCollisionComponent>();
	NCollectComponent* collect = entity.GetComponent<NCollectComponent>();
	ASSERT_NE(collision, nullptr);
	ASSERT_NE(collect, nullptr);
	// Cast to the common base, as pointers to two unrelated classes cannot be compared directly.
	EXPECT_NE(static_cast<NComponent*>(collision), static_cast<NComponent*>(collect));
	EXPECT_NE(entity.GetComponent<NPhysicsComponent>(), nullptr);
	// Health, Anim, Collision, Collect, Physics: the unknown tag and "Class" add nothing.
	EXPECT_EQ(Distinct(entity).size(), 5u);
}

TEST_F(NDefinitionApplicatorTest, NothingHappensWithoutNamesOrCallbacks)
{
	NEntity entity(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({}));
	EXPECT_EQ(entity.ComponentMap.Count, 0u);

	Defs.Add("A.ndd", "<Health/>");
	// The definition exists and its tag is a known one, so the empty callback list is the only
	// reason for no component.
	NDefinitionApplicator::CreationCallbacks.clear();
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"A.ndd"}));
	EXPECT_EQ(entity.ComponentMap.Count, 0u) << "no callback answers any tag";
}

TEST(NDefaultEntityCreationCallbacksTest, MakesTheFiveEngineClassesOnly)
{
	// Six names for five classes: "nentity" repeats the first in lower case, and both the lookup
	// and IsA must accept it.
	const char* const names[] = {"NEntity",         "nentity",        "NPlainEntity",
	                             "NDialogBackdrop", "NPopupBackdrop", "NDepthBackdrop"};
	for (const char* name : names)
	{
		NEntity* made = NDefaultEntityCreationCallbacks::DefaultEntityCreation(NHashedString(name, false));
		ASSERT_NE(made, nullptr) << name;
		EXPECT_TRUE(made->IsA(NHashedString(name, false))) << name;
		delete made;
	}
	// A name without the leading N and a class outside the five both give null.
	EXPECT_EQ(NDefaultEntityCreationCallbacks::DefaultEntityCreation(NHashedString("Entity", false)), nullptr);
	EXPECT_EQ(NDefaultEntityCreationCallbacks::DefaultEntityCreation(NHashedString("NActorEntity", false)), nullptr);
}
