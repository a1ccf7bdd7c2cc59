/*
 * Draws a vertex and index buffer pair as triangles, lines or points through the renderer.
 * RenderWith and DrawsNothing share one material test, so a caller asking beforehand gets the
 * answer the draw itself would act on. Buffers are deleted only on explicit request, because
 * clones share them.
 */
#include "render/NMesh.h"

#include "core/NLog.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NRenderer.h"
#include "render/NVertBuf.h"

NMesh::NMesh(EEnforcement) : NRenderable(EEnforcement_None) {}

NMesh::~NMesh()
{
	PrimitiveType = ENMeshPrimitive_Triangles;
}

namespace
{

// Whether the material the entry draws with would write only what its target holds.
bool MaterialLeavesTargetAsIs(const NMesh& mesh, NRenderableInst* instance)
{
	// A given instance decides alone: if its material is null, the mesh's own is not consulted,
	// and the draw goes ahead.
	NMaterialInterface* material = instance != nullptr ? instance->GetMaterial() : mesh.GetMaterial();
	return material != nullptr && material->LeavesDrawTargetAsIs();
}

} // namespace

void NMesh::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	// Tested before any binding, so a draw that is left out changes no renderer state.
	if (!VertBuf || !renderer || MaterialLeavesTargetAsIs(*this, instance))
		return;
	renderer->setVertexBuffer(VertBuf);
	if (IndBuf)
		renderer->setIndexBuffer(IndBuf);
	switch (PrimitiveType)
	{
	case ENMeshPrimitive_Triangles:
		renderer->render(-1);
		break;
	case ENMeshPrimitive_Lines:
		renderer->renderLines(-1);
		break;
	case ENMeshPrimitive_Points:
		renderer->renderPoints(-1);
		break;
	default:
		NLogDevError("Unknown render primitive type.");
		break;
	}
}

bool NMesh::DrawsNothing(NRenderableInst* instance)
{
	return VertBuf == nullptr || MaterialLeavesTargetAsIs(*this, instance);
}

NCloneable* NMesh::Clone()
{
	NMesh* clone = new NMesh(EEnforcement_None);
	clone->VertBuf = VertBuf;
	clone->IndBuf = IndBuf;
	clone->PrimitiveType = PrimitiveType;
	return clone;
}

void NMesh::ReleaseDynamic() {}

void NMesh::RenewDynamic() {}

void NMesh::Deinitialize()
{
	PrimitiveType = ENMeshPrimitive_Triangles;
}

void NMesh::DeleteBuffers()
{
	delete VertBuf;
	VertBuf = nullptr;
	delete IndBuf;
	IndBuf = nullptr;
}

void NMesh::DeleteWithResources(NMesh* mesh)
{
	if (mesh == nullptr)
		return;
	// The material is deleted along with the mesh, so it must not be in use by another one. Parts
	// that are null are simply passed over by delete.
	delete mesh->Material;
	mesh->Material = nullptr;
	mesh->DeleteBuffers();
	delete mesh;
}
