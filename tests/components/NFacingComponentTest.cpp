/*
 * Reads a facing and the side the source art faces from a definition block, then checks the mirror
 * scale the component derives and that a collision box's offset is mirrored by the same factor.
 */
#include <gtest/gtest.h>

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"

TEST(NFacingComponentTest, TheFacingScalarMirrorsWhileFacingOppositeTheSource)
{
	struct Case
	{
		const char* Facing;
		const char* SourceFacesLeft;
		float X;
	};
	// X is -1 when the two sides differ, as for left with art facing right, and 1 when they agree;
	// up and down stay at 1 whichever way the art faces.
	const Case cases[] = {{"left", "false", -1.0f}, {"right", "false", 1.0f}, {"right", "true", -1.0f},
	                      {"left", "yes", 1.0f},    {"up", "false", 1.0f},    {"down", "true", 1.0f}};
	const NUtilVector<NString> none;
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NFacingComponent* facing = entity.AddComponent<NFacingComponent>();
		NDefFileNode block;
		block.Name = NHashedString("Facing", false);
		block.SetKeyValue(NHashedString("Facing", false), c.Facing);
		block.SetKeyValue(NHashedString("SourceFacesLeft", false), c.SourceFacesLeft);
		facing->ApplyDefinitionData(block, none, false);
		EXPECT_EQ(facing->GetFacingScalar(), NVec3(c.X, 1.0f, 1.0f)) << c.Facing << " " << c.SourceFacesLeft;

		// The collision layer sees the same facing through a primitive's offset.
		NCollisionBox box(EEnforcement_None);
		box.SetController(entity.AddComponent<NSpatialComponent>());
		box.SetLocalOffset(NVec3(4.0f, 1.0f, 0.0f));
		EXPECT_EQ(box.GetStandardOffset(), NVec3(4.0f * c.X, 1.0f, 0.0f)) << c.Facing << " " << c.SourceFacesLeft;
	}
	// This static hook outlives the entities above, so it is cleared before another test can use
	// it.
	NCollisionInterface::FacingScalar = nullptr;
}
