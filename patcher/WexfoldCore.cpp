/*
 * Builds the folder names once, at construction, each ending in the platform's separator, so the
 * getters can return the object's own buffers.
 */
#include "WexfoldCore.h"

#include <cstdio>

#include "WexfoldPlatform.h"

WexfoldCore::WexfoldCore()
{
	const char separator = WexfoldPlatform::GetFolderSeparator();
	std::snprintf(ConfigName, sizeof(ConfigName), "Config%c", separator);
	std::snprintf(LocalizationName, sizeof(LocalizationName), "Localization%c", separator);
	std::snprintf(LogsName, sizeof(LogsName), "Logs%c", separator);
	std::snprintf(SubfolderName, sizeof(SubfolderName), "My Games%c", separator);
}
