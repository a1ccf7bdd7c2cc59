// The program's start-up against a bare GL window's, as whole processes. Run it under an X server
// (Xvfb; with LIBGL_ALWAYS_SOFTWARE=1 the GL is Mesa's llvmpipe):
// - BM_StartupInTurn: "tavrin --frames 1" (configuration and string tables, the window, renderer,
//   audio, input and the engine's and the game's assets, the first frame, then the ordered shutdown)
//   and "tavrin_bare_window" (an SDL window with a GL context, one cleared frame, quit) started in
//   turn, so both see the same load; its "ratio" counter is the program's time over the bare
//   window's (the aim is 2 or less).
// - BM_StartupSameWindowInTurn: the same, with both opening the same kind of window: /0 the program's
//   default (a borderless window as large as the desktop) against "tavrin_bare_window fullscreen",
//   /1 both a 1280 x 720 window (the program's "Config.ini" asks for it). Entering and leaving the
//   desktop-sized state costs any SDL program the same waits on an X server without a window manager,
//   which the bare window of BM_StartupInTurn never pays.
// Both are found beside this program and run with the per-user folder in a temporary folder (the
// program writes its settings there), standard output and error discarded. SDL_AUDIODRIVER is "dummy"
// unless the caller set it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

std::filesystem::path ProgramFolder()
{
	std::error_code error;
	const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::filesystem::current_path() : self.parent_path();
}

// Runs the program to its end with output discarded; its exit status, or -1 when it did not start.
int Run(const std::vector<std::string>& arguments)
{
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	pid_t child = 0;
	const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	if (started != 0)
		return -1;
	int status = 0;
	if (waitpid(child, &status, 0) != child)
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A per-user folder of the run's own, removed at the end.
class TempDataHome
{
public:
	TempDataHome()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "tavrin_startup_XXXXXX").string();
		if (mkdtemp(pattern.data()) != nullptr)
			Folder = pattern;
		setenv("XDG_DATA_HOME", Folder.c_str(), 1);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
	}
	~TempDataHome()
	{
		std::error_code error;
		if (!Folder.empty())
			std::filesystem::remove_all(Folder, error);
	}

	std::string Folder;
};

// The program and the bare window in turn, timed apart; counters: each one's time and the ratio.
void InTurn(benchmark::State& state, const std::vector<std::string>& game, const std::vector<std::string>& bare)
{
	using Clock = std::chrono::steady_clock;
	// A first run of each writes the default settings and warms the file cache; it is not counted.
	if (Run(game) != 0 || Run(bare) != 0)
	{
		state.SkipWithError("tavrin or tavrin_bare_window did not run to a clean end (is there an X display?)");
		return;
	}
	double gameSeconds = 0.0, bareSeconds = 0.0;
	for (auto _ : state)
	{
		const Clock::time_point start = Clock::now();
		const int gameStatus = Run(game);
		const Clock::time_point between = Clock::now();
		const int bareStatus = Run(bare);
		const Clock::time_point end = Clock::now();
		if (gameStatus != 0 || bareStatus != 0)
		{
			state.SkipWithError("a run did not end cleanly");
			return;
		}
		gameSeconds += std::chrono::duration<double>(between - start).count();
		bareSeconds += std::chrono::duration<double>(end - between).count();
	}
	const double runs = static_cast<double>(state.iterations());
	state.counters["tavrin_ms"] = gameSeconds / runs * 1e3;
	state.counters["bare_ms"] = bareSeconds / runs * 1e3;
	state.counters["ratio"] = bareSeconds > 0.0 ? gameSeconds / bareSeconds : 0.0;
}

void BM_StartupInTurn(benchmark::State& state)
{
	TempDataHome home;
	const std::filesystem::path folder = ProgramFolder();
	InTurn(state, {(folder / "tavrin").string(), "--frames", "1"}, {(folder / "tavrin_bare_window").string()});
}

void BM_StartupSameWindowInTurn(benchmark::State& state)
{
	const bool windowed = state.range(0) == 1;
	TempDataHome home;
	if (windowed)
	{
		const std::filesystem::path config =
		    std::filesystem::path(home.Folder) / "Drellwick Games" / "Varnholt Selvane" / "Config";
		std::error_code error;
		std::filesystem::create_directories(config, error);
		std::ofstream(config / "Config.ini")
		    << "[Video]\nFullscreen: false\nWidthWindowed: 1280\nHeightWindowed: 720\n";
	}
	const std::filesystem::path folder = ProgramFolder();
	std::vector<std::string> bare = {(folder / "tavrin_bare_window").string()};
	if (!windowed)
		bare.push_back("fullscreen");
	InTurn(state, {(folder / "tavrin").string(), "--frames", "1"}, bare);
}

} // namespace

BENCHMARK(BM_StartupInTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartupSameWindowInTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

BENCHMARK_MAIN();
