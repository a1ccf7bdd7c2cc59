#pragma once

#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's behaviours. Reads the events of its block; saves nothing yet.
class NAIComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAIComponent, NSerialComponent)

public:
	explicit NAIComponent(EEnforcement);
	~NAIComponent() override = default;

	// "AI".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Whether the player lies on the side the entity faces (facing x times the offset to the player
	// is at least 0); false without the player, a facing or a position.
	bool FacingPlayer() const;
	// The query row of "facingplayer".
	static void AddQueryRows();
	// The action row of "ai" entity command [arguments].
	static void AddActionRows();

	// Picks the next behaviour. This AI has no behaviour set of its own: the running behaviour is
	// dropped so the next choice starts afresh.
	void ChooseBehavior();
	// Stores the wished move, the jump wish and the distance budget (at most 0: no limit).
	void SetMoveAttempt(NVec3 move, bool jump, float distance);
	// Spends distance of a positive budget; the attempt is cleared once the budget is used up.
	// Nothing without a budget.
	void ConsumeMoveBudget(float distance);
	// Swaps the facing left and right and turns the move attempt to the new side at the same length.
	void Turn();
	// Sets the behaviour set's wait time, in seconds.
	void Wait(float seconds);
	// Switches to the named behaviour.
	void RunBehavior(NHashedString name);
	// Stops the AI for good: move, jump, wait and behaviour cleared, dead flag set.
	void Kill();

	NVec3 MoveAttempt;
	bool bJumpAttempt = false;
	// Distance left of the move attempt; at most 0: no limit.
	float MoveBudget = -1.0f;
	float WaitTime = 0.0f;
	NHashedString CurrentBehavior;
	bool bDead = false;
	// While set, the entity plays dead (saved under this name).
	bool bFakingNonSentience = false;

	// The engine's creation-table row: "AI".
	static const NComponentTableRow CreationRow;
};
