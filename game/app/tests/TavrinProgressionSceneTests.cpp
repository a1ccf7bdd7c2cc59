// Runs started from the title on the real renderer with the shipped content, in a temporary per-user
// folder: an abandoned run is written as lost into slot1's default save, and the next run starts from
// it, its player receiving the lost run's effects once and its legacy option; the session event entity
// owns the achievements that "unlockach" reaches. The group manager is saved with the run and the title
// empties it.
#include <gtest/gtest.h>

#include <string>

#include "StampedSavesSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NAchievementsComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "objects/GroupManager.h"
#include "objects/LegacyComponent.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "support/TestSupport.h"

namespace
{

class ProgressionScene : public scenetest::StampedSavesSceneTest
{
protected:
	void SetUp() override
	{
		StampedSavesSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		// The engine's verbs first, as the program's start-up registers them ("inc", "unlockach").
		NLogicApplicator::ActionCallbacks.insert(&NDefaultActionCallbacks::DefaultAction, 0);
		Game()->CreateAssets();
		Game()->introFinished = true;
	}

	int32_t Coins() const
	{
		NDataComponent* data = Game()->playerEntity->GetComponent<NDataComponent>();
		GenericData coins;
		return data != nullptr && data->GetValue(NHashedString("Coins"), coins) ? coins.GetInt() : -1;
	}
	uint32_t LegacyOptions() const
	{
		const LegacyComponent* legacy = Game()->playerEntity->GetComponent<LegacyComponent>();
		return legacy != nullptr ? legacy->LegacyOptions.Count : 0u;
	}

	testsupport::TempDataHome Home;
};

TEST_F(ProgressionScene, TheNextRunReceivesTheLostRunsEffectsOnceAndItsLegacyOption)
{
	TavrinGame* game = Game();
	game->StartNewGameFromTitle();
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_EQ(game->saveProfile, NHashedString("slot1"));
	EXPECT_EQ(Coins(), 0) << "a first run has no previous events";
	EXPECT_EQ(LegacyOptions(), 0u);
	game->TerminateGameInProgress();
	NHashedString set;
	ASSERT_TRUE(game->GetBothSaves(NPlayerProfile(NHashedString("slot1")), set)) << "the lost run was written";

	game->StartNewGameFromTitle();
	ASSERT_NE(game->playerEntity, nullptr);
	EXPECT_EQ(Coins(), 5) << "the Failure effects of RunEnded, once";
	ASSERT_EQ(LegacyOptions(), 1u);
	EXPECT_STREQ(game->playerEntity->GetComponent<LegacyComponent>()
	                 ->LegacyOptions.Data[0]
	                 .GetKeyValue(NHashedString("Text"))
	                 .getString(),
	             "RunEndedFailure");
	NEntity* events = game->GetSessionEventEntity();
	ASSERT_NE(events, nullptr);
	EXPECT_EQ(events->GetComponent<StreakComponent>()->Streak, -1) << "the streak came from the save";
	EXPECT_EQ(events->GetComponent<SuccessionComponent>()->PreviousEvents.Count, 0u) << "applied and forgotten";

	// The session event entity owns the achievements, saved with it.
	NLogicCore::Action(NString("unlockach Gem"), NHandle(), NHandle());
	const NAchievementsComponent* achievements = events->GetComponent<NAchievementsComponent>();
	ASSERT_NE(achievements, nullptr);
	EXPECT_TRUE(achievements->IsUnlocked(NHashedString("Gem")));
	NEntityFactory::ForceSaveEntity(events);
	const NSerialDataPackage& saved =
	    NSerialResource::GetInstance()->GetSerialData(TavrinGame::PersistentPackageGUID, nullptr, gNullStr);
	bool savedGem = false;
	const NDefFileNode& block = saved.TopNode.GetChildByName(NHashedString("Achievements"));
	for (uint32_t i = 0; i < block.Children.Count; ++i)
		if (block.Children.Data[i].GetKeyValue(NHashedString("Name")) == "Gem")
			savedGem = block.Children.Data[i].GetKeyValue(NHashedString("Unlocked")).GetBool();
	EXPECT_TRUE(savedGem) << "\"Gem\" unlocked in the saved package";
}

TEST_F(ProgressionScene, TheGroupManagerIsSavedWithTheRunAndTheTitleEmptiesIt)
{
	TavrinGame* game = Game();
	GroupManager* groups = Cast<GroupManager>(game->groupManager);
	ASSERT_NE(groups, nullptr);
	EXPECT_EQ(groups->GetComponent<NGUIDComponent>()->GetGUID(), 0x80000003u);
	GenericData pulled;
	pulled.Type = GenDataType_Int;
	pulled.Data.Int = 1;
	groups->SetData(NHashedString("Lever3"), NHashedString("Pulled"), pulled);
	NEntityFactory::ForceSaveAllEntities();
	const NSerialDataPackage& saved = NSerialResource::GetInstance()->GetSerialData(0x80000003u, nullptr, gNullStr);
	EXPECT_FALSE(saved.TopNode.GetChildByName(NHashedString("Data")).IsDummy)
	    << "the group values are in the run's data";

	game->OnTitleScreenOpened(nullptr);
	GenericData out;
	EXPECT_FALSE(groups->GetData(NHashedString("Lever3"), NHashedString("Pulled"), out)) << "the title empties it";
}

} // namespace
