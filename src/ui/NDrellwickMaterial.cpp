/*
 * Supplies the two logo materials and the mesh and easing helpers behind the splashes. Each
 * material loads its shader and textures under fixed names when built and unloads them by the same
 * names when destroyed. Asked for a shader parameter, a material answers the names it knows and
 * hands the rest to NMaterial, which is how the splash gets to supply camera and fade values.
 */
#include "ui/NDrellwickMaterial.h"

#include <algorithm>

#include "core/NVector.h"
#include "presentation/NGameView.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexture.h"
#include "render/NVertBuf.h"
#include "ui/NDefaultTitleScreenMaterial.h"

float NDrellwick::Smooth(float x)
{
	// A quarter of the way in gives about 0.10 and halfway gives 0.5. The input is not limited
	// here: 2 would give 32.
	return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
}

float NDrellwick::Clamp01(float x)
{
	return std::min(1.0f, std::max(0.0f, x));
}

NMesh* NDrellwick::BuildLogoQuad()
{
	NMesh* quad = new NMesh(EEnforcement_None);
	NPrimGen::CreateScreenQuad(*quad, 0.0f);
	return quad;
}

void NDrellwick::FreeMesh(NMesh*& mesh)
{
	if (mesh == nullptr)
		return;
	// The groups must drop the mesh before it is deleted, or the renderer would be left holding a
	// dangling pointer.
	NRenderer::GetInstance()->RemoveRenderableFromAll(mesh);
	NMesh::DeleteWithResources(mesh);
	mesh = nullptr;
}

NDrellwickMaterial::NDrellwickMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("DrellwickTech"));
	LogoTexture = renderer->loadTexture(TextureFile, NHashedString(TextureName), nullptr);
}

NDrellwickMaterial::~NDrellwickMaterial()
{
	// The pointer is only cleared, since the material does not own the texture; the unloading goes
	// by name.
	LogoTexture = nullptr;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	renderer->unloadTexture(NHashedString(TextureName));
}

NMat4 NDrellwickMaterial::GetPlacement() const
{
	const float FourThirds = 1.3333334f;
	const float a = NGameView::Get().GetRenderAspect();
	// Dividing by the screen's aspect cancels its stretch: a picture ratio of 2 on a 16:9 screen
	// gives r = 1.125, so sx is about 0.695 beside an sy of 0.618. An aspect of 0 gives no width.
	const float r = a != 0.0f ? GetTexturePictureRatio(LogoTexture) / a : 0.0f;
	float sx = r * 0.618f;
	float sy = 0.618f;
	if (a < FourThirds)
	{
		// Below 4:3 both axes shrink by the same factor, so the picture keeps its ratio: at an
		// aspect of 1 the factor is 0.75 and sy is about 0.464.
		sx = r * (a / FourThirds) * 0.618f;
		sy = (a / FourThirds) * 0.618f;
	}
	return CreateRotationMatrixZ(-1.5707964f) * CreateScaleMatrix(NVec3(sx, sy, 0.618f));
}

bool NDrellwickMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Tex("DrellwickTexture");
	const NHashedString name = mapping->Name;
	if (name == Wvp)
		mapping->SetMatrixValue(GetPlacement());
	else if (name == Tex)
		mapping->SetStringValue(NHashedString(TextureName));
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

Drellwick_Mesh_Material::Drellwick_Mesh_Material(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("DrellwickMeshTech"));
	GridTexture = renderer->loadTexture(GridTextureFile, NHashedString(GridTextureName), nullptr);
	GridMaskTexture = renderer->loadTexture(MaskTextureFile, NHashedString(MaskTextureName), nullptr);
}

Drellwick_Mesh_Material::~Drellwick_Mesh_Material()
{
	GridTexture = nullptr;
	GridMaskTexture = nullptr;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	renderer->unloadTexture(NHashedString(GridTextureName));
	renderer->unloadTexture(NHashedString(MaskTextureName));
}

bool Drellwick_Mesh_Material::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                       NShaderParamInformant* requester)
{
	static const NHashedString Grid("DrellwickMeshTexture"), Mask("DrellwickMeshMaskTexture"), Offset("MaskOffset");
	const NHashedString name = mapping->Name;
	if (name == Grid)
	{
		mapping->SetStringValue(NHashedString(GridTextureName));
	}
	else if (name == Mask)
	{
		mapping->SetStringValue(NHashedString(MaskTextureName));
	}
	else if (name == Offset)
	{
		// The offset runs from 0.75 at the start through 0.05 at halfway to -0.65 at the end,
		// equally on both axes, so the mask moves diagonally.
		const float o = 0.75f - 1.4f * NDrellwick::Clamp01(MaskProgress);
		mapping->SetVectorValue(NVec4(o, o, 0.0f, 0.0f));
	}
	else
	{
		return NMaterial::SetParam(mapping, pass, requester);
	}
	return true;
}
