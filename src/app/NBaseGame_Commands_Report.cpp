// The console commands that only report: configuration listings, threads, audio, video, version, paths,
// strings and the storefront, with the diagnostic texts they show.
#include "app/NBaseGame.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "app/NVersionInfo.h"
#include "app/NWindow.h"
#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudioMgr.h"
#include "core/NHashedString.h"
#include "core/NSteamworks.h"
#include "core/NThreadTagger.h"
#include "core/NVector.h"
#include "data/NConfigFile.h"
#include "data/NFileIO.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "render/NRenderer.h"

namespace
{
// NString can hand back a null pointer and "%s" must not be given one, so null becomes "". The
// pointer belongs to the string passed in, so that string has to live until the text has been
// used.
const char* Text(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// Each entry becomes a console line of its own, in list order. An empty list prints nothing, so a
// heading logged before it stands alone.
void LogLines(NGameConsole& console, const NUtilVector<NString>& lines)
{
	for (uint32_t i = 0; i < lines.Count; ++i)
		console.ConsoleLog(Text(lines.Data[i]));
}

// a / b, or 0 when nothing was measured: a report of an idle thread shows zeros, not "nan".
float Ratio(float a, float b)
{
	// Only an exactly zero divisor is caught. In the audio report 3 dropouts over 1200 frames give
	// 0.0025, and no frames at all give 0.
	return b != 0.0f ? a / b : 0.0f;
}
} // namespace

// words.Data[0] is the command itself, so the count tells the two forms apart. Three or more words
// mean section and name, as in "Video VSync" after the command, and further words are ignored. Two
// words mean a name outside any section.
void NBaseGame::CC_ShowConfig(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	NString line;
	if (words.Count >= 3)
	{
		const NHashedString section(words.Data[1]);
		const NHashedString name(words.Data[2]);
		// Asking first keeps a variable that does not exist apart from one whose text is merely
		// empty.
		if (config->HasVariable(section, name))
		{
			config->GetVariableString(section, name, line, false);
			game->Console.ConsoleLog(Text(line));
		}
		else
			game->Console.ConsoleLogf("variable \"[%s].%s\" not found", words.Data[1], words.Data[2]);
	}
	else if (words.Count == 2)
	{
		const NHashedString name(words.Data[1]);
		// gNullStr stands for the root section, where variables such as Language and DevMode live.
		if (config->HasVariable(gNullStr, name))
		{
			config->GetVariableString(gNullStr, name, line, false);
			game->Console.ConsoleLog(Text(line));
		}
		else
			game->Console.ConsoleLogf("variable \"%s\" not found", words.Data[1]);
	}
	else
		game->Console.ConsoleLogf("\"%s\" command requires variable name", words.Data[0]);
}

// The section name is optional; without it the root section is listed. Words after the section are
// ignored.
void NBaseGame::CC_ListConfig(NUtilVector<char*>& words, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const NHashedString section = words.Count >= 2 ? NHashedString(words.Data[1]) : gNullStr;
	game->Console.ConsoleLogf("Variables in config section [%s] are:", section.getString());
	NUtilVector<NString> lines;
	NConfigFile::GetInstance()->GetVariableList(section, lines);
	LogLines(game->Console, lines);
}

void NBaseGame::CC_ListConfigSections(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	game->Console.ConsoleLog("Config sections are:");
	NUtilVector<NString> lines;
	NConfigFile::GetInstance()->GetSectionList(lines);
	LogLines(game->Console, lines);
}

void NBaseGame::CC_ListConfigDeltas(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// The heading goes out before the list is fetched, so a configuration without deltas still
	// gets an answer.
	game->Console.ConsoleLog("Config deltas are:");
	NUtilVector<NString> lines;
	NConfigFile::GetInstance()->GetDeltaList(lines);
	LogLines(game->Console, lines);
}

void NBaseGame::CC_Thread(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const char* name = NThreadTagger::GetInstance()->GetThreadName(0).getString();
	// A thread without a name may give a null pointer, which "%s" must not receive.
	game->Console.ConsoleLogf("Current thread is: %s", name != nullptr ? name : "");
}

void NBaseGame::CC_AllThreads(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// The details are kept in a local string because Text only lends out its characters for the
	// call below.
	const NString details = NThreadTagger::GetInstance()->GetDebugThreadDetails();
	game->Console.ConsoleLogf("All threads are:\n%s", Text(details));
}

// Takes one snapshot of the streaming thread's averages, sets it against the refill time the
// configuration asks for, and prints both with a verdict. The raw values are seconds and bytes;
// they are turned into milliseconds and KB only in the argument list.
void NBaseGame::CC_AudioThread(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NStreamingThreadHealth health;
	// Without an audio manager nothing is exported, and the report is still printed from health as
	// it was constructed.
	if (NAudioMgr::Instance != nullptr)
		NAudioMgr::Instance->ExportThreadHealth(health);
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString audio("Audio");
	// Length times percent is the time one refill has to cover. A length of 2 seconds at 0.25
	// gives 0.5 seconds, shown as 500.00ms, and at 44100 bytes a second that is 22050 bytes, shown
	// as 21.53KB.
	const float length = config->GetVariableValue_Float(audio, NHashedString("StreamLength"));
	const float percent = config->GetVariableValue_Float(audio, NHashedString("StreamUpdatePercent"));
	const float a = health.avgAwake;
	const float s = health.avgAsleep;
	const float b = health.avgBytesWritten;
	const float w = health.avgWriteDuration;
	const float frames = static_cast<float>(health.numFrames);
	const float dropouts = static_cast<float>(health.numDropouts);
	// A single dropout is enough for a bad verdict. Otherwise one whole cycle, awake plus asleep,
	// must be strictly shorter than the refill time: 0.01 + 0.10 seconds passes against 0.5. With
	// a length or percent of 0 the target is 0 and the verdict is bad.
	const bool good = health.numDropouts == 0 && length * percent > a + s;

	char text[2048];
	// The arguments follow the order of the text lines, so a line added to the text needs its
	// argument at the same place. "Bps (from avgs)" divides the two averages, for example 8192
	// bytes in 0.002 seconds for 4000.00KBps, while "Avg. Bps" is the thread's own figure. Sizes
	// are turned into durations at 44100 bytes a second. Text beyond the buffer is cut.
	std::snprintf(text, sizeof(text),
	              "Audio thread health:\n"
	              "    Avg. bytes written: %4.2fKB\n"
	              "    Avg. write duration: %4.2fms\n"
	              "    Avg. Bps (from avgs): %4.2fKBps\n"
	              "    Avg. Bps: %4.2fKBps\n"
	              "    Avg. step/lock ratio: %4.2f\n"
	              "    Avg. duration b/w play/write cursors: %4.2fms\n"
	              "    Avg. stream duration written: %4.2fms\n"
	              "    Avg. time awake: %4.2fms\n"
	              "    Avg. time asleep: %4.2fms\n"
	              "    Avg. thread time: %4.2fms\n"
	              "    Target refill time: %4.2fms\n"
	              "    Target refill bytes: %4.2fKB\n"
	              "    Minimum refill rate: %4.2fKBps\n"
	              "    Frames: %d\n"
	              "    Dropouts: %d\n"
	              "    Dropouts per frame: %4.2f%%\n"
	              "    %s",
	              b / 1024.0f, w * 1000.0f, Ratio(b, w) / 1024.0f, health.avgBPS / 1024.0f, health.avgLockStepRatio,
	              health.avgUnsafeSize / 44100.0f * 1000.0f, b / 44100.0f * 1000.0f, a * 1000.0f, s * 1000.0f,
	              (a + s) * 1000.0f, length * percent * 1000.0f, length * percent * 44100.0f / 1024.0f,
	              44100.0f / 1024.0f, static_cast<int>(health.numFrames), static_cast<int>(health.numDropouts),
	              Ratio(dropouts, frames) * 100.0f,
	              good ? "Thread appears to be in good health" : "Thread may be experiencing problems");
	game->Console.ConsoleLog(text);
}

void NBaseGame::CC_LocStats(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NLocMgr* loc = NLocMgr::GetInstance();
	// The language's name is itself an entry of the string tables, so it shows which strings are
	// really in use and not what the Language variable says.
	const NString name = loc->GetString(NHashedString("Startup"), gNullStr, NHashedString("Autoglottonym"));
	game->Console.ConsoleLogf("Current language: %s", Text(name));
	// GetLocPercent is scaled from a fraction: 0.5 prints as 50.00%.
	game->Console.ConsoleLogf("Percent of localization of known strings: %4.2f%%", loc->GetLocPercent() * 100.0f);
}

void NBaseGame::CC_StringCount(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// ReportStats takes these by reference and fills them in one call. They start at zero so that
	// the lines below print defined values in any case.
	int rows = 0;
	int strings = 0;
	int shortest = 0;
	int longest = 0;
	float mean = 0.0f;
	float variance = 0.0f;
	float deviation = 0.0f;
	NHashedStringTable::GetInstance()->ReportStats(rows, strings, shortest, longest, mean, variance, deviation);
	NGameConsole& console = game->Console;
	console.ConsoleLogf("The hashed string table contains %d strings across %d rows.", strings, rows);
	console.ConsoleLogf("Min: %d", shortest);
	console.ConsoleLogf("Max: %d", longest);
	console.ConsoleLogf("Mean: %f", mean);
	console.ConsoleLogf("Variance: %f", variance);
	console.ConsoleLogf("Standard deviation: %f", deviation);
}

// Puts three sources side by side: what the game has cached, what SDL reports now, and what the
// configuration asks for. They may differ, for instance after a setting was changed but not yet
// applied, so each line says which one it shows.
void NBaseGame::CC_OutputVideoStats(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString video("Video");
	SDL_DisplayMode monitor = {};
	// The display is queried only once SDL's video part is up. If it is not, or the query fails,
	// the mode is reset, so the report shows 0x0 and no half-filled values. Index 0 is SDL's first
	// display, which need not be the one the window is on.
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(0, &monitor) != 0)
		monitor = SDL_DisplayMode{};
	int clientWidth = 0;
	int clientHeight = 0;
	// Both the wrapper and the SDL window inside it can be missing; the size then stays 0x0.
	if (game->Window != nullptr && game->Window->Window != nullptr)
		SDL_GetWindowSize(game->Window->Window, &clientWidth, &clientHeight);

