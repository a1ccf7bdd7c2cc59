/*
 * Binds the words typed in the game's console to handlers and implements many of those handlers,
 * along with a few game methods they use. A handler receives the typed line as words: entry 0 is
 * the command itself and the arguments start at 1, so a count of 2 means one argument. Handlers
 * are plain callbacks without an object, so those that need the game fetch it through GetInstance
 * and do nothing when there is none. They then check the word count, act on the game or on a
 * shared manager, and report mistakes to the game's console.
 */
#include "app/NBaseGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include "app/NWindow.h"
#include "components/NAchievementsComponent.h"
#include "core/NAscii.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NTimer.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"
#include "data/NLocMgr.h"
#include "data/NZephrinHelper.h"
#include "input/NControlConfig.h"
#include "input/NInputTranslator.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NMenuMgr.h"

namespace
{
// The game's console, or null without a game object.
NGameConsole* Output()
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? &game->Console : nullptr;
}
} // namespace

// Several words may share one callback, which then reads word 0 if it has to tell them apart. The
// DevOnly flag belongs to the word and not to the callback: "zeph" and "vatch" both lead to
// CC_Zephrin, but only the first is flagged.
void NBaseGame::RegisterConsoleCommands()
{
	struct Row
	{
		const char* Name;
		ConsoleCommandCallback Callback;
		const char* Usage;
		bool DevOnly;
	};
	static const Row Table[] = {
	    {"quit", &CC_Quit, "", false},
	    {"exit", &CC_Quit, "", false},
	    {"end", &CC_Quit, "", false},
	    {"close", &CC_Quit, "", false},
	    {"crash", &CC_Crash, "", false},
	    {"softcrash", &CC_Crash, "", false},
	    {"hardcrash", &CC_Crash, "", false},
	    {"resetrenderer", &CC_ResetRenderer, "", false},
	    {"applyvideooptions", &CC_ApplyVideoOptions, "", false},
	    {"clear", &CC_CLS, "", false},
	    {"cls", &CC_CLS, "", false},
	    {"set", &CC_SetConfig, "[section] variable value", false},
	    {"unset", &CC_SetConfig, "[section] variable", false},
	    {"reset", &CC_SetConfig, "[section] variable", false},
	    {"unsetall", &CC_SetConfig, "section", false},
	    {"resetall", &CC_SetConfig, "section", false},
	    {"show", &CC_ShowConfig, "[section] variable", false},
	    {"setres", &CC_SetRes, "width x height", false},
	    {"hitch", &CC_Hitch, "duration", false},
	    {"dumpstrings", &CC_DumpStrings, "", false},
	    {"dumpstringtable", &CC_DumpStrings, "", false},
	    {"exportcsv", &CC_ExportCSV, "", true},
	    {"importcsv", &CC_ImportCSV, "", true},
	    {"dumprenderinfo", &CC_DumpRender, "", false},
	    {"slomo", &CC_Slomo, "rate", false},
	    {"zeph", &CC_Zephrin, "create|redeem", true},
	    {"zephrin", &CC_Zephrin, "create|redeem", true},
	    {"vatch", &CC_Zephrin, "create|redeem", false},
	    {"debugname", &CC_DebugName, "[name]", true},
	    {"showname", &CC_ShowName, "", false},
	    {"clipboard", &CC_Clipboard, "copy|paste", false},
	    {"uitest", &CC_UITest, "", false},
	    {"testui", &CC_UITest, "", false},
	    {"thread", &CC_Thread, "", false},
	    {"currentthread", &CC_Thread, "", false},
	    {"threads", &CC_AllThreads, "", false},
	    {"allthreads", &CC_AllThreads, "", false},
	    {"audiothread", &CC_AudioThread, "", false},
	    {"threadhealth", &CC_AudioThread, "", false},
	    {"listconfig", &CC_ListConfig, "[section]", false},
	    {"listconfigsections", &CC_ListConfigSections, "", false},
	    {"listconfigdeltas", &CC_ListConfigDeltas, "", false},
	    {"language", &CC_SetLanguage, "[path]", false},
	    {"setlanguage", &CC_SetLanguage, "[path]", false},
	    {"stringcount", &CC_StringCount, "", false},
	    {"videostats", &CC_OutputVideoStats, "", false},
	    {"videotests", &CC_ListVideoTestCases, "", false},
	    {"open", &CC_OpenGameFolder, "[subfolder]", false},
	    {"goto", &CC_OpenGameFolder, "[subfolder]", false},
	    {"folder", &CC_OpenGameFolder, "[subfolder]", false},
	    {"files", &CC_OpenGameFolder, "[subfolder]", false},
	    {"appdata", &CC_OpenGameFolder, "[subfolder]", false},
	    {"config", &CC_OpenConfigFile, "", false},
	    {"unlockachievement", &CC_UnlockAchievement, "name", true},
	    {"resetachievements", &CC_ResetAchievements, "", true},
	    {"displayachievements", &CC_DisplayAchievements, "", true},
	    {"steaminfo", &CC_SteamInfo, "", true},
	    {"platformtests", &CC_PlatformTests, "", false},
	    {"path", &CC_Path, "", false},
	    {"paths", &CC_Path, "", false},
	    {"outputrendertargets", &CC_OutputRenderTargets, "", false},
	    {"version", &CC_Version, "", false},
	    {"console", &CC_ToggleCommandConsole, "", false},
	    {"libconfig", &CC_ShowLibConfig, "", false},
	    {"locstats", &CC_LocStats, "", false},
	    {"cleardevicetranslations", &CC_ClearDevTrans, "", true},
	    {"exportdevicetranslations", &CC_ExportDevTrans, "", true},
	    {"showfixedtimeseed", &CC_ShowFixedTimeSeed, "", false},
	    {"help", &CC_Help, "[command]", false},
	};
	// Adding or removing a row stops the build until this number is changed too, so the set of
	// command words cannot change unnoticed.
	static_assert(sizeof(Table) / sizeof(Table[0]) == 69, "the engine registers 69 command words");
	for (const Row& row : Table)
		RegisterConsoleCommand(NHashedString(row.Name), row.Callback, NString(row.Usage), row.DevOnly);
}

