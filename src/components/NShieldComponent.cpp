/*
 * Tests a direction against the way the owner currently faces, gated by a flag that SetShielded
 * sets and nothing here clears by itself.
 */
#include "components/NShieldComponent.h"

#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NShieldComponent::CreationRow{&NComponentTableRow::Handle<NShieldComponent>, {"Shield"}};

NShieldComponent::NShieldComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NShieldComponent::SetShielded(bool shielded)
{
	if (bShielded != shielded)
		bShielded = shielded;
}

bool NShieldComponent::Shields(const NVec3& direction)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (!bShielded || spatial == nullptr)
		return false;
	NQuat rotation = spatial->Game_Curr.Rotation;
	const NVec3 facing = rotation.toVector();
	// With facing (1, 0, 0), direction (0.6, 0.8, 0) gives 0.6 and is blocked, while (0, 1, 0)
	// gives 0 and passes.
	return direction.dot(facing) >= 0.5f;
}

NHashedString NShieldComponent::GetSerialDataTag()
{
	static const NHashedString tag("Shield", false);
	return tag;
}

void NShieldComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
