/*
 * Draws the look-up only when its result could differ from the last one. Both SetParam methods
 * answer through a recorder, which fills the shader's mapping and a record together; RenderWith
 * then compares those records and the current target with copies kept from the last draw.
 */
#include "crt/ScreenLookup.h"

#include "render/NRenderer.h"
#include "render/NRenderTarget.h"
#include "render/NShader.h"

ScreenLookupMaterial::ScreenLookupMaterial(EEnforcement) : ScreenMaterial(EEnforcement_None)
{
	// The glass's constructor loaded the set (and its destructor unloads it): its technique names it.
	if (DefaultTechnique != nullptr)
		SetDefaultTechnique(DefaultTechnique->Shader, NHashedString("ScreenLookup"));
}

bool ScreenLookupMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	// A null mapping goes straight to the base, which would otherwise be handed the recorder and
	// take it for a real one.
	if (mapping == nullptr)
		return ScreenMaterial::SetParam(mapping, pass, informant);
	Recorder.Begin(mapping, &Inputs);
	return ScreenMaterial::SetParam(&Recorder, pass, informant);
}

ScreenLookupMesh::ScreenLookupMesh(EEnforcement) : NMesh(EEnforcement_None) {}

bool ScreenLookupMesh::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	if (mapping == nullptr)
		return NMesh::SetParam(mapping, pass, requester);
	Recorder.Begin(mapping, &Inputs);
	return NMesh::SetParam(&Recorder, pass, requester);
}

void ScreenLookupMesh::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	if (renderer == nullptr)
		return;
	// The renderer gives every parameter its value before each draw, so the records hold this frame's.
	const ScreenLookupMaterial* material = Cast<ScreenLookupMaterial>(Material);
	TargetState target;
	target.Target = renderer->CurrentTarget;
	target.Texture = target.Target != nullptr ? target.Target->Texture : nullptr;
	target.Width = renderer->RenderWidth;
	target.Height = renderer->RenderHeight;
	// A skipped draw leaves the target's earlier picture in place. A camera move changes the
	// recorded matrix and forces one draw; the next still frame matches and returns here.
	if (material != nullptr && bDrawn && target == DrawnTarget && Inputs == DrawnInputs &&
	    material->Inputs == DrawnMaterialInputs)
		return;
	if (material != nullptr)
	{
		DrawnMaterialInputs = material->Inputs;
		DrawnInputs = Inputs;
		DrawnTarget = target;
		bDrawn = true;
	}
	++DrawCount;
	NMesh::RenderWith(renderer, instance);
}
