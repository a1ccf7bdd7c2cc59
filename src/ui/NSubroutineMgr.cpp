#include "ui/NSubroutineMgr.h"

#include "core/NLog.h"
#include "core/NSort.h"
#include "core/NString.h"
#include "ui/NSubroutine.h"

NSubroutineMgr* NSubroutineMgr::Instance = nullptr;

NSubroutineMgr::NSubroutineMgr() = default;

NSubroutineMgr::~NSubroutineMgr()
{
	if (NInputBlocker::Installed() == this)
		NInputBlocker::Install(nullptr);
	records.free();
	deferred.free();
	refused.free();
}

NSubroutineMgr* NSubroutineMgr::GetInstance()
{
	if (Instance == nullptr)
	{
		Instance = new NSubroutineMgr();
		NInputBlocker::Install(Instance);
	}
	return Instance;
}

void NSubroutineMgr::DestroyInstance()
{
	if (Instance == nullptr)
		return;
	Instance->Free();
	delete Instance;
	Instance = nullptr;
}

void NSubroutineMgr::RunSubroutine(NSubroutine* subroutine, NHashedString name, int priority)
{
	if (isUpdating)
	{
		DeferSubroutine(subroutine, name, priority);
		return;
	}
	if (subroutine == nullptr)
		return;
	const NHashedString resolvedName = name == gNullStr ? subroutine->defaultName : name;
	const int32_t resolvedPriority = priority < 0 ? subroutine->defaultPriority : priority;
	if (resolvedName == gNullStr || GetRecordWithName(resolvedName) != nullptr)
	{
		// The caller handed the object over and will not delete it; it is kept, never started, until
		// Free.
		if (resolvedName == gNullStr)
			NLogDevError("A subroutine without a name was refused.");
		else
			NLogDevErrorf("Subroutine %s was refused: one of that name is running.", NString(resolvedName).getString());
		refused.pushUniqueElement(subroutine);
		return;
	}
	subroutine->Init();
	if (subroutine->NeedsRecord())
	{
		NSubroutineRecord* record = new NSubroutineRecord();
		record->subroutine = subroutine;
		record->name = resolvedName;
		record->priority = resolvedPriority;
		records.push(record);
		QuickSort(records.Data, records.Count, &NSubroutineMgr::SortSubroutines, nullptr);
	}
	else
	{
		subroutine->Deinit(false);
		delete subroutine;
	}
}

void NSubroutineMgr::DeferSubroutine(NSubroutine* subroutine, NHashedString name, int priority)
{
	NDeferredSubroutine request;
	request.subroutine = subroutine;
	request.name = name;
	request.priority = priority;
	deferred.push(request);
}

void NSubroutineMgr::RunDeferred()
{
	// A pass still running starts them when it ends.
	if (PassDepth > 0)
		return;
	// Each request leaves the queue before it runs, so a KillDeferred from its Init drops only the
	// requests still waiting.
	while (deferred.Count > 0)
	{
		const NDeferredSubroutine request = deferred.Data[0];
		deferred.erase(0, 1);
		RunSubroutine(request.subroutine, request.name, request.priority);
	}
	deferred.clear();
}

void NSubroutineMgr::KillDeferred()
{
	NUtilVector<NDeferredSubroutine> dropped;
	dropped.swap(deferred);
	for (uint32_t i = 0; i < dropped.Count; ++i)
		delete dropped.Data[i].subroutine;
	dropped.free();
	deferred.clear();
}

void NSubroutineMgr::Update(float time, float dt, unsigned char mask)
{
	BeginPass();
	for (uint32_t i = 0; i < records.Count;)
	{
		NSubroutineRecord* record = records.Data[i];
		if (record->bEndPending || (record->subroutine->updateMask & mask) == 0)
		{
			++i;
			continue;
		}
		record->subroutine->Update(time, dt);
		if (record->bEndPending || !record->subroutine->isFinished)
		{
			++i;
			continue;
		}
		record->bEndPending = true;
		record->bEndedFromOutside = false;
		if (PassDepth > 1)
		{
			// A walk nested in another pass leaves the removal to the outermost one.
			++i;
			continue;
		}
		// Finishing calls made from its Deinit only mark records, so the list keeps its shape here.
		record->subroutine->Deinit(false);
		delete record->subroutine;
		records.eraseElement(record);
		delete record;
	}
	EndPass();
}

