#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"

class NGlyphSet;

// The registry through which text finds the glyph set of an inline image: set name, then
// variant, to a glyph set; plus overrides that make one set name stand for another. Holds
// pointers only; glyph sets belong to whoever built them. Fonts apply the input layer's replacement
// of controller families (NGlyphSetHost) before OverrideGlyphSetName unless an image code forbids
// overrides.
class NGlyphSetMgr
{
public:
	NGlyphSetMgr() = default;
	~NGlyphSetMgr() = default;
	NGlyphSetMgr(const NGlyphSetMgr&) = delete;
	NGlyphSetMgr& operator=(const NGlyphSetMgr&) = delete;

	// The manager, created empty on first use.
	static NGlyphSetMgr* GetInstance();
	// Deletes the manager (not the glyph sets) and clears the pointer.
	static void DestroyInstance();
	static NGlyphSetMgr* Instance;

	// Stores set under (name, variant), replacing (not deleting) an earlier pointer.
	void AddGlyphSet(NGlyphSet* set, NHashedString name, NHashedString variant);
	// The set under (name, variant), or null; adds nothing.
	NGlyphSet* GetGlyphSet(NHashedString name, NHashedString variant);
	void SetOverride(NHashedString name, NHashedString replacement);
	void ClearOverride(NHashedString name);
	// Replaces name by its override, one step only.
	void OverrideGlyphSetName(NHashedString& name);
	// Empties Sets; Overrides stay.
	void Clear();

	NUtilMap<NUtilMap<NGlyphSet*, NHashedString>, NHashedString> Sets;
	NUtilMap<NHashedString, NHashedString> Overrides;
};
