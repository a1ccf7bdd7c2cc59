#pragma once

#include "core/NMat4.h"
#include "render/NMaterial.h"

class NMesh;
class NShaderParamMapping;
class NTexture;

// The material of the maker's flat logo picture: the picture on the unit quad, turned a quarter
// turn clockwise about z and scaled to keep its aspect at 0.618 of the 4:3 frame's height. Loads
// its shader set and picture when built (needs a current GL context), unloads both by name.
class NDrellwickMaterial : public NMaterial
{
	NRTTI_DECLARE(NDrellwickMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "__Vorn_Drellwick.fxo";
	static constexpr const char* ShaderName = "__Default_Drellwick Shader";
	static constexpr const char* TextureFile = "drellwick.dds";
	static constexpr const char* TextureName = "__Default_Drellwick Texture";

	explicit NDrellwickMaterial(EEnforcement);
	~NDrellwickMaterial() override;

	// "wvpMat": the placement; "DrellwickTexture": the picture's name; true for these. Any other
	// name goes to the deferred informant (the splash showing the logo).
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// Rotation by -90 degrees about z, then the aspect-keeping scale; a missing picture or one of
	// no height gives no width.
	NMat4 GetPlacement() const;

	// Not owned: a reference held in the texture manager.
	NTexture* LogoTexture = nullptr;
};

// The material of the maker's 3D logo: the swept grid and its mask. The splash writes the flight's
// progress into MaskProgress every update and answers the camera's parameters.
class Drellwick_Mesh_Material : public NMaterial
{
	NRTTI_DECLARE(Drellwick_Mesh_Material, NMaterial)

public:
	static constexpr const char* ShaderFile = "__Vorn_Drellwick_Mesh.fxo";
	static constexpr const char* ShaderName = "__Default_Drellwick_Mesh Shader";
	static constexpr const char* GridTextureFile = "drellwick_grid.dds";
	static constexpr const char* GridTextureName = "__Default_Drellwick_Mesh Texture";
	static constexpr const char* MaskTextureFile = "drellwick_grid_mask.dds";
	static constexpr const char* MaskTextureName = "__Default_Drellwick_Mesh_Mask Texture";

	explicit Drellwick_Mesh_Material(EEnforcement);
	~Drellwick_Mesh_Material() override;

	// "DrellwickMeshTexture" and "DrellwickMeshMaskTexture": the textures' names; "MaskOffset":
	// (o, o, 0, 0) with o = 0.75 - 1.4 x MaskProgress limited to [0, 1]; true for these. Any other
	// name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// Not owned: references held in the texture manager.
	NTexture* GridTexture = nullptr;
	NTexture* GridMaskTexture = nullptr;
	float MaskProgress = 0.0f;
};

// Helpers the logo splashes share.
namespace NDrellwick
{
// x^3 (x (6x - 15) + 10): 0 at 0, 1 at 1, flat at both ends.
float Smooth(float x);
// x limited to [0, 1].
float Clamp01(float x);
// A new mesh: the unit quad (-1, 1) to (1, -1), texture coordinates (0, 0) to (1, 1), positions
// and texture coordinates in two streams, six 16-bit indices; no material.
NMesh* BuildLogoQuad();
// Takes the renderable out of every group, deletes its material and buffers (when present) and
// the mesh, and clears the pointer; nothing for null.
void FreeMesh(NMesh*& mesh);
} // namespace NDrellwick
