// Device translations: a cooked definition file read through the stream sources, then handed to the
// translator as the input handler does.
#include "FuzzSupport.h"
#include "data/NDefFile.h"
#include "input/NInputTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NDefFile def;
	def.LoadCooked("input.ndd");
	NInputTranslator::GetInstance()->LoadTranslationsFromDefinition(def);
	NInputTranslator::DestroyInstance();
	return 0;
}
