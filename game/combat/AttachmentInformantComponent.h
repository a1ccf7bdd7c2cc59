#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Says what its entity throws or attaches next. Only the class is here so far: it reads nothing and
// saves nothing.
// How a thrown entity leaves its thrower: the child of its "InitialVelocity" block of that name;
// Vector (and any other value) selects none and gives a zero velocity.
enum ThrowType : int32_t
{
	ThrowType_Normal = 0,
	ThrowType_Upwards = 1,
	ThrowType_Drop = 2,
	ThrowType_Vector = 3,
};

class AttachmentInformantComponent : public NSerialComponent
{
	NRTTI_DECLARE(AttachmentInformantComponent, NSerialComponent)

public:
	explicit AttachmentInformantComponent(EEnforcement);
	~AttachmentInformantComponent() override = default;

	// "AttachmentInformant".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// ---- The next entity to throw (the script verbs "setnextthrow" and "setnextatt") ----
	// NextEntity = definition; NextVelocity = the definition's "Throw" > "InitialVelocity" child of the
	// type's name, its "Vector" (keys "X", "Y", "Z"), and Inherit = the block's "Inherit"; a definition
	// without that block gives a zero velocity and keeps Inherit. The thrower is not read yet.
	void SetNextEntity(const NString& definition, NHandle thrower, ThrowType type);
	NString NextEntity;
	NVec3 NextVelocity;
	float Inherit = 0.0f;
	// ---- End of the next entity to throw ----

	// The definition tags "Throw" and "AttachmentInformant".
	static const NComponentTableRow CreationRow;
};
