#pragma once

#include "core/NString.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The room's background music. So far it plays the override tune a script sets in place of the
// room's tune, on the game's multi-synth voice as "BGMusicTune"; it reads and saves nothing yet.
// Ticked each fixed step: the commit pass starts a tune whose change delay has run out.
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

	void Tick_CalcUpdate(float, unsigned char) override {}
	// Counts the armed change delay down by dt; when it runs out, plays the tune to play.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// When the tune to play differs from tune: tune becomes the override (empty clears it) and
	// "BGMusicTune" stops; then without startNow the new tune starts after ChangeDelay seconds, with
	// it at once. Naming the tune that plays next changes nothing.
	void SetBGMusicOverride(const NString& tune, bool startNow);
	// Whether the room's tune starts by itself. Only recorded so far.
	void SetAutoPlay(bool autoPlay) { bAutoPlay = autoPlay; }
	// The room's tune. Nothing so far: the room's music is not played yet.
	void SetBGMusic(const NString& tune) { (void)tune; }
	// The override when set, else the room's tune.
	const NString& GetTuneToPlay() const { return OverrideTune.IsEmpty() ? RoomTune : OverrideTune; }

	// Seconds between a change of tune and the start of the new one.
	static constexpr float ChangeDelay = 0.35f;

	// The room's own tune and the tune a script set in its place (empty: none).
	NString RoomTune;
	NString OverrideTune;
	bool bAutoPlay = true;
	// Seconds until the tune to play starts; below 0 when no change is armed.
	float ChangeTimer = -1.0f;

	// The definition tags "Music" and "BGMusic".
	static const NComponentTableRow CreationRow;

private:
	// Plays the tune to play (".nm2" appended when missing) as "BGMusicTune"; nothing when empty.
	void StartTune();
};
