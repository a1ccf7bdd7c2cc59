// The patcher's stand-in services on Linux, for the tests: a console of cells in memory that is printed
// when the run ends, processes from /proc, posix_spawn for the shell and rename for the move.
#include "WexfoldPlatform.h"

#include <dirent.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace
{
// The screen buffer: 80 columns as a Windows console has by default, and rows enough for 140 files.
constexpr int GridWidth = 80;
constexpr int GridHeight = 300;
constexpr uint16_t DefaultAttributes = 0x07;

struct NCell
{
	char Character = 0;
	uint16_t Attributes = 0;
};

struct NGrid
{
	std::vector<NCell> Cells = std::vector<NCell>(GridWidth * GridHeight);
	int Column = 0;
	int Row = 0;
	uint16_t Attributes = DefaultAttributes;
	// Every text written, in order: what a console that is not redrawn would show.
	std::string Transcript;
};

NGrid& Grid()
{
	static NGrid grid;
	return grid;
}

// The program path a /proc entry's "exe" link names, or empty when it cannot be read (another user's
// process, a kernel thread or a process that has ended).
std::string ExecutablePath(uint32_t id)
{
	char link[64];
	std::snprintf(link, sizeof(link), "/proc/%u/exe", id);
	char target[4096];
	const ssize_t length = readlink(link, target, sizeof(target) - 1);
	return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}
} // namespace

namespace WexfoldPlatform
{

bool GetConsoleInfo(ConsoleInfo& info)
{
	info.Width = GridWidth;
	info.Height = GridHeight;
	info.Attributes = Grid().Attributes;
	return true;
}

void BlankRows(int row, int count)
{
	for (int r = row; r < row + count; ++r)
		if (r >= 0 && r < GridHeight)
			for (int c = 0; c < GridWidth; ++c)
				Grid().Cells[r * GridWidth + c] = NCell();
}

void SetCursor(int column, int row)
{
	if (column < 0 || column >= GridWidth || row < 0 || row >= GridHeight)
		return;
	Grid().Column = column;
	Grid().Row = row;
}

void SetAttributes(uint16_t attributes)
{
	Grid().Attributes = attributes;
}

void Write(const char* text)
{
	NGrid& grid = Grid();
	grid.Transcript += text;
	for (const char* c = text; *c != 0; ++c)
	{
		if (*c == '\n')
		{
			grid.Column = 0;
			++grid.Row;
			continue;
		}
		if (grid.Column >= GridWidth)
		{
			grid.Column = 0;
			++grid.Row;
		}
		// Past the last row the text is lost, as a full buffer's would scroll away.
		if (grid.Row >= GridHeight)
			return;
		grid.Cells[grid.Row * GridWidth + grid.Column] = {*c, grid.Attributes};
		++grid.Column;
	}
}

std::string GetProgramFolder()
{
	const std::string path = ExecutablePath(static_cast<uint32_t>(getpid()));
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SetCurrentFolder(const char* folder)
{
	return folder != nullptr && folder[0] != 0 && chdir(folder) == 0;
}

char GetFolderSeparator()
{
	return '/';
}

bool MoveIntoPlace(const char* source, const char* destination)
{
	// rename replaces a file in one step and refuses a folder in the destination's place.
	return std::rename(source, destination) == 0;
}

void ListProcesses(NUtilVector<uint32_t>& ids)
{
	DIR* proc = opendir("/proc");
	if (proc == nullptr)
		return;
	while (dirent* entry = readdir(proc))
	{
		char* end = nullptr;
		const unsigned long id = std::strtoul(entry->d_name, &end, 10);
		if (end != entry->d_name && *end == 0 && ids.Count < 1024)
			ids.push(static_cast<uint32_t>(id));
	}
	closedir(proc);
}

bool GetProcessModuleName(uint32_t id, std::string& name)
{
	const std::string path = ExecutablePath(id);
	if (path.empty())
		return false;
	name = path.substr(path.rfind('/') + 1);
	return true;
}

void WaitForProcess(uint32_t id)
{
	// Not our child: its end shows as its /proc entry losing the program (a zombie has none).
	while (!ExecutablePath(id).empty())
		usleep(20000);
}

void ShellOpen(const char* path)
{
	if (path == nullptr)
		return;
	std::string program = path;
	if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
		program = program.substr(1, program.size() - 2);
	if (program.empty())
		return;
	char* argv[] = {program.data(), nullptr};
	pid_t child = 0;
	(void)posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
}

void Sleep(uint32_t milliseconds)
{
	usleep(milliseconds * 1000);
}

void Finish()
{
	// The console as it stands: per row that holds text, "T<row>|" and its text (blank cells as spaces),
	// then "A<row>|" and two hexadecimal digits of attributes per cell, up to the row's last character;
	// then every line of the transcript after "W|".
	const NGrid& grid = Grid();
	for (int r = 0; r < GridHeight; ++r)
	{
		int last = -1;
		for (int c = 0; c < GridWidth; ++c)
			if (grid.Cells[r * GridWidth + c].Character != 0)
				last = c;
		if (last < 0)
			continue;
		std::string text;
		std::string attributes;
		for (int c = 0; c <= last; ++c)
		{
			const NCell& cell = grid.Cells[r * GridWidth + c];
			text += cell.Character != 0 ? cell.Character : ' ';
			char hex[4];
			std::snprintf(hex, sizeof(hex), "%02x", cell.Attributes & 0xFF);
			attributes += hex;
		}
		std::printf("T%03d|%s\nA%03d|%s\n", r, text.c_str(), r, attributes.c_str());
	}
	size_t start = 0;
	while (start < grid.Transcript.size())
	{
		size_t end = grid.Transcript.find('\n', start);
		if (end == std::string::npos)
			end = grid.Transcript.size();
		std::printf("W|%s\n", grid.Transcript.substr(start, end - start).c_str());
		start = end + 1;
	}
	std::fflush(stdout);
}

} // namespace WexfoldPlatform
