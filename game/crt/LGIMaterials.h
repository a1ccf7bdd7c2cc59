#pragma once

// The five layers of the maker-logo splash (DrellwickIntroSplash_LaserGrid): a mottled star backdrop
// that slowly zooms, a laser grid scrolling in perspective, the horizon line, the glow behind the logo
// and the logo itself, cross-fading between CRT-like looks. Each loads its shader set (technique
// "Tech") and textures when built (a current GL context is needed) and unloads them by name when
// deleted; each answers its layer's parameters from the splash's timeline and leaves every other
// name to its deferred informant, the splash.
#include "core/NMat4.h"
#include "render/NMaterial.h"

class DrellwickIntroSplash_LaserGrid;
class NShaderParamMapping;

// What the five share: the splash they belong to (not owned) and the resources they loaded.
class LGIMaterialBase : public NMaterial
{
	NRTTI_DECLARE(LGIMaterialBase, NMaterial)

public:
	struct TextureFile
	{
		const char* File;
		const char* Name;
	};

	LGIMaterialBase(EEnforcement, DrellwickIntroSplash_LaserGrid* splash, const char* shaderFile,
	                const char* shaderName, const TextureFile* textures, int textureCount);
	~LGIMaterialBase() override;

	// The splash's normalized time n and motion phase e; 0 without a splash.
	float NormalizedTime() const;
	float MotionPhase() const;
	// The render aspect a, its 4:3 fit f, and the fit pair (f / a, f).
	static float RenderAspect();
	static void FitPair(float& fx, float& fy);
	// The engine's time in seconds; 0 without a game.
	static float EngineTime();

	DrellwickIntroSplash_LaserGrid* Splash = nullptr;

protected:
	// The texture's name into the mapping, when the name asked is param.
	static bool AnswerTexture(NShaderParamMapping* mapping, const char* param, const char* textureName);

private:
	const char* ShaderName;
	const TextureFile* Textures;
	int TextureCount;
};

// "DiffuseMap1", "DiffuseMap2" (the mottled backdrop and the starfield), "wvpMat" (a quarter turn),
// "uvMat1" and "uvMat2" (zooms of 5 % and 10 % about the texture's centre over the timeline, texels
// kept square).
class LGIMaterial_Backdrop : public LGIMaterialBase
{
	NRTTI_DECLARE(LGIMaterial_Backdrop, LGIMaterialBase)

public:
	LGIMaterial_Backdrop(EEnforcement, DrellwickIntroSplash_LaserGrid* splash);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// The zoom about the centre at scale z.
	static NMat4 ZoomMatrix(float z);
};

// "wvpMat" (the grid laid flat under the splash camera), "UVOffset" (scrolling 4 units a second),
// "DiffuseMap".
class LGIMaterial_Grid : public LGIMaterialBase
{
	NRTTI_DECLARE(LGIMaterial_Grid, LGIMaterialBase)

public:
	LGIMaterial_Grid(EEnforcement, DrellwickIntroSplash_LaserGrid* splash);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// "DiffuseMap", "wvpMat" (a flat band at the horizon's height).
class LGIMaterial_Horizon : public LGIMaterialBase
{
	NRTTI_DECLARE(LGIMaterial_Horizon, LGIMaterialBase)

public:
	LGIMaterial_Horizon(EEnforcement, DrellwickIntroSplash_LaserGrid* splash);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// "DiffuseMap", "wvpMat", "ExtraOpacity" (the motion phase).
class LGIMaterial_Glow : public LGIMaterialBase
{
	NRTTI_DECLARE(LGIMaterial_Glow, LGIMaterialBase)

public:
	LGIMaterial_Glow(EEnforcement, DrellwickIntroSplash_LaserGrid* splash);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The logo's five textures, "uvMat" (the CRT looks' scrolling texture space), "wvpMat" and the three
// look weights "Weight1" to "Weight3", which always sum to 1.
class LGIMaterial_Logo : public LGIMaterialBase
{
	NRTTI_DECLARE(LGIMaterial_Logo, LGIMaterialBase)

public:
	LGIMaterial_Logo(EEnforcement, DrellwickIntroSplash_LaserGrid* splash);
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// The weights at motion phase e.
	static void Weights(float e, float& w1, float& w2, float& w3);
};
