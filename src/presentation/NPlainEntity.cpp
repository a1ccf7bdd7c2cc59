/*
 * Supplies a plain entity's matrices to shaders and moves it during the commit step of the tick;
 * both the world matrix and the movement come from NPresentationLinks.
 */
#include "presentation/NPlainEntity.h"

#include "core/NMat4.h"
#include "presentation/NGameView.h"
#include "presentation/NPresentationLinks.h"
#include "render/NCamera.h"
#include "render/NShaderParam.h"

const NEntityTableRow NPlainEntity::CreationRow{"NPlainEntity", &NEntityTableRow::Construct<NPlainEntity>};

int NPlainEntity::PlainEntityRenderableNum = 0;

bool NPlainEntity::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator)
{
	static const NHashedString wvp("wvpMat");
	static const NHashedString worldName("worldMat");
	if (mapping->Name != wvp && mapping->Name != worldName)
		return NShaderParamInformant::SetParam(mapping, pass, originator);
	NMat4 world = CreateScaleMatrix(1.0f);
	NPresentationLinks::Get().GetWorldMatrix(this, world);
	if (mapping->Name == wvp)
	{
		// The world matrix is the left factor; without a camera, wvpMat receives the world matrix
		// alone.
		if (NCamera* camera = NGameView::Get().GetCameraForPass(pass))
			world = world * camera->getViewProjMatrix();
	}
	mapping->SetMatrixValue(world);
	return true;
}

void NPlainEntity::Tick_CalcUpdate(float, unsigned char) {}

void NPlainEntity::Tick_CommitUpdate(float dt, unsigned char mask)
{
	// Only the bit of value 2 matters: masks 2 and 3 move the entity, 1 and 4 do not.
	if ((mask & 2) != 0)
		NPresentationLinks::Get().Integrate(this, dt);
}
