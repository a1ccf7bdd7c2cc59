#include "audio/NAudioMgr.h"

#include <cstring>

#include <dlfcn.h>

#include <SDL.h>

#include "audio/NAudioInterface.h"
#include "audio/NOggVorbisFile.h"
#include "audio/NSoundAsset.h"
#include "audio/NSoundGroup.h"
#include "audio/NStreamingAudio.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NSynthAsset.h"
#include "audio/NWaveFile.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLog.h"

NAudioMgr* NAudioMgr::Instance = nullptr;

NAudioMgr::NAudioMgr() = default;

NAudioMgr::~NAudioMgr()
{
	deinit();
	soundGroups.clear();
	sounds.clear();
	if (Instance == this)
		Instance = nullptr;
}

NAudioMgr* NAudioMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NAudioMgr();
	return Instance;
}

void NAudioMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

namespace
{

// ALSA's own error lines ("ALSA lib ...") go straight to standard error, for instance for every
// device name it tries when the machine has no sound card; the program reports a device that did
// not open on its own. The library is the one SDL loads at run time, so it is looked up the same
// way and the build does not link it; without it there is nothing to quiet.
void DropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*format*/,
                     ...)
{
}

void QuietAlsaMessages()
{
	static bool bDone = false;
	if (bDone)
		return;
	bDone = true;
	using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
	using SetErrorHandler = int (*)(ErrorHandler);
	// Kept loaded for the life of the process, so the handler stays installed while SDL uses ALSA.
	void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
	if (alsa == nullptr)
		return;
	SetErrorHandler setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
	if (setHandler != nullptr)
		setHandler(DropAlsaMessage);
}

} // namespace

void NAudioMgr::init(SDL_Window* /*window*/, NUtilVector<NHashedString>& /*warnings*/)
{
	QuietAlsaMessages();
	SDL_AudioSpec want;
	SDL_AudioSpec have;
	std::memset(&want, 0, sizeof(want));
	std::memset(&have, 0, sizeof(have));
	want.freq = 44100;
	want.format = AUDIO_S16LSB;
	want.channels = 2;
	want.silence = 0;
	want.samples = 1024;
	want.callback = [](void* userData, Uint8* stream, int length)
	{ QeskAudioMixer::MixerFunc(userData, stream, length); };
	want.userdata = nullptr;
	// Without a sound device the game runs on silent: the mixer still runs, nothing pulls its output.
	// A program makes one audio manager, so the failure is said once.
	if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) == 0)
		NLogDevErrorf("No sound: the audio system did not start (%s); the game runs without sound", SDL_GetError());
	else if ((device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) == 0)
		NLogDevErrorf("No sound: the audio device could not be opened (%s); the game runs without sound",
		              SDL_GetError());
	if (device != 0)
		SDL_PauseAudioDevice(device, 0);

	NStreamingAudioMgr::ResetState();
	streamingMgr = new NStreamingAudioMgr();
	streamingMgr->MnT_Init();

	mixer = new QeskAudioMixer();
	QeskAudioMixer::Init();
}

void NAudioMgr::postinit()
{
	if (streamingMgr != nullptr)
		streamingMgr->MnT_PostInit();
}

void NAudioMgr::TestCaps(uint32_t& /*caps*/) {}

void NAudioMgr::RegisterStream(NStreamingAudio* voice)
{
	NStreamingAudioMgr::MnT_AddSound(voice);
}

void NAudioMgr::deinit()
{
	DestroyAllSoundGroups();
	ShutDownStreamingSounds();
	if (mixer != nullptr)
	{
		QeskAudioMixer::Deinit();
		delete mixer;
		mixer = nullptr;
	}
	if (device != 0)
		SDL_CloseAudioDevice(device);
	device = 0;
}

