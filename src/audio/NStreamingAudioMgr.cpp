#include "audio/NStreamingAudioMgr.h"

#include <cmath>

#include <SDL.h>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio.h"
#include "core/NPlatform.h"
#include "core/NRunningAverage.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NTimer.h"

SDL_mutex* NStreamingAudioMgr::hStreamingMgrMutex = nullptr;
SDL_semaphore* NStreamingAudioMgr::hWakeSemaphore = nullptr;
NUtilVector<NStreamingAudio*> NStreamingAudioMgr::StreamingSounds;
NUtilVector<NStreamingAudio*> NStreamingAudioMgr::StreamingSounds_Added;
NUtilVector<NStreamingAudio*> NStreamingAudioMgr::StreamingSounds_Removed;
bool NStreamingAudioMgr::bWantsToDelete = false;
bool NStreamingAudioMgr::bSafeToDelete = false;
bool NStreamingAudioMgr::bHeldUntilPostInit = false;
uint32_t NStreamingAudioMgr::NumFrames = 0;
uint32_t NStreamingAudioMgr::NumDropouts = 0;
NRunningAverage NStreamingAudioMgr::Avg_Awake(128);
NRunningAverage NStreamingAudioMgr::Avg_Asleep(128);
NRunningAverage NStreamingAudioMgr::Avg_BPS(128);
NRunningAverage NStreamingAudioMgr::Avg_BytesWritten(128);
NRunningAverage NStreamingAudioMgr::Avg_WriteDuration(128);
NRunningAverage NStreamingAudioMgr::Avg_LockStepRatio(128);
NRunningAverage NStreamingAudioMgr::Avg_UnsafeSize(128);

namespace
{

struct MgrLock
{
	MgrLock() { NStreamingAudioMgr::LockMgr(); }
	~MgrLock() { NStreamingAudioMgr::UnlockMgr(); }
};

// The pause between two passes: ms milliseconds, or less when MnT_Deinit posts the semaphore. A
// shutdown then waits for the thread's last pass only, not for the rest of a period.
void Pause(uint32_t ms)
{
	if (NStreamingAudioMgr::hWakeSemaphore == nullptr)
		SDL_Delay(ms);
	else
		SDL_SemWaitTimeout(NStreamingAudioMgr::hWakeSemaphore, ms);
}

} // namespace

