#include "physics/NWalkComponent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "physics/NPhysicsComponent.h"

const NComponentTableRow NWalkComponent::CreationRow{&NComponentTableRow::Handle<NWalkComponent>, {"Walk"}};

NWalkComponent::FootstepPlayer NWalkComponent::PlayFootstep = &NWalkComponent::PlayFootstepSound;

// sin(2 pi i / 256) to six decimal places.
const float NWalkComponent::sintable[256] = {
    0.000000f,  0.024541f,  0.049068f,  0.073565f,  0.098017f,  0.122411f,  0.146730f,  0.170962f,  0.195090f,
    0.219101f,  0.242980f,  0.266713f,  0.290285f,  0.313682f,  0.336890f,  0.359895f,  0.382683f,  0.405241f,
    0.427555f,  0.449611f,  0.471397f,  0.492898f,  0.514103f,  0.534998f,  0.555570f,  0.575808f,  0.595699f,
    0.615232f,  0.634393f,  0.653173f,  0.671559f,  0.689541f,  0.707107f,  0.724247f,  0.740951f,  0.757209f,
    0.773010f,  0.788346f,  0.803208f,  0.817585f,  0.831470f,  0.844854f,  0.857729f,  0.870087f,  0.881921f,
    0.893224f,  0.903989f,  0.914210f,  0.923880f,  0.932993f,  0.941544f,  0.949528f,  0.956940f,  0.963776f,
    0.970031f,  0.975702f,  0.980785f,  0.985278f,  0.989177f,  0.992480f,  0.995185f,  0.997290f,  0.998795f,
    0.999699f,  1.000000f,  0.999699f,  0.998795f,  0.997290f,  0.995185f,  0.992480f,  0.989177f,  0.985278f,
    0.980785f,  0.975702f,  0.970031f,  0.963776f,  0.956940f,  0.949528f,  0.941544f,  0.932993f,  0.923880f,
    0.914210f,  0.903989f,  0.893224f,  0.881921f,  0.870087f,  0.857729f,  0.844854f,  0.831470f,  0.817585f,
    0.803208f,  0.788346f,  0.773010f,  0.757209f,  0.740951f,  0.724247f,  0.707107f,  0.689541f,  0.671559f,
    0.653173f,  0.634393f,  0.615232f,  0.595699f,  0.575808f,  0.555570f,  0.534998f,  0.514103f,  0.492898f,
    0.471397f,  0.449611f,  0.427555f,  0.405241f,  0.382683f,  0.359895f,  0.336890f,  0.313682f,  0.290285f,
    0.266713f,  0.242980f,  0.219101f,  0.195090f,  0.170962f,  0.146730f,  0.122411f,  0.098017f,  0.073565f,
    0.049068f,  0.024541f,  0.000000f,  -0.024541f, -0.049068f, -0.073565f, -0.098017f, -0.122411f, -0.146730f,
    -0.170962f, -0.195090f, -0.219101f, -0.242980f, -0.266713f, -0.290285f, -0.313682f, -0.336890f, -0.359895f,
    -0.382683f, -0.405241f, -0.427555f, -0.449611f, -0.471397f, -0.492898f, -0.514103f, -0.534998f, -0.555570f,
    -0.575808f, -0.595699f, -0.615232f, -0.634393f, -0.653173f, -0.671559f, -0.689541f, -0.707107f, -0.724247f,
    -0.740951f, -0.757209f, -0.773010f, -0.788346f, -0.803208f, -0.817585f, -0.831470f, -0.844854f, -0.857729f,
    -0.870087f, -0.881921f, -0.893224f, -0.903989f, -0.914210f, -0.923880f, -0.932993f, -0.941544f, -0.949528f,
    -0.956940f, -0.963776f, -0.970031f, -0.975702f, -0.980785f, -0.985278f, -0.989177f, -0.992480f, -0.995185f,
    -0.997290f, -0.998795f, -0.999699f, -1.000000f, -0.999699f, -0.998795f, -0.997290f, -0.995185f, -0.992480f,
    -0.989177f, -0.985278f, -0.980785f, -0.975702f, -0.970031f, -0.963776f, -0.956940f, -0.949528f, -0.941544f,
    -0.932993f, -0.923880f, -0.914210f, -0.903989f, -0.893224f, -0.881921f, -0.870087f, -0.857729f, -0.844854f,
    -0.831470f, -0.817585f, -0.803208f, -0.788346f, -0.773010f, -0.757209f, -0.740951f, -0.724247f, -0.707107f,
    -0.689541f, -0.671559f, -0.653173f, -0.634393f, -0.615232f, -0.595699f, -0.575808f, -0.555570f, -0.534998f,
    -0.514103f, -0.492898f, -0.471397f, -0.449611f, -0.427555f, -0.405241f, -0.382683f, -0.359895f, -0.336890f,
    -0.313682f, -0.290285f, -0.266713f, -0.242980f, -0.219101f, -0.195090f, -0.170962f, -0.146730f, -0.122411f,
    -0.098017f, -0.073565f, -0.049068f, -0.024541f,
};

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
