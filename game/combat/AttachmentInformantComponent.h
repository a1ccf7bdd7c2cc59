#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Which of a thrown entity's "Throw" › "InitialVelocity" blocks a throw uses.
enum ThrowType : int32_t
{
	Normal = 0,
	Upwards = 1,
	Drop = 2,
};

// Steers the attachment spawner of its entity's animation component: what it throws next, with which
// velocity, at what cost, at which target with which leading and angle. PostLoad appends six callbacks
// to the animation component's query lists, which find the informant afresh on every call. The same
// component marks an entity as throwable ("Throw" block). Saves NextEntity and NextVelocity only.
class AttachmentInformantComponent : public NSerialComponent
{
	NRTTI_DECLARE(AttachmentInformantComponent, NSerialComponent)

public:
	explicit AttachmentInformantComponent(EEnforcement);
	~AttachmentInformantComponent() override = default;

	// NextEntity = name; NextVelocity = that definition's velocity for type (which updates Inherit).
	// The cost fields stay.
	void SetNextEntity(const NString& name, NHandle thrower, ThrowType type);
	// The "Vector" of the type's block of the named definition's "Throw" › "InitialVelocity"; zero when
	// the block or the type's child is missing. Inherit takes the block's "Inherit" (0 when missing)
	// whenever the block exists. A key whose number is not finite reads as missing, with a "Dev Error: "
	// line. The handle plays no part.
	NVec3 GetVelocityFromEntityDefinition(const NString& name, NHandle thrower, ThrowType type);
	// "Throw" › "Angle" key "Angle" of the definition file into out; false, out untouched, when absent.
	static bool GetAngleFromEntityDefinition(float& out, const NString& file, NHandle thrower, ThrowType type);
	// "Throw" › "Leading" key "Leading" likewise.
	static bool GetLeadingFromEntityDefinition(float& out, const NString& file, NHandle thrower, ThrowType type);
	// Whether the owner's animation component plays "Throw", "AIR_Throw" or "Drop".
	bool IsThrowing();

	// Events, "NextEnt" (with its Normal velocity), every complete "Cost" child (the last wins),
	// "Target", "Leading", "Angle", then the saved "NextEntity" and "NextVelocity", which win.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then the six callbacks appended to the owner's animation component, if any.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "AttachmentInformant".
	NHashedString GetSerialDataTag() override;
	// "NextEntity" and "NextVelocity".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The spawner's questions, asked of the thrower's informant (tolerating a null thrower and one
	// without informant: empty name, outputs untouched, none, zero vector, 0).
	static NString GetAttachmentEntity(NEntity* thrower, NHashedString point);
	static void GetAttachmentResource(NEntity* thrower, NHashedString point, NHashedString& resource, int& amount);
	static NHashedString GetAttachmentTarget(NEntity* thrower);
	// NextVelocity (or the spawned throwable's own Normal velocity when nothing is chosen), its x
	// turned to the spawned entity's facing (else the thrower's), plus Inherit times the thrower's
	// velocity.
	static NVec3 GetAttachmentVelocity(NEntity* thrower, NHashedString point, NEntity* spawned);
	// 0 without a Target; else Leading (Angle), or the spawned throwable's own when its definition has one.
	static float GetAttachmentLeading(NEntity* thrower, NHandle target, NEntity* spawned);
	static float GetAttachmentAngle(NEntity* thrower, NHandle target, NEntity* spawned);

	// Definition name of the next throw; empty: nothing chosen.
	NString NextEntity;
	// Its launch velocity before facing and inheritance.
	NVec3 NextVelocity;
	// The thrower's data value a throw uses up, and how much; none: free.
	NHashedString CostResource;
	int32_t Cost = 0;
	// Share of the thrower's velocity added to the launch.
	float Inherit = 0.0f;
	// Entity token of the target; none disables target, leading and angle.
	NHashedString Target;
	float Leading = 0.0f;
	// Degrees.
	float Angle = 0.0f;

	// The definition tags "Throw" and "AttachmentInformant".
	static const NComponentTableRow CreationRow;
};
