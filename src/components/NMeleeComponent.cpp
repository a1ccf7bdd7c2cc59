/*
 * Runs a melee swing as a small state machine whose phase and timers are shared by the movement,
 * hit-test, pose and drawing code. Attack resets the timers and OverrideMoveAttempt alone advances
 * them, so a swing stands still while the latter is not called. Tick and GetWorldMat both take
 * their shape from SwingPose, the first on the game transform and the second on the drawn one.
 * What Tick finds lasts until the next Tick, for a caller to act on.
 */
#include "components/NMeleeComponent.h"

#include <algorithm>
#include <cmath>

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "components/NCameraComponent.h"
#include "components/NHealthComponent.h"
#include "components/NShieldComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

const NComponentTableRow NMeleeComponent::CreationRow{&NComponentTableRow::Handle<NMeleeComponent>, {"Melee"}};

NUtilVector<NCollisionResult> NMeleeComponent::HitResults;

namespace
{
constexpr float Pi = 3.14159265358979323846f;

float Ratio(float elapsed, float duration)
{
	// Durations are zero until the first Attack, so this keeps an idle component from dividing by
	// zero. The negated test also catches a NaN duration.
	if (!(duration > 0.0f))
		return 0.0f;
	return std::min(std::max(elapsed / duration, 0.0f), 1.0f);
}
} // namespace

NMeleeComponent::NMeleeComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	HitSphere = new NCollisionSphere(EEnforcement_None);
	HitSphere->Radius = 0.8f;
	HitSphere->SetController(nullptr);
	HitSphere->SetLocalOffset(NVec3());
	HitSphere->SetCollisionResponseType(CollisionResponse_Slide);
	HitSphere->SetDefaultCollisionResponseType(CollisionResponse_Penetrate);
	HitSphere->SetCollisionFilterType(1);
	HitSphere->SetCollision(true);
	HitSphere->SetPrimary(false);
}

NMeleeComponent::~NMeleeComponent()
{
	SetBladeRenderable(nullptr);
	delete HitSphere;
}

void NMeleeComponent::SetBladeRenderable(NRenderableInterface* renderable)
{
	// Passing the renderable already held skips the delete, which would otherwise leave
	// BladeRenderable pointing at freed memory.
	if (BladeRenderable != nullptr && BladeRenderable != renderable)
	{
		// Taken out of the renderer before the delete, so that no render group keeps a dangling
		// pointer.
		if (NRenderer::Instance != nullptr)
			NRenderer::Instance->RemoveRenderableFromAll(BladeRenderable);
		delete BladeRenderable;
	}
	BladeRenderable = renderable;
	if (BladeRenderable != nullptr)
		BladeRenderable->SetDeferredSPI(this);
}

void NMeleeComponent::Attack()
{
	if (Phase != 0)
		return;
	Phase = 1;
	PhaseDuration[1] = 0.05f;
	PhaseDuration[2] = 0.125f;
	PhaseDuration[3] = 0.1f;
	for (float& elapsed : PhaseElapsed)
		elapsed = 0.0f;
}

void NMeleeComponent::OverrideMoveAttempt(float dt, NVec3& move)
{
	if (Phase == 0)
		return;
	PhaseElapsed[Phase] += dt;
	// With 0.04 s elapsed, a step of 0.02 s reaches 0.06 and ends the wind-up; the swing then
	// starts at 0, not at 0.01.
	if (PhaseElapsed[Phase] >= PhaseDuration[Phase])
	{
		++Phase;
		if (Phase == 2 && NAudioMgr::Instance != nullptr)
		{
			if (NAudioInterface* sound = NAudioMgr::Instance->PlaySound(NHashedString("Throw", false), false))
				sound->SetVolume(0.45f);
		}
		if (Phase > 3)
			Phase = 0;
	}

	// Worked out after the phase change, so the step that ends the wind-up already stops the move
	// completely and the step that ends the recovery leaves it whole. A quarter into the recovery,
	// r is 0.25, damping 0.75, and a quarter of the move remains.
	float damping = 0.0f;
	if (Phase == 1)
	{
		const float r = PhaseElapsed[1] / PhaseDuration[1];
		damping = r <= 0.0f ? 0.0f : std::min(r, 1.0f);
	}
	else if (Phase == 2)
		damping = 1.0f;
	else if (Phase == 3)
	{
		const float r = PhaseElapsed[3] / PhaseDuration[3];
		damping = r <= 0.0f ? 1.0f : (r >= 1.0f ? 0.0f : 1.0f - r);
	}
	move = move * (1.0f - damping);
}

// Maps progress p to s, which runs from -1 to 1, quickly at first and slower later because of the
// 0.75 power. The reach is 0.35 at both ends and 1 where s is 0 (p about 0.4), while the angle
// goes from -0.3 Pi to 0.3 Pi, or 54 degrees to either side.
void NMeleeComponent::SwingPose(float& reach, float& angle) const
{
	const float p = Ratio(PhaseElapsed[2], PhaseDuration[2]);
	const float s = 2.0f * std::pow(p, 0.75f) - 1.0f;
	reach = std::sqrt(1.0f - std::fabs(s)) * 0.65f + 0.35f;
	angle = s * 2.0f * Pi * 0.15f;
}

