// INI files, loaded from disk with case-insensitive sections and keys and with case-sensitive ones.
#include "FuzzSupport.h"
#include "data/NINIFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = fuzzsupport::WriteInput(data, size, "input.ini");
	NINIFile folded;
	folded.LoadINIFile(path.c_str(), true, false, false);
	NINIFile exact;
	exact.LoadINIFile(path.c_str(), true, true, true);
	return 0;
}
