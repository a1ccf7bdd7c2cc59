// The version file ("Version.ini"): loaded by name through the stream sources as the framework loads it
// at start-up, then read for the engine's and the game's build numbers.
#include "FuzzSupport.h"
#include "app/NVersionInfo.h"
#include "app/TavrinVersion.h"
#include "data/NINIFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "Version.ini");
	NINIFile version;
	version.LoadINIFile("Version.ini", false, false, false);
	NVersionInfo::VersionINI = &version;
	(void)NVersionInfo::GetChangelistNumber();
	(void)TavrinVersion::GetChangelistNumber();
	NVersionInfo::VersionINI = nullptr;
	return 0;
}
