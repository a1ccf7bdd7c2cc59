#include "app/TavrinVersion.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "app/NVersionInfo.h"
#include "core/NString.h"
#include "data/NINIFile.h"

int TavrinVersion::ParseChangelist(const char* text)
{
	if (text == nullptr)
		return 0;
	// Read at 64 bits and clamp, so that the 32-bit build (whose long is 4 bytes) and the 64-bit
	// build agree on every text.
	errno = 0;
	const long long value = std::strtoll(text, nullptr, 10);
	if (value > INT32_MAX)
		return INT32_MAX;
	if (value < INT32_MIN)
		return INT32_MIN;
	return static_cast<int>(value);
}

int TavrinVersion::GetChangelistNumber()
{
	const NINIFile* ini = NVersionInfo::VersionINI;
	if (ini == nullptr)
		return 0;
	NString value;
	if (!ini->GetEntry(ini->HashSection("Version"), ini->HashKey("GameVersion"), value))
		return 0;
	return ParseChangelist(value.getString());
}
