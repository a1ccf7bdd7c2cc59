// The core's platform services on Linux: SDL threads and clock, the C++ library's lock, POSIX folders.
#include "core/NPlatform.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include <SDL.h>

#include "core/NCore.h"
#include "core/NMessageBox.h"
#include "core/NPrefPath.h"

NMutex::~NMutex()
{
	// A lock that was never used still holds null, and deleting null does nothing.
	delete static_cast<std::mutex*>(Impl.load());
}

void* NMutex::Get()
{
	// Acquire pairs with the release in the exchange below, so a thread that sees the pointer also
	// sees the constructed mutex.
	void* impl = Impl.load(std::memory_order_acquire);
	if (impl != nullptr)
		return impl;
	std::mutex* made = new std::mutex();
	void* expected = nullptr;
	if (Impl.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
		return made;
	delete made;
	// The failed exchange has put the winning thread's pointer into expected, so every caller ends
	// up with the same mutex.
	return expected;
}

void NMutex::Lock()
{
	static_cast<std::mutex*>(Get())->lock();
}

bool NMutex::TryLock()
{
	return static_cast<std::mutex*>(Get())->try_lock();
}

void NMutex::Unlock()
{
	static_cast<std::mutex*>(Get())->unlock();
}

NThread* NThreadCreate(int (*function)(void*), void* data, const char* name)
{
	// NThread is only an opaque name for SDL_Thread here; waiting and detaching cast it back.
	return reinterpret_cast<NThread*>(SDL_CreateThread(function, name, data));
}

int NThreadWait(NThread* thread)
{
	// Stays 0 when there is no thread to wait for.
	int result = 0;
	if (thread != nullptr)
		SDL_WaitThread(reinterpret_cast<SDL_Thread*>(thread), &result);
	return result;
}

void NThreadDetach(NThread* thread)
{
	if (thread != nullptr)
		SDL_DetachThread(reinterpret_cast<SDL_Thread*>(thread));
}

uint32_t NThreadCurrentID()
{
	return static_cast<uint32_t>(syscall(SYS_gettid));
}

void NThreadYield()
{
	SDL_Delay(0);
}

void NThreadSleep(uint32_t milliseconds)
{
	SDL_Delay(milliseconds);
}

uint64_t NClockCounter()
{
	return SDL_GetPerformanceCounter();
}

uint64_t NClockFrequency()
{
	return SDL_GetPerformanceFrequency();
}

std::string NSystemErrorText(int code)
{
	return std::strerror(code);
}

bool GetPrefPath(const char* application, std::string& out)
{
	out.clear();
	// Threads that outlive the game (logging, HTTP) may get here after the settings are gone.
	NCore* core = NCore::GetInstance();
	if (core == nullptr || application == nullptr)
		return false;
	char* path = SDL_GetPrefPath(core->GetPublisherName(), application);
	if (path == nullptr)
		return false;
	// Copied before the buffer goes back to SDL, which allocated it.
	out = path;
	SDL_free(path);
	return !out.empty();
}

int CreateFolder(const char* path)
{
	if (path == nullptr || path[0] == 0)
		return -1;
	// Makes the last level only, so the parent folder must already exist.
	return mkdir(path, 0777);
}

void NMessageBox::ShowSystem(const char* message, const char* title, int style)
{
	// An unknown style leaves the flags at 0, which shows the box without an icon.
	Uint32 flags = 0;
	switch (style)
	{
	case NMessageBoxStyle_Error:
		flags = SDL_MESSAGEBOX_ERROR;
		break;
	case NMessageBoxStyle_Warning:
		flags = SDL_MESSAGEBOX_WARNING;
		break;
	case NMessageBoxStyle_Information:
		flags = SDL_MESSAGEBOX_INFORMATION;
		break;
	default:
		break;
	}
	// SDL takes the title before the message, the reverse of this function's order. The null
	// window leaves the box without a parent.
	SDL_ShowSimpleMessageBox(flags, title, message, nullptr);
}