void NAudioMgr::ShutDownStreamingSounds()
{
	if (streamingMgr != nullptr)
	{
		streamingMgr->MnT_Deinit();
		while (!streamingMgr->MnT_SafeToDelete())
			SDL_Delay(0);
		delete streamingMgr;
		streamingMgr = nullptr;
		// The thread has finished: voices it was still to release are released here.
		NStreamingAudioMgr::ReleaseAbandonedVoices();
	}
	if (mixer != nullptr)
	{
		QeskAudioMixer::Deinit();
		delete mixer;
		mixer = nullptr;
	}
}

NAudioInterface* NAudioMgr::LoadSound(const char* file, NHashedString name, NHashedString group, bool stream)
{
	if (NAudioInterface* present = GetSound(name))
	{
		present->IncRefCt();
		return present;
	}

	static const NHashedString PCSpeakerName("PCSpeaker", false);
	static const NHashedString MultiSynthName("MultiSynth", false);
	NSoundAsset* asset = nullptr;
	if (file != nullptr)
	{
		const size_t length = std::strlen(file);
		if (length >= 4 && std::memcmp(file + length - 4, ".wav", 4) == 0)
			asset = new NWaveFile();
		else if (length >= 4 && std::memcmp(file + length - 4, ".ogg", 4) == 0)
			asset = new NOggVorbisFile();
	}
	else if (name == PCSpeakerName)
		asset = new NPCSpeaker();
	else if (name == MultiSynthName)
		asset = new NMultiSynth();
	if (asset == nullptr)
	{
		NLogDevErrorf("no sound kind for \"%s\" (file \"%s\")", name.getString() != nullptr ? name.getString() : "",
		              file != nullptr ? file : "(none)");
		return nullptr;
	}

	// A sound that does not load has logged why and plays a short silence, so every caller
	// holding its name keeps working.
	if (!asset->InitFromFile(file))
		asset->bLoadFailed = true;
	asset->PostInit(stream);
	asset->buffer = QeskAudioBuffer::CreateFromDesc(asset->GetDesc());
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0;
	uint32_t secondLength = 0;
	asset->InitBuffer(first, firstLength, second, secondLength);
	asset->PreFillBuffer(first, firstLength, second, secondLength);
	asset->PostInitBuffer(first, firstLength, second, secondLength);
	NAudioInterface* sound = asset->GetAudioInterface();
	if (sound == nullptr)
	{
		delete asset;
		return nullptr;
	}
	sound->asset = asset;
	sound->SetVolume(1.0f);
	sound->SetPan(0.0f);
	sounds.insert(sound, name);
	if (group != gNullStr)
	{
		NSoundGroup* target = GetSoundGroup(group);
		if (target == nullptr)
			target = CreateSoundGroup(group);
		target->AddSound(sound);
	}
	sound->IncRefCt();
	return sound;
}

NAudioInterface* NAudioMgr::GetSound(NHashedString name)
{
	NAudioInterface** found = sounds(name);
	return found != nullptr ? *found : nullptr;
}

NAudioInterface* NAudioMgr::PlaySound(NHashedString name, bool loop)
{
	NAudioInterface* sound = GetSound(name);
	return sound != nullptr ? sound->Play(loop) : nullptr;
}

void NAudioMgr::PauseSound(NHashedString name)
{
	if (NAudioInterface* sound = GetSound(name))
		sound->Pause();
}

void NAudioMgr::StopSound(NHashedString name)
{
	if (NAudioInterface* sound = GetSound(name))
		sound->Stop();
}

void NAudioMgr::FreeSound(NAudioInterface* sound)
{
	if (sound == nullptr)
		return;
	if (NStreamingAudio* voice = sound->GetStreamingSound())
	{
		// The group is main-thread data: the voice leaves it here, not in its destructor on the
		// music thread.
		if (voice->group != nullptr)
			voice->group->RemoveSound(voice);
		if (streamingMgr != nullptr)
			streamingMgr->MnT_RemoveSound(voice);
		else
		{
			// No thread runs any more (or none was started): release the voice here.
			NStreamingAudioMgr::MnT_RemoveSound(voice);
			NStreamingAudioMgr::ReleaseAbandonedVoices();
		}
		return;
	}
	delete sound;
}

