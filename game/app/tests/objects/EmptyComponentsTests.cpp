// The two empty components, which no tag of the game's joined tables names.
#include <gtest/gtest.h>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "objects/WeakComponent.h"
#include "objects/_SampleComponent.h"
#include "tables/TavrinTables.h"

// Puts both components through the same checks: each answers to its own class name and to the
// serial component base, gives its data tag, and leaves a fresh node without children or key
// values when asked for its data.
TEST(EmptyComponents, NameTheirClassesAndTagsReadNothingAndWriteNothing)
{
	WeakComponent weak(EEnforcement_None);
	_SampleComponent sample(EEnforcement_None);
	const struct
	{
		NSerialComponent* Component;
		const char* ClassName;
		const char* Tag;
	} cases[] = {{&weak, "WeakComponent", "Weak"}, {&sample, "_SampleComponent", "_Sample"}};
	NEntity owner(EEnforcement_None);
	for (const auto& c : cases)
	{
		EXPECT_STREQ(c.Component->GetClassName().getString(), c.ClassName);
		EXPECT_TRUE(c.Component->IsA(NHashedString(c.ClassName, false)));
		EXPECT_TRUE(c.Component->IsA(NSerialComponent::StaticGetClassName()));
		EXPECT_STREQ(c.Component->GetSerialDataTag().getString(), c.Tag);
		NDefFileNode block;
		NUtilVector<NString> strings;
		c.Component->CollateSerialData(block, strings);
		EXPECT_EQ(block.Children.Count, 0u) << c.Tag;
		EXPECT_EQ(block.KeyValues.Count, 0u) << c.Tag;
		// The callback gets a real entity as owner, so a null answer comes from the tag and not
		// from a missing owner.
		EXPECT_EQ(TavrinCreationCallbacks::ExtendedCreation(&owner, NHashedString(c.Tag, false)), nullptr)
		    << "no table tag names " << c.Tag;
	}
}
