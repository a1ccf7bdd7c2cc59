// The program entry: creates the game object, which runs the life of the process (start-up, the frame
// loop, shutdown), and deletes it at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/TavrinGame.h"
#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NLogger.h"

namespace
{

// What standard output shows of the log: the start-up milestones, errors and warnings. Every line,
// these included, goes to the log file.
bool IsConsoleLine(const char* line)
{
	static const char* const Prefixes[] = {"####", "Dev Error", "preinit", "init", "postinit", "deinit"};
	for (const char* prefix : Prefixes)
		if (std::strncmp(line, prefix, std::strlen(prefix)) == 0)
			return true;
	return std::strstr(line, "Error") != nullptr || std::strstr(line, "failed") != nullptr;
}

// What standard output shows even with logging switched off ("DoLogging: false", the default of a new
// "Config.ini"): the errors. The log file then gets nothing.
bool IsErrorLine(const char* line)
{
	return std::strstr(line, "Error") != nullptr || std::strstr(line, "failed") != nullptr;
}

void PrintUsage(FILE* out)
{
	std::fprintf(out, "usage: tavrin [--frames N] [--short-levels] [--help]\n"
	                  "              [QuickStart CAMPAIGN MAP X Y [useprefab]]\n"
	                  "  --frames N  run N frames, then quit\n"
	                  "  --short-levels\n"
	                  "              make every level its first and last room only (for checks)\n"
	                  "  -h, --help  print this text and exit\n"
	                  "  QuickStart CAMPAIGN MAP X Y [useprefab]\n"
	                  "              skip the intro and title and start in room (X, Y) of the map\n"
	                  "              (CAMPAIGN is the campaign's file, e.g. \"XP_Tavrin Prefabs.xdd\")\n"
	                  "The grave key (`) opens the console; Alt+F4 or closing the window quits.\n");
}

// Whether the word can be handed to the game's command line as one quoted word.
bool Quotable(const char* word)
{
	return word[0] != '\0' && std::strchr(word, '"') == nullptr;
}

// Reads the command line into frames (0: run until quit), shortLevels and the game's own command line (the
// quick start, its words quoted). Returns -1 to go on, else the exit code.
int ParseCommandLine(int argc, char** argv, long& frames, bool& shortLevels, std::string& gameLine)
{
	frames = 0;
	shortLevels = false;
	gameLine.clear();
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "QuickStart") == 0)
		{
			int count = 4;
			if (i + 5 < argc && std::strcmp(argv[i + 5], "useprefab") == 0)
				count = 5;
			bool ok = i + 4 < argc && gameLine.empty();
			for (int k = 1; ok && k <= count; ++k)
				ok = Quotable(argv[i + k]);
			if (ok)
			{
				gameLine = "QuickStart";
				for (int k = 1; k <= count; ++k)
					gameLine += std::string(" \"") + argv[i + k] + "\"";
				i += count;
				continue;
			}
			std::fprintf(stderr, "tavrin: QuickStart needs a campaign, a map and the room's x and y, once\n");
			PrintUsage(stderr);
			return 2;
		}
		if (std::strcmp(argv[i], "--short-levels") == 0)
		{
			shortLevels = true;
			continue;
		}
		if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
		{
			PrintUsage(stdout);
			return 0;
		}
		if (std::strcmp(argv[i], "--frames") == 0)
		{
			char* end = nullptr;
			const char* text = i + 1 < argc ? argv[++i] : "";
			const long value = std::strtol(text, &end, 10);
			if (end != text && *end == '\0' && value > 0 && value <= 100000000)
			{
				frames = value;
				continue;
			}
			std::fprintf(stderr, "tavrin: --frames needs a whole number from 1 to 100000000, not \"%s\"\n", text);
		}
		else
			std::fprintf(stderr, "tavrin: unknown option \"%s\"\n", argv[i]);
		PrintUsage(stderr);
		return 2;
	}
	return -1;
}

} // namespace

int main(int argc, char** argv)
{
	long frames = 0;
	bool shortLevels = false;
	std::string gameLine;
	const int parsed = ParseCommandLine(argc, argv, frames, shortLevels, gameLine);
	if (parsed >= 0)
		return parsed;

	TavrinGame* game = TavrinGame::GetInstance();
	game->MaxFrames = frames;
	game->bShortLevels = shortLevels;
	NLogger::GetInstance()->SetConsoleFilter(IsConsoleLine);
	NLogger::GetInstance()->SetUnloggedFilter(IsErrorLine);
	// The game's command-line passes get only the quick start: the other options are the entry's.
	std::vector<char> commandLine(gameLine.begin(), gameLine.end());
	commandLine.push_back('\0');
	game->run(nullptr, nullptr, commandLine.data(), 1);
	const int exitCode = game->ExitCode;
	if (NCore::Instance != nullptr)
	{
		delete NCore::Instance;
		NCore::Instance = nullptr;
	}
	return exitCode;
}
