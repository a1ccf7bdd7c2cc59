/*
 * Checks two small components: a shield that blocks by direction while it is raised, and a set of
 * god mode switches. The shield needs its owner's spatial component to know which way it faces.
 * The second test sends both through saving and loading to show that the switches survive and the
 * raised shield does not.
 */
#include <gtest/gtest.h>

#include "components/NGodModeComponent.h"
#include "components/NShieldComponent.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"
#include "physics/NSpatialComponent.h"

using entitytest::Node;

TEST(NShieldComponentTest, ARaisedShieldBlocksWithinSixtyDegreesOfTheFacing)
{
	NEntity entity(EEnforcement_None);
	NShieldComponent* shield = entity.AddComponent<NShieldComponent>();
	entity.AddComponent<NSpatialComponent>();
	struct Case
	{
		NVec3 direction;
		bool blocked;
	};
	// The direction is not normalised: its part along the facing must reach 0.5, the cosine of 60
	// degrees. For a unit vector that is the angle limit, so x 0.5 blocks and 0.4 does not, but
	// (0.25, 0, 0) fails although it points straight ahead.
	const Case cases[] = {
	    {NVec3(1.0f, 0.0f, 0.0f), true},   {NVec3(0.5f, 0.866f, 0.0f), true}, {NVec3(0.4f, 0.9165f, 0.0f), false},
	    {NVec3(-1.0f, 0.0f, 0.0f), false}, {NVec3(2.0f, 3.0f, 0.0f), true},   {NVec3(0.25f, 0.0f, 0.0f), false},
	};
	for (const Case& c : cases)
		EXPECT_FALSE(shield->Shields(c.direction)) << "a lowered shield blocks nothing";
	shield->SetShielded(true);
	for (const Case& c : cases)
		EXPECT_EQ(shield->Shields(c.direction), c.blocked) << c.direction.x << ", " << c.direction.y;

	// Turned half a circle it faces -X.
	entity.GetComponent<NSpatialComponent>()->Game_Curr.Rotation = NQuat(NVec3(0.0f, 0.0f, 1.0f), 3.14159265f);
	EXPECT_TRUE(shield->Shields(NVec3(-1.0f, 0.0f, 0.0f)));
	EXPECT_FALSE(shield->Shields(NVec3(1.0f, 0.0f, 0.0f)));

	// This entity has no spatial component, so even a raised shield blocks nothing.
	NEntity bare(EEnforcement_None);
	NShieldComponent* nowhere = bare.AddComponent<NShieldComponent>();
	nowhere->SetShielded(true);
	EXPECT_FALSE(nowhere->Shields(NVec3(1.0f, 0.0f, 0.0f))) << "an owner without a place faces nowhere";
}

TEST(NGodModeComponentTest, TheSwitchesAreSavedAndTheShieldIsNot)
{
	NEntity entity(EEnforcement_None);
	NGodModeComponent* god = entity.AddComponent<NGodModeComponent>();
	NShieldComponent* shield = entity.AddComponent<NShieldComponent>();
	god->ApplyDefinitionData(Node("GodMode", {{"bEnabled", "true"}, {"bNoGameOverEnabled", "true"}}), {}, false);
	EXPECT_FALSE(god->bEnabled) << "keys directly in the block are not saved state";
	EXPECT_FALSE(god->bNoGameOverEnabled);

	god->bEnabled = true;
	god->bNoGameOverEnabled = true;
	shield->SetShielded(true);
	NDefFileNode godBlock = Node("GodMode");
	NDefFileNode shieldBlock = Node("Shield");
	NUtilVector<NString> strings;
	god->CollateSerialData(godBlock, strings);
	shield->CollateSerialData(shieldBlock, strings);
	// The shield was raised before this save, yet it adds neither children nor keys to its block.
	EXPECT_EQ(shieldBlock.Children.Count, 0u);
	EXPECT_EQ(shieldBlock.KeyValues.Count, 0u);

	// New components start with everything off, so a switch found on after the load can only come
	// from the block.
	NEntity loaded(EEnforcement_None);
	NGodModeComponent* again = loaded.AddComponent<NGodModeComponent>();
	NShieldComponent* newShield = loaded.AddComponent<NShieldComponent>();
	again->ApplyDefinitionData(godBlock, strings, true);
	newShield->ApplyDefinitionData(shieldBlock, strings, true);
	again->PostLoad(NHandle(), true);
	EXPECT_TRUE(again->bEnabled);
	// This switch was never turned on, which shows that each one is saved by itself.
	EXPECT_FALSE(again->bInfiniteLivesEnabled);
	EXPECT_TRUE(again->bNoGameOverEnabled);
	EXPECT_FALSE(newShield->bShielded);
	EXPECT_EQ(again->GetSerialDataTag(), NHashedString("GodMode", false));
	EXPECT_EQ(newShield->GetSerialDataTag(), NHashedString("Shield", false));
}
