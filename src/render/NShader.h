#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "render/NShaderParam.h"

class NShader;
class NShaderParamInformant;

// One named technique of a shader.
class NTechnique
{
public:
	// Keeps the name hashed without regard to case and looks the compiled technique up by name.
	NTechnique(NShader* shader, const char* name);

	NShader* Shader = nullptr;
	NHashedString Name;
	// The first NGLObjectTechnique of the set with this name (any case), or null.
	void* Handle = nullptr;
};

// A loaded shader asset: its compiled set, one NTechnique per technique and, per pass, the
// parameter sets of the four scopes. Created and shared by NShaderMgr.
class NShader
{
public:
	// Reads file's set (NRenderer::CompileShader) and reflects it (NRenderer::getShaderInfo); each pass's
	// program is made when first used (NRenderer::BuildPass).
	NShader(const char* file, NHashedString name);
	// free(), then the maps.
	virtual ~NShader();
	NShader(const NShader&) = delete;
	NShader& operator=(const NShader&) = delete;

	// Enters the technique under its name, replacing an entry of the same name.
	void AddTechnique(NTechnique* technique);
	// The technique of that name, or null.
	NTechnique* GetTechnique(NHashedString name);
	// Lets informant fill the parameters of one scope of one pass; sets assigned when the scope's
	// set holds a mapping. Scopes outside 0..3 and unknown passes do nothing.
	void AssignParams(EParamScope scope, NShaderParamInformant* informant, NHashedString passName, bool& assigned,
	                  void* pass);
	// Selects this shader on the renderer, then drops the texture binding of every mapping.
	void ClearAllParams();
	// Releases the compiled set, techniques and wrappers; the object stays usable as an empty shader.
	void free();
	void OnLostDevice();
	void OnResetDevice();

	// Pass (NGLObjectTechniquePass*, or null for the constructor's unused entry) -> its parameter sets.
	NUtilMap<NShaderParamSetWrapper*, void*> ParamSetWrappers;
	NHashedString Name;
	// The NGLObjectShader of the compiled set; null when the description was missing.
	void* Handle = nullptr;
	// Technique name (without regard to case) -> technique, owned.
	NUtilMap<NTechnique*, NHashedString> Techniques;
};
