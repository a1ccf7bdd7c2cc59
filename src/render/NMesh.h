#pragma once

#include "render/NRenderable.h"

class NIndBuf;
class NVertBuf;

// Primitive types a mesh draws its index buffer as.
enum ENMeshPrimitive : int32_t
{
	ENMeshPrimitive_Triangles = 0,
	ENMeshPrimitive_Lines = 1,
	ENMeshPrimitive_Points = 2,
};

// A renderable template that draws a vertex buffer and an index buffer. The mesh does not
// delete its buffers, since a clone shares them: whoever created them deletes them, through
// DeleteBuffers or DeleteWithResources.
class NMesh : public NRenderable
{
	NRTTI_DECLARE(NMesh, NRenderable)

public:
	explicit NMesh(EEnforcement);
	// The primitive type becomes 0; the buffers are left alone.
	~NMesh() override;

	// Binds the buffers and draws every bound index as the primitive type; nothing without a
	// vertex buffer or while the material would leave the target as it is
	// (NMaterialInterface::LeavesDrawTargetAsIs); an unknown type logs a developer error and draws nothing.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// True without a vertex buffer, or while the material would leave the target as it is.
	bool DrawsNothing(NRenderableInst* instance) override;
	// A new mesh sharing the buffers and primitive type, visible, no material, no instances.
	NCloneable* Clone() override;
	void ReleaseDynamic() override;
	void RenewDynamic() override;
	// The primitive type becomes 0.
	void Deinitialize();
	// Deletes the vertex and index buffers and clears both pointers; for the mesh that created them,
	// never a clone (a clone's buffers are its original's).
	void DeleteBuffers();
	// Deletes mesh with its material and both buffers; nothing for null. The caller clears its pointer
	// and removes the mesh from the renderer's groups first where it was added to any.
	static void DeleteWithResources(NMesh* mesh);

	NVertBuf* VertBuf = nullptr;
	NIndBuf* IndBuf = nullptr;
	int32_t PrimitiveType = ENMeshPrimitive_Triangles;
};
