#include "ui/NMenuQuad.h"

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NIndBuf.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"
#include "ui/NMenuMgr.h"

NMenuQuad::NMenuQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	BuildUnitQuad(*this);
}

void NMenuQuad::BuildUnitQuad(NMesh& mesh)
{
	// The vertex buffer copies the data.
	float positions[4][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
	float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
	NVertStr streams[2];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = uvs;
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	mesh.VertBuf = new NVertBuf(streams, 2, 4, false);
	unsigned short indices[6] = {0, 2, 1, 1, 2, 3};
	mesh.IndBuf = new NIndBuf(indices, 6, false);
}

void NMenuQuad::DeleteWithResources(NMesh* mesh)
{
	if (mesh == nullptr)
		return;
	delete mesh->Material;
	mesh->Material = nullptr;
	delete mesh->VertBuf;
	delete mesh->IndBuf;
	mesh->VertBuf = nullptr;
	mesh->IndBuf = nullptr;
	delete mesh;
}

bool NMenuQuadMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString OpacityColor("OpacityColor");
	if (mapping->Name != OpacityColor)
		return NDefaultHUDMaterial_Menu::SetParam(mapping, pass, requester);
	const NColor32f c(NMenuMgr::GetInstance()->GetColor());
	mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	return true;
}
