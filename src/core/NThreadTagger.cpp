#include "core/NThreadTagger.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

NThreadTagger* NThreadTagger::Instance = nullptr;
SDL_mutex* NThreadTagger::hTaggerMutex = nullptr;
char NThreadTagger::PreName[256] = {};

namespace
{
// What the creator hands its new thread: the tag to fill in and a semaphore to report that the
// thread's own id is in the tag. Lives on the creator's stack until the report.
struct NThreadStart
{
	NThreadTag* Tag;
	SDL_sem* Started;
};

void FormatTagName(NThreadTag* tag, const char* name)
{
	// snprintf cuts a long name to fit the tag's 64 bytes.
	std::snprintf(tag->Name, sizeof(tag->Name), "%s [%d]", name, static_cast<int>(tag->ID));
}

int TaggerWrapperThread(void* data)
{
	NThreadStart* start = static_cast<NThreadStart*>(data);
	NThreadTag* tag = start->Tag;
	tag->ID = NThreadTagger::GetCurrentThreadID();
	SDL_SemPost(start->Started);
	// start is gone from here on.

	// Wait until the creator has registered the tag.
	SDL_LockMutex(NThreadTagger::hTaggerMutex);
	SDL_UnlockMutex(NThreadTagger::hTaggerMutex);

	const int result = tag->Function(tag->UserData);

	// The mutex is never destroyed, so this is safe also after the tagger has gone; then the
	// tag is in no map and is only freed.
	SDL_LockMutex(NThreadTagger::hTaggerMutex);
	if (NThreadTagger* tagger = NThreadTagger::Instance)
	{
		NThreadTag** entry = tagger->Tags(tag->ID);
		if (entry != nullptr && *entry == tag)
			tagger->Tags.remove(tag->ID);
	}
	delete tag;
	SDL_UnlockMutex(NThreadTagger::hTaggerMutex);
	return result;
}
} // namespace

NThreadTagger::NThreadTagger()
{
	// Created once, from the main thread, and deliberately never destroyed.
	if (hTaggerMutex == nullptr)
		hTaggerMutex = SDL_CreateMutex();
	TagMainThread();
}

NThreadTagger::~NThreadTagger()
{
	SDL_LockMutex(hTaggerMutex);
	if (MainTag != nullptr)
	{
		Tags.remove(MainTag->ID);
		delete MainTag;
		MainTag = nullptr;
	}
	// Tags of workers still running belong to their wrappers, which free them.
	Tags.clear();
	if (Instance == this)
		Instance = nullptr;
	SDL_UnlockMutex(hTaggerMutex);
}

void NThreadTagger::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

NThreadTagger* NThreadTagger::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NThreadTagger();
	return Instance;
}

uint32_t NThreadTagger::GetCurrentThreadID()
{
	return static_cast<uint32_t>(syscall(SYS_gettid));
}

void NThreadTagger::TagMainThread()
{
	SDL_LockMutex(hTaggerMutex);
	NThreadTag* tag = new NThreadTag();
	tag->ID = GetCurrentThreadID();
	FormatTagName(tag, "Main Thread");
	Tags.insert(tag, tag->ID);
	MainTag = tag;
	SDL_UnlockMutex(hTaggerMutex);
}

void NThreadTagger::UntagMainThread()
{
	SDL_LockMutex(hTaggerMutex);
	if (MainTag != nullptr)
	{
		Tags.remove(MainTag->ID);
		delete MainTag;
		MainTag = nullptr;
	}
	SDL_UnlockMutex(hTaggerMutex);
}

