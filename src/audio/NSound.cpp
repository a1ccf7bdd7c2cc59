/*
 * Plays sounds held in memory by giving each accepted play its own duplicate of the asset's
 * buffer, so copies of one sound can overlap. The sound owns the instances in its list: Update
 * deletes those whose buffer has stopped, and Stop deletes them all at once. Volume is multiplied
 * out afresh at each touch, so a change to any factor is heard only after TouchVolume has run.
 */
#include "audio/NSound.h"

#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "audio/QeskAudioMixer.h"
#include "core/NTimer.h"

NSoundInst::~NSoundInst()
{
	QeskAudioBuffer::Release(buffer);
	buffer = nullptr;
}

NAudioInterface* NSoundInst::Play(bool loop)
{
	if (buffer != nullptr)
		buffer->Play(loop);
	TouchVolume();
	TouchPan();
	return this;
}

void NSoundInst::Pause()
{
	if (buffer != nullptr)
		buffer->Stop();
}

void NSoundInst::Stop()
{
	// The instance stays in its owner's list; the null buffer makes Finished true, so the owner's
	// next Update deletes it.
	QeskAudioBuffer::Release(buffer);
	buffer = nullptr;
}

void NSoundInst::Update() {}

void NSoundInst::SetVolume(float newVolume)
{
	volume = newVolume;
	TouchVolume();
}

void NSoundInst::TouchVolume()
{
	// A modifier of 0.5, an instance volume of 0.8 and a sound volume of 0.5 give 0.2.
	if (buffer != nullptr)
		buffer->SetVolume(GetVolumeMod() * volume * (sound != nullptr ? sound->volume : 1.0f));
}

void NSoundInst::SetPan(float newPan)
{
	pan = newPan;
	TouchPan();
}

void NSoundInst::TouchPan()
{
	if (buffer != nullptr)
		buffer->SetPan(pan);
}

void NSoundInst::PassMsg(uint32_t /*message*/) {}

bool NSoundInst::CanPlay()
{
	return true;
}

bool NSoundInst::Finished()
{
	if (buffer == nullptr)
		return true;
	// Bit 0 of the status means playing. Starting from 0 makes a buffer that reports nothing count
	// as finished.
	uint32_t status = 0;
	buffer->GetStatus(&status);
	return (status & 1u) == 0;
}

NSound::~NSound()
{
	Stop();
	instances.free();
}

bool NSound::CanPlay()
{
	// Asking uses up the slot: a caller that tests CanPlay and then calls Play in the same frame
	// gets null. The initial time of -1 lets a play at time 0 through.
	const float now = gTimer->getAbsoluteTime();
	if (now > lastPlayTime + 0.05f)
	{
		lastPlayTime = now;
		return true;
	}
	return false;
}

NAudioInterface* NSound::Play(bool loop)
{
	if (!CanPlay())
		return nullptr;
	QeskAudioBuffer* duplicate = NAudioMgr::GetInstance()->CreateDuplicate(asset != nullptr ? asset->buffer : nullptr);
	NSoundInst* instance = new NSoundInst();
	// The links must be set before Play, which reads both to start the buffer and work out its
	// volume.
	instance->sound = this;
	instance->buffer = duplicate;
	instance->Play(loop);
	instances.push(instance);
	return instance;
}

void NSound::Update()
{
	// Compacts in place and keeps the order: with three instances and the middle one finished, the
	// third moves to slot 1 and kept ends at 2.
	uint32_t kept = 0;
	for (uint32_t i = 0; i < instances.Count; ++i)
	{
		NSoundInst* instance = instances.Data[i];
		if (instance->Finished())
			delete instance;
		else
			instances.Data[kept++] = instance;
	}
	if (kept != instances.Count)
		instances.setSize(kept);
}

void NSound::Pause()
{
	for (uint32_t i = 0; i < instances.Count; ++i)
		instances.Data[i]->Pause();
}

void NSound::Stop()
{
	// Pointers that Play handed out dangle after this.
	for (uint32_t i = 0; i < instances.Count; ++i)
		delete instances.Data[i];
	instances.clear();
}

void NSound::SetVolume(float newVolume)
{
	volume = newVolume;
	TouchVolume();
}

void NSound::TouchVolume()
{
	for (uint32_t i = 0; i < instances.Count; ++i)
		instances.Data[i]->TouchVolume();
}

void NSound::SetPan(float newPan)
{
	pan = newPan;
	TouchPan();
}

void NSound::TouchPan()
{
	for (uint32_t i = 0; i < instances.Count; ++i)
		instances.Data[i]->TouchPan();
}

void NSound::PassMsg(uint32_t message)
{
	for (uint32_t i = 0; i < instances.Count; ++i)
		instances.Data[i]->PassMsg(message);
}

bool NSound::OwnsInstance(const NAudioInterface* instance) const
{
	// Only addresses are compared, so a pointer to an already deleted instance can be asked about
	// without being dereferenced.
	for (uint32_t i = 0; i < instances.Count; ++i)
	{
		if (instances.Data[i] == instance)
			return true;
	}
	return false;
}
