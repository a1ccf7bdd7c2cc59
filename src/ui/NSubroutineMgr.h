#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "input/NInputBlocker.h"

class NSubroutine;

// The one scheduler of subroutines. It owns every subroutine handed to it, runs each under a unique
// name, updates them in priority order (lowest first) in the passes of the main loop each one asks
// for, ends those that finished, and starts subroutines requested while it was busy once it is done.
// Main thread only; no locks.
//
// While a pass runs (an update walk, or the ending of subroutines), a subroutine's hooks may call
// back in: a start request is queued and runs after the pass; a finish request marks the record, and
// the subroutine is ended from outside (Deinit(true)) and removed when the outermost pass is over.
class NSubroutineMgr : public NInputBlocker
{
public:
	// One running subroutine: owned by the manager, with its resolved name and priority.
	struct NSubroutineRecord
	{
		NSubroutine* subroutine = nullptr;
		NHashedString name;
		int32_t priority = 0;
		// Asked to end during a pass: ended and removed when the outermost pass is over.
		bool bEndPending = false;
		// The Deinit flag it will then get.
		bool bEndedFromOutside = true;
	};
	// A start request waiting, with its arguments as passed.
	struct NDeferredSubroutine
	{
		NSubroutine* subroutine = nullptr;
		NHashedString name;
		int32_t priority = -1;
	};

	NSubroutineMgr();
	~NSubroutineMgr() override;
	NSubroutineMgr(const NSubroutineMgr&) = delete;
	NSubroutineMgr& operator=(const NSubroutineMgr&) = delete;

	// The manager, created on first use; creating it installs it as the input layer's blocker.
	static NSubroutineMgr* GetInstance();
	// Free, then deletes the manager (nothing when there is none).
	static void DestroyInstance();

	// Starts a subroutine, which the manager owns from now on. While busy, queues the request.
	// Otherwise resolves the name (defaultName for the null name) and priority (defaultPriority for a
	// negative one), runs Init and records it, or ends a one-shot (NeedsRecord false) at once with
	// Deinit(false). A null subroutine does nothing; one under the null name or a running name is
	// refused: never initialised, kept until Free and reported by a "Dev Error: " line.
	void RunSubroutine(NSubroutine* subroutine, NHashedString name, int priority);
	// Queues a start request, whatever the state.
	void DeferSubroutine(NSubroutine* subroutine, NHashedString name, int priority);
	// Runs the queued start requests in order, those queued meanwhile included; nothing while busy.
	void RunDeferred();
	// Deletes every queued subroutine without Init or Deinit and empties the queue.
	void KillDeferred();
	// Updates the running subroutines whose updateMask shares a bit with mask, in priority order; ends
	// with Deinit(false) those that finished; then runs the queued requests.
	void Update(float time, float dt, unsigned char mask);
	// Ends the named subroutine from outside (Deinit(true)), then runs the queued requests.
	void FinishSubroutine(NHashedString name);
	// Ends every running subroutine from outside; then deletes the queued ones (killDeferred) or starts
	// them.
	void FinishAllSubroutines(bool killDeferred);
	// Ends every running subroutine from outside, deletes the queued ones and the refused ones.
	void Free();

	// The running subroutine of that name, or null.
	NSubroutine* GetSubroutine(NHashedString name);
	bool IsSubroutineRunning(NHashedString name);
	// True when a running subroutine has blocksInput set (queued ones do not count); the input
	// layer's blocker answer.
	bool IsBlockingInput() override;
	// The first record in list order with that name, or null.
	NSubroutineRecord* GetRecordWithName(NHashedString name);
	// Priority of a minus priority of b.
	static int SortSubroutines(NSubroutineRecord* const* a, NSubroutineRecord* const* b, void* userData);

	// Running subroutines, sorted by priority, ascending.
	NUtilVector<NSubroutineRecord*> records;
	// Start requests waiting, in arrival order.
	NUtilVector<NDeferredSubroutine> deferred;
	// True while a pass runs; start requests are queued meanwhile.
	bool isUpdating = false;
	// Subroutines refused by RunSubroutine, owned until Free.
	NUtilVector<NSubroutine*> refused;

	static NSubroutineMgr* Instance;

private:
	// Enters a pass.
	void BeginPass();
	// Leaves a pass; the outermost one ends the records marked meanwhile, then drops the queued
	// requests (when a kill was asked for) or runs them.
	void EndPass();
	// Ends and removes every marked record, those marked while doing so included.
	void EndPendingRecords();
	// Marks every record for ending from outside.
	void MarkAllForEnding();
	// Ends every record from outside, empties the list.
	void EndAllRecords();
	// Deinit, deletes the subroutine and releases the record (already out of the list).
	static void EndRecord(NSubroutineRecord* record, bool endedFromOutside);

	// Nesting of passes: calls made from a subroutine's hooks during a pass only mark or queue.
	int32_t PassDepth = 0;
	// A nested FinishAllSubroutines(true) or Free asked for the queue to be dropped after the pass.
	bool bKillDeferredAfterPass = false;
};
