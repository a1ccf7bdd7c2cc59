/*
 * Plays one tune at a time by splitting a change into two steps. The setters store the name, stop
 * the voice and arm ChangeDelay; the commit tick counts that down and starts whatever tune is
 * current when it runs out. An override set with suppressPause skips the countdown and starts its
 * tune directly.
 */
#include "objects/BGMusicComponent.h"

#include "core/NAscii.h"
#include "base/GameHost.h"

namespace
{
// Stopping and starting share this name, which is how StopTune reaches the tune StartTune began.
const NHashedString& TuneName()
{
	static const NHashedString name("BGMusicTune", false);
	return name;
}

// The usage of background music on the multi-synth voice.
constexpr int32_t MusicUsage = 1;

void StopTune()
{
	if (GameHost* game = GameHost::Installed())
		game->StopSynthTune(TuneName());
}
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

void BGMusicComponent::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_Render) != 0)
		TickCommitBGMusicChange(dt);
}

void BGMusicComponent::SetAutoPlay(bool on)
{
	// Repeating the current setting must not rearm a pause that is already running.
	if (on == AutoPlay)
		return;
	AutoPlay = on;
	if (on)
		ChangeDelay = ChangePause;
}

NString BGMusicComponent::GetPlayingTune() const
{
	if (!OverrideTune.IsEmpty())
		return OverrideTune;
	return RoomTune;
}

void BGMusicComponent::SetBGMusic(const NString& tune)
{
	if (tune == GetPlayingTune())
		return;
	RoomTune = tune;
	if (!OverrideTune.IsEmpty())
		return;
	ChangeDelay = ChangePause;
	StopTune();
}

void BGMusicComponent::SetBGMusicOverride(const NString& tune, bool suppressPause)
{
	// With room tune "A" and override "B", an empty name differs from "B" and passes, so "A" is
	// the tune that follows.
	if (tune == GetPlayingTune())
		return;
	OverrideTune = tune;
	if (!suppressPause)
	{
		ChangeDelay = ChangePause;
		StopTune();
		return;
	}
	// Cancels a pending countdown, which would otherwise start the tune a second time.
	ChangeDelay = -1.0f;
	const NString playing = GetPlayingTune();
	if (playing.IsEmpty())
		return;
	StopTune();
	StartTune(playing);
}

void BGMusicComponent::TickCommitBGMusicChange(float dt)
{
	GameHost* game = GameHost::Installed();
	const float dilation = game != nullptr ? game->GetTimeDilation() : 1.0f;
	// The pause runs in undilated time and stands still while game time does.
	const float step = dilation > 0.0f ? dt / dilation : 0.0f;
	if (!AutoPlay || ChangeDelay <= 0.0f)
		return;
	// At dilation 0.5 a dt of 0.05 counts as 0.1, so a pause of 0.35 ends on the fourth tick.
	ChangeDelay -= step;
	if (ChangeDelay > 0.0f)
		return;
	// The delay is now at or below zero, so a start that finds no file is not retried.
	StartTune(GetPlayingTune());
}

void BGMusicComponent::StartTune(const NString& tune)
{
	GameHost* game = GameHost::Installed();
	if (tune.IsEmpty() || game == nullptr)
		return;
	NString file = tune;
	const int32_t length = file.GetLength();
	// The length test comes first because a shorter name would put the pointer before the string's
	// start.
	if (length < 4 || !NAsciiEqualNoCase(file.getString() + length - 4, ".nm2"))
		file = file + ".nm2";
	// A tune whose file no source holds starts nothing (the voice would read an empty tune).
	const NString path = game->ResolveSource(file);
	if (path.IsEmpty())
		return;
	game->PlayTune(path, TuneName(), MusicUsage);
}