	NGameConsole& console = game->Console;
	console.ConsoleLogf("Cached desktop dimensions are %dx%d.", game->DesktopWidth, game->DesktopHeight);
	console.ConsoleLogf("Current monitor dimensions are %dx%d.", monitor.w, monitor.h);
	console.ConsoleLogf("Current window client dimensions are %dx%d.", clientWidth, clientHeight);
	console.ConsoleLogf("Current game dimensions are %dx%d.", game->RenderWidth, game->RenderHeight);
	// From here the sizes and switches come from the Video section, so they show the settings and
	// not necessarily the mode in effect. Aspect ratio and the maximized state are the game's own
	// fields again.
	console.ConsoleLogf("Fullscreen game dimensions are %dx%d.",
	                    config->GetVariableValue_Int(video, NHashedString("WidthFullscreen")),
	                    config->GetVariableValue_Int(video, NHashedString("HeightFullscreen")));
	console.ConsoleLogf("Windowed game dimensions are %dx%d.",
	                    config->GetVariableValue_Int(video, NHashedString("WidthWindowed")),
	                    config->GetVariableValue_Int(video, NHashedString("HeightWindowed")));
	console.ConsoleLogf("Fullscreen is %s.",
	                    config->GetVariableValue_Bool(video, NHashedString("Fullscreen")) ? "enabled" : "disabled");
	console.ConsoleLogf("VSync is %s.",
	                    config->GetVariableValue_Bool(video, NHashedString("VSync")) ? "enabled" : "disabled");
	console.ConsoleLogf("Anti-aliasing quality is %d.", config->GetVariableValue_Int(video, NHashedString("FXAA")));
	console.ConsoleLogf("Aspect ratio is %f.", game->RenderAspect);
	// The variable counts quarter turns: 1 prints as 90 degrees and 3 as 270.
	console.ConsoleLogf("Tate is %d degrees clockwise.",
	                    config->GetVariableValue_Int(video, NHashedString("Tate")) * 90);
	console.ConsoleLogf("Window is %s.", game->bMaximized ? "maximized" : "not maximized");
}

