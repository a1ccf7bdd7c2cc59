/*
 * Draws the static tile layers through pairs of meshes and keeps the tile collision in step with
 * the world being played. Meshes are found by name in the renderable component, so swapping two
 * names is enough to turn the room on screen into the outgoing one without copying geometry. A
 * room change needs its calls in order: swap the names, rebuild the meshes now named current, and
 * hide the spares when the transition ends. While both are drawn, the matrix request is answered
 * by who asks: spare meshes get the world camera, others the entity's own camera component.
 */
#include "world/WorldEntity.h"

#include "components/NCameraComponent.h"
#include "core/NStringMgr.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "world/CollisionDynamic.h"
#include "base/GameHost.h"
#include "world/WorldMaterial.h"
#include "world/WorldMesh.h"

const NEntityTableRow WorldEntity::CreationRow{"WorldEntity", &NEntityTableRow::Construct<WorldEntity>};

namespace
{
// An empty list counts as every layer, so {} accepts layer 1 while {0, 2} refuses it.
bool ListsLayer(const NUtilVector<TileLayer>& layers, int layer)
{
	if (layers.Count == 0)
		return true;
	for (uint32_t i = 0; i < layers.Count; ++i)
		if (layers.Data[i] == layer)
			return true;
	return false;
}

// Accepts a null component, so callers on an entity without renderables get null instead of having
// to check first.
NRenderableInterface* Find(NRenderableComponent* renderables, NHashedString name)
{
	return renderables != nullptr ? renderables->GetRenderableByName(name) : nullptr;
}
} // namespace

// ---- WorldMeshPair ----

WorldMeshPair::WorldMeshPair()
{
	// Null names mean "no meshes made yet", which PostBuildEntity tests before creating any.
	for (int j = 0; j < TileLayerCount; ++j)
	{
		CurrentMeshNames[j] = gNullStr;
		SpareMeshNames[j] = gNullStr;
	}
}

NHashedString WorldMeshPair::CurrentNameFor(int layer)
{
	return NHashedString(Text("Layer%dMesh1", layer));
}

NHashedString WorldMeshPair::SpareNameFor(int layer)
{
	return NHashedString(Text("Layer%dMesh2", layer));
}

template <class M>
void WorldMeshPair::CreateMeshes(int layer, NRenderableComponent* renderables, NShaderParamInformant* owner)
{
	const NHashedString current = CurrentNameFor(layer);
	const NHashedString spare = SpareNameFor(layer);
	// One name already present is enough to stop, before anything is allocated or the member names
	// are set.
	if (renderables == nullptr || Find(renderables, current) != nullptr || Find(renderables, spare) != nullptr)
		return;
	const NHashedString group(Text("World Layer %d Group", layer));
	NRenderer* renderer = NRenderer::GetInstance();
	M* meshes[2] = {new M(EEnforcement_None), new M(EEnforcement_None)};
	for (M* mesh : meshes)
	{
		mesh->Material = new WorldMaterial(EEnforcement_None);
		mesh->SetDeferredSPI(owner);
		// A group the render path lacks leaves the mesh owned and rebuilt but never drawn.
		renderer->AddRenderableToRenderGroup(mesh, group);
		mesh->bVisible = true;
	}
	meshes[1]->bVisible = false;
	CurrentMeshNames[layer] = current;
	SpareMeshNames[layer] = spare;
	// Kept as a pointer so that AnswerWvp can recognise a spare mesh by comparing addresses,
	// without a name lookup per request.
	SpareInformants[layer] = meshes[1];
	renderables->AddRenderable(meshes[0], current);
	renderables->AddRenderable(meshes[1], spare);
}

// The template's body is in this source file, so other sources can link only against the mesh
// types instantiated here.
template void WorldMeshPair::CreateMeshes<WorldMesh>(int, NRenderableComponent*, NShaderParamInformant*);
template void WorldMeshPair::CreateMeshes<DynWorldMesh>(int, NRenderableComponent*, NShaderParamInformant*);

// Only names and informants move; visibility and geometry stay with each mesh. After one call
// layer 1 has "Layer1Mesh2" as current and "Layer1Mesh1" as spare; a second call restores the
// first state.
void WorldMeshPair::Cycle(NRenderableComponent* renderables)
{
	for (int j = 0; j < TileLayerCount; ++j)
	{
		const NHashedString swap = CurrentMeshNames[j];
		CurrentMeshNames[j] = SpareMeshNames[j];
		SpareMeshNames[j] = swap;
		SpareInformants[j] = Find(renderables, SpareMeshNames[j]);
	}
}

void WorldMeshPair::HideSpares(NRenderableComponent* renderables)
{
	for (int j = 0; j < TileLayerCount; ++j)
		if (NRenderableInterface* spare = Find(renderables, SpareMeshNames[j]))
			spare->bVisible = false;
}

// Spares are hidden even when visible is true, so a call during a transition also removes the
// outgoing room from the screen.
void WorldMeshPair::ToggleVis(NRenderableComponent* renderables, bool visible)
{
	for (int j = 0; j < TileLayerCount; ++j)
	{
		if (NRenderableInterface* current = Find(renderables, CurrentMeshNames[j]))
			current->bVisible = visible;
		if (NRenderableInterface* spare = Find(renderables, SpareMeshNames[j]))
			spare->bVisible = false;
	}
}

