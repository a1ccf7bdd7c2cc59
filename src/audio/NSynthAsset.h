#pragma once

#include "audio/NSoundAsset.h"

// The PC-speaker sound: mono 16-bit 44100 Hz, rendered by an NStreamingAudio_PCS.
class NPCSpeaker : public NSoundAsset
{
public:
	bool InitFromFile(const char* name) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;
};

// The multi-synth sound: mono 16-bit 44100 Hz, rendered by an NStreamingAudio_NMS.
class NMultiSynth : public NSoundAsset
{
public:
	bool InitFromFile(const char* name) override;
	void PreFillBuffer(void* first, uint32_t firstLength, void* second, uint32_t secondLength) override;
	NAudioInterface* GetAudioInterface() override;
};
