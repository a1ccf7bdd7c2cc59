#pragma once

#include "core/NMat4.h"
#include "render/NPostMaterial.h"

class NShader;

// The material of the pass that copies the finished picture to the screen: it rotates the picture
// for vertically mounted displays (Video.Tate), applies the brightness curve, and blends in the
// colour-blindness correction and simulation of Accessibility.ColorBlindType. Every value is read
// when its parameter is bound, so a changed setting shows on the next draw.
class NFinalPassMaterial : public NPostMaterial
{
	NRTTI_DECLARE(NFinalPassMaterial, NPostMaterial)

public:
	// Loads "__Vorn_Final_Pass.fxo" as "__Final_Pass Shader" and draws with "FinalPassTechnique".
	explicit NFinalPassMaterial(EEnforcement);
	// Unloads the shader by its registration name.
	~NFinalPassMaterial() override;

	// Draws with "FinalPassTechnique_Fast" (true) or "FinalPassTechnique" (false).
	void SetHighPerf(bool bHighPerf);

	// The default technique, except that "FinalPassTechnique" gives way to "FinalPassTechnique_Fast"
	// while the colour settings are neutral (IsNeutral): both then show the same picture, and the copy
	// skips the per-pixel colour work.
	NTechnique* GetTechniqueForPass(NHashedString passName) override;
	// True when the brightness factor is 1 and both colour-blindness intensities are 0.
	static bool IsNeutral();
	// True while the plain copy ("FinalPassTechnique_Fast") would copy a picture of one colour over a
	// draw target that holds that very colour everywhere (the renderer's known fills).
	bool LeavesDrawTargetAsIs() override;

	// Answers "FinalPassBackbuffer", "tateMat", "Brightness", "CorrectionMatrix",
	// "CorrectionIntensity", "SimulationMatrix" and "SimulationIntensity"; any other name goes to
	// NPostMaterial::SetParam.
	bool SetParam(NShaderParamMapping* mapping, NHashedString renderPass, NShaderParamInformant* informant) override;

	static constexpr int TateCount = 4;

	// The loaded shader; shared through the shader manager, not owned.
	NShader* FinalShader = nullptr;
	// The picture's rotation per Video.Tate: upright, a quarter turn, a half turn, a quarter turn
	// the other way.
	NMat4 TateMatrices[TateCount];
};