// Prints a checklist for testing by hand; it runs no test and changes no state.
void NBaseGame::CC_ListVideoTestCases(NUtilVector<char*>&, void*)
{
	NGameConsole* console = GetInstance() != nullptr ? &GetInstance()->Console : nullptr;
	if (console == nullptr)
		return;
	// The starting modes shared by tests 2, 3, 5 and 6. Test 1 has its own two lines, because it
	// is itself the switch between modes.
	static const char* const FromEveryMode[] = {"    A. From window.", "    B. From exclusive fullscreen.",
	                                            "    C. From windowed fullscreen."};
	console->ConsoleLog("Repeat each test on every OS from XP SP2 to Windows 7:");
	console->ConsoleLog("1. Alt+Enter to toggle to and from fullscreen.");
	console->ConsoleLog("    A. In exclusive fullscreen mode.");
	console->ConsoleLog("    B. In windowed fullscreen mode.");
	for (const char* item : {"2. Windows key to escape game.", "3. Alt+Tab to escape game.", "4. Minimize window.",
	                         "5. Win+L to lock screen.", "6. Ctrl+Alt+Del to lock screen."})
	{
		console->ConsoleLog(item);
		// Test 4 is listed without starting modes. It is recognised by the first two characters of
		// its text, so renumbering the list means changing this comparison too.
		if (std::strncmp(item, "4.", 2) == 0)
			continue;
		for (const char* sub : FromEveryMode)
			console->ConsoleLog(sub);
	}
}

