#pragma once

#include "base/LootOpportunity.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Its entity's loot tables by name, and the drops made from them: each roll picks an entry by weight
// from the owner's random stream RNG, builds the entity it names, scatters it up to Radius around the
// drop point (never into a wall) and flings it. Every draw comes from that stream in a fixed order
// (pick; then, for a built entity that moves, angle, radius, velocity x, velocity y), so a seed repeats
// its drops. Nothing is saved.
class LootComponent : public NSerialComponent
{
	NRTTI_DECLARE(LootComponent, NSerialComponent)

public:
	// The player's fallback drop once an OstrikHack table has nothing left.
	static constexpr const char* OstrikFallback = "Big Heart (Ostrik)";

	explicit LootComponent(EEnforcement);
	~LootComponent() override = default;

	// The base, then "RNG"; each "Opportunity" (its "Roll" entries' weights scaled to sum to a
	// positive "WeightCap", times "WeightScalar", appended to the table of its "Name"; "OstrikHack"
	// and "Rolls" when present); "AttPoint", "Radius", "VelX", "VelY", "VelXRange", "VelYRange"; then
	// each "KillOp" removes the table it names. Accumulates over calls.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Loot".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Rolls the table named by opportunity (null: every table, in id order) and drops what it gives at
	// position (null: the attachment point AttPoint, or the owner's position for "NULL"). A roll whose
	// draw no entry holds (an empty table, weights summing to 0 or less or NaN) drops nothing.
	virtual void DropLoot(NVec2* position, NHashedString* opportunity);
	// Builds name + ".ndd" (as the game resolves it) among the dynamic entities, scattered around
	// point and flung; null for an empty name or a refused build.
	NEntity* SpawnEntity(const NString& name, const NVec2& point);

	NUtilMap<LootOpportunity, NHashedString> Opportunities;
	NHashedString RNG = gNullStr;
	NHashedString AttPoint = gNullStr;
	float Radius = 0.0f;
	float VelX = 0.0f;
	float VelY = -200.0f;
	float VelXRange = 0.0f;
	float VelYRange = 0.0f;

	// The definition tag "Loot".
	static const NComponentTableRow CreationRow;

private:
	// The candidates of one roll of table: its entries, less the player's held items and with the
	// fallback when nothing is left, for an OstrikHack table.
	static void RollCandidates(const LootOpportunity& table, NUtilVector<LootRoll>& candidates);
	// One draw from the RNG stream; def when the owner has no random component.
	float Draw(int which, float def);
};
