#pragma once

#include "render/NGlyphSet.h"

// The engine's glyph sets: the Xbox, PlayStation and generic controller pictures and the interface
// pictures (sliders, check boxes). Each is a glyph set whose material (one of NDefaultFontMaterials.h,
// built with NHUDMaterialFactory) is given, and deleted before the set, by whoever builds it. The three
// controller sets share their glyph names, so a prompt written for one draws in any controller style.
// Need a current GL context.

class NXboxGlyphs : public NGlyphSet
{
	NRTTI_DECLARE(NXboxGlyphs, NGlyphSet)

public:
	explicit NXboxGlyphs(EEnforcement);
	~NXboxGlyphs() override = default;
};

class NPSGlyphs : public NGlyphSet
{
	NRTTI_DECLARE(NPSGlyphs, NGlyphSet)

public:
	explicit NPSGlyphs(EEnforcement);
	~NPSGlyphs() override = default;
};

class NGenGlyphs : public NGlyphSet
{
	NRTTI_DECLARE(NGenGlyphs, NGlyphSet)

public:
	explicit NGenGlyphs(EEnforcement);
	~NGenGlyphs() override = default;
};

class NUIGlyphs : public NGlyphSet
{
	NRTTI_DECLARE(NUIGlyphs, NGlyphSet)

public:
	explicit NUIGlyphs(EEnforcement);
	~NUIGlyphs() override = default;
};