// Only raises a flag on the renderer; nothing is dumped inside this call and the console shows no
// reply. The command needs no game instance, just a renderer.
void NBaseGame::CC_OutputRenderTargets(NUtilVector<char*>&, void*)
{
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->bDumpTargets = true;
}

void NBaseGame::CC_Version(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// GetProjectVersionIdentifier is not told the buffer's size and assumes this one.
	char line[NFILEIO_PATH_SIZE];
	game->GetProjectVersionIdentifier(line);
	game->Console.ConsoleLog(line);
}

void NBaseGame::CC_ShowLibConfig(NUtilVector<char*>&, void*)
{
	// The temporary string lives until the end of the whole statement, so the pointer Text takes
	// from it holds during the call.
	if (NBaseGame* game = GetInstance())
		game->Console.ConsoleLog(Text(game->GetCompleteConfigString()));
}

void NBaseGame::CC_Path(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	char folder[NFILEIO_PATH_SIZE];
	// On failure the buffer may hold anything, so it is made an empty string before it is printed.
	if (!GetLocalAppDataPath(folder, game->GetLocalAppDataPathName(), "", false))
		folder[0] = '\0';
	game->Console.ConsoleLogf("Game data path: %s", folder);
}

// Prints the sizes of the basic types for the platform the game was built for, then the data path.
// The sizes do vary: long takes 4 bytes on 64-bit Windows and 8 on 64-bit Linux.
void NBaseGame::CC_PlatformTests(NUtilVector<char*>& words, void* userData)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const struct
	{
		const char* Name;
		int Size;
	} sizes[] = {{"int", sizeof(int)},
	             {"short", sizeof(short)},
	             {"long", sizeof(long)},
	             {"long long", sizeof(long long)},
	             {"float", sizeof(float)},
	             {"double", sizeof(double)},
	             {"long double", sizeof(long double)},
	             {"char", sizeof(char)},
	             {"wchar_t", sizeof(wchar_t)},
	             {"bool", sizeof(bool)},
	             {"void*", sizeof(void*)}};
	for (const auto& size : sizes)
		game->Console.ConsoleLogf("sizeof(%s): %d", size.Name, size.Size);
	// CC_Path ignores both arguments, so handing on this command's words cannot change its answer.
	CC_Path(words, userData);
}

void NBaseGame::CC_ShowFixedTimeSeed(NUtilVector<char*>&, void*)
{
	if (NBaseGame* game = GetInstance())
		game->Console.ConsoleLogf("Fixed time seed: 0x%08x", game->GetFixedTimeSeed());
}

void NBaseGame::CC_DisplayAchievements(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// The lines are printed just as the Steam wrapper words them, without a heading, so an empty
	// list leaves no trace in the console.
	NUtilVector<NString> lines;
	NSteamworks::GetInstance()->GetDebugDisplayLines(lines);
	LogLines(game->Console, lines);
}

void NBaseGame::CC_SteamInfo(NUtilVector<char*>&, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NSteamworks* steam = NSteamworks::GetInstance();
	// The AppID and overlay lines follow whether or not Steam is running, so they need to be read
	// together with this one.
	game->Console.ConsoleLog(steam->IsRunning() ? "Steam is running." : "Steam is not running.");
	game->Console.ConsoleLogf("Steam AppID is %d.", steam->GetAppID());
	game->Console.ConsoleLogf("Overlay is %s.", steam->IsOverlayActive() ? "active" : "inactive");
}

// Gives a text made from the hash of the machine's name, so callers get a stable identifier
// without the name itself. The same name always yields the same text.
NString NBaseGame::GetHashedComputerName()
{
	// The host name is read at start-up; an exchange or command before that reads it now.
	if (!bHostNameRead)
		ReadHostName();
	// A debug name, when one is set, takes the place of the real host name. This is a reference to
	// the member, not a copy.
	const NString& name = DebugComputerName.IsEmpty() ? HostName : DebugComputerName;
	// "0x", eight digits and the terminator need 11 characters, so 16 are enough.
	char text[16];
	std::snprintf(text, sizeof(text), "0x%08x", GetTextHashValue_ELF(Text(name)));
	return NString(text);
}

