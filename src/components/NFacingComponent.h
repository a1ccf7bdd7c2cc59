#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// The direction the entity faces (0 none, 1 left, 2 right, 3 up, 4 down; any other value counts as
// none) and whether its art is drawn facing left; turned into a unit direction, a mirroring scale
// and the mirrored-art flag. Saves the facing as a word; the art's direction comes from the definition.
class NFacingComponent : public NSerialComponent
{
	NRTTI_DECLARE(NFacingComponent, NSerialComponent)

public:
	enum : int32_t
	{
		Facing_Left = 1,
		Facing_Right = 2,
		Facing_Up = 3,
		Facing_Down = 4,
	};

	// Also installs the collision layer's facing host (NFacingHost).
	explicit NFacingComponent(EEnforcement);
	~NFacingComponent() override = default;

	// The unit direction of Facing: left (-1, 0, 0), right (1, 0, 0), up (0, -1, 0), down (0, 1, 0);
	// (0, 0, 0) for none or any other value.
	NVec3 GetFacingVector() const;
	// The opposite facing value (left and right, up and down swap; 0 otherwise). Facing is unchanged.
	int32_t GetReverse() const;
	// Whether Facing is opposite the art's source direction (right when it faces left, else left).
	bool FacingOppositeSource() const;
	// (-1, 1, 1) while FacingOppositeSource, else (1, 1, 1).
	NVec3 GetFacingScalar() const;
	// The facing scalar of entity's facing component; (1, 1, 1) without one.
	static NVec3 FacingScalarOf(NEntity* entity);
	// Turns toward the target: right (2) when it lies further along x than the owner, else left
	// (1). Nothing when either has no spatial component.
	void Face(NHandle target);
	// The action row of "face".
	static void AddActionRows();

	// Events, then "Facing" ("left", "right", "up" or "down" in any case; another text keeps the
	// facing) and "SourceFacesLeft" (GetBool).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Facing".
	NHashedString GetSerialDataTag() override;
	// "Facing" = "left", "right", "up" or "down" in the block's own keys; nothing for any other facing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Facing".
	static const NComponentTableRow CreationRow;

	// 1 left, 2 right, 3 up, 4 down; 0 until set.
	int32_t Facing = 0;
	bool SourceFacesLeft = false;
};
