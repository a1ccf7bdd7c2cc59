/*
 * Supplies the shader parameters for the layers of the intro splash. The shared base loads a
 * layer's shader and textures, unloads them by name, and offers the helpers for time, aspect and
 * texture answers. On a request a layer first tries its texture names, then its own matrices and
 * numbers, and hands the rest to NMaterial. Zooms and fades follow the splash's clock, while the
 * scrolling of the grid and of the logo's texture follows the engine's. The materials hold a bare
 * pointer to the splash, which makes and frees them.
 */
#include "crt/LGIMaterials.h"

#include "app/NBaseGame.h"
#include "core/NVector.h"
#include "crt/DrellwickIntroSplash_LaserGrid.h"
#include "presentation/NGameView.h"
#include "presentation/NResSensCamera.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{

// Half of pi, in radians.
const float QuarterTurn = 1.5707964f;

float Clamp01(float x)
{
	return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x;
}

// The names in these tables are repeated as literals in the SetParam methods, and the row counts
// are passed by hand to the base constructor; all three must agree. The tables have static
// storage, so the base can go on reading them until its destructor.
const LGIMaterialBase::TextureFile BackdropTextures[] = {{"mottled.dds", "Mottled Backdrop"},
                                                         {"starfield.dds", "Starfield Texture"}};
const LGIMaterialBase::TextureFile GridTextures[] = {{"lasergrid.dds", "Laser Grid Texture"}};
const LGIMaterialBase::TextureFile HorizonTextures[] = {{"laserline.dds", "Laser Horizon"}};
const LGIMaterialBase::TextureFile GlowTextures[] = {{"lgi_glow.dds", "Logo Back Glow"}};
const LGIMaterialBase::TextureFile LogoTextures[] = {{"lgi_logo_fill.dds", "Opaque Logo - Fill"},
                                                     {"lgi_logo_outline.dds", "Opaque Logo - Outline"},
                                                     {"lgi_crt1.dds", "Opaque Logo - CRT 1"},
                                                     {"lgi_crt2.dds", "Opaque Logo - CRT 2"},
                                                     {"lgi_crt3.dds", "Opaque Logo - CRT 3"}};

} // namespace

LGIMaterialBase::LGIMaterialBase(EEnforcement, DrellwickIntroSplash_LaserGrid* splash, const char* shaderFile,
                                 const char* shaderName, const TextureFile* textures, int textureCount)
    : NMaterial(EEnforcement_None), Splash(splash), ShaderName(shaderName), Textures(textures),
      TextureCount(textureCount)
{
	// Shader and textures are registered with the renderer under names, and the destructor gives
	// them back by those same names, so ShaderName and Textures must stay valid as long as the
	// material.
	NRenderer* renderer = NRenderer::GetInstance();
	SetDefaultTechnique(renderer->loadShader(shaderFile, NHashedString(shaderName)), NHashedString("Tech"));
	for (int i = 0; i < TextureCount; ++i)
		renderer->loadTexture(Textures[i].File, NHashedString(Textures[i].Name), nullptr);
}

LGIMaterialBase::~LGIMaterialBase()
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	for (int i = 0; i < TextureCount; ++i)
		renderer->unloadTexture(NHashedString(Textures[i].Name));
}

float LGIMaterialBase::NormalizedTime() const
{
	// Without a splash the layer stays in its state at time 0.
	return Splash != nullptr ? Splash->GetNormalizedTime() : 0.0f;
}

float LGIMaterialBase::MotionPhase() const
{
	return Splash != nullptr ? Splash->GetMotionPhase() : 0.0f;
}

float LGIMaterialBase::RenderAspect()
{
	return NGameView::Get().GetRenderAspect();
}

void LGIMaterialBase::FitPair(float& fx, float& fy)
{
	// Gives a scale that keeps a square quad square on the screen, since fx x a = fy. At 16:9 f is
	// 1 and the pair is (0.5625, 1). Below 4:3 f shrinks with the aspect, so fx stays at 0.75: 5:4
	// gives (0.75, 0.9375).
	const float a = RenderAspect();
	const float f = DrellwickIntroSplash_LaserGrid::AspectFit(a);
	fx = a != 0.0f ? f / a : f;
	fy = f;
}

float LGIMaterialBase::EngineTime()
{
	const NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->EngineTime : 0.0f;
}

bool LGIMaterialBase::AnswerTexture(NShaderParamMapping* mapping, const char* param, const char* textureName)
{
	// The mapping is written only on a match, so callers can chain calls with || and stop at the
	// first hit. The mapping must not be null, as its name is read untested.
	if (mapping->Name != NHashedString(param))
		return false;
	mapping->SetStringValue(NHashedString(textureName));
	return true;
}

