/*
 * Builds, copies, saves and loads CRT presets as partial sets of the config registry, limited to
 * three sections. PrepCRTSets ties the steps together: it fills the set with defaults, then reads
 * a packaged or user file over it, or writes the user file when there is none. User files are
 * saved and loaded through UserPresetPath, so both agree on the location and the length limit. A
 * failed save is logged and leaves the set in memory.
 */
#include "frontend/CRTPresets.h"

#include <cstring>

#include "app/NBaseGame.h"
#include "core/NCore.h"
#include "core/NLog.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"

namespace
{

// The longest path a preset file may have, in characters.
constexpr size_t MaxPresetPathLength = 259;

// Turns a null string into an empty one, so the callers can measure, append and print it.
const char* Text(NHashedString name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

} // namespace

const NUtilVector<NHashedString>& CRTPresets::Sections()
{
	static NUtilVector<NHashedString> sections;
	if (sections.Count == 0)
		for (const char* section : {"CRT", "NTSC", "Lighting"})
			sections.push(NHashedString(section));
	return sections;
}

void CRTPresets::CopyCRTSets(NHashedString from, NHashedString to, bool resetToDefaults)
{
	NConfigFile::GetInstance()->CopyPartialSet(from, to, Sections(), resetToDefaults);
}

bool CRTPresets::UserPresetPath(NHashedString name, NString& path)
{
	// Emptied first, so that both early returns leave it empty.
	path = NString("");
	// The game names the folder; a tool without a game object asks the core settings.
	NCore* core =
	    NBaseGame::GetInstance() != nullptr ? static_cast<NCore*>(NBaseGame::GetInstance()) : NCore::GetInstance();
	char folder[NFILEIO_PATH_SIZE];
	if (core == nullptr ||
	    !GetLocalAppDataPath(folder, core->GetLocalAppDataPathName(), core->GetConfigFolderName(), true))
		return false;
	// The fixed-size path the preset files have always been given: a longer one is refused, not cut.
	if (std::strlen(folder) + std::strlen(Text(name)) + 4 > MaxPresetPathLength)
		return false;
	// The 4 in the sum above is the length of ".ini": a folder of 240 characters and a name of 15
	// make 259 and pass, while a name of 16 is refused.
	path = NString(folder);
	path += Text(name);
	path += ".ini";
	return true;
}

bool CRTPresets::SaveCRTSets(NHashedString name)
{
	NString path;
	if (!UserPresetPath(name, path))
	{
		NLogDevErrorf("CRT preset \"%s\": no configuration folder path of at most %u characters; the preset is "
		              "kept in memory only",
		              Text(name), (unsigned)MaxPresetPathLength);
		return false;
	}
	if (!NConfigFile::GetInstance()->SavePartialSet(name, path.getString()))
	{
		NLogDevErrorf("CRT preset \"%s\": \"%s\" could not be written; the preset is kept in memory only", Text(name),
		              path.getString());
		return false;
	}
	return true;
}

void CRTPresets::LoadCRTSets(NHashedString name, bool fromPackage)
{
	if (fromPackage)
	{
		NString file(Text(name));
		file += ".nps";
		NConfigFile::GetInstance()->LoadPartialSetFromPackage(name, file.getString());
		return;
	}
	NString path;
	if (UserPresetPath(name, path))
		NConfigFile::GetInstance()->LoadPartialSet(name, path.getString());
}

void CRTPresets::PrepCRTSets(NHashedString name, bool fromPackage)
{
	// Defaults go in before the file is read, so a variable the file does not name has its default
	// and not an old value.
	CopyCRTSets(gNullStr, name, true);
	if (fromPackage)
	{
		LoadCRTSets(name, true);
		return;
	}
	NString path;
	if (UserPresetPath(name, path) && FileExists(path.getString()))
		LoadCRTSets(name, false);
	else
		SaveCRTSets(name);
}
