#pragma once

// The dynamic world entity: the animated tiles of the three layers, with the same two meshes per
// layer and the same double-buffer protocol as the world entity. It makes its renderable and camera
// components itself and has no collision.
#include "world/WorldEntity.h"

class DynWorldMesh;

class DynWorldEntity : public NEntity, public NShaderParamInformant
{
	NRTTI_DECLARE(DynWorldEntity, NEntity)

public:
	// Adds the two components, points the camera at the sprite camera and makes the six meshes.
	explicit DynWorldEntity(EEnforcement);
	~DynWorldEntity() override;

	// Hides the spare meshes again: the renderable component's loading has just shown all six.
	void PostBuildEntity() override;
	// Rebuilds the current meshes of the listed layers (empty: all).
	virtual void ConstructMeshAndCollision(const TavrinWorld& world, RECT rect, const NUtilVector<TileLayer>& layers);
	// Nothing: the dynamic world has no collision.
	virtual void DestroyMeshAndCollision() {}
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	void CycleMeshes() { Meshes.Cycle(RenderableComp); }
	void EndCycleMeshes() { Meshes.HideSpares(RenderableComp); }
	void ToggleVisFromGame(bool visible) { Meshes.ToggleVis(RenderableComp, visible); }
	// The palette data is about to go: no instance of the six meshes keeps a pointer into it.
	void OnPaletteDataCleared();
	static void OnPaletteDataClearedForMesh(DynWorldMesh* mesh);

	// The game's entity-table row: "DynWorldEntity".
	static const NEntityTableRow CreationRow;

	NRenderableComponent* RenderableComp = nullptr;
	NCameraComponent* CameraComp = nullptr;
	WorldMeshPair Meshes;
};
