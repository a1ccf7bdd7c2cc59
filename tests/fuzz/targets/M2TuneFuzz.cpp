// Synthesized tunes (".nm2"), read by name through the stream sources.
#include "FuzzSupport.h"
#include "audio/NM2Tune.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.nm2");
	NM2Tune tune("input.nm2");
	return 0;
}