void NAudioMgr::UnloadSound(NHashedString name)
{
	NAudioInterface* sound = GetSound(name);
	if (sound == nullptr)
		return;
	if (sound->DecRefCt() > 0)
		return;
	sounds.remove(name);
	FreeSound(sound);
}

void NAudioMgr::DeleteSound(NAudioInterface* sound)
{
	FreeSound(sound);
}

NSoundGroup* NAudioMgr::CreateSoundGroup(NHashedString name)
{
	NSoundGroup* group = new NSoundGroup(name);
	soundGroups.insert(group, name);
	return group;
}

NSoundGroup* NAudioMgr::GetSoundGroup(NHashedString name)
{
	NSoundGroup** found = soundGroups(name);
	return found != nullptr ? *found : nullptr;
}

void NAudioMgr::DestroySoundGroup(NHashedString name)
{
	NSoundGroup* group = GetSoundGroup(name);
	if (group == nullptr)
		return;
	// Members must not keep a link to the deleted group.
	group->ReleaseMembers();
	delete group;
	soundGroups.remove(name);
}

void NAudioMgr::AddSoundToGroup(NAudioInterface* sound, NHashedString groupName)
{
	if (NSoundGroup* group = GetSoundGroup(groupName))
		group->AddSound(sound);
}

void NAudioMgr::RemoveSoundFromGroup(NAudioInterface* sound, NHashedString groupName)
{
	if (NSoundGroup* group = GetSoundGroup(groupName))
		group->RemoveSound(sound);
}

void NAudioMgr::DestroyAllSoundGroups()
{
	for (NUtilMapIter<NSoundGroup*, NHashedString> it(soundGroups); it.IsValid(); it.next())
	{
		NSoundGroup* group = it.GetValue();
		if (group != nullptr)
		{
			group->ReleaseMembers();
			delete group;
		}
	}
	soundGroups.clear();
}

void NAudioMgr::SetMainVolume(float volume)
{
	mainVolume = volume;
	for (NUtilMapIter<NAudioInterface*, NHashedString> it(sounds); it.IsValid(); it.next())
	{
		if (it.GetValue() != nullptr)
			it.GetValue()->TouchVolume();
	}
}

void NAudioMgr::Update()
{
	for (NUtilMapIter<NAudioInterface*, NHashedString> it(sounds); it.IsValid(); it.next())
	{
		if (it.GetValue() != nullptr)
			it.GetValue()->Update();
	}
}

void NAudioMgr::StopAllSounds()
{
	for (NUtilMapIter<NAudioInterface*, NHashedString> it(sounds); it.IsValid(); it.next())
	{
		if (it.GetValue() != nullptr)
			it.GetValue()->Stop();
	}
}

void NAudioMgr::UnloadAllSounds()
{
	NUtilVector<NAudioInterface*> toFree;
	for (NUtilMapIter<NAudioInterface*, NHashedString> it(sounds); it.IsValid(); it.next())
	{
		NAudioInterface* sound = it.GetValue();
		if (sound != nullptr && sound->DecRefCt() <= 0)
			toFree.push(sound);
	}
	sounds.clear();
	for (uint32_t i = 0; i < toFree.Count; ++i)
		FreeSound(toFree.Data[i]);
}

void NAudioMgr::ExportThreadHealth(NStreamingThreadHealth& health)
{
	if (streamingMgr != nullptr)
		streamingMgr->ExportThreadHealth(health);
}

QeskAudioBuffer* NAudioMgr::CreateBufferFromDesc(const QeskAudioBufferDesc& desc)
{
	return QeskAudioBuffer::CreateFromDesc(desc);
}

QeskAudioBuffer* NAudioMgr::CreateDuplicate(QeskAudioBuffer* source)
{
	return QeskAudioBuffer::CreateDuplicate(source);
}
