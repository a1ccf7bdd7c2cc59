#pragma once

#include "core/NHandle.h"
#include "core/NTickable.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;
class NSpatialComponent;

// A platform its riders steer: every rider standing within its bounds votes through its crouch
// posture (down -1, up +1), and each fixed step the platform's velocity becomes the net vote times
// 96 along WorldUp. Without a rider within bounds the velocity is left as it was. A platform voted up
// rises no further than its riders have room above them: its top stop is where a rider meets the
// ceiling, with the rider still aboard. A move stopped by a collision ends on whole units. Saves
// nothing.
class ElevatorComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(ElevatorComponent, NSerialComponent)

public:
	explicit ElevatorComponent(EEnforcement);
	~ElevatorComponent() override = default;

	// The base's, then OnSetPosition appended to the platform's spatial component.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Elevator".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: the vote of the platform's riders sets its own velocity.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// Whether rider stands within the platform's box widened by 1 on each side (x only, strict).
	// walkDirection: +1 when only the rider's left edge is out, -1 when only its right edge is, else 0.
	bool IsEntityWithinBounds(NEntity* rider, float& walkDirection);
	// True when entity rides the platform and is not within its bounds; walkDirection as above.
	bool NeedsWalkSuggestion(NEntity* entity, float& walkDirection);

	// The set-position handler: a blocked move snaps the platform (and its riders) to whole units.
	static void OnSetPosition(NEntity* entity, const NVec3& position, bool blocked);

	// The bounds test, the walk suggestion and the vote of a platform entity, shared with the caller.
	static bool WithinBounds(NEntity* platform, NEntity* rider, float& walkDirection);
	static bool WalkSuggestion(NEntity* platform, NEntity* entity, float& walkDirection);
	// The riders of platform within its bounds vote; target's velocity is written when one is aboard,
	// then cut by StopUnderRiders for this step of dt seconds when the vote is up.
	static void Vote(NEntity* platform, NSpatialComponent* target, float dt);
	// Cuts the rising velocity of the elevator whose spatial component is given so that in a step of dt
	// seconds it rises only as far as each of its riders (its basing children) can rise before its box
	// meets something above; a velocity that does not rise is left alone.
	static void StopUnderRiders(NSpatialComponent* elevator, float dt);

	// World units per second per net vote.
	static constexpr float SpeedPerVote = 96.0f;

	// The definition tag "Elevator".
	static const NComponentTableRow CreationRow;
};
