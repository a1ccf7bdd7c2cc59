// Damaged copies of every sound file kind, loaded and played the way the game does: each copy is
// refused (a silent sound, a silent tune) or gives a bounded sound, never a crash or an overrun.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NM2Tune.h"
#include "audio/NPCSParser.h"
#include "audio/NSoundAsset.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "audio/NStreamingAudio_PCS.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

class AudioDamagedFilesTest : public testing::Test
{
protected:
	void SetUp() override { Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path()); }

	// Whether the undamaged file loads, so that the damaged copies start from a playable sound.
	bool Loads(const std::string& name, const std::string& bytes, bool stream)
	{
		Dir.Write(name, bytes);
		const NHashedString hashed(name.c_str(), false);
		NAudioInterface* sound = NAudioMgr::GetInstance()->LoadSound(name.c_str(), hashed, gNullStr, stream);
		const bool bLoaded = sound != nullptr && sound->asset != nullptr && !sound->asset->bLoadFailed;
		NAudioMgr::GetInstance()->UnloadSound(hashed);
		NStreamingAudioMgr::ServiceStreams();
		return bLoaded;
	}

	// Loads the file as the game does, checks what the loader made of it, plays it for a few
	// mixer callbacks and unloads it.
	void LoadAndPlay(const std::string& file, bool stream, const std::string& what)
	{
		const NHashedString name(file.c_str(), false);
		NAudioInterface* sound = NAudioMgr::GetInstance()->LoadSound(file.c_str(), name, gNullStr, stream);
		ASSERT_NE(sound, nullptr) << what << ": a damaged file still gives a (silent) sound";
		const NSoundAsset* asset = sound->asset;
		ASSERT_NE(asset, nullptr) << what;
		EXPECT_GT(asset->channels, 0) << what;
		EXPECT_GT(asset->bitsPerSample, 0) << what;
		EXPECT_GT(asset->sampleRate, 0) << what;
		// A streamed ring holds StreamLength seconds of the widest format a file may declare.
		const double largestRing = static_cast<double>(kMaxSoundChannels) * (kMaxSoundBitsPerSample / 8) *
		                           kMaxSoundSampleRate * NAudioMgr::GetInstance()->streamLength;
		EXPECT_LE(asset->bufferLength, std::max(static_cast<double>(Size), largestRing)) << what;
		if (!stream && !asset->bLoadFailed)
		{
			EXPECT_LE(asset->bufferLength, Size) << what << ": a sound held in memory is no longer than its file";
		}
		sound->Play(true);
		for (int pass = 0; pass < 2; ++pass)
		{
			NStreamingAudioMgr::ServiceStreams();
			for (int callback = 0; callback < 2; ++callback)
				audiotest::Mix(512);
		}
		sound->Stop();
		NAudioMgr::GetInstance()->UnloadSound(name);
		NStreamingAudioMgr::ServiceStreams();
	}

	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
	uint32_t Size = 0;
};

std::vector<int16_t> Ramp(int count)
{
	std::vector<int16_t> out(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		out[static_cast<size_t>(i)] = static_cast<int16_t>(i * 300);
	return out;
}

} // namespace

TEST_F(AudioDamagedFilesTest, WaveFilesHeldInMemoryOrStreamed)
{
	// Chunks before and after the sound, so the chunk search has something to walk.
	audiotest::WaveLayout layout;
	layout.channels = 2;
	layout.listBeforeFmt = true;
	layout.trailingChunk = true;
	const std::string original = audiotest::WaveBytes16(Ramp(48), layout);
	Size = static_cast<uint32_t>(original.size());
	ASSERT_TRUE(Loads("original.wav", original, false));
	ASSERT_TRUE(Loads("original.wav", original, true));
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 101))
	{
		const std::string file = "damaged" + std::to_string(index++) + ".wav";
		Dir.Write(file, m.Bytes);
		LoadAndPlay(file, false, m.What + " (in memory)");
		LoadAndPlay(file, true, m.What + " (streamed)");
	}
}

