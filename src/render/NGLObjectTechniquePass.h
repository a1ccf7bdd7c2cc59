#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "render/NGLObject.h"
#include "render/NVertStr.h"

class NINIFile;
class NShader;

// One pass of a compiled technique: a linked GLSL program, the text of its state file and the
// three maps built from that file. GLName is the program (0 when the pass could not be built
// because one of its files was missing; such a pass is never drawn). The program is made when the
// pass is first begun or a parameter handle of it is asked for (NRenderer::BuildPass): until then
// the pass keeps the text of its two programs.
class NGLObjectTechniquePass : public NGLObject
{
public:
	NGLObjectTechniquePass();
	// Frees the maps, the state file and the name; parameter handles and samplers are released
	// by NRenderer::FreeShader, not here.
	~NGLObjectTechniquePass() override;

	// Replaces Attributes from the "Attributes" section of the state file.
	void BuildAttributeMap();
	// Replaces RenderStates from the "RenderStates" section; values interned without regard to case.
	void BuildRenderStateMap();
	// Replaces TextureStates from every other section except "Uniforms"; values interned exactly.
	void BuildTextureStateMap();

	// Replaces the state file with the parsed text (section names and keys compared exactly).
	void ParseStateFile(const char* text, int length);

	// Whether the pass has a program to draw with, or will have one once built.
	bool HasProgram() const { return GLName != 0 || IsBuildPending(); }
	// Whether the program is still to be made from the kept text.
	bool IsBuildPending() const { return PendingVS != nullptr; }
	// Keeps the two programs' text (owned from now on, allocated with new[]) and the names they were
	// read under, for the build on first use.
	void KeepSources(const NString& technique, const NString& vsName, char* vs, int vsLength, const NString& psName,
	                 char* ps, int psLength);
	// Frees the kept text; the pass is no longer pending.
	void DropSources();

	// GL shader names of the vertex and pixel programs.
	uint32_t VertexShader = 0;
	uint32_t FragmentShader = 0;
	// One entry per active uniform and per texture parameter, keyed by the exact-case name.
	// Filled by NRenderer::getShaderInfo.
	NUtilMap<NGLObjectShaderParamHandle*, NHashedString> ParamHandles;
	// The pass's "name" attribute as written.
	NString Name;
	// The parsed state file, owned; never null.
	NINIFile* State = nullptr;
	// Stream usage -> the program's vertex attribute that takes streams of that usage.
	NUtilMap<NHashedString, StreamUsage> Attributes;
	// Render-state name -> value word (interned without regard to case).
	NUtilMap<NHashedString, NHashedString> RenderStates;
	// Sampler name -> (texture-state name -> value word interned exactly).
	NUtilMap<NUtilMap<NHashedString, NHashedString>, NHashedString> TextureStates;
	// The NShader asset that uses this pass; set by NRenderer::getShaderInfo, null before.
	NShader* Shader = nullptr;
	// While pending: the programs' text and lengths, the files they came from and the technique's
	// name, for the compile and link messages.
	char* PendingVS = nullptr;
	char* PendingPS = nullptr;
	int PendingVSLength = 0;
	int PendingPSLength = 0;
	NString PendingVSName, PendingPSName, PendingTechnique;

	// Every value word any pass built so far gave each render-state name. Diagnostic only.
	static NUtilMap<NUtilSet<NHashedString>, NHashedString> DEBUG_RSM;
};

// The stream usage a semantic word of the "Attributes" section names (SU_NONE when none).
StreamUsage GetStreamUsageFromSemantic(const char* semantic);
