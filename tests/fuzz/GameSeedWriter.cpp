// Writes the seeds that only the game can write: tavrin_fuzz_game_seeds <corpus folder>. "Config.ini"
// for the settings target, as the program writes it on a first start: every variable the engine and
// the game register, at its default.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/TavrinGame.h"
#include "data/NConfigFile.h"

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: tavrin_fuzz_game_seeds CORPUS_FOLDER\n");
		return 2;
	}
	const std::string folder = std::string(argv[1]) + "/fuzz_configlang";
	struct stat info;
	if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return 0; // the settings target is not built here
	// The game's start-up lines are of no use here.
	if (std::freopen("/dev/null", "w", stdout) == nullptr)
		return 1;
	TavrinGame game;
	NConfigFile* config = NConfigFile::GetInstance();
	config->ToggleSuppressCallbacks(true);
	game.SetDesktopSize(1280, 720);
	game.registerConfigVars();
	config->ToggleSuppressCallbacks(false);
	config->SaveConfigFile((folder + "/Config.ini").c_str());
	return 0;
}
