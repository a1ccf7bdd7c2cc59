#pragma once

#include "base/EPosture.h"
#include "core/NHandle.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCamera;

// The side-view follow camera: it moves the camera of its owner's NCameraComponent after a focal
// entity (the owner, or an identified entity), with a dead zone of CameraExtents around the focal
// point, and never shows anything outside the current room's scroll rectangle (the tile world's
// CurrentRegionExtent). Camera positions are view centres in room units; every computed position
// keeps the camera's z. Not tickable: the player drives it once per rendered frame. Main thread only.
class Cam2DComponent : public NSerialComponent
{
	NRTTI_DECLARE(Cam2DComponent, NSerialComponent)

public:
	explicit Cam2DComponent(EEnforcement);
	~Cam2DComponent() override = default;

	// IdentifiedEntity when it resolves to a live object, else the owner's handle.
	NHandle GetFocalEntity();
	// The focal entity's drawn position for this rendered frame (previous false) or the one before;
	// (0, 0, 0) without a spatial component.
	NVec3 GetFocalPoint(bool previous);
	// This frame's camera position: the dead zone, then the room's scroll rectangle. Updates
	// ExtendedExtents and the smoothing flags; writes stillExtended only when extended is true.
	// (0, 0, 0) without a camera or spatial component on the owner.
	NVec3 GetCameraPosition(bool extended, bool& stillExtended);
	// The position in the room being left during a room transition, from the game's world camera:
	// offset is subtracted from the focal points, an axis the transition crosses (direction non-zero)
	// keeps the camera's value, and the result lies in the previous scroll rectangle. (0, 0, 0)
	// without a spatial component on the owner.
	NVec3 GetAltCameraPositionForTransition(const NVec3& offset, NPoint direction);
	// One rendered frame of dt game seconds: the look pan (at 168 units per real second), then the
	// follow, then the extended zone's shrinking.
	void Update(float dt);
	// Places the camera at once on the focal point (z -17), clamped into the room; both smoothing flags
	// end false.
	void InitCamera();
	// Follows entity instead of the owner (a none handle: the owner again), gliding from the present view.
	void SetIdentifiedEntity(NHandle entity);
	// The player's vertical posture of this control step; one held over 0.45 s starts the look pan.
	void NotifyOfPosture(EPosture posture);
	// Shrinks the smoothed extended extents over dt seconds.
	void SmoothExtension(float dt);

	// "Extent" > "Vector" ("X", "Y", "Z"; a missing block or key reads 0), then the EZNode keys
	// present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Cam2D".
	NHashedString GetSerialDataTag() override;
	// "bExtendedCamera", "CameraExtents", "bSmoothExtentsX", "bSmoothExtentsY", "ExtendedExtents".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Half-speed of the look pan, in units per real second.
	static constexpr float LookPanSpeed = 168.0f;
	// Seconds a posture is held before the look pan starts (strictly more).
	static constexpr float LookDelay = 0.45f;

	bool bExtendedCamera = false;
	// Half-width (x) and half-height (y) of the dead zone; z is kept but not used.
	NVec3 CameraExtents;
	bool bSmoothExtentsX = false;
	bool bSmoothExtentsY = true;
	// The present enlarged dead zone, never negative.
	NVec2 ExtendedExtents;
	NHandle IdentifiedEntity;
	EPosture LastPosture = EPosture_None;
	float PostureStartTime = -1.0f;
	bool bPostureLook = false;

	// The definition tag "Cam2D".
	static const NComponentTableRow CreationRow;

private:
	// The camera of the owner's camera component, or null.
	NCamera* OwnCamera();
};
