#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Carries the notable happenings of one run (its session events) over to the next: scripts record
// events during a run, the end of the run makes them the previous run's events with its outcome, and a
// new game applies the "SessionEvents.ndd" result that matches each of them to the new character once,
// offering the player its legacy option. Lives on the session event entity; saved under "Succession".
// Event names compare without regard to case; maps walk in ascending hashed-id order. Main thread only.
class SuccessionComponent : public NSerialComponent
{
	NRTTI_DECLARE(SuccessionComponent, NSerialComponent)

public:
	explicit SuccessionComponent(EEnforcement);
	~SuccessionComponent() override = default;

	// The base, then every "EvOcc" of the first "EvOccs" added to CurrentEvents, every "PrevEvOcc" of the
	// first "PrevEvOccs" replacing its PreviousEvents entry, that block's "Success" when present, and
	// "bVanilla" from the EZNode when present. A missing "Count" counts 0.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Succession".
	NHashedString GetSerialDataTag() override;
	// "EvOccs" with one "EvOcc" per current event, "PrevEvOccs" with "Success" and one "PrevEvOcc" per
	// previous event (both written even when empty), and "bVanilla" in the EZNode.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Adds count to the run's count of the event (held at the 32-bit limits); a new event starts at count.
	void AddEvent(NHashedString name, int32_t count);
	// The run's count of the event; 0 for one not counted.
	int32_t GetEventCount(NHashedString name) const;
	// Closes the run in progress: its events become the previous run's, with success as its outcome, and
	// the run's list is emptied.
	void Cycle(bool success);
	// Unless bVanilla: runs, once per previous event, the Effects of its matching Result on character (self)
	// with the world entity as other, and hands the Result's first "Legacy" child to the player's
	// LegacyComponent when character is the player. Then, with clearPrevious, forgets the previous events
	// and their outcome.
	void ApplyEffects(NHandle character, bool clearPrevious);
	// The "Result" of the first Condition that matches success in the first "Event" named name (an Event
	// without a match passes to the next of that name); the dummy node when none matches, or when the
	// matching Condition has no Result. count takes no part.
	static const NDefFileNode& GetNodeForEvent(const NDefFileNode& events, NHashedString name, int32_t count,
	                                           bool success);

	// The run in progress's events with their counts.
	NUtilMap<int32_t, NHashedString> CurrentEvents;
	// The last finished run's events with their counts.
	NUtilMap<int32_t, NHashedString> PreviousEvents;
	// Whether the last finished run was won.
	bool bPreviousSuccess = false;
	// When set, previous-run effects are forgotten without being applied.
	bool bVanilla = false;

	// The definition tag "Succession".
	static const NComponentTableRow CreationRow;
};