// Lists what is registered in ConsoleCommands rather than the table above, so commands added
// elsewhere show up as well. The entries are copied out and sorted by name, which makes the output
// independent of the map's order.
void NBaseGame::CC_Help(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	std::vector<std::pair<std::string, std::string>> rows;
	for (NUtilMapIter<ConsoleCommandData, NHashedString> it(game->ConsoleCommands); it.IsValid(); it.next())
	{
		// Either text may come back as a null pointer, and building a std::string from null is
		// undefined, so null becomes an empty string.
		const char* name = it.GetKey().getString();
		const char* usage = it.GetValue().usage.getString();
		rows.emplace_back(name != nullptr ? name : "", usage != nullptr ? usage : "");
	}
	std::sort(rows.begin(), rows.end());
	NGameConsole& console = game->Console;
	if (words.Count >= 2)
	{
		for (const auto& row : rows)
		{
			// Letter case is ignored, so "help QUIT" finds "quit" and prints "quit (no
			// arguments)".
			if (!NAsciiEqualNoCase(row.first.c_str(), words.Data[1]))
				continue;
			if (row.second.empty())
				console.ConsoleLogf("%s (no arguments)", row.first.c_str());
			else
				console.ConsoleLogf("%s %s", row.first.c_str(), row.second.c_str());
			return;
		}
		console.ConsoleLogf("command \"%s\" unrecognized", words.Data[1]);
		return;
	}
	// The console keeps its last 24 lines: the names go several to a line so the whole list stays on it.
	console.ConsoleLog("Commands (\"help command\" shows how to use one):");
	constexpr size_t LineWidth = 80;
	std::string line;
	for (const auto& row : rows)
	{
		// The 2 stands for the separator, which is two characters both as the indent and as a
		// comma with a space. A line of 70 characters still takes a name of 8, since 70 + 2 + 8 is
		// 80, but a name of 9 starts a new line. The check for an empty line lets an overlong name
		// through on a line of its own instead of printing a blank one first.
		if (!line.empty() && line.size() + 2 + row.first.size() > LineWidth)
		{
			console.ConsoleLog(line.c_str());
			line.clear();
		}
		line += line.empty() ? "  " : ", ";
		line += row.first;
	}
	// The loop prints a line only when the next name does not fit, so the last one is still
	// waiting here.
	if (!line.empty())
		console.ConsoleLog(line.c_str());
}

void NBaseGame::CC_Quit(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
	{
		// The game in progress is ended before the quit is requested, so the two calls should keep
		// this order.
		game->TerminateGameInProgress();
		game->QuitGame();
	}
}

