#include "objects/BGMusicComponent.h"

#include "world/TavrinGameServices.h"

namespace
{
const NHashedString& TuneName()
{
	static const NHashedString name("BGMusicTune", false);
	return name;
}

// The usage of background music on the multi-synth voice.
constexpr int32_t MusicUsage = 1;
} // namespace

const NComponentTableRow BGMusicComponent::CreationRow{&NComponentTableRow::Handle<BGMusicComponent>,
                                                       {"Music", "BGMusic"}};

BGMusicComponent::BGMusicComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString BGMusicComponent::GetSerialDataTag()
{
	static const NHashedString tag("BGMusic", false);
	return tag;
}

void BGMusicComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void BGMusicComponent::Tick_CommitUpdate(float dt, unsigned char)
{
	if (ChangeTimer < 0.0f)
		return;
	ChangeTimer -= dt;
	if (ChangeTimer > 0.0f)
		return;
	ChangeTimer = -1.0f;
	StartTune();
}

void BGMusicComponent::SetBGMusicOverride(const NString& tune, bool startNow)
{
	if (GetTuneToPlay() == tune)
		return;
	OverrideTune = tune;
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->StopSynthTune(TuneName());
	if (!startNow)
	{
		ChangeTimer = ChangeDelay;
		return;
	}
	ChangeTimer = -1.0f;
	StartTune();
}

void BGMusicComponent::StartTune()
{
	NString file = GetTuneToPlay();
	TavrinGameServices* game = TavrinGameServices::Get();
	if (file.IsEmpty() || game == nullptr)
		return;
	const int32_t length = file.GetLength();
	if (length < 4 || !(NString(file.getString() + length - 4) ^ ".nm2"))
		file = file + ".nm2";
	game->PlayTune(file, TuneName(), MusicUsage);
}
