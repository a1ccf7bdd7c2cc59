#include "core/NThreadTagger.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/NPlatform.h"

NThreadTagger* NThreadTagger::Instance = nullptr;
NMutex* NThreadTagger::hTaggerMutex = nullptr;
char NThreadTagger::PreName[256] = {};

namespace
{
// What the creator hands its new thread: the tag to fill in and a semaphore to report that the
// thread's own id is in the tag. Lives on the creator's stack until the report.
struct NThreadStart
{
	NThreadTag* Tag;
	std::atomic<bool> Started{false};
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
	start->Started.store(true, std::memory_order_release);
	// start is gone from here on.

	// Wait until the creator has registered the tag.
	NThreadTagger::hTaggerMutex->Lock();
	NThreadTagger::hTaggerMutex->Unlock();

	const int result = tag->Function(tag->UserData);

	// The mutex is never destroyed, so this is safe also after the tagger has gone; then the
	// tag is in no map and is only freed.
	NThreadTagger::hTaggerMutex->Lock();
	if (NThreadTagger* tagger = NThreadTagger::Instance)
	{
		NThreadTag** entry = tagger->Tags(tag->ID);
		if (entry != nullptr && *entry == tag)
			tagger->Tags.remove(tag->ID);
	}
	delete tag;
	NThreadTagger::hTaggerMutex->Unlock();
	return result;
}
} // namespace

NThreadTagger::NThreadTagger()
{
	// Created once, from the main thread, and deliberately never destroyed.
	if (hTaggerMutex == nullptr)
		hTaggerMutex = new NMutex();
	TagMainThread();
}

NThreadTagger::~NThreadTagger()
{
	hTaggerMutex->Lock();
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
	hTaggerMutex->Unlock();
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
	return NThreadCurrentID();
}

void NThreadTagger::TagMainThread()
{
	hTaggerMutex->Lock();
	NThreadTag* tag = new NThreadTag();
	tag->ID = GetCurrentThreadID();
	FormatTagName(tag, "Main Thread");
	Tags.insert(tag, tag->ID);
	MainTag = tag;
	hTaggerMutex->Unlock();
}

void NThreadTagger::UntagMainThread()
{
	hTaggerMutex->Lock();
	if (MainTag != nullptr)
	{
		Tags.remove(MainTag->ID);
		delete MainTag;
		MainTag = nullptr;
	}
	hTaggerMutex->Unlock();
}

NThread* NThreadTagger::CreateTaggedThread(int (*function)(void*), void* data, const char* name)
{
	if (name == nullptr)
		name = "Unnamed Thread";

	// Held until the tag is registered, so the new thread cannot run its function before.
	hTaggerMutex->Lock();
	NThreadTag* tag = new NThreadTag();
	tag->Function = function;
	tag->UserData = data;
	std::snprintf(PreName, sizeof(PreName), "%s [Qesk %d]", name, 0);

	NThreadStart start;
	start.Tag = tag;
	NThread* thread = NThreadCreate(&TaggerWrapperThread, &start, PreName);
	if (thread == nullptr)
	{
		delete tag;
		hTaggerMutex->Unlock();
		return nullptr;
	}
	// The thread reports its kernel id before it touches the mutex.
	while (!start.Started.load(std::memory_order_acquire))
		NThreadYield();

	tag->Thread = thread;
	FormatTagName(tag, name);
	Tags.insert(tag, tag->ID);
	hTaggerMutex->Unlock();
	return thread;
}

bool NThreadTagger::IsMainThread(uint32_t id)
{
	if (id == 0)
		id = GetCurrentThreadID();
	hTaggerMutex->Lock();
	const bool bMain = MainTag != nullptr && MainTag->ID == id;
	hTaggerMutex->Unlock();
	return bMain;
}

int NThreadTagger::GetThreadCount()
{
	hTaggerMutex->Lock();
	const int count = static_cast<int>(Tags.Count);
	hTaggerMutex->Unlock();
	return count;
}

bool NThreadTagger::ThreadsAreActive()
{
	if (hTaggerMutex == nullptr)
		return false;
	hTaggerMutex->Lock();
	const bool bActive = Instance != nullptr && Instance->Tags.Count > 1;
	hTaggerMutex->Unlock();
	return bActive;
}

NHashedString NThreadTagger::GetThreadName(uint32_t id)
{
	if (id == 0)
		id = GetCurrentThreadID();
	char name[sizeof(NThreadTag::Name)] = {};
	bool bFound = false;
	hTaggerMutex->Lock();
	if (NThreadTag** entry = Tags(id))
	{
		std::memcpy(name, (*entry)->Name, sizeof(name));
		bFound = true;
	}
	hTaggerMutex->Unlock();
	// Hashed outside the tagger mutex: no other lock is taken while it is held.
	return bFound ? NHashedString(name, false) : gNullStr;
}

NString NThreadTagger::GetDebugThreadDetails()
{
	const uint32_t current = GetCurrentThreadID();
	std::string details;
	hTaggerMutex->Lock();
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
	hTaggerMutex->Unlock();
	return NString(details.c_str());
}

char* NThreadTagger::AllocThreadDetails()
{
	const size_t size = 512;
	char* text = new char[size];
	std::string details;
	if (hTaggerMutex != nullptr)
		hTaggerMutex->Lock();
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
		hTaggerMutex->Unlock();
	// Cut to the array's size; the deadlock report only needs the first threads.
	std::snprintf(text, size, "%s", details.c_str());
	return text;
}
