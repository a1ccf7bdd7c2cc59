#pragma once

#include "render/NMaterial.h"
#include "render/NMesh.h"

class NShaderParamMapping;

// The dialog backdrop's shared mesh: the quad (-1, 1) to (1, -1) at depth 0 with texture coordinates
// (0, 0) to (1, 1), two triangles. Owns its buffers and its DialogBackdropMaterial. Needs a current GL
// context.
class DialogBackdropQuad : public NMesh
{
	NRTTI_DECLARE(DialogBackdropQuad, NMesh)

public:
	explicit DialogBackdropQuad(EEnforcement);
	// Deletes the material, the vertex buffer and the index buffer.
	~DialogBackdropQuad() override;
};

// The backdrop's material: the shader set "__Vorn_Default_HUD_Backdrop.fxo" (technique "BackdropTech")
// and the box texture, both unloaded with it. Answers "MaskColor", "BackdropOpacity" (1 only while the
// root variable "OpaqueDialogBoxes" is true), "BackdropTexture", "TexSize" and "TexSplit"; the rest goes
// to the deferred informant (the backdrop entity).
class DialogBackdropMaterial : public NMaterial
{
	NRTTI_DECLARE(DialogBackdropMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "__Vorn_Default_HUD_Backdrop.fxo";
	static constexpr const char* ShaderName = "__Default_HUD_Backdrop Shader";
	static constexpr const char* TextureFile = "dialog_box.dds";
	static constexpr const char* TextureName = "__Default_HUD_Backdrop Texture";

	explicit DialogBackdropMaterial(EEnforcement);
	~DialogBackdropMaterial() override;

	bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester) override;
};
