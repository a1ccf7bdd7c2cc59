#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

#include <cstdint>

// A dynamic entity to rebuild when its room is entered again: its definitions and its GUID (its state
// lives in the save store under that GUID). Copied by value.
struct DynEntRecord
{
	NUtilVector<NHashedString> DefFiles;
	uint32_t GUID = 0xFFFFFFFFu;
	// Made for a forced save of a living entity: written into the next save block, then dropped.
	bool SaveOnly = false;
};

// The dynamic entities left behind per campaign, map and room. Sits on the world entity
// ("DynEntRec"); saved with it. Main thread only.
class DynEntRecComponent : public NSerialComponent
{
	NRTTI_DECLARE(DynEntRecComponent, NSerialComponent)

public:
	using RoomRecords = NUtilMap<NUtilMap<NUtilVector<DynEntRecord>, int>, int>;
	using Store = NUtilMap<NUtilMap<RoomRecords, NHashedString>, NHashedString>;

	explicit DynEntRecComponent(EEnforcement);
	~DynEntRecComponent() override = default;

	// Appends a copy of record to the room's list unless the list already holds its GUID.
	void AddDynEntRecordForRoom(const NHashedString& campaign, const NHashedString& map, const NPoint& room,
	                            const DynEntRecord& record);
	// Appends the room's records to out, maps each GUID to the room's quarter cell (room × 2) in
	// guidQCells, and empties the room's list.
	void GatherDynamicEntitiesForSpawning(const NHashedString& campaign, const NHashedString& map, const NPoint& room,
	                                      NUtilMap<NPoint, unsigned int>& guidQCells, NUtilVector<DynEntRecord>& out);
	// Empties the whole store.
	void ClearAllRecords();

	// Appends the block's records whose GUID has a package in the live data set, one a GUID in a room
	// as AddDynEntRecordForRoom keeps them: a record whose GUID the room's list already holds, or whose
	// GUID text is not one to eight hexadecimal digits (such as "assign"), is dropped with a
	// "Dev Error: " line naming the block's source (the save or the definition) and the GUID.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "DynEntRec".
	NHashedString GetSerialDataTag() override;
	// Writes every non-empty room; save-only records leave the store once written.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The game's creation-table row: "DynEntRec".
	static const NComponentTableRow CreationRow;

	Store Records;

private:
	NUtilVector<DynEntRecord>& ListFor(const NHashedString& campaign, const NHashedString& map, const NPoint& room);
};