// Only "hardcrash" asks for the hard kind; "crash" and "softcrash" are both soft. Word 0 is read
// without a count check, so the caller must pass at least the command itself.
void NBaseGame::CC_Crash(NUtilVector<char*>& words, void*)
{
	if (NBaseGame* game = GetInstance())
		game->Crash(NAsciiEqualNoCase(words.Data[0], "hardcrash"));
}

// The flag changes nothing but the word in the message: the method logs and returns, and the game
// keeps running.
void NBaseGame::Crash(bool hard)
{
	Console.ConsoleLogf("%s crash requested: no crash reporter runs in this build, the game goes on",
	                    hard ? "hard" : "soft");
}

void NBaseGame::CC_ResetRenderer(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
		game->ResetRenderer();
}

void NBaseGame::CC_ApplyVideoOptions(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
		game->ApplyAllVideoOptions();
}

void NBaseGame::CC_CLS(NUtilVector<char*>&, void*)
{
	if (NGameConsole* console = Output())
		console->ClearMemory();
}

// Serves "set", "unset", "reset", "unsetall" and "resetall", told apart by word 0 without regard
// to case. The section is optional for the single-variable forms, and the word count alone decides
// whether one was given.
void NBaseGame::CC_SetConfig(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NGameConsole& console = game->Console;
	NConfigFile* config = NConfigFile::GetInstance();
	const char* command = words.Data[0];
	const uint32_t count = words.Count;
	if (NAsciiEqualNoCase(command, "set"))
	{
		// Four words mean section, variable and value: "set Video Fullscreen 1" changes Fullscreen
		// in Video. Three words mean no section: "set DemoMode 1" looks up DemoMode under
		// gNullStr. Words after the fourth are ignored.
		if (count >= 4)
		{
			if (!config->SetVariableValue(NHashedString(words.Data[1]), NHashedString(words.Data[2]), words.Data[3]))
				console.ConsoleLogf("variable \"[%s].%s\" not found", words.Data[1], words.Data[2]);
		}
		else if (count == 3)
		{
			if (!config->SetVariableValue(gNullStr, NHashedString(words.Data[1]), words.Data[2]))
				console.ConsoleLogf("variable \"%s\" not found", words.Data[1]);
		}
		else
			console.ConsoleLog("\"set\" command requires optional section name and variable name and value");
	}
	else if (NAsciiEqualNoCase(command, "unset") || NAsciiEqualNoCase(command, "reset"))
	{
		// Without a value the counts are one lower than for "set": three words name a section and
		// a variable, two name only a variable.
		if (count >= 3)
		{
			if (!config->SetVariableDefault(NHashedString(words.Data[1]), NHashedString(words.Data[2])))
				console.ConsoleLogf("variable \"[%s].%s\" not found", words.Data[1], words.Data[2]);
		}
		else if (count == 2)
		{
			if (!config->SetVariableDefault(gNullStr, NHashedString(words.Data[1])))
				console.ConsoleLogf("variable \"%s\" not found", words.Data[1]);
		}
		else
			console.ConsoleLogf("\"%s\" command requires variable name", command);
	}
	else if (NAsciiEqualNoCase(command, "unsetall") || NAsciiEqualNoCase(command, "resetall"))
	{
		// Nothing is reported back for the section, so a mistyped name passes without a message.
		if (count >= 2)
			config->SetAllDefault(NHashedString(words.Data[1]));
		else
			console.ConsoleLogf("\"%s\" command requires section name", command);
	}
	// Written even when the command failed: the file always matches what is in memory.
	game->ResaveConfig();
}

// Accepts the size in one word or spread over several by joining the arguments before parsing:
// "setres 1280 x 720" reaches the parser as " 1280 x 720". The config is saved only after a
// successful parse, unlike in CC_SetConfig, which saves either way.
void NBaseGame::CC_SetRes(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	if (words.Count < 2)
	{
		game->Console.ConsoleLog("\"setres\" command requires dimensions of the form \"1280x720\"");
		return;
	}
	char joined[NGameConsole::kInputChars + 1] = {};
	size_t used = 0;
	// snprintf returns the length it wanted to write, not what fitted, so after a truncated word
	// the total can exceed the buffer. Testing it before each pass ends the loop then; otherwise
	// the unsigned subtraction for the remaining space would wrap to a huge size.
	for (uint32_t i = 1; i < words.Count && used + 1 < sizeof(joined); ++i)
	{
		const int written = std::snprintf(joined + used, sizeof(joined) - used, " %s", words.Data[i]);
		if (written < 0)
			break;
		used += static_cast<size_t>(written);
	}
	int width = 0;
	int height = 0;
	if (ParseSetResCommand(joined, width, height))
	{
		game->SetResolution(width, height);
		game->ResaveConfig();
	}
	else
		game->Console.ConsoleLogf("resolution \"%s\" not parsed. syntax is \"1280x720\"", words.Data[1]);
}

