/*
 * Bends an entity's velocity toward a target on each fixed tick without changing its speed. The
 * definition binds the target handle and the turn rate, and the tick blends the present velocity
 * with one of equal length that points at the target.
 */
#include "objects/HomingComponent.h"

#include <cmath>
#include <limits>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow HomingComponent::CreationRow{&NComponentTableRow::Handle<HomingComponent>, {"Homing"}};

namespace
{
float Length(const NVec3& v)
{
	return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// 1 / length, or 0 where that is beyond the largest float or not a number.
float InverseLength(const NVec3& v)
{
	// A zero vector gives infinity here, and the comparison is false for NaN too, so both end as
	// 0.
	const float k = 1.0f / Length(v);
	return k <= std::numeric_limits<float>::max() ? k : 0.0f;
}
} // namespace

HomingComponent::HomingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void HomingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString TargetKey("Target", false);
	static const NHashedString SpeedKey("Speed", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (node.HasKey(TargetKey))
	{
		const NHashedString token(node.GetKeyValue(TargetKey).getString(), false);
		// A token that resolves to nothing clears the handle, and the tick then leaves the
		// velocity alone.
		NEntity* target = NLogicCore::ResolveEntityFromToken(token, GetHandle(), NHandle());
		TargetHandle = target != nullptr ? target->GetHandle() : NHandle();
	}
	(void)node.ReadKey(SpeedKey, Speed);
}

NHashedString HomingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Homing", false);
	return tag;
}

void HomingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void HomingComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	NRTTIBase* targetObject = TargetHandle.Get();
	NSpatialComponent* target = targetObject != nullptr ? Resolve<NSpatialComponent>(targetObject) : nullptr;
	NSpatialComponent* self = Resolve<NSpatialComponent>(Owner);
	if (target == nullptr || self == nullptr)
		return;
	NVec3& v = self->Game_Curr.Velocity;
	const float s = Length(v);
	const NVec3 d(target->Game_Curr.Position.x - self->Game_Curr.Position.x,
	              target->Game_Curr.Position.y - self->Game_Curr.Position.y, 0.0f);
	const float k = InverseLength(d);
	// The direction to the target, scaled to the present speed s. An entity at rest has s = 0 and
	// so stays at rest.
	const NVec3 w = d * (s * k);
	float a = dt * Speed;
	// Written as a negated test so that NaN also becomes 0.
	if (!(a > 0.0f))
		a = 0.0f;
	else if (a > 1.0f)
		a = 1.0f;
	const NVec3 n = v + (w - v) * a;
	// Blending shortens the vector, so it is scaled back to s. Velocity (10, 0), target straight
	// up and a = 0.5 give n = (5, 5), which becomes about (7.07, 7.07).
	v = n * (s * InverseLength(n));
}
