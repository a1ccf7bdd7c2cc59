/*
 * Loads the shader and textures of the tuner's quads, answers the shader's parameter requests and
 * moves the ball along its curve. The engine tick stores a new Position from the running time, and
 * SetParam later turns Position and Size into the matrix. The curve reads one sine table, shared
 * by all callers and filled at first use. The renderer must exist both when a material is built
 * and when it is destroyed.
 */
#include "frontend/TunerMaterial.h"

#include <cmath>
#include <cstdint>

#include "app/NBaseGame.h"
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

// sin(2 pi i / 256) rounded to six decimal places, filled once.
const float* Sines()
{
	static float table[256];
	static bool filled = false;
	if (!filled)
	{
		for (int i = 0; i < 256; ++i)
			table[i] = (float)(std::round(std::sin(2.0 * 3.14159265358979323846 * i / 256.0) * 1e6) / 1e6);
		filled = true;
	}
	return table;
}

// The table read at a (in table steps) with linear interpolation between neighbours.
float Lookup(float a)
{
	const float* table = Sines();
	const int32_t i = (int32_t)a;
	const float f = a - (float)i;
	// Both indices wrap, so the neighbour of entry 255 is entry 0. At a = 64.25 the result is 0.75
	// of entry 64 plus 0.25 of entry 65.
	const int32_t k = ((i % 256) + 256) % 256;
	return (1.0f - f) * table[k] + f * table[(k + 1) % 256];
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
	// A Position of (184, 120) lands at clip x = (184 - 128) / 128 = 0.4375 and y = 0.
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

float TunerBallMaterial::SineTable(int i)
{
	return Sines()[((i % 256) + 256) % 256];
}

NVec3 TunerBallMaterial::BallPosition(float t)
{
	// Table steps per radian.
	const float k = 40.743664f;
	// The phase added for x sums to 2 pi, a full round of the table, so at t = 0 both sines are
	// about 0 and the ball starts near (184, 120). x swings twice for each swing of y, which
	// closes the eight in about 2.1 s.
	const float y = 120.0f + 46.0f * Lookup(3.0f * t * k);
	const float x = 184.0f + 14.0f * Lookup((2.0f * 3.0f * t + 4.712389f + 1.5707964f) * k);
	return NVec3(x, y, 0.0f);
}

void TunerBallMaterial::Tick_CalcUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_Engine) == 0)
		return;
	const NBaseGame* game = NBaseGame::GetInstance();
	Position = BallPosition(game != nullptr ? game->EngineTime : 0.0f);
}