LGIMaterial_Backdrop::LGIMaterial_Backdrop(EEnforcement, DrellwickIntroSplash_LaserGrid* splash)
    : LGIMaterialBase(EEnforcement_None, splash, "lgi_backdrop.fxo", "LGI Shader - Backdrop", BackdropTextures, 2)
{
}

NMat4 LGIMaterial_Backdrop::ZoomMatrix(float z)
{
	// Matrices apply from left to right: the texture centre is moved to the origin, scaled and
	// moved back, so the zoom leaves (0.5, 0.5) in place. Dividing by the fit undoes the screen's
	// stretch: at 16:9 and z = 1, u runs from about -0.39 to 1.39.
	float fx = 1.0f, fy = 1.0f;
	FitPair(fx, fy);
	return CreateTranslationMatrix(NVec3(-0.5f, -0.5f, 0.0f)) * CreateScaleMatrix(NVec3(z / fx, z / fy, 1.0f)) *
	       CreateTranslationMatrix(NVec3(0.5f, 0.5f, 0.0f));
}

bool LGIMaterial_Backdrop::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Uv1("uvMat1"), Uv2("uvMat2");
	if (AnswerTexture(mapping, "DiffuseMap1", "Mottled Backdrop") ||
	    AnswerTexture(mapping, "DiffuseMap2", "Starfield Texture"))
		return true;
	const NHashedString name = mapping->Name;
	const float n = NormalizedTime();
	// The quad is only turned, with no camera involved. Both textures zoom in as n goes from 0 to
	// 1, the second twice as far (to 0.9 against 0.95), which sets the layers apart in depth; at n
	// = 0.5 the scales are 0.95 and 0.975.
	if (name == Wvp)
		mapping->SetMatrixValue(CreateRotationMatrixZ(-QuarterTurn));
	else if (name == Uv1)
		mapping->SetMatrixValue(ZoomMatrix(1.0f + n * (0.95f - 1.0f)));
	else if (name == Uv2)
		mapping->SetMatrixValue(ZoomMatrix(1.0f + n * (0.9f - 1.0f)));
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

LGIMaterial_Grid::LGIMaterial_Grid(EEnforcement, DrellwickIntroSplash_LaserGrid* splash)
    : LGIMaterialBase(EEnforcement_None, splash, "lgi_grid.fxo", "LGI Shader - Grid", GridTextures, 1)
{
}

bool LGIMaterial_Grid::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Offset("UVOffset");
	if (AnswerTexture(mapping, "DiffuseMap", "Laser Grid Texture"))
		return true;
	const NHashedString name = mapping->Name;
	if (name == Wvp)
	{
		// A scale of 1 is the identity, used while there is no splash or no camera.
		NMat4 viewProj = CreateScaleMatrix(1.0f);
		if (Splash != nullptr && Splash->Camera != nullptr)
			viewProj = Splash->Camera->getViewProjMatrix();
		// The shift follows the scale, so it stays one unit; placed before it, it would grow to
		// 100. The camera's matrix must come last.
		mapping->SetMatrixValue(CreateScaleMatrix(100.0f) * CreateRotationMatrixY(QuarterTurn) *
		                        CreateTranslationMatrix(NVec3(-1.0f, 0.0f, 0.0f)) * viewProj);
	}
	else if (name == Offset)
		mapping->SetVectorValue(NVec4(0.5f, 4.0f * EngineTime(), 0.0f, 0.0f));
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

LGIMaterial_Horizon::LGIMaterial_Horizon(EEnforcement, DrellwickIntroSplash_LaserGrid* splash)
    : LGIMaterialBase(EEnforcement_None, splash, "lgi_horizon.fxo", "LGI Shader - Horizon", HorizonTextures, 1)
{
}

bool LGIMaterial_Horizon::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat");
	if (AnswerTexture(mapping, "DiffuseMap", "Laser Horizon"))
		return true;
	// With the texture answered above, "wvpMat" is the one name left to this layer.
	if (mapping->Name != Wvp)
		return NMaterial::SetParam(mapping, pass, requester);
	// The strip's height and its offset in y shrink by the same factor, so the two keep their
	// proportion on narrow screens: at 5:4 f is 0.9375, giving a height scale of about 0.234 and
	// an offset of about 0.221.
	const float f = DrellwickIntroSplash_LaserGrid::AspectFit(RenderAspect());
	mapping->SetMatrixValue(CreateRotationMatrixZ(-QuarterTurn) * CreateScaleMatrix(NVec3(1.0f, 0.25f * f, 1.0f)) *
	                        CreateTranslationMatrix(NVec3(0.0f, 0.23606798f * f, 0.0f)));
	return true;
}

