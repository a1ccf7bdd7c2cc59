// XML files (and shader-set descriptions, which the renderer parses with the same reader).
#include "FuzzSupport.h"
#include "data/NXMLFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = fuzzsupport::WriteInput(data, size, "input.xml");
	NXMLFile xml;
	xml.LoadXMLFile(path.c_str(), true);
	return 0;
}
