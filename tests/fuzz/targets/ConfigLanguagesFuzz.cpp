// The program's settings and language list as start-up reads them: the input is "Config.ini" (read
// into every variable the game registers, the engine's and the game's own (its picture, sound and
// lighting settings), with their callbacks live, as start-up loads it before any device exists) and
// the game's language list, "Tavrin Language List.ini" (its "Prefixes" become the known languages);
// the languages are then listed and the configured one set as the strings' path.
//
// The game object and its registered variables are made once per process; per input the file is read
// again over them and the localisation manager starts empty.
#include <cstdint>

#include "FuzzSupport.h"
#include "app/TavrinGame.h"
#include "data/NConfigFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"

namespace
{

// The game with the hooks start-up runs made reachable.
class ConfigGame : public TavrinGame
{
public:
	using TavrinGame::AddLocLanguages;
};

struct Setup
{
	Setup()
	{
		fuzzsupport::UseFolderAsStreamSource();
		NConfigFile* config = NConfigFile::GetInstance();
		config->ToggleSuppressCallbacks(true);
		Game.SetDesktopSize(1280, 720);
		Game.registerConfigVars();
		config->ToggleSuppressCallbacks(false);
	}

	ConfigGame Game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Setup setup;
	const std::string path = fuzzsupport::WriteInput(data, size, "Config.ini");
	fuzzsupport::WriteInput(data, size, setup.Game.GetLanguageListFileName());
	NConfigFile::GetInstance()->LoadConfigFile(path.c_str());
	setup.Game.AddLocLanguages();
	NUtilVector<NString> languages;
	NLocMgr::GetInstance()->EnumerateAvailableLanguages(languages);
	// The configured language, as start-up applies it.
	const NHashedString language =
	    NConfigFile::GetInstance()->GetVariableValue_String(gNullStr, NHashedString("Language"));
	if (language != gNullStr && language.getString() != nullptr && language.getString()[0] != '\0')
		NLocMgr::GetInstance()->SetLocalizedPath(language.getString(), true);
	NLocMgr::DestroyInstance();
	NDefMgr::DestroyInstance();
	return 0;
}
