/*
 * Gives tests a recorder for message boxes, temporary folders, file helpers, a wait for helper
 * processes, paths into the build and source trees, and a pseudo-translator for string tables. The
 * recorder's list is global and guarded by one mutex, so several threads can use it. TempDataHome
 * builds on TempDir and changes the process environment, so nested objects must end in the reverse
 * order of their creation. The folder lookup runs once and its result serves both path functions.
 */
#include "support/TestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/wait.h>

#include "core/NMessageBox.h"

namespace testsupport
{
namespace
{
std::mutex gBoxMutex;
std::vector<ShownBox> gBoxes;
} // namespace

// message and title must not be null, since both are copied into strings.
void RecordBox(const char* message, const char* title, int style)
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	gBoxes.push_back({message, title, style});
}

std::vector<ShownBox> ShownBoxes()
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	return gBoxes;
}

void ClearShownBoxes()
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	gBoxes.clear();
}

TempDir::TempDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
	// mkdtemp replaces the X's in pattern itself. On failure PathName stays empty, and the
	// destructor then removes nothing.
	if (mkdtemp(pattern.data()) != nullptr)
		PathName = pattern;
}

TempDir::~TempDir()
{
	if (!PathName.empty())
	{
		// The error_code form reports a failure through ec; an exception leaving a destructor
		// would end the process.
		std::error_code ec;
		std::filesystem::remove_all(PathName, ec);
	}
}

std::string TempDir::File(const std::string& name) const
{
	return PathName + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
	const std::string path = File(name);
	std::error_code ec;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return path;
}

TempDataHome::TempDataHome()
{
	if (const char* old = std::getenv("XDG_DATA_HOME"))
	{
		// Kept apart from the value, since a variable that was set to an empty text must come back
		// as set, not be unset.
		bHadOld = true;
		OldValue = old;
	}
	setenv("XDG_DATA_HOME", Path().c_str(), 1);
}

// Runs before the TempDir destructor, so the variable stops naming the folder before the folder is
// deleted.
TempDataHome::~TempDataHome()
{
	if (bHadOld)
		setenv("XDG_DATA_HOME", OldValue.c_str(), 1);
	else
		unsetenv("XDG_DATA_HOME");
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return {};
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
	std::error_code ec;
	return std::filesystem::exists(path, ec);
}

std::string WaitForReadyLine(pid_t& pid, const std::string& outputPath, const std::string& line, double seconds)
{
	if (pid <= 0)
		return "the helper process did not start";
	const auto start = std::chrono::steady_clock::now();
	for (;;)
	{
		if (ReadFile(outputPath).find(line) != std::string::npos)
			return "";
		int status = 0;
		// WNOHANG makes this a check without waiting. A match means the child has been reaped, so
		// pid is cleared to keep the caller from signalling or waiting for a number the system may
		// reuse.
		if (waitpid(pid, &status, WNOHANG) == pid)
		{
			pid = -1;
			// An ended helper serves nothing, whatever it said before it ended.
			std::ostringstream why;
			why << "the helper process ended before it said \"" << line << "\" (";
			if (WIFEXITED(status))
				why << "exit status " << WEXITSTATUS(status);
			else if (WIFSIGNALED(status))
				why << "signal " << WTERMSIG(status) << ", " << strsignal(WTERMSIG(status));
			why << "); its output:\n" << ReadFile(outputPath);
			return why.str();
		}
		const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		if (waited > seconds)
		{
			std::ostringstream why;
			why << "the helper process, still running, had not said \"" << line << "\" after " << seconds
			    << " s; its output:\n"
			    << ReadFile(outputPath);
			return why.str();
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

namespace
{
struct BuildFolders
{
	std::string Build;
	std::string Source;
};

// Looked up once per process: the executable's folder upwards to the build folder's cache, whose
// CMAKE_HOME_DIRECTORY line names the checkout.
const BuildFolders& Folders()
{
	static const BuildFolders folders = []
	{
		BuildFolders found;
		std::error_code ec;
		// If the link cannot be read, ec skips the loop and the empty result ends the run below.
		std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
		for (; !ec && !dir.empty(); dir = dir.parent_path())
		{
			const std::string cache = ReadFile((dir / "CMakeCache.txt").string());
			const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
			const size_t at = cache.find(key);
			if (at != std::string::npos)
			{
				const size_t end = cache.find('\n', at);
				found.Build = dir.string();
				found.Source = cache.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
				break;
			}
			// The parent of the root is the root itself, so without this break the walk would
			// never end.
			if (dir == dir.root_path())
				break;
		}
		if (found.Build.empty() || found.Source.empty())
		{
			std::fprintf(
			    stderr,
			    "test support: no CMakeCache.txt above the test executable; run the tests from their build folder\n");
			std::abort();
		}
		return found;
	}();
	return folders;
}
} // namespace

std::string BuildPath(const std::string& relative)
{
	return Folders().Build + "/" + relative;
}

std::string SourcePath(const std::string& relative)
{
	return Folders().Source + "/" + relative;
}

std::string PseudoLocalize(const std::string& table)
{
	// ASCII letters with an accented form in UTF-8; the others stay.
	static const char* const Accented[][2] = {
	    {"a", "\xC3\xA1"}, {"e", "\xC3\xA9"}, {"i", "\xC3\xAD"}, {"o", "\xC3\xB3"}, {"u", "\xC3\xBB"},
	    {"n", "\xC3\xB1"}, {"s", "\xC5\xA1"}, {"r", "\xC5\x95"}, {"t", "\xC5\xA3"}, {"Y", "\xC5\xB6"},
	    {"A", "\xC3\x81"}, {"E", "\xC3\x89"}, {"O", "\xC3\x93"}, {"S", "\xC5\xA0"}, {"R", "\xC5\x94"},
	};
	std::string out;
	size_t start = 0;
	while (start < table.size())
	{
		size_t end = table.find('\n', start);
		// end goes past the newline, so each line carries its own ending and untouched lines are
		// copied byte for byte.
		end = end == std::string::npos ? table.size() : end + 1;
		std::string line = table.substr(start, end - start);
		start = end;
		const size_t equals = line.find_first_of("=:");
		const bool entry = !line.empty() && line[0] != ';' && line[0] != '[' && equals != std::string::npos;
		if (!entry)
		{
			out += line;
			continue;
		}
		size_t valueStart = line.find_first_not_of(" \t", equals + 1);
		// Trailing blanks and the line ending, a carriage return included, stay outside the
		// brackets. For an empty value, as in "key =" and a newline, valueStart lands on the
		// newline and valueEnd on the equals sign, so the check below keeps the line whole.
		size_t valueEnd = line.find_last_not_of(" \t\r\n");
		// Glyph references keep their set and glyph names: such values stay whole.
		if (valueStart == std::string::npos || valueEnd == std::string::npos || valueEnd < valueStart ||
		    line.find("<img>") != std::string::npos)
		{
			out += line;
			continue;
		}
		std::string value = "[";
		for (size_t i = valueStart; i <= valueEnd; ++i)
		{
			// Works byte by byte: the bytes of a multi-byte UTF-8 character are all 0x80 or above,
			// match no ASCII letter and pass through unchanged.
			const char c = line[i];
			const char* replacement = nullptr;
			for (const auto& pair : Accented)
				if (pair[0][0] == c)
					replacement = pair[1];
			value += replacement != nullptr ? std::string(replacement) : std::string(1, c);
		}
		value += "]";
		out += line.substr(0, valueStart) + value + line.substr(valueEnd + 1);
	}
	return out;
}

} // namespace testsupport