SDL_Thread* NThreadTagger::CreateTaggedThread(int (*function)(void*), void* data, const char* name)
{
	if (name == nullptr)
		name = "Unnamed Thread";

	// Held until the tag is registered, so the new thread cannot run its function before.
	SDL_LockMutex(hTaggerMutex);
	NThreadTag* tag = new NThreadTag();
	tag->Function = function;
	tag->UserData = data;
	std::snprintf(PreName, sizeof(PreName), "%s [Qesk %d]", name, 0);

	NThreadStart start = {tag, SDL_CreateSemaphore(0)};
	SDL_Thread* thread = nullptr;
	if (start.Started != nullptr)
		thread = SDL_CreateThread(&TaggerWrapperThread, PreName, &start);
	if (thread == nullptr)
	{
		SDL_DestroySemaphore(start.Started);
		delete tag;
		SDL_UnlockMutex(hTaggerMutex);
		return nullptr;
	}
	// The thread reports its kernel id before it touches the mutex.
	SDL_SemWait(start.Started);
	SDL_DestroySemaphore(start.Started);

	tag->Thread = thread;
	FormatTagName(tag, name);
	Tags.insert(tag, tag->ID);
	SDL_UnlockMutex(hTaggerMutex);
	return thread;
}

bool NThreadTagger::IsMainThread(uint32_t id)
{
	if (id == 0)
		id = GetCurrentThreadID();
	SDL_LockMutex(hTaggerMutex);
	const bool bMain = MainTag != nullptr && MainTag->ID == id;
	SDL_UnlockMutex(hTaggerMutex);
	return bMain;
}

int NThreadTagger::GetThreadCount()
{
	SDL_LockMutex(hTaggerMutex);
	const int count = static_cast<int>(Tags.Count);
	SDL_UnlockMutex(hTaggerMutex);
	return count;
}

bool NThreadTagger::ThreadsAreActive()
{
	if (hTaggerMutex == nullptr)
		return false;
	SDL_LockMutex(hTaggerMutex);
	const bool bActive = Instance != nullptr && Instance->Tags.Count > 1;
	SDL_UnlockMutex(hTaggerMutex);
	return bActive;
}

NHashedString NThreadTagger::GetThreadName(uint32_t id)
{
	if (id == 0)
		id = GetCurrentThreadID();
	char name[sizeof(NThreadTag::Name)] = {};
	bool bFound = false;
	SDL_LockMutex(hTaggerMutex);
	if (NThreadTag** entry = Tags(id))
	{
		std::memcpy(name, (*entry)->Name, sizeof(name));
		bFound = true;
	}
	SDL_UnlockMutex(hTaggerMutex);
	// Hashed outside the tagger mutex: no other lock is taken while it is held.
	return bFound ? NHashedString(name, false) : gNullStr;
}

NString NThreadTagger::GetDebugThreadDetails()
{
	const uint32_t current = GetCurrentThreadID();
	std::string details;
	SDL_LockMutex(hTaggerMutex);
	for (NUtilMapIter<NThreadTag*, uint32_t> it(Tags); it.IsValid(); it.next())
	{
		const NThreadTag* tag = it.GetValue();
		details += tag->Name;
		if (tag == MainTag)
			details += " (MAIN)";
		if (tag->ID == current)
			details += " (CURRENT)";
		details += "\n";
	}
	SDL_UnlockMutex(hTaggerMutex);
	return NString(details.c_str());
}

char* NThreadTagger::AllocThreadDetails()
{
	const size_t size = 512;
	char* text = new char[size];
	std::string details;
	if (hTaggerMutex != nullptr)
		SDL_LockMutex(hTaggerMutex);
	if (Instance == nullptr)
	{
		details = "Thread tagger: Shut down.";
	}
	else
	{
		details = "Thread tagger:";
		for (NUtilMapIter<NThreadTag*, uint32_t> it(Instance->Tags); it.IsValid(); it.next())
		{
			details += "\n";
			details += it.GetValue()->Name;
		}
	}
	if (hTaggerMutex != nullptr)
		SDL_UnlockMutex(hTaggerMutex);
	// Cut to the array's size; the deadlock report only needs the first threads.
	std::snprintf(text, size, "%s", details.c_str());
	return text;
}