TEST_F(AudioDamagedFilesTest, OggVorbisFiles)
{
	const std::string original = audiotest::OggBytes(audiotest::Sine(3000, 700.0, 8000.0), 1, 22050);
	Size = static_cast<uint32_t>(original.size());
	ASSERT_TRUE(Loads("original.ogg", original, true));
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 202))
	{
		const std::string file = "damaged" + std::to_string(index++) + ".ogg";
		Dir.Write(file, m.Bytes);
		LoadAndPlay(file, true, m.What);
	}
}

TEST_F(AudioDamagedFilesTest, MultiSynthTunes)
{
	using audiotest::TuneWord;
	const std::vector<uint32_t> words = {TuneWord(69, 15, 2),           TuneWord(57, 8, 1),   TuneWord(45, 12, 0),
	                                     TuneWord(30, 4, 1, 3),         TuneWord(70, 5, 3),   0,
	                                     TuneWord(40, 15, 0, 0, 30000), TuneWord(90, 2, 1, 2)};
	const std::string original = audiotest::TuneBytes(1, 1, 16, 32, true, 1.0f, words);
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("MultiSynth", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	NStreamingAudio_NMS* synth = static_cast<NStreamingAudio_NMS*>(sound->GetStreamingSound());
	ASSERT_NE(synth, nullptr);
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 303))
	{
		Dir.Write("damaged.nm2", m.Bytes);
		const NM2Tune tune("damaged.nm2");
		ASSERT_GE(tune.rows.Count, 1u) << m.What;
		EXPECT_LE(tune.rows.Count, original.size() / 16) << m.What << ": only the rows the file holds";
		EXPECT_GE(tune.loopPoint, 0.0f) << m.What;
		EXPECT_LT(tune.loopPoint, static_cast<float>(tune.rows.Count)) << m.What;
		// Ten rows' worth of samples, through the loop point and back.
		NM2Tune_Playing playing;
		playing.tune = tune;
		float out = 0.0f;
		for (int i = 0; i < 7350; ++i)
			synth->GetNMSBufferValueForTune(playing, &out);
		EXPECT_TRUE(std::isfinite(out)) << m.What;
	}
}

TEST_F(AudioDamagedFilesTest, PlayStringsOfDamagedText)
{
	const std::string original = "T150 L8 O4 C D E F# G A Bb > C4. P60 R16 << 16G#3 O2 A T255 L32 C D E R P100 O5 1C";
	NAudioInterface* sound =
	    NAudioMgr::GetInstance()->LoadSound(nullptr, NHashedString("PCSpeaker", false), gNullStr, true);
	ASSERT_NE(sound, nullptr);
	NStreamingAudio_PCS* speaker = static_cast<NStreamingAudio_PCS*>(sound->GetStreamingSound());
	ASSERT_NE(speaker, nullptr);
	sound->Play(true);
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 404))
	{
		NPCSTune tune;
		// Bounded by the text's own length: the damaged text may hold zero bytes and cut image codes.
		NPCSParser::ParsePlayString(NString(m.Bytes.c_str(), static_cast<int>(m.Bytes.size())), tune);
		EXPECT_LE(tune.notes.Count, m.Bytes.size()) << m.What << ": at most one note per letter";
		for (uint32_t i = 0; i < tune.notes.Count; ++i)
		{
			const NPCSDatum& note = tune.notes.Data[i];
			EXPECT_GE(note.note, -1) << m.What;
			EXPECT_LE(note.note, 107) << m.What;
			EXPECT_TRUE(std::isfinite(note.duration) && note.duration >= kPCSMinNoteSeconds) << m.What;
			EXPECT_TRUE(note.fraction >= 0.0f && note.fraction <= 1.0f) << m.What;
		}
		speaker->ClearTunes();
		speaker->PlayTune(tune);
		NStreamingAudioMgr::ServiceStreams();
		audiotest::Mix(512);
	}
	sound->Stop();
}
