// Definition sources in XML text, built into a tree as the cooker builds them.
#include "FuzzSupport.h"
#include "data/NDefFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = fuzzsupport::WriteInput(data, size, "input.xml");
	NDefFile def;
	def.BuildFromXMLFile(path.c_str(), true);
	return 0;
}
