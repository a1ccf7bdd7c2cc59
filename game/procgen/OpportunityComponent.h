#pragma once

#include "base/AssignedOpportunity.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

#include <cstdint>

class NDefFileNode;
class NMersenne;
class TavrinWorld;
struct GenBoard;

// The role passes a template of an option list takes part in.
enum ESpawnOpRole : int32_t
{
	ESpawnOpRole_None = 0,      // only the plain assignment
	ESpawnOpRole_Primary = 1,   // "primary"
	ESpawnOpRole_Secondary = 2, // "secondary"
	ESpawnOpRole_Any = 3,       // "any": primary and secondary passes
};

// One option of a template: a definition added to an opportunity that receives it.
struct OpOption
{
	// The Src key's text with ".ndd" appended.
	NString src;
	// Carried with the record; no step of the assignment reads it.
	float cost = 0.0f;
	// How many opportunities of one pick may receive the option; 0 or less: no limit.
	int32_t limit = 0;
};

// One template of an option list: what to spawn, how many per pick and on which spawn-point tags.
struct OpStruct
{
	NString src;
	int32_t count = 0;
	float cost = 0.0f;
	NUtilVector<NHashedString> spawnTags;
	NUtilVector<OpOption> options;
	ESpawnOpRole role = ESpawnOpRole_None;
	float weight = 1.0f;
};

// How AssignOpportunities draws: role passes by the board's phase (enemies) or one pass of the templates
// without a role (plain). Any other value assigns nothing.
enum OpportunityType : int32_t
{
	OpportunityType_Enemy = 0,
	OpportunityType_Plain = 1,
};

// What a map's prefab library offers opportunities: the most spawn points one prefab cell holds and every
// tag its spawn points carry (each once, in the order first met).
struct SpawnPointSurvey
{
	int32_t mostPerCell = 0;
	NUtilVector<NHashedString> tags;
};

// The definition tag "Opportunity" (saved under "Spawn"); an instance keeps nothing. The class is also
// the home of the spawn opportunities' class-level operations: reading the option lists, assigning
// opportunities to a board's spawn points and spawning them, none of which touches an instance.
class OpportunityComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(OpportunityComponent, NSerialComponent)

public:
	explicit OpportunityComponent(EEnforcement);
	~OpportunityComponent() override = default;

	// "Spawn".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}

	// Appends one template per "Template" block under root's "Opportunities"/"Opportunity" blocks, in
	// document order; what out held stays in front.
	static void ParseOpsList(const NDefFileNode& root, NUtilVector<OpStruct>& out);

	// Whether the per-instance definition "<campaign prefix>EntInst_<id>.ndd" is a spawn point (its
	// EntInst block's Template names one of the seven spawn-point templates); tags then takes the Name of
	// each of its Tag blocks, in order.
	static bool ReadSpawnPoint(int32_t instanceId, NUtilVector<NHashedString>& tags);
	// The spawn points of the world's prefab library (its loaded map).
	static SpawnPointSurvey SurveySpawnPoints(const TavrinWorld& world);
	// The most spawn points a level of these boards can hold: its quarter cells times the most one prefab
	// cell holds (at most INT32_MAX).
	static int32_t SpawnPointCapacity(const SpawnPointSurvey& survey, const NUtilVector<GenBoard>& boards);
	// Bounds a parsed list (file names it in the messages) by what the level can hold, with a "Dev
	// Error: " line naming the file, the template and the value for each change: a Weight that is not a
	// finite number from 0 up becomes 0; a Count above capacity becomes capacity; a template none of
	// whose Spawn tags a spawn point of the library carries loses its tags (it spawns nothing). A pass of
	// type whose templates' weights sum to 0 or beyond the float range is named (it draws nothing).
	static void BoundOpsList(const char* file, OpportunityType type, int32_t capacity,
	                         const NUtilVector<NHashedString>& carried, NUtilVector<OpStruct>& ops);

	// Draws templates of ops for board and reserves one fitting spawn point of the board per opportunity.
	// False only when opportunities were made and none found a spawn point (out and reserved unchanged).
	static bool AssignOpportunities(NUtilVector<AssignedOpportunity>& out, NUtilVector<unsigned int>& reserved,
	                                NMersenne* rng, const GenBoard& board, const NUtilVector<GenBoard>& boards,
	                                OpportunityType type, const NUtilVector<OpStruct>& ops,
	                                const NUtilVector<NHashedString>& extraDefs);
	// Reserves one free spawn point of board that carries one of opp's tags, never one in a walled-in
	// quarter (layout code 0) and in enemy mode none on the board's open outer edge; false, with nothing
	// changed, when none is left.
	static bool AssignOpportunities_Reserve(AssignedOpportunity& opp, NUtilVector<unsigned int>& reserved,
	                                        NMersenne* rng, const GenBoard& board, const NUtilVector<GenBoard>& boards,
	                                        OpportunityType type);

	// Builds each opportunity's entity, places, lifts and grounds it on its spawn point, gives it the
	// point's facing and deletes the point for good. Built entities join the game's dynamic entities.
	static void TrySpawning(const NUtilVector<AssignedOpportunity>& opportunities);

	// The definition tag "Opportunity".
	static const NComponentTableRow CreationRow;

	// Templates nothing fills.
	NUtilVector<OpStruct> ops;
};
