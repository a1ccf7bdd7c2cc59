#pragma once

// The shared recording fake of the game whose tunes play on a real multi-synth voice, as the game plays
// them on its own: a tune file read and played under its name and usage, a name's tunes stopped; nothing
// without the voice or a file name. Each request is recorded as FakeGameHost records it.
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudio_NMS.h"
#include "base/tests/FakeGameHost.h"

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
