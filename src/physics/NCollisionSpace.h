#pragma once

#include <cstdint>

#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "physics/NCollisionResult.h"
#include "physics/NKeptBoxIndex.h"

class NCollisionBox;
class NCollisionInterface;
class NCollisionInterfaceController;

// The collision world: every live primitive in order of construction, and the sweep and overlap
// queries. Query flags: bit 0 (1) ends the motion at the first blocking contact; bit 2 (4) skips
// primitives of entities with a collision component that do not block the mover. mask is tested
// against each primitive's filter type. Main thread only; queries may run inside each other's
// callbacks (each call has its own work lists), and primitives may be made or destroyed meanwhile.
class NCollisionSpace
{
public:
	NCollisionSpace() = default;
	// Frees the list (not the primitives).
	~NCollisionSpace();
	NCollisionSpace(const NCollisionSpace&) = delete;
	NCollisionSpace& operator=(const NCollisionSpace&) = delete;

	// The space, created on first use with an empty list and SkinWidth 0.015.
	static NCollisionSpace* GetInstance();
	// Deletes the space (nothing when there is none); for tests and the program's end.
	static void DestroyInstance();

	// Appends primitive unless it is already listed.
	void AddCollision(NCollisionInterface* primitive);
	// Removes the first occurrence, keeping the order of the rest. While a query walks the list the
	// slot is emptied instead (walks skip it) and the list is compacted once the last walk ends.
	void RemoveCollision(NCollisionInterface* primitive);
	// The live primitives, in order.
	uint32_t GetPrimitiveCount() const;

	// Moves mover's reference point from `from` to `to`, resolving contacts; results (passed empty)
	// gets every contact in order, then a final entry at the end position; positions are
	// controller positions. True exactly when no contact was recorded. Each primitive's box is taken
	// once at the start and kept for every pass, so the callbacks a sweep runs must not move primitives
	// (they may make and destroy them).
	bool Sweep(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover, const NVec3& from, const NVec3& to,
	           const uint32_t& flags, const uint32_t& mask);
	// Appends one entry per overlap of mover placed at position; true when results is not empty.
	bool Intersects(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover, const NVec3& position,
	                const uint32_t& flags, const uint32_t& mask);

	// True when other can be skipped for this pass (or overlap query).
	bool SweepInner_1_CanEarlyOut(const NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
	                              NCollisionInterface* other, const NAABB& area, const NVec3& from, const NVec3& to,
	                              const uint32_t& flags, const uint32_t& mask);
	// Tests other against the pass's segment; replaces best by an earlier accepted contact.
	void SweepInner_2_TestPrimitive(const NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
	                                NCollisionInterface* other, const NAABB& area, NCollisionResult& best, NVec3& start,
	                                NVec3& end, NUtilVector<NExpandedCollision>& scratch, const uint32_t& flags,
	                                const uint32_t& mask);
	// Records best and applies the mover's response, moving start and end.
	void SweepInner_3_ResolveResults(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
	                                 int& iterations, NCollisionResult& best, NVec3& start, NVec3& end, bool& done,
	                                 const uint32_t& flags, const uint32_t& mask);
	// Runs other's Intersects and appends what it reports.
	void IntersectionInner_2_TestPrimitive(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
	                                       NCollisionInterface* other, const NVec3& position, const uint32_t& flags,
	                                       const uint32_t& mask);

	// Every primitive alive, in order of construction; null slots stand for primitives removed
	// while a walk runs. Not owned.
	NUtilVector<NCollisionInterface*> Primitives;
	float SkinWidth = 0.015f;

	// The number of passes a sweep makes at most: the primitive count at its start plus this. Only
	// primitives that ask to be tested again after a non-blocking contact need more than one pass
	// each; one that never blocks would otherwise repeat forever.
	static constexpr uint32_t ExtraSweepPasses = 64;

	static NCollisionSpace* Instance;

	// Keeps every primitive's resting box for the queries run while it lives: a run of queries over
	// which nothing moves takes each box once instead of once per query (and per sweep). Its holder
	// promises that nothing moves a primitive, changes its shape or its offset meanwhile; primitives
	// may be made (asked in full) and destroyed. Scopes nest; the boxes are settled at the first query
	// of the outermost scope: a box whose inputs are unchanged since the last scope is kept, every other
	// one is taken again. The boxes are then indexed, so a query visits the primitives near its area.
	class KeptBoxScope
	{
	public:
		explicit KeptBoxScope(NCollisionSpace& space);
		~KeptBoxScope();
		KeptBoxScope(const KeptBoxScope&) = delete;
		KeptBoxScope& operator=(const KeptBoxScope&) = delete;

	private:
		NCollisionSpace& Space;
	};

private:
	// What a kept box was taken from, for a box primitive placed by a spatial component with no x in its
	// offset: everything its resting box is made of, read without a call. Other primitives are asked
	// again at every scope.
	struct KeptInputs
	{
		NCollisionBox* Box = nullptr;
		NCollisionInterfaceController* Controller = nullptr;
		// The spatial component's current position when it is the controller, else null.
		const NVec3* PositionField = nullptr;
		bool bQuick = false;
		NVec3 Position;
		NVec3 Offset;
		NVec3 Extents;
	};
	// True when the box of k's primitive is the one kept with k.
	static bool Unchanged(const KeptInputs& k);
	// Notes the inputs of other's box; whole asks again what kind of primitive and controller it is.
	static void NoteInputs(KeptInputs& k, NCollisionInterface* other, bool whole);

	// Boxes of the first KeptCount primitives, side by side with them, while a KeptBoxScope is open.
	uint32_t KeepDepth = 0;
	bool bBoxesTaken = false;
	uint32_t KeptCount = 0;
	NUtilVector<NAABB> KeptBoxes;
	// Kept from one scope to the next, for the first PersistedCount primitives, while the list is
	// unchanged: what each box was taken from, and the index of the boxes.
	NUtilVector<KeptInputs> Inputs;
	uint32_t PersistedCount = 0;
	bool bListChanged = true;
	float PersistedSkinWidth = 0.0f;
	NKeptBoxIndex Index;
	// Whether Index names the kept boxes by their primitives' places in the list now: a removal outside
	// a walk, or the compaction after one, shifts the places until the next scope.
	bool bIndexServes = false;
	// Takes the boxes on the first call of a scope; null outside one.
	const NAABB* KeptBoxesOfScope(uint32_t& count);
	void SettleKeptBoxes();
	// Takes the box of place i again after its check failed; reindex is set when the index must be
	// built again.
	void TakeBoxAgain(uint32_t i, bool& reindex);
	void IndexKeptBoxes();
	// The places of the primitives a query over area visits, into near (ascending): false when every
	// place is to be visited.
	bool NearPlaces(const NAABB& area, uint32_t keptCount, NUtilVector<uint32_t>& near) const;
	void EndKeptBoxes();

	// Query walks in progress; removals during one leave null slots.
	uint32_t WalkDepth = 0;
	bool bHasEmptySlots = false;
	void BeginWalk() { ++WalkDepth; }
	void EndWalk();
};
