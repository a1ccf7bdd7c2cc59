/*
 * Shares textures by hashed name and tracks which parameter shows which texture. Loading, making
 * and registering either reuse the entry in Textures or add one with a count of 1; unloadTexture
 * and free count it down. BindTextureToParam maintains Bindings, keyed by parameter, and the
 * counted releases use it to clear parameters before their texture goes. Bindings owns neither the
 * textures nor the mappings it points to, so its entries must not outlive either side.
 */
#include "render/NTexMgr.h"

#include "core/NLog.h"
#include "core/NUtilVector.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NTexture.h"

NTexMgr* NTexMgr::Instance = nullptr;

NTexMgr* NTexMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NTexMgr();
	return Instance;
}

void NTexMgr::DestroyInstance()
{
	if (Instance == nullptr)
		return;
	// Has to come first: the destructor only empties the maps and deletes no texture.
	Instance->freeAll();
	delete Instance;
	// Lets GetInstance build a new manager later and tells mappings destroyed after this point
	// that there is none.
	Instance = nullptr;
}

NTexMgr::~NTexMgr()
{
	Textures.clear();
	Bindings.clear();
}

bool NTexMgr::isLoaded(NHashedString name)
{
	return Textures.exists(name);
}

NTexture* NTexMgr::get(NHashedString name)
{
	NRefCtdTexture* entry = Textures(name);
	return entry != nullptr ? entry->Texture : nullptr;
}

NTexture* NTexMgr::loadTexture(const char* path, NHashedString name, void (*filter)(NImage&))
{
	if (path == nullptr)
		return nullptr;
	if (NRefCtdTexture* entry = Textures(name))
	{
		++entry->RefCount;
		return entry->Texture;
	}
	NRefCtdTexture entry;
	// Cached without testing whether the load worked, so later calls for the name share this same
	// object and each still owes an unload.
	entry.Texture = new NTexture(path, name, filter);
	entry.RefCount = 1;
	Textures.insert(entry, name);
	return entry.Texture;
}

NTexture* NTexMgr::makeTexture(const NImage& image, NHashedString name, void (*filter)(NImage&))
{
	if (NRefCtdTexture* entry = Textures(name))
	{
		++entry->RefCount;
		return entry->Texture;
	}
	NRefCtdTexture entry;
	entry.Texture = new NTexture(image, name, filter);
	entry.RefCount = 1;
	Textures.insert(entry, name);
	return entry.Texture;
}

NTexture* NTexMgr::makeTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag,
                               bool cube)
{
	// An existing entry is returned as it is, even if its size or format differs from the one
	// asked for.
	if (NRefCtdTexture* entry = Textures(name))
	{
		++entry->RefCount;
		return entry->Texture;
	}
	NRefCtdTexture entry;
	entry.Texture = new NTexture(width, height, format, name, mips, flag, cube);
	entry.RefCount = 1;
	Textures.insert(entry, name);
	return entry.Texture;
}

bool NTexMgr::registerRenderTargetTexture(void* texture, NHashedString name, NRenderTarget* target)
{
	NTexture* replacement = new NTexture(texture, name, target);
	if (NRefCtdTexture* entry = Textures(name))
	{
		NTexture* old = entry->Texture;
		// Parameters bound to the old object now show the new one, so that no binding is left
		// pointing at a deleted texture.
		for (NUtilMapIter<NTexture*, NShaderParamMapping*> it(Bindings); it.IsValid(); it.next())
			if (it.GetValue() == old)
				it.GetValue() = replacement;
		entry->Texture = replacement;
		// Deleted last, once neither the bindings nor the entry point to it.
		delete old;
		return true;
	}
	NRefCtdTexture entry;
	entry.Texture = replacement;
	entry.RefCount = 1;
	Textures.insert(entry, name);
	return true;
}

void NTexMgr::unloadTexture(NHashedString name)
{
	NRefCtdTexture* entry = Textures(name);
	if (entry == nullptr)
		return;
	--entry->RefCount;
	// From 2 the count drops to 1 and the texture stays; from 1 it drops to 0 and the release goes
	// on.
	if (entry->RefCount >= 1)
		return;
	// Copied out because entry lies inside the map and must not be used after the remove below.
	NTexture* texture = entry->Texture;
	// Must run while the texture is alive, because the warning reads its name and target.
	ClearBindingsForTexture(texture);
	Textures.remove(name);
	delete texture;
}

void NTexMgr::free(NHashedString name)
{
	NRefCtdTexture* entry = Textures(name);
	if (entry == nullptr)
		return;
	--entry->RefCount;
	if (entry->RefCount > 0)
		return;
	NTexture* texture = entry->Texture;
	ClearBindingsForTexture(texture);
	if (texture != nullptr)
		texture->free();
	Textures.remove(name);
}

void NTexMgr::freeAll()
{
	for (NUtilMapIter<NRefCtdTexture, NHashedString> it(Textures); it.IsValid(); it.next())
	{
		delete it.GetValue().Texture;
		// The entry stays findable until the clear below; nulled, it makes get return null instead
		// of a deleted texture.
		it.GetValue().Texture = nullptr;
	}
	Textures.clear();
	// Bindings name deleted textures now; none can be shown any more.
	Bindings.clear();
}

void NTexMgr::ClearBindingsForTexture(NTexture* texture)
{
	// One list serves all calls, so a nested call would empty it under the loop below.
	static NUtilVector<NShaderParamMapping*> params;
	params.clear();
	if (texture == nullptr)
		return;
	// Collected first: Clear() removes entries from the map being walked.
	for (NUtilMapIter<NTexture*, NShaderParamMapping*> it(Bindings); it.IsValid(); it.next())
		if (it.GetValue() == texture)
			params.push(it.GetKey());

	NRenderer* renderer = NRenderer::GetInstance();
	for (uint32_t i = 0; i < params.Count; ++i)
	{
		NShaderParamMapping* param = params.Data[i];
		NShader* shader = param->Pass != nullptr ? param->Pass->Shader : nullptr;
		const char* textureName = texture->Name.getString();
		const char* paramName = param->Name.getString();
		const char* shaderName = shader != nullptr ? shader->Name.getString() : "";
		NLogf("WARNING: %s '%s' pending deletion is referenced by param '%s' in %s shader '%s'",
		      texture->Target != nullptr ? "Render target texture" : "Texture", textureName ? textureName : "",
		      paramName ? paramName : "", renderer->IsShaderActive(shader) ? "active" : "inactive",
		      shaderName ? shaderName : "");
		// Clear goes through a handle that belongs to this shader's pass, so the shader is made
		// current first.
		if (shader != nullptr)
			renderer->setShader(shader);
		param->Clear();
		// A mapping without a pass cannot reach its shader; its record goes all the same.
		Bindings.remove(param);
	}
}

void NTexMgr::BindTextureToParam(NShaderParamMapping* param, NHashedString name)
{
	// Only a lookup: binding adds no reference, so a bound texture can still reach zero and be
	// released.
	NRefCtdTexture* entry = Textures(name);
	// The insert takes the value first and the key second. The parameter is the key, so one
	// texture may stand under several parameters.
	if (entry != nullptr && entry->Texture != nullptr)
		Bindings.insert(entry->Texture, param);
	else
		Bindings.remove(param);
}