LGIMaterial_Glow::LGIMaterial_Glow(EEnforcement, DrellwickIntroSplash_LaserGrid* splash)
    : LGIMaterialBase(EEnforcement_None, splash, "lgi_glow.fxo", "LGI Shader - Glow", GlowTextures, 1)
{
}

bool LGIMaterial_Glow::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Extra("ExtraOpacity");
	if (AnswerTexture(mapping, "DiffuseMap", "Logo Back Glow"))
		return true;
	const NHashedString name = mapping->Name;
	if (name == Wvp)
	{
		// The turn comes before the scale so that fx acts on the screen's x axis; the other way
		// round, the quarter turn would swap the two factors.
		float fx = 1.0f, fy = 1.0f;
		FitPair(fx, fy);
		mapping->SetMatrixValue(CreateRotationMatrixZ(-QuarterTurn) * CreateScaleMatrix(NVec3(fx, fy, 1.0f)));
	}
	else if (name == Extra)
		mapping->SetFloatValue(MotionPhase());
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

LGIMaterial_Logo::LGIMaterial_Logo(EEnforcement, DrellwickIntroSplash_LaserGrid* splash)
    : LGIMaterialBase(EEnforcement_None, splash, "lgi_logo.fxo", "LGI Shader - Logo", LogoTextures, 5)
{
}

void LGIMaterial_Logo::Weights(float e, float& w1, float& w2, float& w3)
{
	// The ends are set outright, so the weights there are exactly 0 and 1 with no rounding left
	// from the divisions.
	if (e <= 0.0f)
	{
		w1 = 0.0f;
		w3 = 1.0f;
	}
	else if (e >= 1.0f)
	{
		w1 = 1.0f;
		w3 = 0.0f;
	}
	else
	{
		// Blends three pictures, with e = 0.6 as the point where the second stands alone. Below it
		// the third fades out, above it the first fades in: e = 0.3 gives (0, 0.5, 0.5) and e =
		// 0.8 gives (0.5, 0.5, 0).
		w1 = Clamp01((e - 0.6f) / 0.39999998f);
		w3 = Clamp01((e - 0.6f) / -0.6f);
	}
	// Takes what the other two leave, so the three add up to 1; it must be computed after both.
	w2 = 1.0f - (w3 + w1);
}

bool LGIMaterial_Logo::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString Uv("uvMat"), Wvp("wvpMat"), W1("Weight1"), W2("Weight2"), W3("Weight3");
	if (AnswerTexture(mapping, "Texture_Fill", "Opaque Logo - Fill") ||
	    AnswerTexture(mapping, "Texture_Outline", "Opaque Logo - Outline") ||
	    AnswerTexture(mapping, "Texture_CRT1", "Opaque Logo - CRT 1") ||
	    AnswerTexture(mapping, "Texture_CRT2", "Opaque Logo - CRT 2") ||
	    AnswerTexture(mapping, "Texture_CRT3", "Opaque Logo - CRT 3"))
		return true;
	const NHashedString name = mapping->Name;
	float fx = 1.0f, fy = 1.0f;
	FitPair(fx, fy);
	// Scales the pattern by 1.25 with the screen fit undone, tilts it by 15 degrees and then
	// scrolls it. Because the scroll comes after the tilt, it runs straight along v and not along
	// the tilted axis.
	if (name == Uv)
		mapping->SetMatrixValue(CreateScaleMatrix(NVec3(1.25f / fx, 1.25f / fy, 1.0f)) *
		                        CreateRotationMatrixZ(-0.2618015f) *
		                        CreateTranslationMatrix(NVec3(0.0f, 2.0f * EngineTime(), 0.0f)));
	else if (name == Wvp)
		mapping->SetMatrixValue(CreateRotationMatrixZ(-QuarterTurn) * CreateScaleMatrix(NVec3(fx, fy, 1.0f)));
	else if (name == W1 || name == W2 || name == W3)
	{
		// The whole set is worked out for each of the three names and one value is picked, so the
		// weights agree as long as the motion phase does not change between the requests.
		float w1 = 0.0f, w2 = 0.0f, w3 = 0.0f;
		Weights(MotionPhase(), w1, w2, w3);
		mapping->SetFloatValue(name == W1 ? w1 : name == W2 ? w2 : w3);
	}
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}
