#pragma once

// A multi-synth voice for tests of the game's tunes, short tunes for it, and the shared recording fake of
// the game whose tunes play on such a voice as the game plays them on its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <string>

#include "audio/NAudioMgr.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "base/tests/FakeGameHost.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"
#include "tunewriter/TuneScore.h"

// Writes a tune of two notes as "<name>.nm2" into folder for each name, and adds the folder to the stream
// manager's sources.
inline void WriteShortTunes(const testsupport::TempDir& folder, std::initializer_list<const char*> names)
{
	for (const char* name : names)
	{
		tunewriter::TuneRows rows;
		std::string error;
		ASSERT_TRUE(tunewriter::ParseScore("tempo 60\nloop 0\nC4 - - -\nE4 - - -\n", rows, error)) << error;
		ASSERT_TRUE(tunewriter::WriteNM2(folder.File(std::string(name) + ".nm2"), rows));
	}
	NStreamMgr::GetInstance()->AddSourceFolder(folder.Path().c_str());
}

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

	// The tunes playing, not finished, of that name (null: the null name) with that usage.
	int Playing(const char* name, int32_t usage) const
	{
		NUtilVector<NM2Tune_Playing> tunes;
		Synth->GetTunesPlaying(tunes);
		int count = 0;
		const NHashedString hashed = name != nullptr ? NHashedString(name) : gNullStr;
		for (uint32_t i = 0; i < tunes.Count; ++i)
			if (tunes.Data[i].name == hashed && tunes.Data[i].usage == usage && !tunes.Data[i].finished)
				++count;
		return count;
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
