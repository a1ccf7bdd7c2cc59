#pragma once

#include <cstdint>

#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionResult;
class NEntity;
class NRNGComponent;

// One weighted behaviour: a copy of its "Behavior" block, whose children are the steps.
struct NAIBehavior
{
	float Weight = 0.0f;
	// Normalised running sum of the weights up to this one, refreshed at every choice; -1 before.
	float CumulativeWeight = -1.0f;
	NDefFileNode Block;
};

// The behaviours chosen from and the position in the running one.
struct NAIBehaviorSet
{
	// Empties the set, then one behaviour per "Behavior" child of block, in order; indices and wait -1.
	void Parse(const NDefFileNode& block);

	NUtilVector<NAIBehavior> Behaviors;
	// The running behaviour; -1 none.
	int32_t MyBehaviorIndex = -1;
	// The next step to run in it.
	int32_t MyBehaviorTagIndex = -1;
	// Seconds before the next step may run; negative: the set is idle.
	float WaitTime = -1.0f;
};

// Makes an entity act on its own: weighted behaviours of steps ("Action", "Query", "Wait",
// "BehaviorSet") chosen by a draw from the entity's random stream and run in the fixed step. It
// wishes a movement and a jump that the game's base entity hands to the physics; it never moves the
// entity itself. Ticks in both groups at priority -50 (before the entities), acting only in the fixed
// step. Main thread only.
class NAIComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NAIComponent, NSerialComponent)

public:
	explicit NAIComponent(EEnforcement);
	~NAIComponent() override = default;

	// "Action" and "Query" as every defined component; "Wait" sets the wait; "BehaviorSet" asks for a
	// set switch at the end of the running step loop; any other step does nothing and counts as run.
	bool HandleFunctionTag(const NDefFileNode& node, NHandle self, NHandle other) override;
	// Events, "RNG", the "BehaviorSet" blocks (added up into the top-level set), the saved keys,
	// "IgnoreHintWalls", "IgnoreAllHintWalls", "SuppressUntilVisible" and the saved pending set.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Makes OnUnground and OnHitWall the only listeners of the entity's physics component.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "AI".
	NHashedString GetSerialDataTag() override;
	// The position in the set, the wishes, the flags and the pending set ("NewSetNode").
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: TickBehaviors.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed step only: spends the distance budget by the travel along the wish.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	NVec3 GetMoveAttempt() const { return MoveAttempt; }
	bool GetJumpAttempt() const { return bJumpAttempt; }
	// Stores the wished move, the jump wish and the distance budget (at most 0: no limit).
	void SetMoveAttempt(NVec3 move, bool jump, float dist);
	// The running set's wait, in seconds.
	void Wait(float seconds);
	// Swaps the facing left and right and turns the move wish to the new side at the same length.
	void Turn();
	// Whether the player lies on the side the entity faces; false without the player, a facing or a
	// position on either side.
	bool FacingPlayer() const;
	// Picks the next behaviour by a weighted draw (reverting a finished switched-in set first).
	void ChooseBehavior();
	// Starts the behaviour of that name, or chooses when none has it.
	void RunBehavior(NHashedString name);
	// Stops the AI for good.
	void Kill();
	// True while the AI must not run this step: dead, motion suppressed by health, or waiting to be
	// seen once.
	bool SuppressAI();
	// Runs steps of the running behaviour (index behaviorIndex of ActiveSet) for dt seconds.
	void AdvanceBehavior(int32_t behaviorIndex, float dt);
	// The fixed-step work without the mask test.
	void TickBehaviors(float dt);
	// The entity's own random streams, else its handler's, else null.
	NRNGComponent* GetRNGComponent() const;
	// ActiveSet = the set parsed from block.
	void ParseActiveSet(const NDefFileNode& block);
	// Adds the behaviours of one "BehaviorSet" block to the top-level set and parses ActiveSet again.
	void AppendTopLevelSet(const NDefFileNode& block);

	// The physics listeners: "OnHitWall" with the thing hit as other; leaving the ground drops the jump.
	static void OnHitWall(NEntity* entity, const NCollisionResult& result);
	static void OnUnground(NEntity* entity);

	// The query row of "facingplayer".
	static void AddQueryRows();
	// The action row of "ai" entity command [arguments].
	static void AddActionRows();

	// The engine's creation-table row: "AI".
	static const NComponentTableRow CreationRow;

	NAIBehaviorSet ActiveSet;
	// The behaviours of every "BehaviorSet" block of the definition; ActiveSet is parsed from it.
	NDefFileNode TopLevelSetNode;
	bool bNewSetIncoming = false;
	NDefFileNode NewSetNode;
	bool bDirtySet = false;
	bool bNeedsReset = false;
	bool bIgnoreHintWalls = false;
	bool bIgnoreAllHintWalls = false;
	NVec3 MoveAttempt;
	bool bJumpAttempt = false;
	// Distance left of the move wish; at most 0: no limit.
	float MoveAttemptDist = -1.0f;
	NHashedString MyRNGName;
	bool bDead = false;
	bool bSuppressUntilVisible = false;
	bool bHasBeenVisible = false;
	// While set, the entity moves as if it had no AI (saved under this name).
	bool bFakingNonSentience = false;

private:
	// The cumulative weights from the weights, in extended precision.
	void RefreshCumulativeWeights();
	// Bumped whenever ActiveSet is parsed, so a step loop can tell its behaviour went away.
	uint32_t SetGeneration = 0;
};
