#include "physics/NWalkComponent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "physics/NPhysicsComponent.h"

const NComponentTableRow NWalkComponent::CreationRow{&NComponentTableRow::Handle<NWalkComponent>, {"Walk"}};

NWalkComponent::FootstepPlayer NWalkComponent::PlayFootstep = &NWalkComponent::PlayFootstepSound;

// sin(2 pi i / 256) to six decimal places.
NWalkComponent::NWalkComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NWalkComponent::Walk(float dt, const NVec3& velocity)
{
	const float d = velocity.length() * dt;
	if (d > 0.0f)
	{
		bool due = false;
		StepCountdown -= d;
		if (StepCountdown <= 0.0f)
		{
			StepCountdown = 3.0f;
			const float quieter = StepVolume * 0.95f;
			StepVolume = quieter > 0.7f ? quieter : 0.7f;
			due = true;
		}
		CyclePos += d;
		while (CyclePos >= 6.0f)
			CyclePos -= 6.0f;
		if (due)
			PlayStep();
	}
	else if (LastStride > 0.0f && velocity.x * velocity.x + velocity.y * velocity.y == 0.0f)
	{
		// Just stopped: one more step, and the cycle starts over.
		StepCountdown = -1.0f;
		CyclePos = 0.0f;
		StepVolume = 1.0f;
		PlayStep();
	}
	LastStride = d;
}

void NWalkComponent::Landed()
{
	StepCountdown = -1.0f;
	StepVolume = 1.0f;
}

float NWalkComponent::GetCycleAngle()
{
	const float a = CyclePos * 6.2831855f / 6.0f * 40.743664f;
	const int i = static_cast<int>(a);
	const float f = a - static_cast<float>(i);
	return ((1.0f - f) * sintable[i & 255] + f * sintable[(i + 1) & 255]) * 1.5707964f;
}

float NWalkComponent::GetCycleRadius()
{
	return 0.47746482f;
}

void NWalkComponent::PlayStep()
{
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this);
	if (physics == nullptr || !physics->bGrounded)
		return;
	// In double: in single precision (r + 0.5) rounds up to 2^31 for the largest r and gives 5.
	const double r = static_cast<double>(std::rand());
	const int n = static_cast<int>((r + 0.5) * (1.0 / 2147483648.0) * 4.0) + 1;
	char name[32];
	std::snprintf(name, sizeof(name), "Footstep_%s_%d", NextFoot == 0 ? "Right" : "Left", n);
	// A missing sound plays nothing and the same foot is tried next time.
	if (PlayFootstep != nullptr && PlayFootstep(NHashedString(name, false), StepVolume))
		NextFoot = NextFoot == 0 ? 1 : 0;
}

NHashedString NWalkComponent::GetSerialDataTag()
{
	static const NHashedString tag("Walk", false);
	return tag;
}

void NWalkComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
