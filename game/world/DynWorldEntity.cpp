/*
 * Keeps a current and a spare mesh for each tile layer in its renderable component and fills the
 * current ones from the tile world on request. The rebuild finds its targets through
 * Meshes.CurrentMeshNames, whereas clearing palette data goes through both names of a layer, since
 * either mesh may hold tile pointers.
 */
#include "world/DynWorldEntity.h"

#include "components/NCameraComponent.h"
#include "presentation/NRenderableComponent.h"
#include "base/GameHost.h"
#include "world/WorldMesh.h"

const NEntityTableRow DynWorldEntity::CreationRow{"DynWorldEntity", &NEntityTableRow::Construct<DynWorldEntity>};

DynWorldEntity::DynWorldEntity(EEnforcement) : NEntity(EEnforcement_None)
{
	RenderableComp = AddComponent<NRenderableComponent>();
	CameraComp = AddComponent<NCameraComponent>();
	if (CameraComp != nullptr)
		CameraComp->SetCamera(GameHost::Installed() != nullptr ? GameHost::Installed()->GetSpriteCamera() : nullptr);
	for (int j = 0; j < TileLayerCount; ++j)
		Meshes.CreateMeshes<DynWorldMesh>(j, RenderableComp, this);
}

DynWorldEntity::~DynWorldEntity()
{
	// Runs before the NEntity destructor, while the entity can still be asked for its component.
	WorldMeshPair::DeleteMeshes(GetComponent<NRenderableComponent>());
}

void DynWorldEntity::PostBuildEntity()
{
	NEntity::PostBuildEntity();
	Meshes.HideSpares(RenderableComp);
}

void DynWorldEntity::ConstructMeshAndCollision(const TavrinWorld& world, RECT rect,
                                               const NUtilVector<TileLayer>& layers)
{
	for (int j = 0; j < TileLayerCount; ++j)
	{
		// An empty list counts as listed from the start; with layers {2}, only j = 2 gets past the
		// test.
		bool listed = layers.Count == 0;
		for (uint32_t i = 0; i < layers.Count && !listed; ++i)
			listed = layers.Data[i] == j;
		if (!listed)
			continue;
		NRenderableInterface* current =
		    RenderableComp != nullptr ? RenderableComp->GetRenderableByName(Meshes.CurrentMeshNames[j]) : nullptr;
		// The type test guards the static_cast below, as the lookup by name yields only the
		// general interface.
		if (current == nullptr || !current->IsA(DynWorldMesh::StaticGetClassName()))
			continue;
		// A rebuild also shows the mesh, even if it was hidden before.
		current->bVisible = true;
		static_cast<DynWorldMesh*>(current)->ConstructWorldMesh(world, rect, j);
	}
}

bool DynWorldEntity::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	if (Meshes.AnswerWvp(mapping, requester, CameraComp))
		return true;
	return NShaderParamInformant::SetParam(mapping, pass, requester);
}

void DynWorldEntity::OnPaletteDataCleared()
{
	if (RenderableComp == nullptr)
		return;
	for (int j = 0; j < TileLayerCount; ++j)
		for (const NHashedString& name : {WorldMeshPair::CurrentNameFor(j), WorldMeshPair::SpareNameFor(j)})
		{
			NRenderableInterface* mesh = RenderableComp->GetRenderableByName(name);
			if (mesh != nullptr && mesh->IsA(DynWorldMesh::StaticGetClassName()))
				OnPaletteDataClearedForMesh(static_cast<DynWorldMesh*>(mesh));
		}
}

void DynWorldEntity::OnPaletteDataClearedForMesh(DynWorldMesh* mesh)
{
	if (mesh == nullptr)
		return;
	// Only the pointers go. The instances and their count stay, so whoever reads Tile must allow
	// for null.
	for (uint32_t i = 0; i < mesh->Instances.Count; ++i)
		mesh->Instances.Data[i].Tile = nullptr;
}
