// The CRT presets: a shipped preset ("Preset1.nps", through the stream sources) and a user preset
// ("User1.ini" in the configuration folder) read over the CRT sections' defaults, as the CRT top menu
// builds its sets, then applied to the live settings.
#include <cstdlib>

#include "FuzzSupport.h"
#include "data/NConfigFile.h"
#include "frontend/CRTPresets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	setenv("XDG_DATA_HOME", fuzzsupport::Folder().c_str(), 1);
	NConfigFile* config = NConfigFile::GetInstance();
	config->ToggleSuppressCallbacks(true);
	config->RegisterConfigVariable(NHashedString("CRT"), NHashedString("Sim"), true, nullptr);
	config->RegisterConfigVariable(NHashedString("CRT"), NHashedString("Barrel"), -0.07f, nullptr);
	config->RegisterConfigVariable(NHashedString("CRT"), NHashedString("BackgroundColor"),
	                               NVec4(0.0625f, 0.0625f, 0.0625f, 1.0f), nullptr);
	config->RegisterConfigVariable(NHashedString("NTSC"), NHashedString("Tint"), 5.1831856f, nullptr);
	config->RegisterConfigVariable(NHashedString("Lighting"), NHashedString("ShowBorder"), true, nullptr);
	fuzzsupport::WriteInput(data, size, "Preset1.nps");
	CRTPresets::PrepCRTSets(NHashedString("Preset1"), true);
	NString path;
	if (CRTPresets::UserPresetPath(NHashedString("User1"), path))
		if (FILE* file = std::fopen(path.getString(), "wb"))
		{
			std::fwrite(data, 1, size, file);
			std::fclose(file);
		}
	CRTPresets::PrepCRTSets(NHashedString("User1"), false);
	CRTPresets::CopyCRTSets(NHashedString("Preset1"), gNullStr, false);
	CRTPresets::CopyCRTSets(NHashedString("User1"), gNullStr, false);
	// The registry keeps every set it read; the next input starts from a new one.
	NConfigFile::DestroyInstance();
	return 0;
}
