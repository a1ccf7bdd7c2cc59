#include "audio/NAudioInterface.h"

#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "audio/NSoundGroup.h"

NAudioInterface::~NAudioInterface()
{
	// Streamed voices leave their group on the main thread before they are handed over, so this
	// runs only for sounds destroyed on the main thread.
	if (group != nullptr)
	{
		NSoundGroup* member = group;
		if (NAudioMgr::Instance != nullptr && NAudioMgr::Instance->GetSoundGroup(member->name) == member)
			NAudioMgr::Instance->RemoveSoundFromGroup(this, member->name);
		else
			member->RemoveSound(this);
		group = nullptr;
	}
	delete asset;
	asset = nullptr;
}

NAudioInterface* NAudioInterface::Play(bool /*loop*/)
{
	return nullptr;
}

void NAudioInterface::Pause() {}
void NAudioInterface::Stop() {}
void NAudioInterface::Update() {}
void NAudioInterface::SetVolume(float /*volume*/) {}
void NAudioInterface::TouchVolume() {}
void NAudioInterface::SetPan(float /*pan*/) {}
void NAudioInterface::TouchPan() {}
void NAudioInterface::PassMsg(uint32_t /*message*/) {}
void NAudioInterface::OptGetMutex() {}
void NAudioInterface::OptReleaseMutex() {}

NStreamingAudio* NAudioInterface::GetStreamingSound()
{
	return nullptr;
}

float NAudioInterface::GetVolumeMod()
{
	const float groupVolume = group != nullptr ? group->volume : 1.0f;
	return NAudioMgr::GetInstance()->mainVolume * groupVolume;
}

void NAudioInterface::IncRefCt()
{
	if (asset != nullptr)
		++asset->useCount;
}

int32_t NAudioInterface::DecRefCt()
{
	if (asset == nullptr)
		return 0;
	if (asset->useCount > 0)
		--asset->useCount;
	return static_cast<int32_t>(asset->useCount);
}
