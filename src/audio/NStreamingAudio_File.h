#pragma once

#include <cstdint>

#include "audio/NStreamingAudio.h"

class NOggVorbisFile;
class NWaveFile;

// The streamed voice of a sound file: on the music thread it reopens the asset's file and refills
// the played part of its ring from it. The lifecycle (opening, refilling, ending after one more
// lap of the ring, priming a looping play) is shared; the format's reader sits behind the hooks.
class NStreamingAudio_File : public NStreamingAudio
{
public:
	// Opens the asset's file again, positioned just after what the pre-fill covered.
	void MsT_InitStream() override;
	// Closes the file (and the decoder).
	void MsT_DeinitStream() override;
	void MsT_UpdateStream(NStreamHealth& health) override;
	// Fills the whole ring from the reader's position.
	void MsT_InitialBufferFill(void* data, uint32_t length) override;
	// A looping play of a sound shorter than the ring first fills the ring with the sound repeated.
	void MsT_Play(bool loop, bool once) override;

protected:
	// Takes the asset as its concrete kind; false without one.
	virtual bool AdoptReader() = 0;
	// Opens the asset's file and moves to the first byte the pre-fill did not cover (the sound's
	// start when the whole sound fitted in it); false when it does not open.
	virtual bool OpenReader() = 0;
	virtual void CloseReader() = 0;
	// True while the file is open and can be read.
	virtual bool ReaderOpen() const = 0;
	// Moves the reader to the sound's first sample.
	virtual void RewindReader() = 0;
	// The reader's FillBuffer: true when the sound ended inside this region.
	virtual bool FillFromReader(char* region, int32_t length, bool bStopAtEnd) = 0;
};

// The streamed voice of an Ogg Vorbis sound, reusing the asset's decoder.
class NStreamingAudio_Ogg : public NStreamingAudio_File
{
public:
	NOggVorbisFile* reader = nullptr;

protected:
	bool AdoptReader() override;
	bool OpenReader() override;
	void CloseReader() override;
	bool ReaderOpen() const override;
	void RewindReader() override;
	bool FillFromReader(char* region, int32_t length, bool bStopAtEnd) override;
};

// The streamed voice of a wave sound.
class NStreamingAudio_Wave : public NStreamingAudio_File
{
public:
	// Restarts from the data start.
	void MsT_InitialBufferFill(void* data, uint32_t length) override;

	NWaveFile* reader = nullptr;

protected:
	bool AdoptReader() override;
	bool OpenReader() override;
	void CloseReader() override;
	bool ReaderOpen() const override;
	void RewindReader() override;
	bool FillFromReader(char* region, int32_t length, bool bStopAtEnd) override;
};
