#include "physics/NPhysics.h"

#include "core/NEntity.h"
#include "core/NUtilVector.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"

void NPhysics::MoveToward(NEntity* entity, NVec3 from, NVec3 to, NHandle relativeTo, unsigned int flags)
{
	// Kept for the program's life so that a placement allocates nothing once it has grown.
	static NUtilVector<NCollisionResult> Results;

	NCollisionComponent* collision = entity != nullptr ? entity->GetComponent<NCollisionComponent>() : nullptr;
	NSpatialComponent* spatial = entity != nullptr ? entity->GetComponent<NSpatialComponent>() : nullptr;
	NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (primitive == nullptr || spatial == nullptr)
		return;

	from -= primitive->GetStandardOffset();

	// The facing lives in a layer above this one: its presence is asked by class name, its scale
	// through the collision layer's facing look-up.
	static const NHashedString FacingClass("NFacingComponent", false);
	NEntity* reference = Resolve<NEntity>(relativeTo.Get());
	if (reference != nullptr && reference->FindComponent(FacingClass) != nullptr)
	{
		const NAABB box = primitive->GetStandardBoundingAABB(1u);
		const NVec3 half = (box.Max - box.Min) * 0.5f;
		from -= half * NCollisionInterface::FacingScalarOf(reference);
	}
	if ((flags & 1u) != 0)
		from.y = to.y;

	Results.setNoShrink(true);
	Results.setSize(0);
	const uint32_t sweepFlags = 1u;
	const uint32_t mask = collision->SweepFilter;
	if (NCollisionSpace::GetInstance()->Sweep(Results, primitive, from, to, sweepFlags, mask))
	{
		spatial->Game_Curr.Position = to;
		return;
	}
	// The sweep stores entity positions (the primitive's offset already taken off).
	spatial->Game_Curr.Position.x = Results.Data[0].Position.x;
	spatial->Game_Curr.Position.y = Results.Data[0].Position.y;
}
