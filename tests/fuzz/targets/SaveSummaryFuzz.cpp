// A profile's save file read for its save-slot summary: the fuzzed bytes become "defaultsave" of the
// profile "slot1" under a per-user folder in the input folder, and the summary is made from it (the
// build check, then three packages read straight from the file).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "data/NFileIO.h"
#include "entity/NSerialResource.h"
#include "objects/SaveResolution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool bDataHome = setenv("XDG_DATA_HOME", fuzzsupport::Folder().c_str(), 1) == 0;
	if (!bDataHome)
		return 0;
	NSerialResource* store = NSerialResource::GetInstance();
	const NPlayerProfile profile(NHashedString("slot1", false));
	const NSavedGame save = store->GetSavedGame(profile, NHashedString("defaultsave", false));
	char path[NFILEIO_PATH_SIZE];
	if (!store->FillOutNSDFilename(path, profile, save, false))
		return 0;
	FILE* file = std::fopen(path, "wb");
	if (file == nullptr)
		return 0;
	const bool bWritten = size == 0 || std::fwrite(data, 1, size, file) == size;
	if (std::fclose(file) != 0 || !bWritten)
		return 0;
	SnoopedData summary;
	SaveResolution::ReconcileSaves(summary, profile);
	SaveResolution::FillOutSlotFromSave(summary, profile, NHashedString("set_persistent_metadata", false), false);
	return 0;
}
