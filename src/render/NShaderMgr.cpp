/*
 * Shares shaders by name with a reference count, behind one lazily made instance. Each loadShader
 * needs one matching unloadShader or free, and the last of these drops the entry. Deleting or
 * freeing a shader calls the renderer, so the renderer must still be there when this manager is
 * destroyed.
 */
#include "render/NShaderMgr.h"

#include "render/NShader.h"

NShaderMgr* NShaderMgr::Instance = nullptr;

NShaderMgr* NShaderMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NShaderMgr();
	return Instance;
}

void NShaderMgr::DestroyInstance()
{
	if (Instance == nullptr)
		return;
	// The destructor only clears the map, so the shaders must be deleted first.
	Instance->freeAll();
	delete Instance;
	Instance = nullptr;
}

NShaderMgr::~NShaderMgr()
{
	Shaders.clear();
}

NShader* NShaderMgr::loadShader(const char* file, NHashedString name)
{
	if (file == nullptr)
		return nullptr;
	// A known name wins over file: asking for another file under it returns the shader already
	// loaded.
	if (NRefCtdShader* entry = Shaders(name))
	{
		++entry->RefCount;
		return entry->Shader;
	}
	NRefCtdShader entry;
	entry.Shader = new NShader(file, name);
	entry.RefCount = 1;
	Shaders.insert(entry, name);
	return entry.Shader;
}

void NShaderMgr::unloadShader(NHashedString name)
{
	NRefCtdShader* entry = Shaders(name);
	if (entry == nullptr)
		return;
	// Happens on every call, even while other users still hold the shader.
	if (entry->Shader != nullptr)
		entry->Shader->ClearAllParams();
	--entry->RefCount;
	if (entry->RefCount > 0)
		return;
	// Copied out first, because entry points into the map and is gone after remove.
	NShader* shader = entry->Shader;
	Shaders.remove(name);
	delete shader;
}

void NShaderMgr::free(NHashedString name)
{
	NRefCtdShader* entry = Shaders(name);
	if (entry == nullptr)
		return;
	--entry->RefCount;
	if (entry->RefCount > 0)
		return;
	// Unlike unloadShader, this empties the shader but does not delete the object.
	if (entry->Shader != nullptr)
		entry->Shader->free();
	Shaders.remove(name);
}

void NShaderMgr::freeAll()
{
	for (NUtilMapIter<NRefCtdShader, NHashedString> it(Shaders); it.IsValid(); it.next())
	{
		// Reference counts are ignored, so pointers handed out earlier must not be used after
		// this.
		delete it.GetValue().Shader;
		it.GetValue().Shader = nullptr;
	}
	Shaders.clear();
}

// Adds no reference, so the pointer is not kept alive on the caller's behalf.
NShader* NShaderMgr::get(NHashedString name)
{
	NRefCtdShader* entry = Shaders(name);
	return entry != nullptr ? entry->Shader : nullptr;
}

bool NShaderMgr::isLoaded(NHashedString name)
{
	return Shaders.exists(name);
}

void NShaderMgr::ClearAllParams()
{
	for (NUtilMapIter<NRefCtdShader, NHashedString> it(Shaders); it.IsValid(); it.next())
		if (it.GetValue().Shader != nullptr)
			it.GetValue().Shader->ClearAllParams();
}

void NShaderMgr::OnLostDevice()
{
	for (NUtilMapIter<NRefCtdShader, NHashedString> it(Shaders); it.IsValid(); it.next())
		if (it.GetValue().Shader != nullptr)
			it.GetValue().Shader->OnLostDevice();
}

void NShaderMgr::OnResetDevice()
{
	for (NUtilMapIter<NRefCtdShader, NHashedString> it(Shaders); it.IsValid(); it.next())
		if (it.GetValue().Shader != nullptr)
			it.GetValue().Shader->OnResetDevice();
}
