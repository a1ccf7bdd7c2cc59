#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/NBaseGame.h"
#include "support/TestSupport.h"
#include "AppTestSupport.h"

namespace apptest
{
// A game object with the engine's variables and command table, writing into a temporary data folder.
// Run() hands one line to the console and answers what the console wrote for it, the "> " echo first.
class ConsoleFixture
{
public:
	explicit ConsoleFixture(NBaseGame* game = nullptr) : Fixture(1280, 1024, true, game), Game(Fixture.Game)
	{
		Game->RegisterConsoleCommands();
	}

	std::vector<std::string> Run(const char* line)
	{
		ClearOutput();
		Game->consoleCommand(line);
		return Output();
	}

	void ClearOutput() { std::memset(Game->Console.OutputLines, 0, sizeof(Game->Console.OutputLines)); }

	// The console's non-empty output lines, oldest first.
	std::vector<std::string> Output() const
	{
		std::vector<std::string> lines;
		for (const auto& line : Game->Console.OutputLines)
			if (line[0] != '\0')
				lines.emplace_back(line);
		return lines;
	}

	// The per-user data folder of the base game, ending in '/'.
	std::string UserFolder() const
	{
		return Home.Path() + "/" + Game->GetPublisherName() + "/" + Game->GetLocalAppDataPathName() + "/";
	}
	std::string ConfigPath() const { return UserFolder() + "Config/Config.ini"; }

	testsupport::TempDataHome Home;
	GameFixture Fixture;
	NBaseGame* Game;
};
} // namespace apptest
