// The master palette's text table (content/engine/palette/master_palette.txt as tools/contentgen reads
// it): a table that reads is written as the RIFF palette file and read back by the sub-palette manager's
// reader, which must find every entry as the table gave it.
#include <string>

#include "FuzzSupport.h"
#include "contentgen/PaletteTable.h"
#include "presentation/NSubPalMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	uint8_t entries[256][4];
	std::string error;
	if (!contentgen::ReadPaletteTable(text, entries, error))
	{
		if (error.empty())
			__builtin_trap(); // a refusal always says why
		return 0;
	}
	const std::string bytes = contentgen::PaletteFileBytes(entries);
	NColor8 read[NSubPalMgr::kFileEntries];
	if (NSubPalMgr::ReadPaletteEntries(reinterpret_cast<const unsigned char*>(bytes.data()),
	                                   static_cast<int>(bytes.size()), read) != 256)
		__builtin_trap();
	for (int i = 0; i < 256; ++i)
	{
		if (read[i].r != entries[i][0] || read[i].g != entries[i][1] || read[i].b != entries[i][2] ||
		    read[i].a != entries[i][3])
			__builtin_trap();
	}
	return 0;
}
