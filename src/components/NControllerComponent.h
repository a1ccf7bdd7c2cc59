#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The base of the components that steer an entity: the player's controls or its AI.
class NControllerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NControllerComponent, NSerialComponent)

public:
	explicit NControllerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}
	~NControllerComponent() override = default;
};

// Steers the entity from the player's controls. Reads the events of its block; saves nothing yet.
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

	// The engine's creation-table row: "PlayerController".
	static const NComponentTableRow CreationRow;
};

// Steers the entity from its AI. Reads the events of its block; saves nothing yet.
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

	// The engine's creation-table row: "AIController".
	static const NComponentTableRow CreationRow;
};
