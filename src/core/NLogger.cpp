#include "core/NLogger.h"

#include <cstdio>

#include "core/NCore.h"
#include "core/NPlatform.h"
#include "core/NPrefPath.h"
#include "core/NString.h"
#include "core/NTimer.h"

NLogger* NLogger::Instance = nullptr;

NLogger::NLogger()
{
	UpdateLogPath();
	Mutex = new NMutex();
}

void NLogger::UpdateLogPath()
{
	// The path is held in a growing string: a deep user folder must not overrun a fixed buffer.
	// Late in shutdown the settings may be gone; the last path found is kept then.
	NCore* core = NCore::GetInstance();
	std::string folder;
	if (core == nullptr || !GetPrefPath(core->GetLocalAppDataPathName(), folder))
		return;
	const char* logs = core->GetLogsFolderName();
	if (logs != nullptr)
		folder += logs;
	CreateFolder(folder.c_str());
	LogPath = folder + "Log.txt";
}

NLogger::~NLogger()
{
	if (Instance == this)
		Instance = nullptr;
	delete Mutex;
}

NLogger* NLogger::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NLogger();
	return Instance;
}

void NLogger::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NLogger::WriteLine(void* file, const char* message)
{
	FILE* out = static_cast<FILE*>(file);
	std::fprintf(out, "%010.4f: ", static_cast<double>(gTimer->getAbsoluteTime()));
	if (message != nullptr)
		std::fwrite(message, 1, static_cast<size_t>(NString::StrLen(message)), out);
	std::fwrite("\r\n", 1, 2, out);
}

bool NLogger::SafeWrite(const char* message)
{
	Mutex->Lock();
	// Found again on every line, so folders removed since the last line are made again.
	UpdateLogPath();
	if (!LogPath.empty())
	{
		// The first attempt of the run truncates, whether or not the file opens.
		FILE* file = std::fopen(LogPath.c_str(), bFirstWriteDone ? "ab" : "wb");
		bFirstWriteDone = true;
		if (file != nullptr)
		{
			WriteLine(file, message);
			std::fclose(file);
		}
	}
	else
	{
		bFirstWriteDone = true;
	}
	Mutex->Unlock();
	return true;
}

bool NLogger::OutWrite(const char* message)
{
	Mutex->Lock();
	if (Filter == nullptr || Filter(message != nullptr ? message : ""))
	{
		WriteLine(stdout, message);
		std::fflush(stdout);
	}
	Mutex->Unlock();
	return true;
}

void NLogger::SetConsoleFilter(ConsoleFilter filter)
{
	Mutex->Lock();
	Filter = filter;
	Mutex->Unlock();
}

void NLogger::SetUnloggedFilter(ConsoleFilter filter)
{
	Mutex->Lock();
	UnloggedFilter = filter;
	Mutex->Unlock();
}

bool NLogger::HasUnloggedFilter()
{
	Mutex->Lock();
	const bool installed = UnloggedFilter != nullptr;
	Mutex->Unlock();
	return installed;
}

bool NLogger::OutWriteUnlogged(const char* message)
{
	Mutex->Lock();
	if (UnloggedFilter != nullptr && UnloggedFilter(message != nullptr ? message : ""))
	{
		WriteLine(stdout, message);
		std::fflush(stdout);
	}
	Mutex->Unlock();
	return true;
}

void NLogger::ShutDown()
{
	// No file is held open between writes: nothing to close.
}