// Stalls the calling thread on purpose by spinning until the timer passes the duration, without
// sleeping or handing over control. Text that is not a number reads as 0, and for 0 or a negative
// duration the loop ends after its first update.
void NBaseGame::CC_Hitch(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	if (words.Count < 2)
	{
		game->Console.ConsoleLog("\"hitch\" command requires variable duration");
		return;
	}
	// An infinite or undefined duration would never end the stall.
	const double duration = std::strtod(words.Data[1], nullptr);
	if (!std::isfinite(duration))
		return;
	NTimer timer;
	timer.init();
	do
		timer.update();
	while (static_cast<double>(timer.getAbsoluteTime()) < duration);
}

void NBaseGame::CC_DumpStrings(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
		game->DumpStringTable();
}

void NBaseGame::CC_ExportCSV(NUtilVector<char*>&, void*)
{
	NLocMgr::GetInstance()->ExportCSV();
}

void NBaseGame::CC_ImportCSV(NUtilVector<char*>&, void*) {}

void NBaseGame::CC_DumpRender(NUtilVector<char*>&, void*) {}

// Keeps GameSpeed within 0 to 10: "0.5" gives 0.5, "25" gives 10, and "-1" gives 0. The value is
// not written to the config here.
void NBaseGame::CC_Slomo(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	if (words.Count < 2)
	{
		game->Console.ConsoleLog("\"slomo\" command requires value");
		return;
	}
	const float rate = static_cast<float>(std::strtod(words.Data[1], nullptr));
	// Written so that a value that is not a number falls to 0 as well.
	game->GameSpeed = rate > 0.0f ? (rate < 10.0f ? rate : 10.0f) : 0.0f;
}

// Without an argument the debug name becomes empty, which makes CC_ShowName fall back to the host
// name. The hash is requested after the name is stored, so the message describes the state after
// the change.
void NBaseGame::CC_DebugName(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	game->DebugComputerName = NString(words.Count >= 2 ? words.Data[1] : "");
	const NString hash = game->GetHashedComputerName();
	game->Console.ConsoleLogf("Set debug PC name to \"%s\" with hash %s.", game->DebugComputerName.getString(),
	                          hash.getString());
}

// A debug name set through CC_DebugName takes precedence over the name that ReadHostName stored.
void NBaseGame::CC_ShowName(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const NString& name = game->DebugComputerName.IsEmpty() ? game->HostName : game->DebugComputerName;
	game->Console.ConsoleLogf("PC name is %s.", name.getString() != nullptr ? name.getString() : "");
}

// Only the third word is copied, and "copy" without one puts an empty text on the clipboard. The
// window may be null when the game has none, and it is passed to the helper that way.
void NBaseGame::CC_Clipboard(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	if (words.Count < 2)
	{
		game->Console.ConsoleLog("\"clipboard\" command requires action [copy|paste] and optional value if copying");
		return;
	}
	SDL_Window* window = game->Window != nullptr ? game->Window->Window : nullptr;
	if (NAsciiEqualNoCase(words.Data[1], "copy"))
		NZephrinHelper::SetClipboardText(window, NString(words.Count >= 3 ? words.Data[2] : ""));
	else if (NAsciiEqualNoCase(words.Data[1], "paste"))
	{
		// The text stays in a local because the pointer from getString has to remain valid while
		// the line is logged.
		const NString text = NZephrinHelper::GetClipboardText(window);
		game->Console.ConsoleLogf("Clipboard data is: %s", text.getString() != nullptr ? text.getString() : "");
	}
	else
		game->Console.ConsoleLog("\"clipboard\" action must be \"copy\" or \"paste\"");
}

void NBaseGame::CC_UITest(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NDefaultTextEntryMenu* menu = game->GetTextEntryMenu(false);
	if (menu == nullptr)
		return;
	menu->SetHeaderText(NString("Test Menu"));
	NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
}

