/*
 * Drives an entity's position from a closed formula of elapsed time instead of adding up small
 * steps, so rounding in one position does not feed the next. The definition supplies the four
 * parameters, PostLoad places the entity once, and the fixed tick advances the clock and places it
 * again. The centre is captured once and kept, because afterwards the spatial position holds the
 * result and no longer the origin.
 */
#include "objects/RadialComponent.h"

#include <cmath>

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow RadialComponent::CreationRow{&NComponentTableRow::Handle<RadialComponent>, {"Radial"}};

RadialComponent::RadialComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void RadialComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString GrowKey("Grow", false);
	static const NHashedString SpinKey("Spin", false);
	static const NHashedString PhaseKey("Phase", false);
	static const NHashedString InitRadiusKey("InitRadius", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)node.ReadKey(GrowKey, Grow);
	(void)node.ReadKey(SpinKey, Spin);
	(void)node.ReadKey(PhaseKey, Phase);
	(void)node.ReadKey(InitRadiusKey, InitRadius);
}

void RadialComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	UpdatePosition(true);
}

NHashedString RadialComponent::GetSerialDataTag()
{
	static const NHashedString tag("Radial", false);
	return tag;
}

void RadialComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void RadialComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	// The clock also runs while there is no centre yet, so an entity placed late joins the circle
	// at the radius and angle of the whole elapsed time.
	ElapsedTime += dt;
	UpdatePosition(false);
}

void RadialComponent::UpdatePosition(bool init)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	const NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (spatial == nullptr || facing == nullptr)
		return;
	NSpatialState& s = spatial->Game_Curr;
	if (!bHasCenter)
	{
		if (s.Position.x == 0.0f && s.Position.y == 0.0f)
			return;
		Center = s.Position;
		bHasCenter = true;
	}
	const float t = ElapsedTime;
	float r = Grow * t + InitRadius;
	// With Grow 10 and InitRadius 50, t = 0.1 gives r = 51 and ease 0.5, so 25.5. At t = 0 the
	// entity sits on its centre.
	if (t < EaseTime)
	{
		float ease = t / EaseTime;
		ease = ease < 0.0f ? 0.0f : (ease > 1.0f ? 1.0f : ease);
		r *= ease;
	}
	const float omega = Spin * FullTurn;
	// Spin 0.5 and Phase 0.25 give three quarters of a turn at t = 1, which is the point at
	// Center.y - r.
	const float theta = omega * t + Phase * FullTurn;
	const float m = facing->GetFacingScalar().x;
	const float c = std::cos(theta);
	const float sn = std::sin(theta);
	s.Position = NVec3(Center.x + m * r * c, Center.y + r * sn, Center.z);
	// Velocity and acceleration are the first and second time derivatives of the position with r
	// and m held constant.
	s.Velocity = NVec3(-m * r * omega * sn, r * omega * c, 0.0f);
	s.Acceleration = NVec3(-m * r * omega * omega * c, -r * omega * omega * sn, 0.0f);
	if (init)
		spatial->Init();
}