const char* Vorn_Audio_Info::GetConfigString()
{
	return "Vorn Audio:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}

void NStreamingAudioMgr::LockMgr()
{
	if (hStreamingMgrMutex != nullptr)
		SDL_LockMutex(hStreamingMgrMutex);
}

void NStreamingAudioMgr::UnlockMgr()
{
	if (hStreamingMgrMutex != nullptr)
		SDL_UnlockMutex(hStreamingMgrMutex);
}

NThread* NStreamingAudioMgr::MnT_Init()
{
	if (hStreamingMgrMutex == nullptr)
		hStreamingMgrMutex = SDL_CreateMutex();
	if (hWakeSemaphore == nullptr)
		hWakeSemaphore = SDL_CreateSemaphore(0);
	// A post left from an earlier shutdown would cut the new thread's first pause short.
	while (hWakeSemaphore != nullptr && SDL_SemTryWait(hWakeSemaphore) == 0)
	{
	}
	LockMgr();
	bHeldUntilPostInit = true;
	bWantsToDelete = false;
	bSafeToDelete = false;
	NThread* thread = NThreadTagger::GetInstance()->CreateTaggedThread(MusicThread, nullptr, "Music Thread");
	if (thread == nullptr)
	{
		// Without a thread nobody would ever report the end; shutdown must not wait for it.
		bSafeToDelete = true;
		return nullptr;
	}
	NThreadDetach(thread);
	return thread;
}

void NStreamingAudioMgr::MnT_PostInit()
{
	// Only the hold MnT_Init took is released; a second call must not unbalance the mutex.
	if (!bHeldUntilPostInit)
		return;
	bHeldUntilPostInit = false;
	UnlockMgr();
}

void NStreamingAudioMgr::MnT_AddSound(NStreamingAudio* voice)
{
	MgrLock lock;
	StreamingSounds_Added.push(voice);
}

void NStreamingAudioMgr::MnT_RemoveSound(NStreamingAudio* voice)
{
	MgrLock lock;
	StreamingSounds_Removed.push(voice);
}

void NStreamingAudioMgr::MnT_Deinit()
{
	{
		MgrLock lock;
		bWantsToDelete = true;
	}
	if (hWakeSemaphore != nullptr)
		SDL_SemPost(hWakeSemaphore);
	// A shutdown before MnT_PostInit would wait for ever for a thread still held at its first
	// lock: the hold is released so that the thread runs its last pass and finishes.
	MnT_PostInit();
}

bool NStreamingAudioMgr::MnT_SafeToDelete()
{
	MgrLock lock;
	return bSafeToDelete;
}

void NStreamingAudioMgr::ExportThreadHealth(NStreamingThreadHealth& health)
{
	MgrLock lock;
	health.avgAwake = Avg_Awake.GetAverage();
	health.avgAsleep = Avg_Asleep.GetAverage();
	health.avgBPS = Avg_BPS.GetAverage();
	health.avgBytesWritten = Avg_BytesWritten.GetAverage();
	health.avgWriteDuration = Avg_WriteDuration.GetAverage();
	health.avgLockStepRatio = Avg_LockStepRatio.GetAverage();
	health.avgUnsafeSize = Avg_UnsafeSize.GetAverage();
	health.numFrames = NumFrames;
	health.numDropouts = NumDropouts;
}

void NStreamingAudioMgr::ServiceStreams()
{
	AdoptAddedStreams();
	UpdateStreams();
	ReleaseRemovedStreams();
}

void NStreamingAudioMgr::AdoptAddedStreams()
{
	{
		MgrLock lock;
		for (uint32_t i = 0; i < StreamingSounds_Added.Count; ++i)
		{
			NStreamingAudio* voice = StreamingSounds_Added.Data[i];
			voice->MsT_InitStream();
			StreamingSounds.push(voice);
		}
		StreamingSounds_Added.clear();
	}
}

void NStreamingAudioMgr::UpdateStreams()
{
	{
		MgrLock lock;
		for (uint32_t i = 0; i < StreamingSounds.Count; ++i)
		{
			NStreamHealth health;
			StreamingSounds.Data[i]->MsT_UpdateStream(health);
			Avg_BytesWritten.AddSample(static_cast<float>(health.bytesWritten));
			Avg_WriteDuration.AddSample(health.writeDuration);
			// A voice that wrote nothing in no time gives no rate; 0/0 would poison the running sum.
			const float bps =
			    health.writeDuration > 0.0f ? static_cast<float>(health.bytesWritten) / health.writeDuration : 0.0f;
			if (health.writeDuration > 0.0f && std::isfinite(bps))
				Avg_BPS.AddSample(bps);
			Avg_UnsafeSize.AddSample(static_cast<float>(health.unsafeBytes));
			if (health.lockStepRatio > 0.0f)
				Avg_LockStepRatio.AddSample(health.lockStepRatio);
		}
	}
}

void NStreamingAudioMgr::ReleaseRemovedStreams()
{
	{
		MgrLock lock;
		for (uint32_t i = 0; i < StreamingSounds_Removed.Count; ++i)
		{
			NStreamingAudio* voice = StreamingSounds_Removed.Data[i];
			bool bAdopted = false;
			for (uint32_t k = 0; k < StreamingSounds.Count; ++k)
			{
				if (StreamingSounds.Data[k] == voice)
				{
					bAdopted = true;
					StreamingSounds.erase(k, 1);
					break;
				}
			}
			// A voice given up before the thread adopted it is dropped from the pending list,
			// so it is never adopted after its deletion; it was never opened, so it is not closed.
			bool bPending = false;
			for (uint32_t k = 0; k < StreamingSounds_Added.Count; ++k)
			{
				if (StreamingSounds_Added.Data[k] == voice)
				{
					bPending = true;
					StreamingSounds_Added.erase(k, 1);
					break;
				}
			}
			if (bAdopted || !bPending)
			{
				voice->MsT_Stop();
				voice->MsT_DeinitStream();
			}
			delete voice;
		}
		StreamingSounds_Removed.clear();
	}
}

int32_t NStreamingAudioMgr::ComputeSleepMs(float streamLength, float updatePercent, float awake, bool& dropout)
{
	const float remaining = streamLength * updatePercent - awake;
	dropout = remaining < 0.0f;
	const double sleep = static_cast<double>(remaining) * 1000.0 - 15.6;
	if (!(sleep > 0.0))
		return 0;
	// A period far beyond any sensible setting still sleeps a bounded time.
	if (sleep > 60000.0)
		return 60000;
	return static_cast<int32_t>(sleep);
}

bool NStreamingAudioMgr::MusicThreadPass(NTimer& timer)
{
	ServiceStreams();

	bool bEnd = false;
	{
		MgrLock lock;
		bEnd = bWantsToDelete;
	}

	timer.update();
	const float awake = static_cast<float>(timer.DeltaSeconds);
	NAudioMgr* audio = NAudioMgr::GetInstance();
	bool dropout = false;
	const int32_t sleepMs = ComputeSleepMs(audio->streamLength, audio->streamUpdatePercent, awake, dropout);
	{
		MgrLock lock;
		++NumFrames;
		if (dropout)
			++NumDropouts;
	}
	{
		MgrLock lock;
		Avg_Awake.AddSample(awake);
	}
	timer.update();
	// The pass that saw the end request is the last: nothing is left to pace.
	if (sleepMs > 0 && !bEnd)
		Pause(static_cast<uint32_t>(sleepMs));
	timer.update();
	{
		MgrLock lock;
		Avg_Asleep.AddSample(static_cast<float>(timer.DeltaSeconds));
	}
	// The pass holds none of its texts any more (the Ogg stream descriptions are made with Text):
	// this thread's text pool is emptied here, by this thread.
	NStringMgr::UpdateThread();
	return !bEnd;
}

int NStreamingAudioMgr::MusicThread(void* /*data*/)
{
	NTimer timer;
	timer.init();
	while (MusicThreadPass(timer))
	{
	}
	{
		MgrLock lock;
	}
	{
		MgrLock lock;
		bSafeToDelete = true;
	}
	return 0;
}

void NStreamingAudioMgr::ReleaseAbandonedVoices()
{
	MgrLock lock;
	for (uint32_t i = 0; i < StreamingSounds_Removed.Count; ++i)
	{
		NStreamingAudio* voice = StreamingSounds_Removed.Data[i];
		bool bPending = false;
		for (uint32_t k = 0; k < StreamingSounds_Added.Count; ++k)
		{
			if (StreamingSounds_Added.Data[k] == voice)
			{
				bPending = true;
				StreamingSounds_Added.erase(k, 1);
				break;
			}
		}
		for (uint32_t k = 0; k < StreamingSounds.Count; ++k)
		{
			if (StreamingSounds.Data[k] == voice)
			{
				StreamingSounds.erase(k, 1);
				break;
			}
		}
		if (!bPending)
			voice->MsT_DeinitStream();
		delete voice;
	}
	StreamingSounds_Removed.clear();
}

void NStreamingAudioMgr::ResetState()
{
	MgrLock lock;
	StreamingSounds.clear();
	StreamingSounds_Added.clear();
	StreamingSounds_Removed.clear();
	bWantsToDelete = false;
	bSafeToDelete = false;
}
