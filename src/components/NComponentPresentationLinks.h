#pragma once

#include "presentation/NPresentationLinks.h"

// The presentation layer's answers from the components above it: the animation, facing, spatial and
// camera components of an entity, and point probes of the collision space. Install() makes them the
// installed links for the rest of the program.
class NComponentPresentationLinks : public NPresentationLinks
{
public:
	bool FacingOppositeSource(NEntity* entity) override;
	void CopyFacing(NEntity* child, NEntity* parent) override;
	bool GetAnimWorldMatrix(NEntity* entity, NMat4& out) override;
	bool GetAnimTextureMatrix(NEntity* entity, NMat4& out) override;
	bool GetWorldMatrixQuantized(NEntity* entity, const NVec3& reference, NMat4& out) override;
	bool GetWorldMatrix(NEntity* entity, NMat4& out) override;
	bool GetDrawnPlacement(NEntity* entity, NVec3& position, NVec3& scale) override;
	void Integrate(NEntity* entity, float dt) override;
	NCamera* GetCamera(NEntity* entity) override;
	bool GetModifiedViewProj(NEntity* entity, NMat4& out) override;
	void AddPlainComponents(NEntity* entity, NCamera* camera) override;
	// A point primitive: both responses slide, filter type 1, collision on, not primary, no offset, no
	// controller (a trace primitive).
	void* NewProbe() override;
	void DeleteProbe(void* probe) override;
	// Stops at the first contact (flag word 1) over every primitive (mask all ones).
	bool ProbeSweep(void* probe, const NVec3& from, const NVec3& to, NVec3& point, NVec3& normal) override;
	float GetSkinWidth() override;

	// Installs the one instance of these links (kept to the program's end).
	static void Install();
};
