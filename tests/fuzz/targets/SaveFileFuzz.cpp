// Save files ("packages.nsd"): read whole into the save store, then read in part for one package.
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "data/NFileIO.h"
#include "entity/NSerialResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	NSerialResource* store = NSerialResource::GetInstance();
	const std::string path = fuzzsupport::WriteInput(data, size, "packages.nsd");
	NVersionComparison comparison;
	store->LoadFromDisk(path.c_str(), &comparison);

	// The partial read finds the file through the profile folders, kept under the input folder.
	static const bool bDataHome = setenv("XDG_DATA_HOME", fuzzsupport::Folder().c_str(), 1) == 0;
	const NPlayerProfile profile(NHashedString("etc", false));
	const NSavedGame save(NHashedString("fuzz", false));
	char savePath[NFILEIO_PATH_SIZE];
	if (bDataHome && store->FillOutNSDFilename(savePath, profile, save, false))
	{
		FILE* file = std::fopen(savePath, "wb");
		if (file != nullptr)
		{
			const bool bWritten = std::fwrite(data, 1, size, file) == size;
			if (std::fclose(file) == 0 && bWritten)
			{
				NSerialDataPackage out;
				static_cast<void>(store->SnoopAtDisk(out, 0x10, profile, save, gNullStr, &comparison));
			}
		}
	}
	return 0;
}
