// A cooked definition file read as the world objects' blocks: the fuzzed "input.ndd" is read by the
// definition reader and each block named by a world object's tag is applied to that component of a
// fixture entity, which is loaded, saved and stepped three times in a small collision space (the tests'
// shared routine). The entities and everything they made are freed per input.
#include <cstdint>

#include "FuzzSupport.h"
#include "data/NDefFile.h"
#include "tests/WorldObjectBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = (fuzzsupport::UseFolderAsStreamSource(), true);
	(void)ready;
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NDefFile def;
	def.LoadCooked("input.ndd");
	worldobjects::ApplyAndStep(def);
	return 0;
}
