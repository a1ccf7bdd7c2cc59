#include "app/NVersionInfo.h"

#include <cstdlib>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "data/NINIFile.h"

const NINIFile* NVersionInfo::VersionINI = nullptr;

int NVersionInfo::GetChangelistNumber()
{
	if (VersionINI == nullptr)
		return 0;
	NString value;
	if (!VersionINI->GetEntry(VersionINI->HashSection("Version"), VersionINI->HashKey("EngineVersion"), value) ||
	    value.getString() == nullptr)
		return 0;
	return static_cast<int>(strtol(value.getString(), nullptr, 10));
}

const char* Vorn_Game_Info::GetConfigString()
{
	return "Vorn Game:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
