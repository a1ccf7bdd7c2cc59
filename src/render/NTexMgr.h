#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "render/NTextureFormat.h"

class NImage;
class NRenderTarget;
class NShaderParamMapping;
class NTexture;

// The reference-counted cache of textures by name, and the record of which texture parameter shows
// which texture, so that a texture released while bound is reported and unbound. Main thread only.
class NTexMgr
{
public:
	struct NRefCtdTexture
	{
		NTexture* Texture = nullptr;
		int32_t RefCount = 0;
	};

	// The manager; created empty on first use.
	static NTexMgr* GetInstance();
	// freeAll, then deletes the manager and clears Instance.
	static void DestroyInstance();
	~NTexMgr();

	bool isLoaded(NHashedString name);
	// The cached texture or null; the count is unchanged.
	NTexture* get(NHashedString name);
	// Null for a null path. A cached name counts one more reference and returns its texture (the
	// path and filter are then ignored); otherwise loads and caches with count 1.
	NTexture* loadTexture(const char* path, NHashedString name, void (*filter)(NImage&));
	NTexture* makeTexture(const NImage& image, NHashedString name, void (*filter)(NImage&));
	NTexture* makeTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag,
	                      bool cube);
	// Publishes a render target's colour texture under name: a cached name gets a new NTexture in
	// place of its old one (count kept, bindings re-pointed to the new object); otherwise count 1.
	// Always true.
	bool registerRenderTargetTexture(void* texture, NHashedString name, NRenderTarget* target);
	// Counts down; below 1 unbinds the texture's parameters, deletes it and forgets the name.
	void unloadTexture(NHashedString name);
	// Counts down; at 0 frees the texture's GL object and forgets it without deleting the object.
	void free(NHashedString name);
	// Deletes every cached texture; counts and bindings are not consulted.
	void freeAll();
	// Logs and clears every binding that shows texture.
	void ClearBindingsForTexture(NTexture* texture);
	// Binds the cached texture of name to param, or removes param's binding when there is none.
	void BindTextureToParam(NShaderParamMapping* param, NHashedString name);
	void DoShutdownMessaging() {}

	NUtilMap<NRefCtdTexture, NHashedString> Textures;
	NUtilMap<NTexture*, NShaderParamMapping*> Bindings;

	static NTexMgr* Instance;
};
