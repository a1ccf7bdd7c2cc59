#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/TestSupport.h"

// Fixtures of the patcher's run tests: the loopback patch server, patch lists, the programs' runs and the
// console the native program prints when it ends.
namespace patchertest
{

// The user name and password the patcher rebuilds, which the server expects.
extern const char* const Credentials;

// PatchServer.py on 127.0.0.1 at the build's test port, serving the folder's files with the given modes
// (a JSON object by remote name); stopped (by its process id) when the object goes. The constructor
// waits until the server says it listens and its port answers; when it does not, Running() is false and
// a test failure says which it was.
class PatchServer
{
public:
	PatchServer(const std::string& folder, const std::string& modes);
	~PatchServer();
	PatchServer(const PatchServer&) = delete;
	PatchServer& operator=(const PatchServer&) = delete;

	bool Running() const { return bRunning; }
	// One entry per request received, in order: path, referer, authorization and range.
	struct Request
	{
		std::string Path;
		std::string Referer;
		std::string Authorization;
		std::string Range;
	};
	std::vector<Request> Requests() const;

private:
	testsupport::TempDir Work;
	pid_t Pid = -1;
	bool bRunning = false;
};

// One patch list entry; an empty text leaves the attribute out.
struct FileEntry
{
	std::string Local;
	std::string Remote;
	std::string Checksum;
};
// A patch list: one patchinfo element and the entries.
std::string PatchList(const std::string& exe, const std::string& remotePath, const std::string& localPath,
                      const std::vector<FileEntry>& files);

// "%08x" of the XOR of the bytes' 32-bit little-endian words, the patcher's checksum.
std::string Checksum(const std::string& bytes);
// Bytes of every value, so a shifted or cut copy cannot pass.
std::string Pattern(int size, int seed);

// A download of "p1/a.bin" that fails: the server's modes (null: no server at all) and the status text
// the patcher then shows for the file. An HTTP error status, and a refused connection.
struct FailedDownload
{
	const char* Name;
	const char* Modes;
	std::string Why;
};
std::vector<FailedDownload> FailedDownloads();

// A finished run: its standard output and exit status.
struct RunResult
{
	std::string Output;
	int Status = -1;
};
// Runs command with the extra environment (name=value texts) and waits for it (bounded by seconds; a run
// still going then is stopped by its id). Standard error goes with standard output.
RunResult Run(const std::vector<std::string>& command, const std::vector<std::string>& environment,
              double seconds = 60.0);
// Starts a program in the background with its output thrown away; returns its id.
pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment);
// Waits for a started program (bounded); false when it is still running then.
bool WaitFor(pid_t pid, double seconds);

// The native console dump: the rows' texts and attributes, and the transcript of everything written.
struct Console
{
	std::map<int, std::string> Rows;
	std::map<int, std::string> Attributes;
	std::vector<std::string> Transcript;

	// A row's text without trailing blanks; empty for a blank row.
	std::string Row(int row) const;
	// The attribute of the cell at column of row; -1 past the row's text.
	int AttributeAt(int row, int column) const;
	// The attribute of the first cell of row whose text begins text; -1 when the row lacks it.
	int AttributeOf(int row, const std::string& text) const;
	// Whether the transcript holds a line containing text.
	bool Wrote(const std::string& text) const;
	// The transcript's position of the first line containing text at or after from; -1 when none.
	int Find(const std::string& text, int from = 0) const;
};
Console ParseConsole(const std::string& output);

} // namespace patchertest
