#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Where an entity's code asks what its controls are doing. A control is named by its group and its
// name within the group, as the control configuration registers them. The entity's code finds the
// component as an NControllerComponent and never needs to know which kind it got. Holds no state,
// does not tick, saves nothing.
class NControllerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NControllerComponent, NSerialComponent)

public:
	explicit NControllerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}
	~NControllerComponent() override = default;

	// The control's value at the latest control update.
	virtual float GetValue(NHashedString group, NHashedString control) = 0;
	// Down now and not down at the update before.
	virtual bool IsDownEdge(NHashedString group, NHashedString control) = 0;
	// Not down now and down at the update before.
	virtual bool IsUpEdge(NHashedString group, NHashedString control) = 0;
	// Value at or above one half.
	virtual bool IsDown(NHashedString group, NHashedString control) = 0;
	// Not down at the update before.
	virtual bool IsUp(NHashedString group, NHashedString control) = 0;
	// On the down edge, then again each time the held control's repeat delay runs out.
	virtual bool IsRepeating(NHashedString group, NHashedString control) = 0;
};

// Answers from the player's input through the control configuration, and that nothing is happening
// while the game is paused (a menu open or queued, the console shown).
class NPlayerControllerComponent : public NControllerComponent
{
	NRTTI_DECLARE(NPlayerControllerComponent, NControllerComponent)

public:
	explicit NPlayerControllerComponent(EEnforcement) : NControllerComponent(EEnforcement_None) {}
	~NPlayerControllerComponent() override = default;

	// "PlayerController".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	float GetValue(NHashedString group, NHashedString control) override;
	bool IsDownEdge(NHashedString group, NHashedString control) override;
	bool IsUpEdge(NHashedString group, NHashedString control) override;
	bool IsDown(NHashedString group, NHashedString control) override;
	bool IsUp(NHashedString group, NHashedString control) override;
	bool IsRepeating(NHashedString group, NHashedString control) override;

	// Whether the running game is paused; false without a game.
	static bool GamePaused();

	// The threshold of the down and up queries.
	static constexpr float Threshold = 0.5f;

	// The engine's creation-table row: "PlayerController".
	static const NComponentTableRow CreationRow;
};

// Answers that nothing is happening to every question: an entity built with it runs the player's
// code with no input at all.
class NAIControllerComponent : public NControllerComponent
{
	NRTTI_DECLARE(NAIControllerComponent, NControllerComponent)

public:
	explicit NAIControllerComponent(EEnforcement) : NControllerComponent(EEnforcement_None) {}
	~NAIControllerComponent() override = default;

	// "AIController".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	float GetValue(NHashedString, NHashedString) override { return 0.0f; }
	bool IsDownEdge(NHashedString, NHashedString) override { return false; }
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsDown(NHashedString, NHashedString) override { return false; }
	bool IsUp(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString, NHashedString) override { return false; }

	// The engine's creation-table row: "AIController".
	static const NComponentTableRow CreationRow;
};
