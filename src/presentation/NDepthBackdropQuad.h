#pragma once

#include "core/NEntity.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"

class NShaderParamMapping;

// The depth backdrop's renderable: the quad with corners at (-1, 1, 1), (1, 1, 1), (-1, -1, 1),
// (1, -1, 1) and texture coordinates (0, 0) to (1, 1), drawn as two triangles. It owns its buffers
// and its material: the material is asked of NDepthBackdropHost when built, and whatever material
// the quad holds when it is deleted (one assigned later included) is deleted with it. Needs a
// current GL context.
class NDepthBackdropQuad : public NMesh
{
	NRTTI_DECLARE(NDepthBackdropQuad, NMesh)

public:
	// Builds both buffers and takes the host's material.
	explicit NDepthBackdropQuad(EEnforcement);
	// Deletes the material, the vertex buffer and the index buffer, then the mesh.
	~NDepthBackdropQuad() override;

	// True when drawing would leave the target as it is: its material's "BackdropColor" is fully
	// transparent, or opaque and the very colour the target was cleared to with nothing drawn since
	// (NRenderer::IsDrawTargetFilledWith); false when the material answers no colour.
	bool DrawsNothing(NRenderableInst* instance) override;
	// The mesh's draw, left out while DrawsNothing.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;

	// Gives the backdrop entity's renderable a new material: the one it holds is deleted and
	// material (owned from then on) takes its place. Without a backdrop, or a backdrop without a
	// renderable, material is deleted instead. Null material: the renderable is left without one.
	static void AssignBackdropMaterial(NEntity* backdrop, NMaterialInterface* material);
};

// The backdrop's default material: the shader set "__Vorn_Depth_Backdrop.fxo" (technique
// "BackdropTech"), loaded as "__Depth_Backdrop Shader" and unloaded with the material, answering
// the backdrop's colour. Needs a current GL context.
class NDepthBackdropMaterial : public NMaterial
{
	NRTTI_DECLARE(NDepthBackdropMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "__Vorn_Depth_Backdrop.fxo";
	static constexpr const char* ShaderName = "__Depth_Backdrop Shader";

	// Loads the shader and makes "BackdropTech" its default technique.
	explicit NDepthBackdropMaterial(EEnforcement);
	// Unloads the shader.
	~NDepthBackdropMaterial() override;

	// "BackdropColor": (0.5, 0.5, 0.5, 0.5), true, whatever the pass. Any other name goes to the
	// deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
