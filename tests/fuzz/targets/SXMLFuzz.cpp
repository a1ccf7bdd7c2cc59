// Reply elements: the zero-terminated text of a server's reply, parsed into elements.
#include <string>

#include "FuzzSupport.h"
#include "data/NSXMLElement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	NSXMLElement root;
	root.Parse(text.c_str());
	return 0;
}
