#include "components/NLogicVariables.h"

#include <cmath>

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "core/NUtilVector.h"
#include "entity/GenericData.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
void WriteFloat(GenericData& out, float value)
{
	out.Type = GenDataType_Float;
	out.Data.Float = value;
}

// The player's spatial component, without the proxy fallback of the word "Player".
NSpatialComponent* PlayerSpatial()
{
	return Resolve<NSpatialComponent>(NLogicCore::GetEntityFromHandle(NLogicHost::CallGetPlayerHandle()));
}

// Sweeps self's trace primitive along its facing by length into results; false (nothing swept)
// when self lacks a spatial, facing or collision component or the primitive.
bool SweepAlongFacing(NHandle self, NHandle other, float length, uint32_t flags, uint32_t mask,
                      NUtilVector<NCollisionResult>& results, bool& bClear)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(self.Get());
	NFacingComponent* facing = Resolve<NFacingComponent>(self.Get());
	NCollisionComponent* collision = Resolve<NCollisionComponent>(self.Get());
	if (spatial == nullptr || facing == nullptr || collision == nullptr)
		return false;
	results.setNoShrink(true);
	results.clear();
	// A value named "TracePrimitive" names the primitive; without one the token reads as its own
	// text, so the primitive of that name is used; a value of another type leaves the active one.
	GenericData trace;
	NLogicCore::GetDataFromLiteralOrVariable(self, other, NString("TracePrimitive"), trace);
	NHashedString name = collision->GetActivePrimitiveName();
	if (trace.Type == GenDataType_String)
		name = NHashedString(trace.Data.String.getString(), false);
	else if (trace.Type == GenDataType_HashedString)
		name = trace.Data.HashedString;
	NCollisionInterface* primitive = collision->GetPrimitiveByName(name);
	if (primitive == nullptr)
		return false;
	const NVec3 from = spatial->GetPosition();
	const NVec3 to = from + facing->GetFacingVector() * length;
	bClear = NCollisionSpace::GetInstance()->Sweep(results, primitive, from, to, flags, mask);
	return true;
}
} // namespace

void MeasureBuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out)
{
	const bool bXProx = name ^ "playerxprox";
	const bool bYProx = name ^ "playeryprox";
	const bool bXDiff = name ^ "playerxdiff";
	const bool bYDiff = name ^ "playerydiff";
	if (bXProx || bYProx || bXDiff || bYDiff)
	{
		NSpatialComponent* mine = Resolve<NSpatialComponent>(self.Get());
		NSpatialComponent* theirs = PlayerSpatial();
		if (mine == nullptr || theirs == nullptr)
			return;
		const NVec3 offset = mine->GetPosition() - theirs->GetPosition();
		const float difference = (bXProx || bXDiff) ? offset.x : offset.y;
		WriteFloat(out, (bXProx || bYProx) ? std::fabs(difference) : difference);
		return;
	}
	if (name ^ "disttowall")
	{
		// Kept between calls so a warm sweep allocates nothing; emptied before each sweep.
		static NUtilVector<NCollisionResult> Results;
		bool bClear = true;
		if (!SweepAlongFacing(self, other, 256.0f, 4u, 2u, Results, bClear))
			return;
		WriteFloat(out, bClear ? 256.0f : Results.Data[0].Time * 256.0f);
		return;
	}
	if (name ^ "playeraware")
	{
		static NUtilVector<NCollisionResult> Results;
		bool bClear = true;
		if (!SweepAlongFacing(self, other, 128.0f, 1u, 0x102u, Results, bClear))
			return;
		out.Type = GenDataType_Bool;
		out.Data.Bool = false;
		if (!bClear)
		{
			NEntity* hit = Resolve<NEntity>(Results.Data[0].HitPrimitive.Get());
			out.Data.Bool = hit != nullptr && hit == NLogicCore::GetEntityFromHandle(NLogicHost::CallGetPlayerHandle());
		}
		return;
	}
	if (name ^ "footspeed")
	{
		if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(self.Get()))
			WriteFloat(out, physics->MOVEMENT_SPEED);
		return;
	}
	if ((name ^ "facingx") || (name ^ "facingy"))
	{
		if (NFacingComponent* facing = Resolve<NFacingComponent>(self.Get()))
		{
			const NVec3 vector = facing->GetFacingVector();
			WriteFloat(out, (name ^ "facingx") ? vector.x : vector.y);
		}
	}
}
