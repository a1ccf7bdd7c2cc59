#pragma once

#include "core/NMat4.h"
#include "core/NVector.h"

class NCamera;
class NEntity;

// What the sprite, shadow and plain entity read of components in the layers above them: the
// animation frame, the facing, the spatial transform, the camera component and the collision
// probe below the entity. The components layer installs its answers; until then (tests of this layer
// alone, tools) every question is answered as for an entity without those components.
class NPresentationLinks
{
public:
	NPresentationLinks() = default;
	virtual ~NPresentationLinks();
	NPresentationLinks(const NPresentationLinks&) = delete;
	NPresentationLinks& operator=(const NPresentationLinks&) = delete;

	// Whether the entity has a facing component that faces opposite its source art.
	virtual bool FacingOppositeSource(NEntity*) { return false; }
	// The animation component's frame quad and frame texture rectangle; false without one.
	virtual bool GetAnimWorldMatrix(NEntity*, NMat4&) { return false; }
	virtual bool GetAnimTextureMatrix(NEntity*, NMat4&) { return false; }
	// The spatial component's world matrix (quantized against reference, or plain); false without one.
	virtual bool GetWorldMatrixQuantized(NEntity*, const NVec3& /*reference*/, NMat4&) { return false; }
	virtual bool GetWorldMatrix(NEntity*, NMat4&) { return false; }
	// The position and scale the spatial component draws with; false without one.
	virtual bool GetDrawnPlacement(NEntity*, NVec3&, NVec3&) { return false; }
	// One fixed step of the spatial component; nothing without one.
	virtual void Integrate(NEntity*, float) {}
	// The camera of the camera component; null without a component or camera.
	virtual NCamera* GetCamera(NEntity*) { return nullptr; }
	// The camera component's modified view-projection; false without a camera component.
	virtual bool GetModifiedViewProj(NEntity*, NMat4&) { return false; }
	// Copies the parent's facing direction to the child when both have facing components.
	virtual void CopyFacing(NEntity*, NEntity*) {}
	// Passes sub-palette names between the sprite components of child and parent (both needed): with
	// transmit the child's names go to the parent, else with inherit the parent's override name (and,
	// unless overrideOnly, its own name) goes to the child; the receiver looks its colours up again.
	// Nothing in a build without a renderer.
	virtual void PassSubpalettes(NEntity* child, NEntity* parent, bool transmit, bool inherit, bool overrideOnly);
	// Gives the child's renderable component the parent's visibility (both needed). Nothing in a build
	// without a renderer.
	virtual void PassVisibility(NEntity* child, NEntity* parent);
	// Freezes (or frees) the entity's shadow where it stands; nothing without a shadow component or in
	// a build without a renderer.
	virtual void SetShadowStatic(NEntity* entity, bool frozen);
	// Adds a camera component (holding camera) and a spatial component to the entity.
	virtual void AddPlainComponents(NEntity*, NCamera*) {}

	// A point probe of the collision space (a trace primitive other sweeps skip), owned by the caller
	// through DeleteProbe; null without a collision space.
	virtual void* NewProbe() { return nullptr; }
	virtual void DeleteProbe(void*) {}
	// Sweeps the probe from from to to, stopping at the first contact. True when the path is clear;
	// else point and normal are the first contact's.
	virtual bool ProbeSweep(void*, const NVec3&, const NVec3&, NVec3&, NVec3&) { return true; }
	// The collision space's skin width.
	virtual float GetSkinWidth() { return 0.015f; }

	// The installed links, else the defaults.
	static NPresentationLinks& Get();
	// Installs links (null restores the defaults).
	static void Install(NPresentationLinks* links);

private:
	static NPresentationLinks* Installed;
};
