#pragma once

#include <cstdint>
#include <string>

#include "core/NUtilVector.h"

// The operating-system services of the patcher, behind one seam: WexfoldPlatform_Win32.cpp calls Win32
// (the Windows programs), WexfoldPlatform_Linux.cpp stands in with a console cell grid, /proc and
// posix_spawn so the same patcher builds natively for the tests.
namespace WexfoldPlatform
{

// The screen buffer of the console on standard output.
struct ConsoleInfo
{
	int Width = 0;
	int Height = 0;
	// The text attributes in use (foreground bits 0-3, background bits 4-7).
	uint16_t Attributes = 0;
};

// Fills info from the console; false (info unchanged) when standard output is no console.
bool GetConsoleInfo(ConsoleInfo& info);
// Writes blank cells (character 0, attribute 0) over count rows from row, the buffer's whole width.
void BlankRows(int row, int count);
// Puts the cursor at column, row; nothing when the position is outside the buffer.
void SetCursor(int column, int row);
// Sets the attributes of the text written next.
void SetAttributes(uint16_t attributes);
// Writes text at the cursor through the C standard output ('\n' ends a line).
void Write(const char* text);

// The folder of the running program, ending in a separator.
std::string GetProgramFolder();
// Makes folder the current folder; false when it cannot.
bool SetCurrentFolder(const char* folder);
// The separator of folder names in paths.
char GetFolderSeparator();
// Puts source in place of destination in one step (replacing it, written through); false when the
// destination cannot be replaced, which then stays as it was.
[[nodiscard]] bool MoveIntoPlace(const char* source, const char* destination);

// The ids of the running processes (room for 1024 per listing).
void ListProcesses(NUtilVector<uint32_t>& ids);
// Opens the process for waiting and reading and gives its main module's base name; false when it
// cannot be opened or has no module.
bool GetProcessModuleName(uint32_t id, std::string& name);
// Waits without a time limit until the process has ended.
void WaitForProcess(uint32_t id);
// Asks the shell to open path ("open", no parameters, no working folder, shown normally); the result
// is not reported.
void ShellOpen(const char* path);
// Sleeps the calling thread.
void Sleep(uint32_t milliseconds);
// Called once when the run ends, before the program returns.
void Finish();

} // namespace WexfoldPlatform