// Stores the choice in the Language variable and switches the localized path at once. Without an
// argument the text is empty, and both receive that empty text. ResaveConfig is not called here,
// so this handler does not itself write the choice to the file.
void NBaseGame::CC_SetLanguage(NUtilVector<char*>& words, void*)
{
	const char* text = words.Count >= 2 ? words.Data[1] : "";
	// Set in place rather than parsed: a language named "def" is a folder, not the default.
	ConfigVariable* language = NConfigFile::GetInstance()->Access(gNullStr, NHashedString("Language"));
	const NHashedString chosen(text);
	language->AssignString(chosen);
	NLocMgr* loc = NLocMgr::GetInstance();
	// The word "xxx" is a special mode and not a folder: the variable keeps "xxx", the path is set
	// to empty text and bXOut turns on. Since the flag is assigned on each call, choosing an
	// ordinary language turns it off again.
	const bool xOut = NAsciiEqualNoCase(text, "xxx");
	loc->SetLocalizedPath(xOut ? "" : text, false);
	loc->bXOut = xOut;
}

// The optional word is a subfolder, and without it the path is built with an empty one. If the
// path cannot be built, the command ends without a message.
void NBaseGame::CC_OpenGameFolder(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	char folder[NFILEIO_PATH_SIZE];
	if (!GetLocalAppDataPath(folder, game->GetLocalAppDataPathName(), words.Count >= 2 ? words.Data[1] : "", false))
		return;
	game->OpenURL(NString(folder));
}

void NBaseGame::CC_OpenConfigFile(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	char folder[NFILEIO_PATH_SIZE];
	if (!GetLocalAppDataPath(folder, game->GetLocalAppDataPathName(), game->GetConfigFolderName(), false))
		return;
	// The folder is wrapped in an NString first so that + appends text; two plain character
	// pointers cannot be added.
	game->OpenURL(NString(folder) + "/" + game->GetPreferencesFileName());
}

// The typed name goes through the same game method that NBaseGameLogicHost uses, so console and
// game logic unlock in the same way.
void NBaseGame::CC_UnlockAchievement(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	if (words.Count < 2)
	{
		game->Console.ConsoleLog("\"unlockachievement\" command requires achievement name");
		return;
	}
	game->UnlockAchievement(NHashedString(words.Data[1]));
}

void NBaseGame::CC_ResetAchievements(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
		game->ResetAchievements();
}

// The component is looked up through the achievements owner's handle on each call, so a change of
// owner takes effect at once. If none is found, the request is dropped without a message.
void NBaseGame::UnlockAchievement(NHashedString name)
{
	if (NAchievementsComponent* achievements = Resolve<NAchievementsComponent>(GetAchievementsOwnerHandle().Get()))
		achievements->UnlockAchievement(name);
}

void NBaseGame::ResetAchievements()
{
	// Resolved the way an unlock is, so an owner entity's component is reset too.
	if (NAchievementsComponent* achievements = Resolve<NAchievementsComponent>(GetAchievementsOwnerHandle().Get()))
		achievements->ResetAchievements();
}

void NBaseGame::CC_ToggleCommandConsole(NUtilVector<char*>&, void*) {}

void NBaseGame::CC_ClearDevTrans(NUtilVector<char*>&, void*)
{
	NInputTranslator::GetInstance()->ClearTranslationsForSelectedDevice();
	// Applied after the clearing, so that the control config works from the translations as they
	// now stand.
	NControlConfig::GetInstance()->ApplyTranslations();
}

void NBaseGame::CC_ExportDevTrans(NUtilVector<char*>&, void*)
{
	NInputTranslator::GetInstance()->ExportTranslations();
}

// A null text is logged as an empty one, because passing null for %s is undefined.
void NBaseGame::OpenURL(const NString& address)
{
	NLogf("Opening URL %s in a new window", address.getString() != nullptr ? address.getString() : "");
	SwitchToWindowed();
}

void NBaseGame::ReadHostName()
{
	// The buffer is one byte longer than the size passed on and starts zeroed. A truncated host
	// name may arrive without a terminator, and the last byte then still ends the string.
	char name[257] = {};
	if (gethostname(name, 256) != 0)
		name[0] = '\0';
	HostName = NString(name);
	// Set after a failed read too, so a failure counts as read and leaves an empty name.
	bHostNameRead = true;
}
