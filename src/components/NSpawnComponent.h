#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Spawns entities from a template. Reads the events of its block; saves nothing yet.
class NSpawnComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSpawnComponent, NSerialComponent)

public:
	explicit NSpawnComponent(EEnforcement);
	~NSpawnComponent() override = default;

	// "Spawn".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Whether n more spawns may start now: the countdown has run out, n plus the live and pending
	// spawns stays within MaxSpawn, and (when MaxEver is above 0) n plus all spawned so far stays
	// within MaxEver.
	bool CanSpawn(int32_t n) const;
	// The query row of "canspawn".
	static void AddQueryRows();
	// Builds one entity from the spawner's template now; nothing while the spawner has no template.
	void DoAutonomousSpawn();
	// The action rows of "spawn" and "spawner".
	static void AddActionRows();

	// The engine's creation-table row: "Spawn".
	static const NComponentTableRow CreationRow;

	// Whether the component spawns by itself in its fixed-step tick.
	bool bActive = false;
	// Seconds until the next spawn may start.
	float Countdown = 0.0f;
	int32_t MaxSpawn = 1;
	int32_t MaxEver = 0;
	int32_t LiveSpawns = 0;
	int32_t PendingSpawns = 0;
	int32_t SpawnedEver = 0;
};