// Major and minor number are fixed here and only the changelist varies. Changelist 345 gives
// "1.12.0345"; the four digits are a minimum, so 12345 gives "1.12.12345".
NString NBaseGame::GetEngineVersion()
{
	char text[32];
	std::snprintf(text, sizeof(text), "%d.%02d.%04d", 1, 12, GetEngineChangelist());
	return NString(text);
}

int NBaseGame::GetEngineChangelist()
{
	return NVersionInfo::GetChangelistNumber();
}

// Writes project name and version followed by engine name and version, each version in brackets.
// The caller's buffer must hold NFILEIO_PATH_SIZE characters, since that is the limit used here;
// longer text is cut and still terminated.
void NBaseGame::GetProjectVersionIdentifier(char* out)
{
	const NString engineVersion = GetEngineVersion();
	std::snprintf(out, NFILEIO_PATH_SIZE, "%s (%s) %s (%s)", GetProjectName(), GetProjectVersion(), GetEngineName(),
	              Text(engineVersion));
}

// The answer is a fixed text. It is copied without a size limit, so out must have room for its 9
// characters and the terminator.
void NBaseGame::GetDate(char* out)
{
	std::strcpy(out, "(unknown)");
}

// Joins the descriptions of the five library parts in a fixed order. At start-up preinit splits
// the result at each "\r\n" to log it line by line, while the console command shows it in one
// piece.
NString NBaseGame::GetCompleteConfigString()
{
	NString text(Vorn_Math_Info::GetConfigString());
	text += Vorn_Util_Info::GetConfigString();
	text += Vorn_Renderer_Info::GetConfigString();
	text += Vorn_Audio_Info::GetConfigString();
	text += Vorn_Game_Info::GetConfigString();
	return text;
}

// Copies each string file in the table of contents into the user's English folder. Files are
// handled one by one: a failure is skipped or reported and the loop goes on with the next.
void NBaseGame::DumpStringTable()
{
	NUtilVector<NString> files;
	NLocMgr::GetInstance()->GetTableOfContents(files);
	NStreamMgr* streams = NStreamMgr::GetInstance();
	// The folder is built as a string of its own length, so a long user path is written to whole;
	// without a user folder nothing is written (never into the working folder).
	const NString englishFolder =
	    GetGameDataPath(NString(GetLocalizationFolderName()) + "English/", PATH_TARGET_FOLDER);
	if (englishFolder.IsEmpty())
	{
		Console.ConsoleLogf("String tables not dumped: there is no user folder");
		return;
	}
	for (uint32_t i = 0; i < files.Count; ++i)
	{
		const char* fileName = Text(files.Data[i]);
		// A file that is listed but cannot be found is passed over without a message. The read
		// below uses the same last number as this check, so both ask the same question.
		if (!streams->FileExistsS(fileName, 3))
			continue;
		// These starting values mark a failed read. A length of 0 is not a failure: it gives an
		// empty file. The buffer belongs to this function once filled, so each way out of the loop
		// body has to delete it.
		char* contents = nullptr;
		int length = -1;
		streams->ReadContentsAllocChar(fileName, contents, length, 3, false);
		if (contents == nullptr || length < 0)
		{
			delete[] contents;
			continue;
		}
		const NString path = englishFolder + fileName;
		// A name too short for an extension is used whole.
		const int nameLength = static_cast<int>(std::strlen(fileName));
		// The last four characters are dropped for display, so "Menu.txt" is shown as "Menu". The
		// precision in "%.*s" does the cutting and the name itself stays whole.
		const int shownLength = nameLength >= 4 ? nameLength - 4 : nameLength;
		// Binary mode keeps the bytes as they were read; text mode would alter line ends on
		// Windows.
		FILE* out = std::fopen(Text(path), "wb");
		if (out == nullptr)
		{
			Console.ConsoleLogf("String table \"%.*s\" not dumped: %s cannot be written", shownLength, fileName,
			                    Text(path));
			delete[] contents;
			continue;
		}
		const bool written = std::fwrite(contents, 1, static_cast<size_t>(length), out) == static_cast<size_t>(length);
		// Buffered data may reach the disk only on closing, so a full disk can show up here after
		// a write that seemed complete. The file is closed whatever the write returned, and
		// success needs both.
		const bool closed = std::fclose(out) == 0;
		delete[] contents;
		if (written && closed)
			Console.ConsoleLogf("String table \"%.*s\" dumped to %s", shownLength, fileName, Text(path));
		else
			Console.ConsoleLogf("String table \"%.*s\" not dumped: writing %s failed", shownLength, fileName,
			                    Text(path));
	}
}
