// The patcher's services on Windows: the console on standard output, processes through PSAPI, the
// shell and MoveFileEx.
#include "WexfoldPlatform.h"

#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace
{
HANDLE Output()
{
	return GetStdHandle(STD_OUTPUT_HANDLE);
}
} // namespace

namespace WexfoldPlatform
{

bool GetConsoleInfo(ConsoleInfo& info)
{
	CONSOLE_SCREEN_BUFFER_INFO buffer;
	// Fails when the output is redirected to a file or pipe; info is filled only after this check.
	if (!GetConsoleScreenBufferInfo(Output(), &buffer))
		return false;
	info.Width = buffer.dwSize.X;
	info.Height = buffer.dwSize.Y;
	info.Attributes = buffer.wAttributes;
	return true;
}

void BlankRows(int row, int count)
{
	ConsoleInfo info;
	if (!GetConsoleInfo(info) || row < 0 || count <= 0)
		return;
	// Pending text reaches the console before the cells it may overlap are blanked.
	std::fflush(stdout);
	// A fill runs on from the end of one row into the next, so two rows of an 80-column buffer
	// take 160 cells in one call.
	const DWORD cells = static_cast<DWORD>(info.Width) * static_cast<DWORD>(count);
	COORD start = {0, static_cast<SHORT>(row)};
	DWORD written = 0;
	FillConsoleOutputCharacterA(Output(), 0, cells, start, &written);
	FillConsoleOutputAttribute(Output(), 0, cells, start, &written);
}

void SetCursor(int column, int row)
{
	// Text still in the C library's buffer would otherwise come out at the new position.
	std::fflush(stdout);
	COORD position = {static_cast<SHORT>(column), static_cast<SHORT>(row)};
	SetConsoleCursorPosition(Output(), position);
}

void SetAttributes(uint16_t attributes)
{
	// Buffered text must reach the console first, or it would be shown in the new attributes.
	std::fflush(stdout);
	SetConsoleTextAttribute(Output(), attributes);
}

void Write(const char* text)
{
	std::fputs(text, stdout);
	std::fflush(stdout);
}

std::string GetProgramFolder()
{
	char path[MAX_PATH] = {};
	const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
	std::string folder(path, length);
	const size_t slash = folder.find_last_of("\\/");
	// The separator is kept: "C:\Game\a.exe" gives "C:\Game\", ready for a file name to be
	// appended.
	return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool SetCurrentFolder(const char* folder)
{
	return folder != nullptr && folder[0] != 0 && SetCurrentDirectoryA(folder) != 0;
}

char GetFolderSeparator()
{
	return '\\';
}

bool MoveIntoPlace(const char* source, const char* destination)
{
	// No copying is allowed here, so a destination on another volume makes the move fail.
	return MoveFileExA(source, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void ListProcesses(NUtilVector<uint32_t>& ids)
{
	DWORD listed[1024];
	DWORD bytes = 0;
	if (!EnumProcesses(listed, sizeof(listed), &bytes))
		return;
	// The call reports bytes, not ids: a full array is 4096 bytes, which gives 1024 ids.
	for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i)
		ids.push(listed[i]);
}

bool GetProcessModuleName(uint32_t id, std::string& name)
{
	// SYNCHRONIZE is asked for although only the name is read here: a process that could not be
	// waited for is then not reported either.
	HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
	if (process == nullptr)
		return false;
	char base[MAX_PATH] = {};
	const DWORD length = GetModuleBaseNameA(process, nullptr, base, MAX_PATH);
	CloseHandle(process);
	if (length == 0)
		return false;
	name.assign(base, length);
	return true;
}

void WaitForProcess(uint32_t id)
{
	// An id whose process has already gone cannot be opened, which counts as ended and returns at
	// once.
	HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
	if (process == nullptr)
		return;
	WaitForSingleObject(process, INFINITE);
	CloseHandle(process);
}

void ShellOpen(const char* path)
{
	ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// The leading :: in the body picks the Win32 function; without it this one would call itself for
// ever.
void Sleep(uint32_t milliseconds)
{
	::Sleep(milliseconds);
}

void Finish()
{
	std::fflush(stdout);
}

} // namespace WexfoldPlatform
