#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"

class NMutex;
struct NThread;

// One tagged thread, owned by the tagger (the main tag) or by the thread's wrapper (workers).
struct NThreadTag
{
	// The kernel thread id: 32 bits wide and unique among live threads.
	uint32_t ID = 0;
	// Null for the main thread's tag.
	NThread* Thread = nullptr;
	int (*Function)(void*) = nullptr;
	void* UserData = nullptr;
	// "%s [%d]": the given name and the id, cut to fit.
	char Name[64] = {};
};

// The registry of the engine's own threads. Every worker thread is started through it and keeps
// a tag until its function returns, so threads can be named, listed, and waited for at shutdown.
// Every read and write of the map and the tags happens under hTaggerMutex, which is created once
// and never destroyed, so thread wrappers still finishing after the tagger is gone stay safe.
class NThreadTagger
{
public:
	// Tags the calling thread as the main thread.
	NThreadTagger();
	// Removes and frees the main tag and empties the map; tags of workers still running are
	// freed by their own wrappers.
	~NThreadTagger();
	NThreadTagger(const NThreadTagger&) = delete;
	NThreadTagger& operator=(const NThreadTagger&) = delete;

	// The tagger, created on first use (from the main thread).
	static NThreadTagger* GetInstance();
	// Deletes the tagger (nothing when there is none); the next GetInstance makes a new one.
	static void DestroyInstance();

	// Tags the current thread as "Main Thread" and keeps it as the main tag.
	void TagMainThread();
	// Removes and frees the main tag; afterwards there is none.
	void UntagMainThread();

	// Starts function(data) on a new thread named name ("Unnamed Thread" when null); its tag is
	// registered before the function runs and removed when it returns. Returns the platform
	// thread handle (the caller waits for it with NThreadWait or detaches it with NThreadDetach), or
	// null when no thread could be made.
	NThread* CreateTaggedThread(int (*function)(void*), void* data, const char* name);

	// Whether id (0: the current thread) is the main tag's id; false when there is no main tag.
	bool IsMainThread(uint32_t id = 0);
	// Tags in the map, the main one included.
	int GetThreadCount();
	// False when no tagger exists; else whether more than one tag is registered.
	static bool ThreadsAreActive();
	// The tag name of id (0: the current thread), hashed case-insensitively; gNullStr for an
	// untagged thread.
	NHashedString GetThreadName(uint32_t id = 0);
	// Every tag in ascending id order: its name, " (MAIN)", " (CURRENT)" as they apply, "\n".
	NString GetDebugThreadDetails();
	// "Thread tagger:" and "\n" + name per tag in ascending id order, or "Thread tagger: Shut
	// down." when no tagger exists; a new 512-byte array the caller frees with delete[].
	static char* AllocThreadDetails();

	// The kernel id of the calling thread.
	static uint32_t GetCurrentThreadID();

	NUtilMap<NThreadTag*, uint32_t> Tags;
	NThreadTag* MainTag = nullptr;

	static NThreadTagger* Instance;
	static NMutex* hTaggerMutex;
	// The platform name of the thread being created: "%s [Qesk %d]" with the name and 0.
	static char PreName[256];
};