void NMeleeComponent::Tick(float)
{
	// Cleared before the early return, so a Tick outside the swing does not leave an old strike
	// standing. Within one swing, the same target can be reported by several Ticks.
	StruckHealth = NHandle();
	StruckShield = NHandle();
	StruckDirection = NVec3();
	bStruckShielded = false;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (Phase != 2 || spatial == nullptr)
		return;

	float reach = 0.0f;
	float angle = 0.0f;
	SwingPose(reach, angle);
	// The sweep runs straight from the entity's position to the blade point, 1.05 units away at
	// the ends of the arc and 3 in the middle. GetWorldMat uses the same angle unnegated with its
	// matrices in the reverse order, so a change here has to be matched there.
	NVec3 offset(3.0f * reach, 0.0f, 0.0f);
	offset = CreateRotationMatrixZ(-angle) * offset;
	offset = spatial->Game_Curr.Rotation.toMatrix(false) * offset;
	const NVec3 from = spatial->Game_Curr.Position;
	const NVec3 to = from + offset;
	SweepEnd = to;

	// Shrinking stays off, so once the list has grown a sweep allocates nothing.
	HitResults.setNoShrink(true);
	HitResults.setSize(0);
	const uint32_t flags = 1;
	const uint32_t mask = ~0x12u;
	// Sweep returns true when the way is clear. Beyond this point the first result alone counts:
	// if it has no health component, the blow strikes nothing, whatever lies behind it.
	if (NCollisionSpace::GetInstance()->Sweep(HitResults, HitSphere, from, to, flags, mask) || HitResults.Count == 0)
		return;
	NHealthComponent* health = Resolve<NHealthComponent>(HitResults.Data[0].HitPrimitive.Get());
	if (health == nullptr)
		return;
	StruckHealth = health->GetHandle();
	NShieldComponent* shield = Resolve<NShieldComponent>(health);
	StruckShield = shield != nullptr ? shield->GetHandle() : NHandle();
	if (NSpatialComponent* struck = Resolve<NSpatialComponent>(health))
	{
		// An attacker at (0, 0, 0) and a target at (3, 4, 2) give (-3, -4, 0), length 5, and so
		// (-0.6, -0.8, 0).
		NVec3 direction = from - struck->Game_Curr.Position;
		direction.z = 0.0f;
		const float length = direction.length();
		StruckDirection = length > 0.0f ? direction / length : NVec3();
	}
	bStruckShielded = shield != nullptr && shield->Shields(StruckDirection);
}

void NMeleeComponent::SetHandVars(float& sweep, float& progress, float& extent)
{
	// Phase is a public field, so its range is checked before it indexes the arrays.
	const float r = Phase >= 0 && Phase <= 3 ? Ratio(PhaseElapsed[Phase], PhaseDuration[Phase]) : 0.0f;
	progress = r;
	// The values join up across phases: sweep goes 0 to -1, -1 to 1, then 1 to 0. While idle sweep
	// is not written, so the caller's value stays.
	switch (Phase)
	{
	case 0:
		extent = r;
		break;
	case 1:
		sweep = -r;
		extent = r;
		break;
	case 2:
		sweep = 2.0f * r - 1.0f;
		extent = 1.0f;
		break;
	case 3:
		sweep = 1.0f - r;
		extent = 1.0f - r;
		break;
	default:
		break;
	}
}

NMat4 NMeleeComponent::GetWorldMat()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	if (spatial == nullptr)
		return CreateScaleMatrix(0.0f);
	float reach = 0.0f;
	float angle = 0.0f;
	SwingPose(reach, angle);
	const float shown = Phase == 2 ? 1.0f : 0.0f;
	NQuat rotation = spatial->Render_Curr.Rotation;
	// Applied from left to right. At full reach and unit scale the model's origin lands at (0 + 1)
	// * 2 + 1 = 3 along x before the turn, the same distance as the hit sweep.
	return CreateScaleMatrix(spatial->Render_Curr.Scale) * CreateTranslationMatrix(NVec3(1.0f, 0.0f, 0.0f)) *
	       CreateScaleMatrix(NVec3(2.0f, 0.8f, 0.8f)) * CreateScaleMatrix(shown) * CreateScaleMatrix(reach) *
	       CreateTranslationMatrix(NVec3(1.0f, 0.0f, 0.0f)) * CreateRotationMatrixZ(angle) * rotation.toMatrix(true) *
	       CreateTranslationMatrix(spatial->Render_Curr.Position);
}

bool NMeleeComponent::SetParam(NShaderParamMapping* mapping, NHashedString name, NShaderParamInformant* informant)
{
	static const NHashedString WvpMat("wvpMat", false);
	if (mapping != nullptr && mapping->Name == WvpMat)
	{
		NCameraComponent* cameraComponent = Resolve<NCameraComponent>(this);
		NCamera* camera = cameraComponent != nullptr ? cameraComponent->GetCamera() : nullptr;
		if (camera != nullptr)
		{
			mapping->SetMatrixValue(GetWorldMat() * camera->getViewProjMatrix());
			return true;
		}
	}
	return NShaderParamInformant::SetParam(mapping, name, informant);
}

NHashedString NMeleeComponent::GetSerialDataTag()
{
	static const NHashedString tag("Melee", false);
	return tag;
}

void NMeleeComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
