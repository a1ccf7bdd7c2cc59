// A cooked definition file read as the weapon and economy classes' saved blocks: the fuzzed
// "input.ndd" is read by the definition reader and each block named by a weapon class's tag is applied
// to that class on a fixture entity, which is then saved and stepped once; then each block named by an
// economy class's tag is applied to that class, saved, priced and dropped from, and the same bytes are
// read as the shop's, the healer's and the inventory's templates by their list builders (the tests'
// shared routines). The entities and everything they made are freed per input.
#include <cstdint>

#include "FuzzSupport.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "tests/EconomyBlocks.h"
#include "tests/WeaponBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = (fuzzsupport::UseFolderAsStreamSource(), true);
	(void)ready;
	fuzzsupport::WriteInput(data, size, "input.ndd");
	for (const char* name : {"Vendor.ndd", "Healer.ndd", "InventoryList.ndd"})
		fuzzsupport::WriteInput(data, size, name);
	// The templates are cached by name: read this input's afresh.
	NDefMgr::DestroyInstance();
	NDefFile def;
	def.LoadCooked("input.ndd");
	weapontest::ApplySaveAndStep(def);
	economytest::ApplySaveAndBuild(def, true);
	return 0;
}
