#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

struct SDL_Window;
class NAudioInterface;
class NSoundGroup;
class NStreamingAudio;
class NStreamingAudioMgr;
class QeskAudioBuffer;
class QeskAudioMixer;
struct QeskAudioBufferDesc;
struct NStreamingThreadHealth;

// The audio singleton: opens the device, loads sounds under names, plays, pauses, stops and
// unloads them, keeps the sound groups and the settings the framework copies from the
// configuration, and owns the mixer and the streaming manager. Main thread only.
class NAudioMgr
{
public:
	NAudioMgr();
	// Runs deinit, then frees both maps' nodes (not the sounds or groups).
	~NAudioMgr();
	NAudioMgr(const NAudioMgr&) = delete;
	NAudioMgr& operator=(const NAudioMgr&) = delete;

	// The manager, created on first use.
	static NAudioMgr* GetInstance();
	// Deletes the manager (its destructor shuts audio down); the next GetInstance makes a new one.
	static void DestroyInstance();

	// Opens and starts the device (44100 Hz, 16-bit stereo, 1024-frame callbacks), starts the
	// music thread (held until postinit) and creates the mixer. The window is not used and no
	// warning is added. Without an audio system or device it logs why ("Dev Error: No sound: ...")
	// and everything else goes on: the game runs silent.
	void init(SDL_Window* window, NUtilVector<NHashedString>& warnings);
	// Lets the music thread start its passes once the settings are stored.
	void postinit();
	// Stops the thread and the device and destroys every group.
	void deinit();
	void TestCaps(uint32_t& caps);

	// The sound under the name, loaded when absent (its load count raised either way). The kind
	// comes from the file's last four bytes (".wav", ".ogg") or, without a file, from the name
	// ("PCSpeaker", "MultiSynth"). Null for any other file ending or name. A file that cannot be
	// loaded gives a short silent sound and a "Dev Error: " log line.
	NAudioInterface* LoadSound(const char* file, NHashedString name, NHashedString group, bool stream);
	NAudioInterface* GetSound(NHashedString name);
	// Play of the named sound: a new instance, the voice itself, or null.
	NAudioInterface* PlaySound(NHashedString name, bool loop);
	void PauseSound(NHashedString name);
	void StopSound(NHashedString name);
	// Lowers the load count; at 0 frees the sound and drops its entry.
	void UnloadSound(NHashedString name);
	// Frees one sound object (streamed voices through the music thread).
	void DeleteSound(NAudioInterface* sound);
	// A new group (volume 1, empty) under the name, replacing any entry.
	NSoundGroup* CreateSoundGroup(NHashedString name);
	NSoundGroup* GetSoundGroup(NHashedString name);
	// Deletes the group; its members leave it first.
	void DestroySoundGroup(NHashedString name);
	void AddSoundToGroup(NAudioInterface* sound, NHashedString groupName);
	void RemoveSoundFromGroup(NAudioInterface* sound, NHashedString groupName);
	void DestroyAllSoundGroups();
	// Stores the main volume (unclamped) and touches every sound's volume.
	void SetMainVolume(float volume);
	// Once per frame: Update of every sound.
	void Update();
	void StopAllSounds();
	// Lowers every count once, freeing those at 0, then empties the registry.
	void UnloadAllSounds();
	// Stops the music thread (waiting for its current pass) and frees the streaming manager and mixer.
	void ShutDownStreamingSounds();
	// Fills the record when the streaming manager exists.
	void ExportThreadHealth(NStreamingThreadHealth& health);
	QeskAudioBuffer* CreateBufferFromDesc(const QeskAudioBufferDesc& desc);
	QeskAudioBuffer* CreateDuplicate(QeskAudioBuffer* source);

	// Hands a new streamed voice to the music thread.
	void RegisterStream(NStreamingAudio* voice);

	uint32_t device = 0;
	float mainVolume = 1.0f;
	float streamLength = 0.5f;
	float streamUpdatePercent = 0.25f;
	float streamWriteDelay = 0.05f;
	bool muteWhenUnfocused = false;
	bool multiSynthExclusiveChannels = false;
	float musicVolume = 1.0f;
	float soundVolume = 1.0f;
	NUtilMap<NSoundGroup*, NHashedString> soundGroups;
	NUtilMap<NAudioInterface*, NHashedString> sounds;
	NStreamingAudioMgr* streamingMgr = nullptr;
	QeskAudioMixer* mixer = nullptr;

	static NAudioMgr* Instance;

private:
	// Frees a sound object: streamed voices leave their group here, on the main thread, and are
	// handed to the music thread (deleted here when no thread runs any more).
	void FreeSound(NAudioInterface* sound);
};
