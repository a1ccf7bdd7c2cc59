#pragma once

// The glass's look-up: what the television's glass computes per pixel from the glass, the camera and
// the settings alone (the scanline and mask tile's read and the light), drawn by a second copy of the
// glass into "Screen Lookup", a target of the glass's own target's size, so the glass reads it one to
// one. It is drawn again only when something it is drawn from changes: the values its shader is given
// (the settings it uses, the camera's matrix and position) or the target it is drawn into (the target,
// its texture or its size); every other frame the look-up's group draws nothing.
#include <cstdint>

#include "crt/ShaderParamRecord.h"
#include "crt/TavrinCRTMaterials.h"
#include "render/NMesh.h"

class NRenderTarget;

class ScreenLookupMaterial : public ScreenMaterial
{
	NRTTI_DECLARE(ScreenLookupMaterial, ScreenMaterial)

public:
	// The glass's shader set ("Screen Shader", loaded once more), technique "ScreenLookup".
	explicit ScreenLookupMaterial(EEnforcement);
	~ScreenLookupMaterial() override = default;

	// The glass's answer, with every value given also kept in Inputs under the parameter's name.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The values the look-up's shader was last given by this material.
	ShaderParamRecord Inputs;

private:
	ShaderParamRecorder Recorder;
};

class ScreenLookupMesh : public NMesh
{
	NRTTI_DECLARE(ScreenLookupMesh, NMesh)

public:
	explicit ScreenLookupMesh(EEnforcement);
	~ScreenLookupMesh() override = default;

	// The answer of the informant chain (the owner's "wvpMat"), with every value given also kept.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// Draws the look-up when its material's values, the mesh's own or the target (the renderer's current
	// one and its size) differ from those it was last drawn with, or when it was never drawn; else nothing.
	// With a material of another class it always draws.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;

	// How many times the look-up has been drawn.
	uint32_t DrawCount = 0;

private:
	// The target a draw lands in: the renderer's current target, its texture and the render size.
	struct TargetState
	{
		NRenderTarget* Target = nullptr;
		void* Texture = nullptr;
		int Width = 0;
		int Height = 0;

		bool operator==(const TargetState& o) const
		{
			return Target == o.Target && Texture == o.Texture && Width == o.Width && Height == o.Height;
		}
	};

	ShaderParamRecorder Recorder;
	// The values given this frame by the informant chain.
	ShaderParamRecord Inputs;
	// What the last draw was made from.
	bool bDrawn = false;
	ShaderParamRecord DrawnInputs;
	ShaderParamRecord DrawnMaterialInputs;
	TargetState DrawnTarget;
};
