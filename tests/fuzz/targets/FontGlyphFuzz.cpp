// Font glyph files (".uv"): the reader NFont::LoadMapping uses (a font itself needs a GL context).
#include "FuzzSupport.h"
#include "render/NFontGlyphFile.h"
#include "data/NBinaryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.uv");
	NBinaryReader file;
	if (!file.Open("input.uv"))
		return 0;
	NFontGlyphFile glyphs;
	(void)ReadFontGlyphFile(file, glyphs);
	return 0;
}
