#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "render/NRenderable.h"

class NImage;
class NShaderParamMapping;
class NTexture;

// The renderable instance that draws one textured sprite: its template is the shared quad
// renderable, and everything but the texture is answered by its deferred informant (the object
// that owns the sprite).
class NSprite : public NRenderableInst
{
	NRTTI_DECLARE(NSprite, NRenderableInst)

public:
	explicit NSprite(EEnforcement);
	// Clears the parameters of its material's null-pass technique, unloads its texture name,
	// then releases the template binding.
	~NSprite() override;

	// Loads (or shares) the texture under name through the renderer; prepare, which may be null,
	// runs on the image before upload. An earlier texture is not unloaded. Null on failure.
	virtual NTexture* LoadTex(const NString& file, NHashedString name, void (*prepare)(NImage&));
	// Answers a mapping whose own name is "DiffuseMap" with TextureName; passes anything else on.
	bool SetParam(NShaderParamMapping* mapping, NHashedString name, NShaderParamInformant* informant) override;
	// The texture's width and height, or (0, 0) without a loaded texture.
	NVec2 GetTextureDimensions() const;

	NHashedString TextureName;
	// Owned by the renderer's texture store; released by name.
	NTexture* Texture = nullptr;
};
