#include "app/NVersionInfo.h"

#include <cstdint>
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
	// Read at 64 bits and clamped: a long is 4 bytes in the 32-bit build, and a number past the 32-bit
	// range would otherwise read differently there than in the 64-bit build.
	const long long number = strtoll(value.getString(), nullptr, 10);
	if (number > INT32_MAX)
		return INT32_MAX;
	if (number < INT32_MIN)
		return INT32_MIN;
	return static_cast<int>(number);
}

const char* Vorn_Game_Info::GetConfigString()
{
	return "Vorn Game:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
