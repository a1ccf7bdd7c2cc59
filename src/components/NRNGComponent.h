#pragma once

#include <cstdint>

#include "core/NMersenne.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// How a stream is seeded; the number is what a "Rand" block's "Seed" text selects.
enum RandomSeed : int32_t
{
	RandomSeed_None = 0,     // a stream created on first use: seed 0
	RandomSeed_Fixed = 1,    // the hexadecimal value written in the definition
	RandomSeed_Time = 2,     // the game's fixed-time seed
	RandomSeed_GUID = 3,     // the entity's GUID, 0 without a GUID component
	RandomSeed_TimeGUID = 4, // the fixed-time seed XOR the GUID
};

// The entity's named random streams, each its own Mersenne twister. Definitions declare the seeds
// ("Rand" blocks with "Name" and "Seed"); the exact position of every stream is saved with the entity
// and restored when the declaration still yields the saved seed. Sorts first (key -100), so its
// streams are seeded and restored before any other component's PostLoad draws. Main thread only.
class NRNGComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRNGComponent, NSerialComponent)

public:
	// One stream: its generator (owned by the component) and how it was last seeded.
	struct LiveTwister
	{
		NMersenne* twister = nullptr;
		RandomSeed kind = RandomSeed_None;
	};
	// One seed declaration read from a definition.
	struct SeedDatum
	{
		NHashedString name;
		RandomSeed kind = RandomSeed_None;
		uint32_t value = 0;
	};

	// Saved regeneration counts above this are refused as damaged: replaying them would take hours.
	static constexpr int32_t MaxSavedSets = 1 << 20;

	explicit NRNGComponent(EEnforcement);
	// Deletes every stream's twister.
	~NRNGComponent() override;
	NRNGComponent(const NRNGComponent&) = delete;
	NRNGComponent& operator=(const NRNGComponent&) = delete;

	// Events, then the "Rand" blocks: declarations become pending seeds; saved states ("file" or
	// "init") restore their stream when the first pending declaration of the name yields the saved seed.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Seeds every stream still pending, in the order declared (the later of two declarations wins). The
	// pending list is kept.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "RNG".
	NHashedString GetSerialDataTag() override;
	// One "Rand" block per stream in ascending id order (Name, Seed "init", INIT_Seed, INIT_Sets,
	// INIT_Index); nothing when the entity has no GUID component.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The stream of that name, created with seed 0 (kind 0) when none exists. Owned by the component.
	LiveTwister& GetRNG(NHashedString name);
	// The stream's twister for callers that draw from it themselves; owned by the component.
	NMersenne* GetMersenneTwister(const NHashedString& name);
	// The next draw of the stream in (0, 1), (0, 1], [0, 1) and [0, 1].
	float GetFloat_01Exc(const NHashedString& name);
	float GetFloat_0Exc(const NHashedString& name);
	float GetFloat_1Exc(const NHashedString& name);
	float GetFloat_1Inc(const NHashedString& name);
	// A value from base to base + range - 1.
	int GetInt(int range, int base, const NHashedString& name);
	// A normal draw (polar method, the second variate dropped) around mean.
	float GetNormal(float mean, float deviation, const NHashedString& name);
	// A random unit vector.
	NVec3 GetVector(const NHashedString& name);
	// Finds or creates the stream, records kind and restarts it from the seed for (kind, value).
	void SeedRNG(NHashedString name, RandomSeed kind, unsigned int value);
	// The seed a kind stands for on this entity; value counts for kind 1 only; unknown kinds give 0.
	uint32_t GetSeedForType(RandomSeed kind, unsigned int value) const;

	// The query row of "roll".
	static void AddQueryRows();

	// The engine's creation-table row: "RNG".
	static const NComponentTableRow CreationRow;

	NUtilMap<LiveTwister, NHashedString> Streams;
	NUtilVector<SeedDatum> PendingSeeds;
};
