#include <gtest/gtest.h>

#include "FactoryTestSupport.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NHandleTable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

namespace
{

NUtilVector<NHashedString> One(const char* name)
{
	NUtilVector<NHashedString> list;
	list.push(NHashedString(name, false));
	return list;
}

class NEntityFactoryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	}
	void TearDown() override
	{
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}

	entitytest::CookedDefs Defs;
};

} // namespace

TEST_F(NEntityFactoryTest, AClassNoCallbackKnowsBuildsAndRegistersNothing)
{
	Defs.Add("A.ndd", "<GUID GUID=\"00001234\"/><Health/>");
	const uint32_t before = NEntityFactory::AllEntities.Count;
	EXPECT_EQ(NEntityFactory::BuildEntity(One("A.ndd"), NHashedString(), NHandle(), 0xFFFFFFFFu), nullptr)
	    << "the default class \"Entity\" is made by no engine callback";
	EXPECT_EQ(NEntityFactory::AllEntities.Count, before);
}

TEST_F(NEntityFactoryTest, ARebuildByGUIDTakesOverTheKeyAndDeadForGoodIsRefused)
{
	Defs.Add("A.ndd", "<GUID GUID=\"assign\"/><GUID GUID=\"00001234\"/><Delete/><Class Name=\"NPlainEntity\"/>");
	NEntity* first = NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(first, nullptr);
	EXPECT_TRUE(first->IsA(NHashedString("NPlainEntity", false))) << "the \"Class\" block names the class";
	EXPECT_EQ(NEntityFactory::AllEntities[first], 0x1234u);
	const uint32_t key = first->GetHandle().Key;
	NEntityFactory::DestroyEntity(first);
	EXPECT_FALSE(NEntityFactory::AllEntities.exists(first));

	NEntity* second = NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->GetHandle().Key, key) << "the rebuilt entity claims the reserved key";

	second->GetComponent<NDeleteComponent>()->TryDelete(true);
	NEntityFactory::DestroyEntity(second);
	EXPECT_EQ(NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu), nullptr)
	    << "the saved \"Dead\" refuses the next build";
}
