#pragma once

#include <cstdio>

#include "audio/NStreamingAudio.h"

class NOggVorbisFile;
class NWaveFile;

// The streamed voice of an Ogg Vorbis sound: reopens the file on the music thread and refills
// the played part of its ring from the asset's decoder.
class NStreamingAudio_Ogg : public NStreamingAudio
{
public:
	NStreamingAudio_Ogg() = default;
	~NStreamingAudio_Ogg() override;

	// Reopens the file and the decoder, positioned just after what the pre-fill covered.
	void MsT_InitStream() override;
	// Closes the file and clears the decoder.
	void MsT_DeinitStream() override;
	void MsT_UpdateStream(NStreamHealth& health) override;
	// Continues from the decoder's position.
	void MsT_InitialBufferFill(void* data, uint32_t length) override;
	// A looping play of a sound shorter than the ring first fills the ring with the sound repeated.
	void MsT_Play(bool loop, bool once) override;

	FILE* file = nullptr;
	NOggVorbisFile* reader = nullptr;
};

// The streamed voice of a wave sound: reopens the file on the music thread and refills the
// played part of its ring from it.
class NStreamingAudio_Wave : public NStreamingAudio
{
public:
	NStreamingAudio_Wave() = default;
	~NStreamingAudio_Wave() override;

	// Reopens the file at the first byte the pre-fill did not cover (the data start again when
	// the whole sound fitted in the pre-fill).
	void MsT_InitStream() override;
	void MsT_DeinitStream() override;
	void MsT_UpdateStream(NStreamHealth& health) override;
	// Restarts from the data start.
	void MsT_InitialBufferFill(void* data, uint32_t length) override;
	// A looping play of a sound shorter than the ring first fills the ring with the sound repeated.
	void MsT_Play(bool loop, bool once) override;

	FILE* file = nullptr;
	NWaveFile* reader = nullptr;
};
