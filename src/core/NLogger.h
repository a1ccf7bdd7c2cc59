#pragma once

#include <string>

class NMutex;

// The engine's diagnostic log: each message becomes one line "%010.4f: " (gTimer seconds),
// the message bytes and "\r\n", written to "Log.txt" in the user's logs folder and to standard
// output. The file is truncated by the first write of a run and appended to afterwards; it is
// opened and closed on every line, so it is complete on disk after each one.
//
// The logger decides nothing about the file: callers test NCore::DoLogging and then hand the same
// message to SafeWrite and OutWrite. A program may install a console filter so that standard output
// carries only the lines its user needs while the file keeps every line; without one (the default)
// standard output repeats the file. Any thread may log; one mutex keeps each line whole.
class NLogger
{
public:
	// Answers whether a line (the message as given, without its time stamp) goes to standard output.
	using ConsoleFilter = bool (*)(const char* message);

	// Works out the logs folder (creating it) and creates the mutex.
	NLogger();
	~NLogger();
	NLogger(const NLogger&) = delete;
	NLogger& operator=(const NLogger&) = delete;

	// The logger, created on first use.
	static NLogger* GetInstance();
	// Deletes the logger when it exists; a later GetInstance makes a new one (whose first line
	// truncates the file again).
	static void DestroyInstance();

	// Appends one line to the log file; writes nothing when the file does not open. Returns true.
	bool SafeWrite(const char* message);
	// Writes the same line to standard output, unless the console filter turns it away; the message
	// is not a format. Returns true.
	bool OutWrite(const char* message);
	// Installs the console filter; null lets every line through. Any thread.
	void SetConsoleFilter(ConsoleFilter filter);
	// Installs the test of the lines that still reach standard output while logging is switched off
	// (errors a user must see whatever the settings say); the log file gets none of them. Null, the
	// default, lets none through. Any thread.
	void SetUnloggedFilter(ConsoleFilter filter);
	// Whether an unlogged filter is installed.
	bool HasUnloggedFilter();
	// A line logged while logging is off: written to standard output, stamped as every line, when the
	// unlogged filter accepts it. Returns true.
	bool OutWriteUnlogged(const char* message);
	// Called at shutdown; no file is held open, so later writes still reach the file.
	void ShutDown();

	// The full path of "Log.txt" as last found; empty when the user folder was never available.
	// Main thread only.
	const std::string& GetLogPath() const { return LogPath; }

	static NLogger* Instance;

private:
	// Finds the logs folder (creating missing folders) and the log file's path in it.
	void UpdateLogPath();
	// Writes the stamped line to file; the caller holds the mutex.
	void WriteLine(void* file, const char* message);

	bool bFirstWriteDone = false;
	ConsoleFilter Filter = nullptr;
	ConsoleFilter UnloggedFilter = nullptr;
	NMutex* Mutex = nullptr;
	std::string LogPath;
};
