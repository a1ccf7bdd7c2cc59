#pragma once

// A multi-synth voice for tests of the game's tunes, and the shared recording fake of the game whose
// tunes play on such a voice as the game plays them on its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include "audio/NAudioMgr.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "base/tests/FakeGameHost.h"

// The multi-synth voice on SDL's audio driver that the test's environment names, loaded as the game
// loads it and playing; unloaded, with the audio manager and SDL's audio, by Stop or when it goes.
class SynthVoice
{
public:
	SynthVoice() = default;
	~SynthVoice() { Stop(); }
	SynthVoice(const SynthVoice&) = delete;
	SynthVoice& operator=(const SynthVoice&) = delete;

	// Starts SDL's audio and the audio manager, then loads and plays the voice; a step that fails fails
	// the case.
	void Start()
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
		bAudio = true;
		NUtilVector<NHashedString> warnings;
		NAudioMgr::GetInstance()->init(nullptr, warnings);
		NAudioMgr::GetInstance()->postinit();
		Sound = NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("MultiSynth", false), gNullStr, true);
		ASSERT_NE(Sound, nullptr);
		Sound->Play(true);
		Synth = dynamic_cast<NStreamingAudio_NMS*>(Sound);
		ASSERT_NE(Synth, nullptr);
	}
	void Stop()
	{
		Sound = nullptr;
		Synth = nullptr;
		if (!bAudio)
			return;
		bAudio = false;
		NAudioMgr::GetInstance()->UnloadSound(NHashedString("MultiSynth", false));
		NStreamingAudioMgr::ServiceStreams();
		NAudioMgr::DestroyInstance();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}

	NAudioInterface* Sound = nullptr;
	NStreamingAudio_NMS* Synth = nullptr;

private:
	bool bAudio = false;
};

// The shared fake whose tunes play on the voice: a tune file read and played under its name and usage,
// a name's tunes stopped; nothing without the voice or a file name. Each request is recorded as
// FakeGameHost records it.
class SynthGameHost : public FakeGameHost
{
public:
	void PlayTune(const NString& file, NHashedString name, int32_t usage) override
	{
		FakeGameHost::PlayTune(file, name, usage);
		if (Synth == nullptr || file.IsEmpty())
			return;
		Synth->PlayTune(NM2Tune(file.getString()), name, static_cast<NMSTuneUsage>(usage));
	}
	void StopSynthTune(NHashedString name) override
	{
		FakeGameHost::StopSynthTune(name);
		if (Synth != nullptr)
			Synth->StopTune(name);
	}

	// The voice the tunes play on (null: none).
	NStreamingAudio_NMS* Synth = nullptr;
};