bool WorldMeshPair::AnswerWvp(NShaderParamMapping* mapping, NShaderParamInformant* requester,
                              NCameraComponent* camera) const
{
	static const NHashedString Wvp("wvpMat");
	if (mapping == nullptr || mapping->Name != Wvp)
		return false;
	bool spare = false;
	for (int j = 0; j < TileLayerCount; ++j)
		if (requester != nullptr && requester == SpareInformants[j])
			spare = true;
	if (spare)
	{
		if (NCamera* world = GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorldCamera() : nullptr)
			mapping->SetMatrixValue(world->getViewProjMatrix());
	}
	else if (camera != nullptr)
	{
		mapping->SetMatrixValue(camera->GetModifiedViewProj());
	}
	// True even when no camera was found: the request counts as answered, and the mapping keeps
	// the matrix it had.
	return true;
}

void WorldMeshPair::DeleteMeshes(NRenderableComponent* renderables)
{
	if (renderables == nullptr)
		return;
	// Goes by the fixed names, not the swapped members, so the result is the same after any number
	// of cycles.
	for (int j = 0; j < TileLayerCount; ++j)
		for (const NHashedString& name : {CurrentNameFor(j), SpareNameFor(j)})
			if (NRenderableInterface* mesh = renderables->GetRenderableByName(name))
			{
				// Must happen before DeleteRenderables, while the meshes can still be reached
				// through the component.
				delete mesh->Material;
				mesh->Material = nullptr;
				mesh->SetDeferredSPI(nullptr);
			}
	renderables->DeleteRenderables();
}

// ---- WorldEntity ----

WorldEntity::WorldEntity(EEnforcement) : NEntity(EEnforcement_None) {}

WorldEntity::~WorldEntity()
{
	// Looks the component up again, so cleanup does not depend on PostBuildEntity having filled
	// RenderableComp.
	WorldMeshPair::DeleteMeshes(GetComponent<NRenderableComponent>());
}

void WorldEntity::PostBuildEntity()
{
	NEntity::PostBuildEntity();
	RenderableComp = GetComponent<NRenderableComponent>();
	CameraComp = GetComponent<NCameraComponent>();
	CollisionComp = GetComponent<NCollisionComponent>();
	SpatialComp = GetComponent<NSpatialComponent>();
	if (CameraComp != nullptr)
		CameraComp->SetCamera(GameHost::Installed() != nullptr ? GameHost::Installed()->GetSpriteCamera() : nullptr);
	for (int j = 0; j < TileLayerCount; ++j)
	{
		// Layers that already have names are left alone, so building the entity again does not
		// make a second pair.
		if (Meshes.CurrentMeshNames[j] == gNullStr && Meshes.SpareMeshNames[j] == gNullStr)
			Meshes.CreateMeshes<WorldMesh>(j, RenderableComp, this);
		if (NRenderableInterface* spare = Find(RenderableComp, Meshes.SpareMeshNames[j]))
			spare->bVisible = false;
	}
}

void WorldEntity::ConstructMeshAndCollision(const TavrinWorld& world, RECT rect, const NUtilVector<TileLayer>& layers)
{
	// The tile collision is replaced on every call, whatever the layer list.
	if (CollisionComp != nullptr)
	{
		// The old primitive goes first, otherwise the previous room's tiles would keep colliding
		// beside the new ones.
		CollisionComp->DeletePrimitives();
		CollisionDynamic* collision = new CollisionDynamic(EEnforcement_None);
		collision->SetCollisionFilterType(2);
		collision->dOtherHitMe.Functions.push(&CollisionDynamic::OnHitByOther);
		collision->SetController(SpatialComp);
		// The collision asks the cells of the world it is built from; the cell queries take a mutable
		// world but change nothing in it. Without this the tile world has no collision at all.
		collision->World = const_cast<TavrinWorld*>(&world);
		CollisionComp->AddPrimitive(collision, NHashedString("THE_DYNAMIC_COLLISION"));
	}
	for (int j = 0; j < TileLayerCount; ++j)
	{
		if (!ListsLayer(layers, j))
			continue;
		NRenderableInterface* current = Find(RenderableComp, Meshes.CurrentMeshNames[j]);
		// The class check guards the cast below; a current mesh of another type is skipped.
		if (current == nullptr || !current->IsA(WorldMesh::StaticGetClassName()))
			continue;
		// After a cycle the current mesh is the former spare, normally hidden, and this shows it
		// again. A layer left out of the list does not get this.
		current->bVisible = true;
		static_cast<WorldMesh*>(current)->ConstructWorldMesh(world, rect, j);
	}
}

void WorldEntity::DestroyMeshAndCollision()
{
	// The meshes stay as they are, so the room can still be drawn without its collision.
	if (CollisionComp != nullptr)
		CollisionComp->DeletePrimitives();
}

bool WorldEntity::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	// The matrix is tried first; every other parameter falls through to the base informant.
	if (Meshes.AnswerWvp(mapping, requester, CameraComp))
		return true;
	return NShaderParamInformant::SetParam(mapping, pass, requester);
}
