#pragma once

#include "core/NString.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The background music of the player: the room's tune, which the room compile sets, and an override,
// which scripts set and which wins while it is not empty. A tune plays on the game's multi-synth voice
// as "BGMusicTune", read from the file named by the tune with ".nm2" appended when it lacks it (in any
// case). A change stops the playing tune at once and starts the new one after ChangePause seconds of
// undilated time; auto-play off holds the pause. Reads no keys and saves nothing: the tunes come back
// from the room compile and from scripts. Ticked each fixed step and rendered frame; it acts in the
// rendered frame's commit pass only.
class BGMusicComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BGMusicComponent, NSerialComponent)

public:
	explicit BGMusicComponent(EEnforcement);
	~BGMusicComponent() override = default;

	// "BGMusic".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Nothing.
	void Tick_CalcUpdate(float, unsigned char) override {}
	// TickCommitBGMusicChange(dt) in the rendered-frame group (mask bit 4); nothing in the others.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Off: no tune starts and the pause is held (nothing stops). On again: the pause restarts.
	void SetAutoPlay(bool on);
	// The override when not empty, else the room's tune (possibly empty).
	NString GetPlayingTune() const;
	// The room's tune. Naming the playing tune (exactly) changes nothing; under an override the name is
	// only stored; otherwise "BGMusicTune" stops and the new tune starts after the pause.
	void SetBGMusic(const NString& tune);
	// The override (empty clears it). Naming the playing tune changes nothing; with suppressPause the
	// tune to play starts at once (nothing when it is empty), without it after the pause.
	void SetBGMusicOverride(const NString& tune, bool suppressPause);
	// Counts the pause down by dt undivided by the game's time dilation (frozen at dilation 0); when it
	// runs out the playing tune starts (nothing for an empty one) and no change is pending any more.
	void TickCommitBGMusicChange(float dt);

	// Seconds between a change of tune and the start of the new one.
	static constexpr float ChangePause = 0.35f;

	NString RoomTune;
	NString OverrideTune;
	// While set, the pause runs and tunes start.
	bool AutoPlay = true;
	// Seconds left before the pending tune starts; nothing is pending at 0 or below.
	float ChangeDelay = -1.0f;

	// The definition tags "Music" and "BGMusic".
	static const NComponentTableRow CreationRow;

private:
	// Plays tune (".nm2" appended when missing) as "BGMusicTune" when its file is found; nothing for an
	// empty name.
	static void StartTune(const NString& tune);
};
