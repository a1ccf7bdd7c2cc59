#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// The operating-system services of the core: locks, threads, the clock and the system's error texts.
// One source implements them per platform (NPlatform_SDL.cpp over SDL and POSIX, NPlatform_Win32.cpp
// over Win32), chosen by the build; nothing else in the engine names a platform's lock or thread.

// A non-recursive lock. It is constant-initialised (usable as a static before main) and makes its
// system object on first use, so a static lock needs no start-up order.
class NMutex
{
public:
	constexpr NMutex() = default;
	// Frees the system object; no thread may hold or wait for the lock.
	~NMutex();
	NMutex(const NMutex&) = delete;
	NMutex& operator=(const NMutex&) = delete;

	// Waits until the calling thread holds the lock.
	void Lock();
	// Takes the lock if no thread holds it; false, without waiting, if one does.
	bool TryLock();
	void Unlock();

private:
	// The system object, made once: the first thread to store one wins, the others free theirs.
	void* Get();
	std::atomic<void*> Impl{nullptr};
};

// Holds a lock for the scope.
class NMutexLock
{
public:
	explicit NMutexLock(NMutex& mutex) : Mutex(mutex) { Mutex.Lock(); }
	~NMutexLock() { Mutex.Unlock(); }
	NMutexLock(const NMutexLock&) = delete;
	NMutexLock& operator=(const NMutexLock&) = delete;

private:
	NMutex& Mutex;
};

// A running thread, as the platform knows it. Wait for it or detach it exactly once.
struct NThread;

// Starts function(data) on a new thread; name is the system's name of the thread (may be cut). Null
// when no thread could be made.
NThread* NThreadCreate(int (*function)(void*), void* data, const char* name);
// Waits until the thread has returned and frees its handle; returns its result (0 for null).
int NThreadWait(NThread* thread);
// Lets the thread end on its own and frees its handle.
void NThreadDetach(NThread* thread);
// The kernel id of the calling thread: 32 bits, unique among live threads.
uint32_t NThreadCurrentID();
// Gives the rest of the calling thread's time slice away.
void NThreadYield();
// Sleeps the calling thread for at least milliseconds.
void NThreadSleep(uint32_t milliseconds);

// The monotonic high-resolution counter and its counts per second.
uint64_t NClockCounter();
uint64_t NClockFrequency();

// The system's message for an error code of its file functions (2: a missing file), without a final
// line end.
std::string NSystemErrorText(int code);
