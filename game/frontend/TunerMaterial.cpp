#include "frontend/TunerMaterial.h"

#include "core/NMat4.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{

const char* const ShaderFile = "tuner.fxo";
const char* const BackTextureFile = "crttuner_back.bmp";
const char* const BallTextureFile = "crttuner_ball.bmp";

NHashedString ShaderName()
{
	static const NHashedString name("Tuner Shader");
	return name;
}
NHashedString BackTexture()
{
	static const NHashedString name("Tuner Texture (Back)");
	return name;
}
NHashedString BallTexture()
{
	static const NHashedString name("Tuner Texture (Ball)");
	return name;
}

} // namespace

TunerMaterial::TunerMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, ShaderName());
	SetDefaultTechnique(shader, NHashedString("TunerTech"));
	renderer->loadTexture(BackTextureFile, BackTexture(), nullptr);
	renderer->loadTexture(BallTextureFile, BallTexture(), nullptr);
}

TunerMaterial::~TunerMaterial()
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(ShaderName());
	renderer->unloadTexture(BackTexture());
	renderer->unloadTexture(BallTexture());
}

bool TunerMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat"), DiffuseMap("DiffuseMap");
	const NHashedString name = mapping->Name;
	if (name == WvpMat)
	{
		// Canvas units to clip units: half the canvas is 128 x 120 units.
		mapping->SetMatrixValue(CreateScaleMatrix(Size) * CreateTranslationMatrix(Position) *
		                        CreateTranslationMatrix(NVec3(-128.0f, -120.0f, 0.0f)) *
		                        CreateScaleMatrix(NVec3(1.0f / 128.0f, 1.0f / 120.0f, 1.0f)));
		return true;
	}
	if (name == DiffuseMap)
	{
		mapping->SetStringValue(TextureName);
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, pass, requester);
}
