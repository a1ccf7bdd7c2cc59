// The tile-file tool's two readers (tools/tilepack): the input is packed as text, and a text that packs
// is dumped back and packed again, which must give the same bytes; the input is also dumped as each of
// the four kinds of file, and a dump that reads the whole file packs back into it.
#include <string>

#include "FuzzSupport.h"
#include "tilepack/TilePackTool.h"

namespace
{
const char* const Kinds[] = {"collision", "animations", "customs", "map"};

// True when the bytes dump as some kind and that text packs back into the same bytes.
bool DumpsBack(const std::string& bytes, bool bMustRead)
{
	bool bRead = false;
	for (const char* kind : Kinds)
	{
		std::string text, error, again;
		if (!TilePackDump(kind, bytes, text, error))
		{
			if (error.find("at byte") == std::string::npos)
				__builtin_trap(); // a damaged file is named with its offset
			continue;
		}
		bRead = true;
		if (!TilePackText(text, "dump.txt", "", again, error) || again != bytes)
			__builtin_trap();
	}
	return bRead || !bMustRead;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string input(reinterpret_cast<const char*>(data), size);
	std::string bytes, error;
	if (TilePackText(input, "input.txt", "", bytes, error))
	{
		if (!DumpsBack(bytes, true))
			__builtin_trap(); // what the packer writes, its dump reads
	}
	else if (error.rfind("input.txt:", 0) != 0)
		__builtin_trap(); // a refusal names the file and line
	DumpsBack(input, false);
	return 0;
}