void NSubroutineMgr::FinishSubroutine(NHashedString name)
{
	if (PassDepth > 0)
	{
		NSubroutineRecord* record = GetRecordWithName(name);
		if (record != nullptr && !record->bEndPending)
		{
			record->bEndPending = true;
			record->bEndedFromOutside = true;
		}
		return;
	}
	BeginPass();
	if (NSubroutineRecord* record = GetRecordWithName(name))
	{
		records.eraseElement(record);
		EndRecord(record, true);
	}
	EndPass();
}

void NSubroutineMgr::FinishAllSubroutines(bool killDeferred)
{
	if (PassDepth > 0)
	{
		MarkAllForEnding();
		if (killDeferred)
			bKillDeferredAfterPass = true;
		return;
	}
	if (killDeferred)
		bKillDeferredAfterPass = true;
	BeginPass();
	EndAllRecords();
	EndPass();
}

void NSubroutineMgr::Free()
{
	bKillDeferredAfterPass = true;
	if (PassDepth > 0)
	{
		MarkAllForEnding();
		return;
	}
	BeginPass();
	EndAllRecords();
	EndPass();
	for (uint32_t i = 0; i < refused.Count; ++i)
		delete refused.Data[i];
	refused.free();
}

NSubroutine* NSubroutineMgr::GetSubroutine(NHashedString name)
{
	NSubroutineRecord* record = GetRecordWithName(name);
	return record != nullptr ? record->subroutine : nullptr;
}

bool NSubroutineMgr::IsSubroutineRunning(NHashedString name)
{
	return GetRecordWithName(name) != nullptr;
}

bool NSubroutineMgr::IsBlockingInput()
{
	for (uint32_t i = 0; i < records.Count; ++i)
	{
		if (records.Data[i]->subroutine->blocksInput)
			return true;
	}
	return false;
}

NSubroutineMgr::NSubroutineRecord* NSubroutineMgr::GetRecordWithName(NHashedString name)
{
	for (uint32_t i = 0; i < records.Count; ++i)
	{
		if (records.Data[i]->name.getID() == name.getID())
			return records.Data[i];
	}
	return nullptr;
}

int NSubroutineMgr::SortSubroutines(NSubroutineRecord* const* a, NSubroutineRecord* const* b, void*)
{
	// Compared, not subtracted: a difference of extreme priorities would overflow.
	const int32_t pa = (*a)->priority;
	const int32_t pb = (*b)->priority;
	return (pa > pb) - (pa < pb);
}

void NSubroutineMgr::BeginPass()
{
	++PassDepth;
	isUpdating = true;
}

void NSubroutineMgr::EndPass()
{
	if (PassDepth > 1)
	{
		--PassDepth;
		return;
	}
	// Still inside the pass, so finishing calls made from these Deinits only mark more records.
	EndPendingRecords();
	PassDepth = 0;
	isUpdating = false;
	const bool bKill = bKillDeferredAfterPass;
	bKillDeferredAfterPass = false;
	if (bKill)
		KillDeferred();
	else
		RunDeferred();
}

void NSubroutineMgr::EndPendingRecords()
{
	for (uint32_t i = 0; i < records.Count;)
	{
		NSubroutineRecord* record = records.Data[i];
		if (!record->bEndPending)
		{
			++i;
			continue;
		}
		records.erase(i, 1);
		EndRecord(record, record->bEndedFromOutside);
		// Its Deinit may have marked records before this index.
		i = 0;
	}
}

void NSubroutineMgr::MarkAllForEnding()
{
	for (uint32_t i = 0; i < records.Count; ++i)
	{
		if (!records.Data[i]->bEndPending)
		{
			records.Data[i]->bEndPending = true;
			records.Data[i]->bEndedFromOutside = true;
		}
	}
}

void NSubroutineMgr::EndAllRecords()
{
	// Each record leaves the list before its Deinit, so finishing calls made from there only reach
	// the records still running, which end here in turn.
	while (records.Count > 0)
	{
		NSubroutineRecord* record = records.Data[0];
		records.erase(0, 1);
		EndRecord(record, true);
	}
	records.clear();
}

void NSubroutineMgr::EndRecord(NSubroutineRecord* record, bool endedFromOutside)
{
	record->subroutine->Deinit(endedFromOutside);
	delete record->subroutine;
	delete record;
}
