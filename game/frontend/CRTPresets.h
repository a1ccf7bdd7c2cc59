#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

// The CRT presets: named sets of the registry holding copies of the sections "CRT", "NTSC" and
// "Lighting". Shipped presets are read from "<name>.nps" through the stream sources; user presets live
// in "<name>.ini" beside "Config.ini". The live settings are the set gNullStr.
namespace CRTPresets
{

// "CRT", "NTSC", "Lighting", in that order.
const NUtilVector<NHashedString>& Sections();

// Copies the three sections of one set over another; into the live set every copied variable's
// change callback runs. With resetToDefaults every copied variable takes its default.
void CopyCRTSets(NHashedString from, NHashedString to, bool resetToDefaults);

// The user preset file of a name: the configuration folder (created when missing) + name + ".ini".
// False, with path empty, when there is no such folder or the path would pass 259 characters.
[[nodiscard]] bool UserPresetPath(NHashedString name, NString& path);

// Writes the set to its user preset file (beside, then renamed over it). A path that cannot be formed
// or a file that cannot be written leaves the set in memory only and logs a "Dev Error: " line; the
// result says whether the file was written.
bool SaveCRTSets(NHashedString name);

// Reads the preset file over the set: "<name>.nps" of the stream sources (nothing when none has it) or
// the user file (written from the set when it is missing).
void LoadCRTSets(NHashedString name, bool fromPackage);

// Builds one preset set: the live sections at their defaults, then the file read over them; a missing
// user file is written with the defaults.
void PrepCRTSets(NHashedString name, bool fromPackage);

} // namespace CRTPresets
