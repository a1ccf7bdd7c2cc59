#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

struct SDL_mutex;
struct SDL_semaphore;
struct NThread;
class NRunningAverage;
class NStreamingAudio;
class NTimer;

// The music thread's health figures, averaged over its last 128 passes.
struct NStreamingThreadHealth
{
	float avgAwake = 0.0f;
	float avgAsleep = 0.0f;
	float avgBPS = 0.0f;
	float avgBytesWritten = 0.0f;
	float avgWriteDuration = 0.0f;
	float avgLockStepRatio = 0.0f;
	float avgUnsafeSize = 0.0f;
	uint32_t numFrames = 0;
	uint32_t numDropouts = 0;
};

// The manager of the music thread, which keeps every streamed voice's buffer filled ahead of the
// mixer. All state is class-wide and guarded by hStreamingMgrMutex. Lock order:
// hStreamingMgrMutex, then the shared voice mutex, then the mixer mutex.
class NStreamingAudioMgr
{
public:
	// Main thread. Creates the manager mutex and keeps it locked until MnT_PostInit, then starts
	// the "Music Thread" through the thread tagger; returns the thread (null when none started).
	static NThread* MnT_Init();
	// Releases the mutex MnT_Init left locked (once); the thread's first pass starts after it.
	static void MnT_PostInit();
	// Registers a voice; the thread adopts it at its next pass.
	static void MnT_AddSound(NStreamingAudio* voice);
	// Gives a voice up; the thread stops, deinitialises and deletes it.
	static void MnT_RemoveSound(NStreamingAudio* voice);
	// Asks the thread to end after its current pass (releasing the start-up hold when still held) and
	// cuts short the pause it may be in.
	static void MnT_Deinit();
	// True once the thread has finished.
	static bool MnT_SafeToDelete();
	// The averages in order, then the frame and dropout counts.
	static void ExportThreadHealth(NStreamingThreadHealth& health);

	// The thread's entry: passes until asked to end, then sets bSafeToDelete.
	static int MusicThread(void* data);
	// One whole pass of the loop (adopt, update, remove, pacing and sleep), ending with the calling
	// thread's text pool emptied; timer measures the time awake since the end of the previous
	// sleep. The sleep ends early when the end is asked for, and the last pass does not sleep.
	// Returns false once the thread is to end.
	static bool MusicThreadPass(NTimer& timer);
	// Steps 1-3 of a pass: adopt added voices, update serviced voices, release removed ones.
	static void ServiceStreams();
	// The three stages, each under the manager mutex.
	static void AdoptAddedStreams();
	static void UpdateStreams();
	static void ReleaseRemovedStreams();
	// The pause after a pass that was awake for 'awake' seconds: period - awake, in whole
	// milliseconds less 15.6 (truncated; 0 or less means no sleep). dropout is set when the
	// pass overran the period.
	static int32_t ComputeSleepMs(float streamLength, float updatePercent, float awake, bool& dropout);
	// Releases voices the thread left behind once it has finished (main thread, after shutdown):
	// given-up and unadopted voices are deleted; serviced ones stay with their owners.
	static void ReleaseAbandonedVoices();
	// Empties the lists and counters for a fresh start (a new audio start-up after a shutdown).
	static void ResetState();

	static void LockMgr();
	static void UnlockMgr();

	static SDL_mutex* hStreamingMgrMutex;
	// Posted by MnT_Deinit; the thread's sleep waits on it. Created by MnT_Init and kept, as the mutex is.
	static SDL_semaphore* hWakeSemaphore;
	static NUtilVector<NStreamingAudio*> StreamingSounds;
	static NUtilVector<NStreamingAudio*> StreamingSounds_Added;
	static NUtilVector<NStreamingAudio*> StreamingSounds_Removed;
	static bool bWantsToDelete;
	static bool bSafeToDelete;
	// True from MnT_Init until the hold on the manager mutex is released; main thread only.
	static bool bHeldUntilPostInit;
	static uint32_t NumFrames;
	static uint32_t NumDropouts;
	static NRunningAverage Avg_Awake;
	static NRunningAverage Avg_Asleep;
	static NRunningAverage Avg_BPS;
	static NRunningAverage Avg_BytesWritten;
	static NRunningAverage Avg_WriteDuration;
	static NRunningAverage Avg_LockStepRatio;
	static NRunningAverage Avg_UnsafeSize;
};

// The audio library's build description.
class Vorn_Audio_Info
{
public:
	static const char* GetConfigString();
};
