/*
 * Selects the shader, technique and pass to draw with, and turns the words of their state files
 * into GL state, texture bindings and uniform values. The calls follow an order: setShader,
 * setTechnique, beginTechnique, beginPass with an index, then the setters, then endPass. beginPass
 * puts the program in use and applies the render states; sampler states wait for setShaderTexture,
 * which applies them to the texture it has just bound. The setters write to the program in use, so
 * their handles must come from the pass that was begun.
 */
#include "render/NRenderer.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "core/NAscii.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NRenderTarget.h"
#include "render/NShader.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

// Interned once; render-state values compare without regard to case, sampler values exactly.
struct NStateWords
{
	// The second argument is false for a comparison in any case and true for an exact one. This
	// word is the only one compared with a value; the others are keys and must be spelled as the
	// pass's maps hold them.
	NHashedString True{"True", false};
	NHashedString AlphaBlendEnable{"AlphaBlendEnable", true};
	NHashedString SrcBlend{"SrcBlend", true};
	NHashedString DestBlend{"DestBlend", true};
	NHashedString AlphaTestEnable{"AlphaTestEnable", true};
	NHashedString AlphaFunc{"AlphaFunc", true};
	NHashedString AlphaRef{"AlphaRef", true};
	NHashedString ZEnable{"ZEnable", true};
	NHashedString ZWriteEnable{"ZWriteEnable", true};
	NHashedString ZFunc{"ZFunc", true};
	NHashedString FillMode{"FillMode", true};
	NHashedString CullMode{"CullMode", true};
	NHashedString AddressU{"AddressU", true};
	NHashedString AddressV{"AddressV", true};
	NHashedString MagFilter{"MagFilter", true};
	NHashedString MinFilter{"MinFilter", true};
	NHashedString MipFilter{"MipFilter", true};
	NHashedString BorderColor{"BorderColor", true};

	static const NStateWords& Get()
	{
		// Built at the first call instead of at program start, so no word is interned before
		// something needs it.
		static const NStateWords words;
		return words;
	}
};

// Case-insensitive comparison of a render-state value with a word.
bool IsWord(NHashedString value, const char* word)
{
	return value == NHashedString(word, false);
}

// Exact comparison of a sampler-state value with a word.
bool IsExactWord(NHashedString value, const char* word)
{
	return value == NHashedString(word, true);
}

float Clamp01(float v)
{
	return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A byte that is no hexadecimal digit counts as 0.
int HexDigit(char c)
{
	const int value = NAsciiHexValue(c);
	return value < 0 ? 0 : value;
}

} // namespace

// Makes a shader current and forgets the technique and pass, which belonged to the previous one.
// Null deselects. GL itself is not touched until beginPass.
void NRenderer::setShader(NShader* shader)
{
	CurrentShaderSet = shader != nullptr ? shader->Handle : nullptr;
	CurrentTechnique = nullptr;
	CurrentPass = nullptr;
}

bool NRenderer::IsShaderActive(NShader* shader) const
{
	return shader != nullptr && shader->Handle == CurrentShaderSet;
}

// The pointer must be one that getShaderTechniqueHandle returned, since it is cast without a
// check. The pass is cleared because it may belong to another technique.
void NRenderer::setTechnique(const void* technique)
{
	CurrentTechnique = static_cast<NGLObjectTechnique*>(const_cast<void*>(technique));
	CurrentPass = nullptr;
}

// Publishes the number of passes for the caller's loop over beginPass; without a technique it is
// 0, so such a loop does nothing.
void NRenderer::beginTechnique()
{
	PassCount = CurrentTechnique != nullptr ? CurrentTechnique->Passes.Count : 0;
	CurrentPass = nullptr;
}

// Builds the pass if it is still pending, puts its program in use and applies its render states.
// With no technique or an index out of range it returns with no current pass and leaves the GL
// program as it was.
void NRenderer::beginPass(unsigned index)
{
	CurrentPass = nullptr;
	if (CurrentTechnique == nullptr || index >= CurrentTechnique->Passes.Count)
		return;
	NGLObjectTechniquePass* pass = CurrentTechnique->Passes.Data[index];
	BuildPass(pass);
	// A pass that could not be built has no program and is never drawn.
	if (pass == nullptr || !pass->HasProgram())
	{
		// Unbinding the program keeps the previous pass's program from staying in use under this
		// pass.
		glUseProgram(0);
		return;
	}
	// Must be set before UpdateRenderStates, which reads the states from CurrentPass.
	CurrentPass = pass;
	glUseProgram(pass->GLName);
	UpdateRenderStates();
}

