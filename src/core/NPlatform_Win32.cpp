// The core's platform services on Windows: Win32 critical sections, threads, the performance counter,
// the documents folder and the system's message box. Console programs only: no SDL.
#include "core/NPlatform.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdio>

#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "core/NPrefPath.h"

NMutex::~NMutex()
{
	// Null when the lock was never used, in which case there is no section to delete.
	if (CRITICAL_SECTION* section = static_cast<CRITICAL_SECTION*>(Impl.load()))
	{
		DeleteCriticalSection(section);
		delete section;
	}
}

void* NMutex::Get()
{
	void* impl = Impl.load(std::memory_order_acquire);
	if (impl != nullptr)
		return impl;
	CRITICAL_SECTION* made = new CRITICAL_SECTION;
	// Initialised before the exchange publishes it, so no other thread can enter a section that is
	// not ready.
	InitializeCriticalSection(made);
	void* expected = nullptr;
	if (Impl.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
		return made;
	// Another thread stored its section first. This one was never visible to others, so it can be
	// deleted at once, and expected now holds the winner.
	DeleteCriticalSection(made);
	delete made;
	return expected;
}

void NMutex::Lock()
{
	// A critical section lets its owner enter again, so a nested Lock does not block here. Shared
	// code must still treat the lock as non-recursive, since the std::mutex of the SDL build is.
	EnterCriticalSection(static_cast<CRITICAL_SECTION*>(Get()));
}

bool NMutex::TryLock()
{
	return TryEnterCriticalSection(static_cast<CRITICAL_SECTION*>(Get())) != 0;
}

void NMutex::Unlock()
{
	LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(Get()));
}

namespace
{
// What the new thread runs; freed by the thread once it has taken the function and its data.
struct NThreadStartInfo
{
	int (*Function)(void*);
	void* Data;
};

DWORD WINAPI ThreadEntry(LPVOID parameter)
{
	// Copied and freed before the call, so the block is released even if the function runs until
	// the program ends.
	NThreadStartInfo info = *static_cast<NThreadStartInfo*>(parameter);
	delete static_cast<NThreadStartInfo*>(parameter);
	// The result travels as the exit code: -1 becomes 4294967295 and NThreadWait casts it back to
	// -1.
	return static_cast<DWORD>(info.Function(info.Data));
}
} // namespace

NThread* NThreadCreate(int (*function)(void*), void* data, const char*)
{
	NThreadStartInfo* info = new NThreadStartInfo{function, data};
	HANDLE thread = CreateThread(nullptr, 0, &ThreadEntry, info, 0, nullptr);
	if (thread == nullptr)
	{
		// ThreadEntry will never run to free the block, so it is freed here.
		delete info;
		return nullptr;
	}
	return reinterpret_cast<NThread*>(thread);
}

int NThreadWait(NThread* thread)
{
	if (thread == nullptr)
		return 0;
	HANDLE handle = reinterpret_cast<HANDLE>(thread);
	// The exit code is the function's result only once the thread has ended, so the wait comes
	// before reading it.
	WaitForSingleObject(handle, INFINITE);
	DWORD result = 0;
	GetExitCodeThread(handle, &result);
	CloseHandle(handle);
	return static_cast<int>(result);
}

void NThreadDetach(NThread* thread)
{
	// Closing the handle does not stop the thread; it only gives up the means to wait for it.
	if (thread != nullptr)
		CloseHandle(reinterpret_cast<HANDLE>(thread));
}

uint32_t NThreadCurrentID()
{
	return static_cast<uint32_t>(GetCurrentThreadId());
}

void NThreadYield()
{
	Sleep(0);
}

void NThreadSleep(uint32_t milliseconds)
{
	Sleep(milliseconds);
}

uint64_t NClockCounter()
{
	LARGE_INTEGER count;
	QueryPerformanceCounter(&count);
	return static_cast<uint64_t>(count.QuadPart);
}

uint64_t NClockFrequency()
{
	LARGE_INTEGER frequency;
	QueryPerformanceFrequency(&frequency);
	return static_cast<uint64_t>(frequency.QuadPart);
}

std::string NSystemErrorText(int code)
{
	char* text = nullptr;
	// With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
	// pointer, hence the LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 alone, as
	// no arguments are passed.
	const DWORD length =
	    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	                   nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
	// A code without a message gives length 0 and so an empty string.
	std::string out = length > 0 && text != nullptr ? std::string(text, length) : std::string();
	LocalFree(text);
	while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
		out.pop_back();
	return out;
}

// The user's documents folder, then the settings' subfolder ("My Games\") and the application's folder,
// each level created when missing.
bool GetPrefPath(const char* application, std::string& out)
{
	out.clear();
	NCore* core = NCore::GetInstance();
	if (core == nullptr || application == nullptr)
		return false;
	char documents[MAX_PATH] = {};
	if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, documents)))
		return false;
	out = documents;
	if (!out.empty() && out.back() != '\\')
		out += '\\';
	// The order matters, because CreateFolder makes one level at a time and the application's
	// folder lies inside the subfolder. A null or empty level is skipped.
	for (const char* level : {core->GetLocalAppDataSubfolderName(), application})
	{
		if (level == nullptr || level[0] == 0)
			continue;
		out += level;
		if (out.back() != '\\')
			out += '\\';
		// The result is ignored because an existing folder also gives -1.
		CreateFolder(out.c_str());
	}
	return true;
}

int CreateFolder(const char* path)
{
	if (path == nullptr || path[0] == 0)
		return -1;
	// Turns the Win32 success flag into the 0 or -1 that mkdir returns on the other platform.
	return CreateDirectoryA(path, nullptr) ? 0 : -1;
}

void NMessageBox::ShowSystem(const char* message, const char* title, int style)
{
	UINT flags = MB_OK;
	switch (style)
	{
	case NMessageBoxStyle_Error:
		flags |= MB_ICONERROR;
		break;
	case NMessageBoxStyle_Warning:
		flags |= MB_ICONWARNING;
		break;
	case NMessageBoxStyle_Information:
		flags |= MB_ICONINFORMATION;
		break;
	default:
		break;
	}
	MessageBoxA(nullptr, message, title, flags);
}
