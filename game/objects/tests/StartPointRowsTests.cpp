// The start and debug start blocks built from cooked definitions with the objects' rows: one component,
// its priority read.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ObjectsRowsSupport.h"
#include "RowsTestSupport.h"
#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"
#include "objects/DebugStartComponent.h"

namespace
{

// Applies cooked definition text to bare entities and checks that the Start and DebugStart blocks
// end in the same component, with Priority taken from the Start block. Names hashes the file names
// into the list that the applicator takes, and the fixture brings the objects' rows and the
// definitions.
NUtilVector<NHashedString> Names(std::initializer_list<const char*> names)
{
	NUtilVector<NHashedString> list;
	for (const char* name : names)
		list.push(NHashedString(name, false));
	return list;
}

class ObjectRows : public RowsFixture
{
protected:
	ObjectRows() : RowsFixture(ObjectsTierRows()) {}
};

} // namespace

TEST_F(ObjectRows, StartAndDebugStartShareOneComponentAndReadItsPriority)
{
	// DebugStart comes second and carries no Priority, so a block that reset the component would
	// turn -3 back into 0.
	Defs.Add("Start.ndd", "<Start Priority=\"-3\"/><DebugStart/>");
	Defs.Add("Plain.ndd", "<DebugStart/>");
	NEntity entity(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"Start.ndd"}));
	const DebugStartComponent* start = entity.GetComponent<DebugStartComponent>();
	ASSERT_NE(start, nullptr);
	EXPECT_EQ(start->Priority, -3) << "a block without the key keeps the value";
	NEntity other(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&other, Names({"Plain.ndd"}));
	ASSERT_NE(other.GetComponent<DebugStartComponent>(), nullptr);
	EXPECT_EQ(other.GetComponent<DebugStartComponent>()->Priority, 0);
}
