#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"

class NShader;

// The reference-counted cache of shaders by hashed name. Every loadShader of a name is matched by
// one unloadShader. Main thread only.
class NShaderMgr
{
public:
	struct NRefCtdShader
	{
		NShader* Shader = nullptr;
		// Outstanding loads.
		int32_t RefCount = 0;
	};

	// The manager; created empty on first use.
	static NShaderMgr* GetInstance();
	// freeAll, then deletes the manager.
	static void DestroyInstance();
	~NShaderMgr();

	// Null for a null file. A cached name counts one more reference and returns its shader (the
	// file is then not read); otherwise compiles the set and caches it with count 1.
	NShader* loadShader(const char* file, NHashedString name);
	// Clears the shader's texture bindings, counts down, and deletes it at 0. Unknown names: nothing.
	void unloadShader(NHashedString name);
	// Counts down; at 0 releases the shader's GL objects and forgets it without deleting the object.
	void free(NHashedString name);
	// Deletes every cached shader and empties the cache.
	void freeAll();
	NShader* get(NHashedString name);
	bool isLoaded(NHashedString name);
	void ClearAllParams();
	void OnLostDevice();
	void OnResetDevice();
	void DoShutdownMessaging() {}

	NUtilMap<NRefCtdShader, NHashedString> Shaders;

	static NShaderMgr* Instance;
};
