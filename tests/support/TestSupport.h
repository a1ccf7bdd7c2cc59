#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport
{

// One message box that a test's code asked for.
struct ShownBox
{
	std::string Message;
	std::string Title;
	int Style = 0;
};

// Message boxes recorded since the last ClearShownBoxes; every test executable routes
// NMessageBox through this recorder, so no test ever blocks on a modal box.
std::vector<ShownBox> ShownBoxes();
void ClearShownBoxes();

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir
{
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

	// The folder's path, without a trailing slash.
	const std::string& Path() const { return PathName; }
	// Path() + "/" + name.
	std::string File(const std::string& name) const;
	// Writes bytes to a file under the folder (creating its folders); returns its full path.
	std::string Write(const std::string& name, const std::string& bytes) const;

private:
	std::string PathName;
};

// A temporary folder set as XDG_DATA_HOME for the object's lifetime; the previous value is restored.
class TempDataHome : public TempDir
{
public:
	TempDataHome();
	~TempDataHome();

private:
	bool bHadOld = false;
	std::string OldValue;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Whether a path exists.
bool Exists(const std::string& path);
// The build folder the running test executable belongs to (the nearest folder above it holding a
// CMakeCache.txt) joined with `relative` ("Engine.npk", "tests/app/actors/fixtures"); the folder is found
// at run time, so no path of the checkout is compiled into a test and a clone in another folder reuses
// the compiler cache's objects. Aborts the test run with a message when the executable is outside a build.
std::string BuildPath(const std::string& relative);
// The checkout the build folder was configured from (its cache's CMAKE_HOME_DIRECTORY) joined with
// `relative` ("content/engine", "tests/render/fixtures").
std::string SourcePath(const std::string& relative);
// How long a test waits for a helper process it started (a server on loopback) to say it is ready: a
// machine with every core busy can take tens of seconds to start one, and the wait ends as soon as it is.
constexpr double HelperReadySeconds = 180.0;
// Waits until the output file of the helper process pid (its standard output) holds line, which the
// helper prints once it serves; returns "" then. Otherwise returns which of the two it was: the helper
// ended first (pid, reaped, becomes -1; its exit status and output are told), or it had not said it
// within seconds.
std::string WaitForReadyLine(pid_t& pid, const std::string& outputPath, const std::string& line,
                             double seconds = HelperReadySeconds);
// A pseudo-language copy of a string table: every value of a "key = value" line has its letters swapped
// for accented ones and is put between brackets ("Yes" becomes "[\xC5\xB6\xC3\xA9\xC5\xA1]", "[Ŷéš]");
// section headers, comments and keys stay.
std::string PseudoLocalize(const std::string& table);

} // namespace testsupport