// Only forgets the pass. The program and the render states stay set in GL until something changes
// them.
void NRenderer::endPass()
{
	CurrentPass = nullptr;
}

// Words are tried in any case. "Always" has no test of its own, because it shares the fallback
// with unknown words.
unsigned NRenderer::GetCompareFunc(NHashedString value)
{
	if (IsWord(value, "Never"))
		return GL_NEVER;
	if (IsWord(value, "Less"))
		return GL_LESS;
	if (IsWord(value, "Equal"))
		return GL_EQUAL;
	if (IsWord(value, "LessEqual"))
		return GL_LEQUAL;
	if (IsWord(value, "Greater"))
		return GL_GREATER;
	if (IsWord(value, "NotEqual"))
		return GL_NOTEQUAL;
	if (IsWord(value, "GreaterEqual"))
		return GL_GEQUAL;
	return GL_ALWAYS;
}

// A linear search through a short table, again in any case.
unsigned NRenderer::GetBlendFunc(NHashedString value)
{
	static const struct
	{
		const char* Word;
		unsigned Factor;
	} table[] = {
	    {"Zero", GL_ZERO},
	    {"One", GL_ONE},
	    {"SrcColor", GL_SRC_COLOR},
	    {"InvSrcColor", GL_ONE_MINUS_SRC_COLOR},
	    {"SrcAlpha", GL_SRC_ALPHA},
	    {"InvSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
	    {"DestAlpha", GL_DST_ALPHA},
	    {"InvDestAlpha", GL_ONE_MINUS_DST_ALPHA},
	    {"DestColor", GL_DST_COLOR},
	    {"InvDestColor", GL_ONE_MINUS_DST_COLOR},
	    {"SrcAlphaSat", GL_SRC_ALPHA_SATURATE},
	};
	for (const auto& row : table)
		if (IsWord(value, row.Word))
			return row.Factor;
	// "BothSrcAlpha", "BlendFactor" and the other words without a GL factor fall back to one.
	return GL_ONE;
}

unsigned NRenderer::GetFillFunc(NHashedString value)
{
	if (IsWord(value, "Wireframe"))
		return GL_LINE;
	if (IsWord(value, "Point"))
		return GL_POINT;
	return GL_FILL;
}

// Sampler words must match in exact case, unlike the render-state words above: "clamp" is unknown
// here and gives GL_REPEAT.
unsigned NRenderer::GetAddressMode(NHashedString value)
{
	if (IsExactWord(value, "Wrap"))
		return GL_REPEAT;
	if (IsExactWord(value, "Clamp"))
		return GL_CLAMP_TO_EDGE;
	if (IsExactWord(value, "Border"))
		return GL_CLAMP_TO_BORDER;
	if (IsExactWord(value, "Mirror"))
		return GL_MIRRORED_REPEAT;
	if (IsExactWord(value, "MirrorOnce"))
		return 0x8743; // GL_MIRROR_CLAMP_TO_EDGE_EXT
	return GL_REPEAT;
}

unsigned NRenderer::GetFilterMode(NHashedString value)
{
	if (IsExactWord(value, "Point"))
		return GL_NEAREST;
	if (IsExactWord(value, "Linear"))
		return GL_LINEAR;
	if (IsExactWord(value, "None"))
		return 0;
	return GL_LINEAR;
}

bool NRenderer::GetBoolean(NHashedString value)
{
	return value == NStateWords::Get().True;
}

// The word names the winding to cull, while GL is told which winding is the front. With GL's
// default of culling back faces, "CW" therefore makes counter-clockwise the front. An unknown word
// writes neither output, so the caller must set them beforehand.
void NRenderer::GetCullFunc(NHashedString value, unsigned& frontFace, unsigned char& enable)
{
	if (IsWord(value, "None"))
	{
		enable = 0;
		frontFace = GL_CCW;
	}
	else if (IsWord(value, "CW"))
	{
		enable = 1;
		frontFace = GL_CCW;
	}
	else if (IsWord(value, "CCW"))
	{
		enable = 1;
		frontFace = GL_CW;
	}
}

void NRenderer::glToggle(NHashedString value, unsigned capability)
{
	if (GetBoolean(value))
		glEnable(capability);
	else
		glDisable(capability);
}

// Applies the states the current pass lists and no others; whatever a pass leaves out keeps the
// value of the pass before it. The blend factors and the alpha test each need two values for one
// GL call, so they are collected in the loop and sent after it, whatever order the map gives them
// in.
void NRenderer::UpdateRenderStates()
{
	if (CurrentPass == nullptr)
		return;
	const NStateWords& words = NStateWords::Get();
	bool hasSrc = false;
	bool hasDest = false;
	bool hasAlphaFunc = false;
	unsigned src = GL_ONE;
	unsigned dest = GL_ONE;
	unsigned alphaFunc = GL_ALWAYS;
	float alphaRef = 0.0f;

	for (NUtilMapIter<NHashedString, NHashedString> it(CurrentPass->RenderStates); it.IsValid(); it.next())
	{
		const NHashedString key = it.GetKey();
		const NHashedString value = it.GetValue();
		if (key == words.AlphaBlendEnable)
			glToggle(value, GL_BLEND);
		else if (key == words.SrcBlend)
		{
			hasSrc = true;
			src = GetBlendFunc(value);
		}
		else if (key == words.DestBlend)
		{
			hasDest = true;
			dest = GetBlendFunc(value);
		}
		else if (key == words.AlphaTestEnable)
			glToggle(value, GL_ALPHA_TEST);
		else if (key == words.AlphaFunc)
		{
			hasAlphaFunc = true;
			alphaFunc = GetCompareFunc(value);
		}
		else if (key == words.AlphaRef)
		{
			const char* text = value.getString();
			// The reference is a decimal number from 0 to 255 and GL wants 0 to 1: "128" gives
			// about 0.502, "300" is held at 1, and text that is no number gives 0.
			const long number = text != nullptr ? strtol(text, nullptr, 10) : 0;
			alphaRef = Clamp01(static_cast<float>(number) / 255.0f);
		}
		else if (key == words.ZEnable)
			glToggle(value, GL_DEPTH_TEST);
		else if (key == words.ZWriteEnable)
			glDepthMask(GetBoolean(value) ? GL_TRUE : GL_FALSE);
		else if (key == words.ZFunc)
			glDepthFunc(GetCompareFunc(value));
		else if (key == words.FillMode)
			glPolygonMode(GL_FRONT_AND_BACK, GetFillFunc(value));
		else if (key == words.CullMode)
		{
			// An unknown word leaves culling and the front face as they are.
			unsigned frontFace = 0;
			// GetCullFunc writes only 0 or 1, so a 2 that survives the call means the word was
			// unknown.
			unsigned char enable = 2;
			GetCullFunc(value, frontFace, enable);
			if (enable != 2)
			{
				if (enable)
					glEnable(GL_CULL_FACE);
				else
					glDisable(GL_CULL_FACE);
				glFrontFace(frontFace);
			}
		}
	}
	// One factor alone is not sent; the earlier blend function then stays whole.
	if (hasSrc && hasDest)
		glBlendFunc(src, dest);
	// A reference without a function has no effect, while a function without a reference compares
	// with 0.
	if (hasAlphaFunc)
		glAlphaFunc(alphaFunc, alphaRef);
}

// Applies the pass's states for one sampler to the texture bound on the active unit, so
// setShaderTexture must select the unit and bind the texture first. GL keeps these parameters in
// the texture object, not in the unit, so they are written anew each time a texture is set.
void NRenderer::UpdateTextureStates(NHashedString sampler, NHashedString texture)
{
	if (CurrentPass == nullptr)
		return;
	const NStateWords& words = NStateWords::Get();
	NUtilMap<NHashedString, NHashedString>& states = CurrentPass->TextureStates[sampler];
	bool hasMin = false;
	bool hasMip = false;
	NHashedString minWord;
	NHashedString mipWord;
	for (NUtilMapIter<NHashedString, NHashedString> it(states); it.IsValid(); it.next())
	{
		const NHashedString key = it.GetKey();
		const NHashedString value = it.GetValue();
		if (key == words.AddressU)
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(GetAddressMode(value)));
		else if (key == words.AddressV)
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(GetAddressMode(value)));
		else if (key == words.MagFilter)
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GetFilterMode(value)));
		else if (key == words.MinFilter)
		{
			hasMin = true;
			minWord = value;
		}
		else if (key == words.MipFilter)
		{
			hasMip = true;
			mipWord = value;
		}
		else if (key == words.BorderColor)
		{
			// Two prefix characters, then AARRGGBB.
			const char* text = value.getString();
			if (text != nullptr && strlen(text) >= 10)
			{
				// The bytes are read as alpha, red, green, blue and reordered for GL: "0x80FF0000"
				// gives alpha 128/255, about 0.502, and red 1, so the colour sent is {1, 0, 0,
				// 0.502}.
				float channel[4];
				for (int i = 0; i < 4; ++i)
					channel[i] = Clamp01(
					    static_cast<float>(HexDigit(text[2 + 2 * i]) * 16 + HexDigit(text[3 + 2 * i])) / 255.0f);
				const float colour[4] = {channel[1], channel[2], channel[3], channel[0]};
				glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
			}
		}
	}
	// GL has a single setting for the min and mip filters together, so it is left alone unless the
	// state file gives both words.
	if (!(hasMin && hasMip))
		return;
	NTexture* object = NTexMgr::GetInstance()->get(texture);
	const bool hasMips = object != nullptr && object->HasMips();
	const unsigned minFilter = GetFilterMode(minWord);
	unsigned filter = minFilter;
	// A mipmap filter on a texture without mip levels would make it incomplete in GL, so the mip
	// word counts only when levels exist. With levels, "Linear" and "Point" give
	// GL_LINEAR_MIPMAP_NEAREST; without them the same pair gives GL_LINEAR.
	if (hasMips)
	{
		const bool minPoint = IsExactWord(minWord, "Point");
		const bool minLinear = IsExactWord(minWord, "Linear");
		if (IsExactWord(mipWord, "None"))
			filter = minPoint ? GL_NEAREST : (minLinear ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
		else if (IsExactWord(mipWord, "Point"))
			filter =
			    minPoint ? GL_NEAREST_MIPMAP_NEAREST : (minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
		else
			filter = minPoint ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
	}
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
}

// Binds a named texture for each sampler that reads it in the pass. A null handle, an empty name
// or a texture unknown to NTexMgr leaves the bindings unchanged.
void NRenderer::setShaderTexture(const void* handle, NHashedString texture)
{
	if (handle == nullptr || texture == gNullStr)
		return;
	NTexture* object = NTexMgr::GetInstance()->get(texture);
	if (object == nullptr)
		return;
	// A target sampled before it was drawn into is built now; its entry takes the texture.
	if (object->Texture == nullptr && object->Target != nullptr)
		object->Target->BuildIfDeferred();
	// The dynamic_cast rejects handles of ordinary uniforms, which have no list of samplers.
	const NGLObjectShaderTextureParamHandle* param =
	    dynamic_cast<const NGLObjectShaderTextureParamHandle*>(static_cast<const NGLObject*>(handle));
	if (param == nullptr)
		return;
	// Read only after the deferred build above, which may have filled in Texture. If there is
	// still none, name 0 unbinds the unit.
	const GLuint name = object->Texture != nullptr ? static_cast<NGLObject*>(object->Texture)->GLName : 0;
	for (uint32_t i = 0; i < param->Samplers.Count; ++i)
	{
		const NGLObjectShaderParamHandle* samplerParam = param->Samplers.Data[i];
		if (samplerParam == nullptr || samplerParam->Sampler == nullptr)
			continue;
		const int unit = samplerParam->Sampler->TextureUnit;
		// A sampler uniform takes the number of the texture unit, not the GL name of the texture.
		glUniform1i(samplerParam->GetLocation(), unit);
		glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
		glBindTexture(GL_TEXTURE_2D, name);
		NRenderTarget* target = object->Target;
		// The mip levels of a target are made when it is sampled, not when it is drawn. Clearing
		// bActive limits this to once, even when several samplers read the target. It comes after
		// the bind, because glGenerateMipmap works on the bound texture.
		if (target != nullptr && target->bMips && target->bActive)
		{
			glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
			glGenerateMipmap(GL_TEXTURE_2D);
			target->bActive = false;
		}
		UpdateTextureStates(samplerParam->Sampler->Name, texture);
	}
}

// ---- Parameter setters ----

static GLint LocationOf(const void* handle)
{
	// The cast is unchecked, so the handle must be a non-null one from getShaderParamHandle; the
	// setters test for null before they call this.
	return static_cast<const NGLObjectShaderParamHandle*>(handle)->GetLocation();
}

// A null handle is skipped here and in the setters below, so a caller may pass on the result of a
// failed lookup.
void NRenderer::setShaderInt(const void* handle, int value)
{
	if (handle != nullptr)
		glUniform1i(LocationOf(handle), value);
}

void NRenderer::setShaderIntArray(const void* handle, int* values, int count)
{
	if (handle != nullptr && values != nullptr)
		glUniform1iv(LocationOf(handle), count, values);
}

void NRenderer::setShaderFloat(const void* handle, float value)
{
	if (handle != nullptr)
		glUniform1f(LocationOf(handle), value);
}

void NRenderer::setShaderFloatArray(const void* handle, float* values, int count)
{
	if (handle != nullptr && values != nullptr)
		glUniform1fv(LocationOf(handle), count, values);
}

void NRenderer::setShaderVector(const void* handle, const NVec4& value)
{
	if (handle == nullptr)
		return;
	// The call must match the type declared in the program, or GL rejects it and the uniform keeps
	// its old value. Surplus components are dropped: for a vec3, w is not sent.
	const NGLObjectShaderParamHandle* param = static_cast<const NGLObjectShaderParamHandle*>(handle);
	if (param->Type == GL_FLOAT_VEC2)
		glUniform2f(param->GetLocation(), value.x, value.y);
	else if (param->Type == GL_FLOAT_VEC3)
		glUniform3f(param->GetLocation(), value.x, value.y, value.z);
	else
		glUniform4f(param->GetLocation(), value.x, value.y, value.z, value.w);
}

void NRenderer::setShaderVectorArray(const void* handle, NVec4* values, int count)
{
	if (handle == nullptr || values == nullptr || count <= 0)
		return;
	// NVec4 holds x, y, z, w and nothing else, but is copied out rather than assumed packed.
	float* floats = new float[static_cast<size_t>(count) * 4];
	for (int i = 0; i < count; ++i)
	{
		floats[4 * i + 0] = values[i].x;
		floats[4 * i + 1] = values[i].y;
		floats[4 * i + 2] = values[i].z;
		floats[4 * i + 3] = values[i].w;
	}
	glUniform4fv(LocationOf(handle), count, floats);
	delete[] floats;
}

void NRenderer::setShaderMatrix(const void* handle, const NMat4& value)
{
	if (handle == nullptr)
		return;
	// As with vectors, the type reported by GL picks the call, and smaller matrices take the
	// upper-left block of the 4x4 one.
	const NGLObjectShaderParamHandle* param = static_cast<const NGLObjectShaderParamHandle*>(handle);
	const float* m = value.m;
	if (param->Type == GL_FLOAT_MAT2)
	{
		// Columns lie four floats apart in m, so the second column starts at index 4.
		const float block[4] = {m[0], m[1], m[4], m[5]};
		glUniformMatrix2fv(param->GetLocation(), 1, GL_FALSE, block);
	}
	else if (param->Type == GL_FLOAT_MAT3)
	{
		// Skips the fourth float of each column, indices 3, 7 and 11, and the whole last column
		// from 12 to 15.
		const float block[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
		glUniformMatrix3fv(param->GetLocation(), 1, GL_FALSE, block);
	}
	else
		glUniformMatrix4fv(param->GetLocation(), 1, GL_FALSE, m);
}

void NRenderer::setShaderMatrixArray(const void* handle, NMat4* values, int count)
{
	if (handle == nullptr || values == nullptr || count <= 0)
		return;
	// The matrices are packed into one block of 16 floats each, because GL reads them back to
	// back; matrix 2 starts at float 32.
	float* floats = new float[static_cast<size_t>(count) * 16];
	for (int i = 0; i < count; ++i)
		memcpy(floats + 16 * i, values[i].m, sizeof(float) * 16);
	glUniformMatrix4fv(LocationOf(handle), count, GL_FALSE, floats);
	delete[] floats;
}

void NRenderer::setShaderBool(const void* handle, bool value)
{
	if (handle != nullptr)
		glUniform1i(LocationOf(handle), value ? 1 : 0);
}

void NRenderer::setShaderBoolArray(const void* handle, bool* values, int count)
{
	if (handle == nullptr || values == nullptr || count <= 0)
		return;
	// glUniform1iv reads GLint values, and a bool is usually smaller, so the array is widened to
	// ints before it is sent.
	int* ints = new int[static_cast<size_t>(count)];
	for (int i = 0; i < count; ++i)
		ints[i] = values[i] ? 1 : 0;
	glUniform1iv(LocationOf(handle), count, ints);
	delete[] ints;
}
