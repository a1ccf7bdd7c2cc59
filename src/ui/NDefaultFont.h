#pragma once

#include "render/NFont.h"

// The engine's bitmap font: an NFont with the glyph mapping "Font_Tahoma_8_256.uv" (atlas
// "Font_Tahoma_8_256.dds", drawn by the font materials of NDefaultFontMaterials.h). Its material is
// given and deleted by whoever builds the font.
class NDefaultFont : public NFont
{
	NRTTI_DECLARE(NDefaultFont, NFont)

public:
	static constexpr const char* MappingFile = "Font_Tahoma_8_256.uv";

	// The NFont constructor (needs a current GL context), then the default glyph mapping.
	explicit NDefaultFont(EEnforcement);
	~NDefaultFont() override = default;
};
