#include "presentation/NFinalPassMaterial.h"

#include <algorithm>

#include "data/NConfigFile.h"
#include "presentation/NColorBlind.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

const char* const ShaderFile = "__Vorn_Final_Pass.fxo";
const char* const ShaderName = "__Final_Pass Shader";

int ConfigInt(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Int(NHashedString(section), NHashedString(name));
}

float ConfigFloat(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString(section), NHashedString(name));
}

} // namespace

NFinalPassMaterial::NFinalPassMaterial(EEnforcement) : NPostMaterial(EEnforcement_None)
{
	const NVec4 z(0, 0, 1, 0), w(0, 0, 0, 1);
	TateMatrices[0] = NMat4(NVec4(1, 0, 0, 0), NVec4(0, 1, 0, 0), z, w);
	TateMatrices[1] = NMat4(NVec4(0, 1, 0, 0), NVec4(-1, 0, 0, 0), z, w);
	TateMatrices[2] = NMat4(NVec4(-1, 0, 0, 0), NVec4(0, -1, 0, 0), z, w);
	TateMatrices[3] = NMat4(NVec4(0, -1, 0, 0), NVec4(1, 0, 0, 0), z, w);

	FinalShader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(FinalShader, NHashedString("FinalPassTechnique"));
}

NFinalPassMaterial::~NFinalPassMaterial()
{
	FinalShader = nullptr;
	NRenderer::GetInstance()->unloadShader(NHashedString(ShaderName));
}

void NFinalPassMaterial::SetHighPerf(bool bHighPerf)
{
	SetDefaultTechnique(FinalShader, NHashedString(bHighPerf ? "FinalPassTechnique_Fast" : "FinalPassTechnique"));
}

bool NFinalPassMaterial::IsNeutral()
{
	// At these values the full technique's mixes leave each channel as it is and the curve's power is
	// 1, so the plain copy shows the same picture.
	return NGameView::Get().GetBrightnessFactor() == 1.0f &&
	       ConfigFloat("Accessibility", "ColorBlindCorrection") == 0.0f &&
	       ConfigFloat("Accessibility", "ColorBlindSimulation") == 0.0f;
}

NTechnique* NFinalPassMaterial::GetTechniqueForPass(NHashedString passName)
{
	NTechnique* technique = NPostMaterial::GetTechniqueForPass(passName);
	if (technique == nullptr || FinalShader == nullptr)
		return technique;
	static const NHashedString Full("FinalPassTechnique");
	static const NHashedString Fast("FinalPassTechnique_Fast");
	if (technique != FinalShader->GetTechnique(Full) || !IsNeutral())
		return technique;
	NTechnique* fast = FinalShader->GetTechnique(Fast);
	return fast != nullptr ? fast : technique;
}

bool NFinalPassMaterial::LeavesDrawTargetAsIs()
{
	// The plain copy writes each texel as it is, opaque, without depth: from a picture of one colour it
	// writes that colour wherever it draws, whatever the turn or the viewport. The material has no
	// technique of its own per pass, so the one chosen here is the one every pass draws with.
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || FinalShader == nullptr)
		return false;
	static const NHashedString Fast("FinalPassTechnique_Fast");
	static const NHashedString Picture("__Vorn_Final_Pass_Texture");
	NTechnique* fast = FinalShader->GetTechnique(Fast);
	if (fast == nullptr || GetTechniqueForPass(gNullStr) != fast)
		return false;
	const NTexture* picture = NTexMgr::GetInstance()->get(Picture);
	NColor8 colour;
	return picture != nullptr && picture->Target != nullptr && renderer->IsTargetFilled(picture->Target, colour) &&
	       renderer->IsDrawTargetFilledWith(colour);
}

bool NFinalPassMaterial::SetParam(NShaderParamMapping* mapping, NHashedString renderPass,
                                  NShaderParamInformant* informant)
{
	if (mapping == nullptr)
		return NPostMaterial::SetParam(mapping, renderPass, informant);
	const NHashedString name = mapping->Name;
	if (name == NHashedString("FinalPassBackbuffer"))
		mapping->SetStringValue(NHashedString("__Vorn_Final_Pass_Texture"));
	// The settings are kept in range by their change callbacks, but a preset or a file loaded while
	// callbacks are held back can leave any integer there: the indices are clamped where they are used.
	else if (name == NHashedString("tateMat"))
		mapping->SetMatrixValue(TateMatrices[std::clamp(ConfigInt("Video", "Tate"), 0, TateCount - 1)]);
	else if (name == NHashedString("Brightness"))
		mapping->SetFloatValue(NGameView::Get().GetBrightnessFactor());
	else if (name == NHashedString("CorrectionMatrix"))
		mapping->SetMatrixValue(
		    NColorBlind::CorrectionMatrix[NColorBlind::ClampKind(ConfigInt("Accessibility", "ColorBlindType"))]);
	else if (name == NHashedString("CorrectionIntensity"))
		mapping->SetFloatValue(ConfigFloat("Accessibility", "ColorBlindCorrection"));
	else if (name == NHashedString("SimulationMatrix"))
		mapping->SetMatrixValue(
		    NColorBlind::SimulationMatrix[NColorBlind::ClampKind(ConfigInt("Accessibility", "ColorBlindType"))]);
	else if (name == NHashedString("SimulationIntensity"))
		mapping->SetFloatValue(ConfigFloat("Accessibility", "ColorBlindSimulation"));
	else
		return NPostMaterial::SetParam(mapping, renderPass, informant);
	return true;
}
