// A cooked definition file read as the weapon classes' saved blocks: the fuzzed "input.ndd" is read
// by the definition reader and each block named by a weapon class's tag is applied to that class on a
// fixture entity, which is then saved and stepped once (the tests' shared routine). The entity and
// everything it made are freed per input.
#include <cstdint>

#include "FuzzSupport.h"
#include "data/NDefFile.h"
#include "tests/WeaponBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = (fuzzsupport::UseFolderAsStreamSource(), true);
	(void)ready;
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NDefFile def;
	def.LoadCooked("input.ndd");
	weapontest::ApplySaveAndStep(def);
	return 0;
}
