/*
 * Sets up the two synthesised sounds: each forces its format to mono 16-bit at 44100 Hz whatever
 * the base load returned, pre-fills with silence, and creates and registers a voice that renders
 * the samples.
 */
#include "audio/NSynthAsset.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudio_NMS.h"
#include "audio/NStreamingAudio_PCS.h"

namespace
{

void SetSynthFormat(NSoundAsset& asset)
{
	asset.channels = 1;
	asset.bitsPerSample = 16;
	asset.sampleRate = 44100;
}

} // namespace

bool NPCSpeaker::InitFromFile(const char* name)
{
	const bool bOk = NSoundAsset::InitFromFile(name);
	SetSynthFormat(*this);
	return bOk;
}

void NPCSpeaker::PreFillBuffer(void* first, uint32_t firstLength, void* /*second*/, uint32_t /*secondLength*/)
{
	if (first != nullptr)
		std::memset(first, 0, firstLength);
}

NAudioInterface* NPCSpeaker::GetAudioInterface()
{
	NStreamingAudio_PCS* voice = new NStreamingAudio_PCS();
	voice->asset = this;
	// One slot per two buffer bytes plus a spare, zeroed; the voice frees it. MsT_UpdateStream
	// renders nothing while the ring is null, so it is set before registering.
	voice->sampleRing = new int16_t[bufferLength / 2 + 1]();
	NAudioMgr::GetInstance()->RegisterStream(voice);
	return voice;
}

bool NMultiSynth::InitFromFile(const char* name)
{
	const bool bOk = NSoundAsset::InitFromFile(name);
	SetSynthFormat(*this);
	return bOk;
}

void NMultiSynth::PreFillBuffer(void* first, uint32_t firstLength, void* /*second*/, uint32_t /*secondLength*/)
{
	if (first != nullptr)
		std::memset(first, 0, firstLength);
}

NAudioInterface* NMultiSynth::GetAudioInterface()
{
	NStreamingAudio_NMS* voice = new NStreamingAudio_NMS();
	voice->asset = this;
	voice->sampleRing = new int16_t[bufferLength / 2 + 1]();
	// One float for each slot of the sample ring.
	voice->floatRing = new float[bufferLength / 2 + 1]();
	NAudioMgr::GetInstance()->RegisterStream(voice);
	return voice;
}
