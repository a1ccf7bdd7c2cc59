/*
 * Resolves a set name and variant to a glyph set through two nested maps, beside a separate table
 * of name replacements. GetGlyphSet does not consult the overrides, so OverrideGlyphSetName has to
 * run first.
 */
#include "render/NGlyphSetMgr.h"

NGlyphSetMgr* NGlyphSetMgr::Instance = nullptr;

NGlyphSetMgr* NGlyphSetMgr::GetInstance()
{
	if (!Instance)
		Instance = new NGlyphSetMgr();
	return Instance;
}

void NGlyphSetMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NGlyphSetMgr::AddGlyphSet(NGlyphSet* set, NHashedString name, NHashedString variant)
{
	Sets[name].insert(set, variant);
}

NGlyphSet* NGlyphSetMgr::GetGlyphSet(NHashedString name, NHashedString variant)
{
	NUtilMap<NGlyphSet*, NHashedString>* variants = Sets(name);
	if (!variants)
		return nullptr;
	NGlyphSet** set = (*variants)(variant);
	return set ? *set : nullptr;
}

void NGlyphSetMgr::SetOverride(NHashedString name, NHashedString replacement)
{
	// The map takes the value first, then the key.
	Overrides.insert(replacement, name);
}

void NGlyphSetMgr::ClearOverride(NHashedString name)
{
	if (Overrides.exists(name))
		Overrides.remove(name);
}

void NGlyphSetMgr::OverrideGlyphSetName(NHashedString& name)
{
	// With A to B and B to C stored, A becomes B, not C.
	NHashedString* replacement = Overrides(name);
	if (replacement)
		name = *replacement;
}

void NGlyphSetMgr::Clear()
{
	Sets.clear();
}
