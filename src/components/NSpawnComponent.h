#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// The weights of the spawn-location sort. OffscreenWeight is what a location within 136 units of the
// camera scores, OnscreenWeight one farther away.
struct SpawnRules
{
	float OffscreenWeight = -10000.0f;
	float OnscreenWeight = 10000.0f;
	float DistanceWeight = -1.0f;
	float FacingWeight = 128.0f;
	float MovingWeight = 128.0f;
};

// Makes an entity a spawner: builds children from one template, by itself on a countdown (fixed
// step, priority 0) or when the logic asks, places them at the spawner or at tagged locations with
// spread from its random stream, and tracks them across saves until their deletion reports back
// through the spawner's delete component. Main thread only.
class NSpawnComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NSpawnComponent, NSerialComponent)

public:
	explicit NSpawnComponent(EEnforcement);
	~NSpawnComponent() override = default;

	// Events, then the definition keys and the saved keys in their fixed order.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Makes OnSpawnDestroyed the only OnLeaderDeleted function of the spawner's delete component.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Spawn".
	NHashedString GetSerialDataTag() override;
	// "NumSpawnedHandles", "SpawnedHandles[%d]" (saved children only), "NumEver", "bActive".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: while active and under both limits, counts down and, when autonomous, spawns
	// once the countdown is at most 0.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Nothing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Whether n more children may start now: the countdown has run out, the tracked children plus n
	// stay within MaxSpawn, and (when MaxEver is above 0) NumEver plus n stays within MaxEver.
	bool CanSpawn(int32_t n) const;
	// Builds the template and adopts it now, whatever the countdown, the active flag and the limits;
	// the child (handed to the game's dynamic entities), or null when nothing was built.
	NEntity* DoAutonomousSpawn();
	// Adopts an entity as a child: countdown, follower, handler, placement, tracking, "OnSpawned".
	// Nothing for null.
	void AcquireChild(NEntity* child);
	// Adopts child when name is one of the trap names.
	void TryTrapping(NEntity* child, const NHashedString& name);
	// base plus the random spread (uniform in length up to Radius); base without random streams.
	NVec2 GetSpawnLocation(const NVec2& base);
	// (VelX, VelY) mirrored by the facing, plus the random spread.
	NVec2 GetSpawnVelocity();
	// The location order: the higher score first. rules may be null (the initial weights).
	static int SortSpawnLocations(const NHandle* a, const NHandle* b, void* rules);
	// The score of a location under the rules, as the sort compares it (NaN 0, else saturated).
	static int32_t ScoreSpawnLocation(const NHandle& location, const SpawnRules& rules);
	// Forgets a destroyed child (first matching entry of each list); NumEver stays.
	static void OnSpawnDestroyed(NEntity* spawner, NEntity* child);
	// The number of tracked children: saved and unsaved.
	int32_t TrackedCount() const { return static_cast<int32_t>(SpawnedChildren.Count + UnsavedChildren.Count); }

	// The query row of "canspawn".
	static void AddQueryRows();
	// The action rows of "spawn" and "spawner".
	static void AddActionRows();

	// The engine's creation-table row: "Spawn".
	static const NComponentTableRow CreationRow;

	// Saved counts above this are refused as damaged.
	static constexpr int32_t MaxSavedHandles = 1 << 16;

	float SpawnCountdown = 0.0f;
	int32_t MaxSpawn = 0;
	int32_t MaxEver = 0;
	float NextSpawn = 0.0f;
	bool Autonomous = false;
	NString Template;
	bool InheritLocation = false;
	bool ApplySpawnVel = false;
	NUtilVector<NHashedString> TrapNames;
	NUtilVector<NHandle> SpawnedChildren;
	NUtilVector<NHandle> UnsavedChildren;
	int32_t NumEver = 0;
	NHashedString Tag;
	bool Active = true;
	NHashedString RNG;
	SpawnRules Rules;
	float Radius = 0.0f;
	float VelX = 0.0f;
	float VelY = -200.0f;
	float VelXRange = 0.0f;
	float VelYRange = 0.0f;
	uint32_t GUID = 0xFFFFFFFFu;
	NUtilVector<NHandle> MRU;
};
