#pragma once

// The world entity: it draws the static tile layers and owns the tile collision. Each of the three
// layers (0 behind, 1 main, 2 in front) has two meshes, the current one ("Layer%dMesh1" at first) and
// the spare one ("Layer%dMesh2"). Rebuilds write into the current mesh; a room change swaps the
// names first, so the room being left stays on screen in the spare meshes, drawn through the game's
// world camera, while the new room is built into the current ones, drawn through the entity's camera
// component.
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"
#include "render/NShaderParamInformant.h"
#include "world/TavrinWorld.h"

class NCameraComponent;
class NCollisionComponent;
class NRenderableComponent;
class NShaderParamMapping;
class NSpatialComponent;

// A layer index 0 to 2; a list of them names the layers to rebuild (empty: all).
using TileLayer = int32_t;

// What both world entities share: the six names, the spare meshes' informants, the double-buffer
// protocol and the "wvpMat" answer.
class WorldMeshPair
{
public:
	// Each entry the engine's null name.
	WorldMeshPair();

	// The names made from "Layer%dMesh1" and "Layer%dMesh2".
	static NHashedString CurrentNameFor(int layer);
	static NHashedString SpareNameFor(int layer);
	// Makes both meshes of layer with make() (each with a new WorldMaterial, its informant deferred to
	// owner, in "World Layer %d Group"; the spare one hidden) unless renderables already holds either
	// name.
	template <class M> void CreateMeshes(int layer, NRenderableComponent* renderables, NShaderParamInformant* owner);
	// Swaps the names of every layer; the spare informants follow the meshes now named spare.
	void Cycle(NRenderableComponent* renderables);
	// Hides the spare mesh of every layer.
	void HideSpares(NRenderableComponent* renderables);
	// The current meshes take visible; the spare ones are hidden.
	void ToggleVis(NRenderableComponent* renderables, bool visible);
	// "wvpMat": the world camera's matrix for a spare mesh, else the camera component's.
	bool AnswerWvp(NShaderParamMapping* mapping, NShaderParamInformant* requester, NCameraComponent* camera) const;
	// Deletes the materials of the six meshes, then every renderable of the component.
	static void DeleteMeshes(NRenderableComponent* renderables);

	NHashedString CurrentMeshNames[TileLayerCount];
	NHashedString SpareMeshNames[TileLayerCount];
	NShaderParamInformant* SpareInformants[TileLayerCount] = {};
};

class WorldEntity : public NEntity, public NShaderParamInformant
{
	NRTTI_DECLARE(WorldEntity, NEntity)

public:
	// The six names null; the components are found by PostBuildEntity.
	explicit WorldEntity(EEnforcement);
	// Deletes the meshes' materials, then the meshes.
	~WorldEntity() override;

	// Finds the components (each null when absent), points the camera component at the sprite
	// camera, makes the meshes once and hides the spare ones.
	void PostBuildEntity() override;
	// Replaces the tile collision (always; it asks world, which must outlive it, for its cells) and
	// rebuilds the current meshes of the listed layers.
	virtual void ConstructMeshAndCollision(const TavrinWorld& world, RECT rect, const NUtilVector<TileLayer>& layers);
	// Deletes the tile collision.
	virtual void DestroyMeshAndCollision();
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	void CycleMeshes() { Meshes.Cycle(RenderableComp); }
	void EndCycleMeshes() { Meshes.HideSpares(RenderableComp); }
	void ToggleVisFromGame(bool visible) { Meshes.ToggleVis(RenderableComp, visible); }

	// The game's entity-table row: "WorldEntity".
	static const NEntityTableRow CreationRow;

	NRenderableComponent* RenderableComp = nullptr;
	NCameraComponent* CameraComp = nullptr;
	NCollisionComponent* CollisionComp = nullptr;
	NSpatialComponent* SpatialComp = nullptr;
	WorldMeshPair Meshes;
};
