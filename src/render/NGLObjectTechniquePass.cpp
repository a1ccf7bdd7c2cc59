/*
 * Holds what a pass needs before and after its program is linked: the shader text waiting for the
 * build, and lookup maps taken from the state file. ParseStateFile has to run before the three map
 * builders, which read the parsed sections and can then run in any order. Each builder empties its
 * own map first, so a missing section leaves that map empty.
 */
#include "render/NGLObjectTechniquePass.h"

#include <cstring>

#include "core/NAscii.h"
#include "data/NINIFile.h"

NUtilMap<NUtilSet<NHashedString>, NHashedString> NGLObjectTechniquePass::DEBUG_RSM;

NGLObjectTechniquePass::NGLObjectTechniquePass() : State(new NINIFile()) {}

NGLObjectTechniquePass::~NGLObjectTechniquePass()
{
	TextureStates.clear();
	RenderStates.clear();
	Attributes.clear();
	delete State;
	State = nullptr;
	Name.free();
	ParamHandles.clear();
	DropSources();
}

void NGLObjectTechniquePass::KeepSources(const NString& technique, const NString& vsName, char* vs, int vsLength,
                                         const NString& psName, char* ps, int psLength)
{
	// Frees the text held so far, so vs and ps must be new buffers, not the ones this pass already
	// keeps.
	DropSources();
	PendingTechnique = technique;
	PendingVSName = vsName;
	PendingPSName = psName;
	PendingVS = vs;
	PendingPS = ps;
	PendingVSLength = vsLength;
	PendingPSLength = psLength;
}

void NGLObjectTechniquePass::DropSources()
{
	delete[] PendingVS;
	delete[] PendingPS;
	// IsBuildPending tests PendingVS, so clearing it ends the pending state; it also makes a
	// second call harmless, as delete[] accepts null.
	PendingVS = nullptr;
	PendingPS = nullptr;
	PendingVSLength = 0;
	PendingPSLength = 0;
	PendingVSName.free();
	PendingPSName.free();
	PendingTechnique.free();
}

void NGLObjectTechniquePass::ParseStateFile(const char* text, int length)
{
	State->Clear();
	if (text != nullptr && length > 0)
		State->BuildINIFile(text, length, true, true);
	else
	{
		// An empty state file still fixes the case flags the maps are looked up with.
		State->bCaseSensitiveSections = true;
		State->bCaseSensitiveKeys = true;
	}
}

StreamUsage GetStreamUsageFromSemantic(const char* semantic)
{
	if (semantic == nullptr)
		return SU_NONE;
	// Prefix matching ignores any index on these words: COLOR0 and COLOR1 both give SU_COLOR.
	if (NAsciiBeginsWithNoCase(semantic, "POSITION"))
		return SU_POSITION;
	if (NAsciiBeginsWithNoCase(semantic, "NORMAL"))
		return SU_NORMAL;
	if (NAsciiBeginsWithNoCase(semantic, "COLOR"))
		return SU_COLOR;
	if (NAsciiBeginsWithNoCase(semantic, "TANGENT"))
		return SU_TANGENT;
	if (NAsciiBeginsWithNoCase(semantic, "BINORMAL"))
		return SU_BINORMAL;
	if (NAsciiBeginsWithNoCase(semantic, "BLENDINDICES"))
		return SU_BLENDINDICES;
	if (NAsciiBeginsWithNoCase(semantic, "BLENDWEIGHT"))
		return SU_BLENDWEIGHT;
	if (NAsciiBeginsWithNoCase(semantic, "TEXCOORD"))
	{
		// Only the last character counts: TEXCOORD8 and TEXCOORD9 name 13 and 14, the blend streams.
		const size_t length = strlen(semantic);
		const char last = semantic[length - 1];
		// A bare TEXCOORD ends in a letter and counts as set 0; TEXCOORD3 gives SU_TEXCOORD0 + 3.
		const int digit = (last >= '0' && last <= '9') ? last - '0' : 0;
		return static_cast<StreamUsage>(SU_TEXCOORD0 + digit);
	}
	return SU_NONE;
}

void NGLObjectTechniquePass::BuildAttributeMap()
{
	Attributes.clear();
	const NUtilMap<NString, NHashedString>* section = State->Sections(NHashedString("Attributes", true));
	if (section == nullptr)
		return;
	// Each entry is stored the other way round: a key aPos with the value POSITION becomes
	// SU_POSITION -> aPos. Words that name no usage are filed under SU_NONE.
	for (NUtilMapIter<NString, NHashedString> it(*section); it.IsValid(); it.next())
		Attributes.insert(it.GetKey(), GetStreamUsageFromSemantic(it.GetValue().getString()));
}

void NGLObjectTechniquePass::BuildRenderStateMap()
{
	RenderStates.clear();
	const NUtilMap<NString, NHashedString>* section = State->Sections(NHashedString("RenderStates", true));
	if (section == nullptr)
		return;
	for (NUtilMapIter<NString, NHashedString> it(*section); it.IsValid(); it.next())
	{
		const NHashedString value(it.GetValue().getString() ? it.GetValue().getString() : "", false);
		RenderStates.insert(value, it.GetKey());
		// This set is shared by all passes and is not emptied with RenderStates, so it keeps
		// growing across rebuilds.
		DEBUG_RSM[it.GetKey()].insert(value);
	}
}

void NGLObjectTechniquePass::BuildTextureStateMap()
{
	TextureStates.clear();
	const NHashedString uniforms("Uniforms", true);
	const NHashedString attributes("Attributes", true);
	const NHashedString renderStates("RenderStates", true);
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> it(State->Sections); it.IsValid(); it.next())
	{
		const NHashedString sectionName = it.GetKey();
		// Whatever section is left is taken as a sampler's, its name becoming the outer key. A
		// section without entries never reaches the insert below and adds nothing.
		if (sectionName == uniforms || sectionName == attributes || sectionName == renderStates)
			continue;
		for (NUtilMapIter<NString, NHashedString> entry(it.GetValue()); entry.IsValid(); entry.next())
			TextureStates[sectionName].insert(
			    NHashedString(entry.GetValue().getString() ? entry.GetValue().getString() : "", true), entry.GetKey());
	}
}
