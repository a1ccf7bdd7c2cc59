// Cooked definition files (".ndd"), read by name through the stream sources as the definition
// manager reads them, then written back out as XML text.
#include "FuzzSupport.h"
#include "data/NDefFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NDefFile def;
	def.LoadCooked("input.ndd");
	NString text;
	def.OutputXMLText(text, 0);
	return 0;
}
