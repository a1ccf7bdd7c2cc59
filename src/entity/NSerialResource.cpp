#include "entity/NSerialResource.h"

#include <cstring>

#include "core/NHandleTable.h"
#include "data/NFileIO.h"
#include "data/NPath.h"

NSerialResource* NSerialResource::Instance = nullptr;

namespace
{

// The fixed GUID whose package tells that a saved game holds a data set.
constexpr uint32_t DataSetProbeGUID = 0x80000007u;

const char* const ProfileNames[] = {"slot1", "slot2", "slot3", "etc"};

} // namespace

int NPlayerProfile::Compare(const NPlayerProfile* a, const NPlayerProfile* b, void*)
{
	if (a == nullptr || b == nullptr)
		return 0;
	const char* ta = a->Name.getString();
	const char* tb = b->Name.getString();
	if (ta == nullptr || tb == nullptr)
		return 0;
	return std::strcmp(ta, tb);
}

NSerialResource::NSerialResource()
{
	DataSets.insert(NSerialDataSet(), gNullStr);
}

NSerialResource::~NSerialResource() = default;

NSerialResource* NSerialResource::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NSerialResource();
	return Instance;
}

void NSerialResource::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

NSerialDataSet& NSerialResource::FindOrCreateSet(const NHashedString& set)
{
	// operator[] inserts a default set, whose counter starts at the first assigned GUID.
	return DataSets[set];
}

NSerialDataPackage& NSerialResource::GetSerialData(unsigned int guid, bool* found, const NHashedString& set)
{
	NSerialDataPackage* package = FindOrCreateSet(set).Packages(guid);
	if (found != nullptr)
		*found = package != nullptr;
	if (package != nullptr)
		return *package;
	// The result is mutable, so it cannot be the shared constant empty package; a store-owned copy
	// is emptied again here, so whatever a caller wrote into it last time is gone.
	MissingPackage = NSerialDataPackage::GetEmptyPackage();
	return MissingPackage;
}

void NSerialResource::SetSerialData(unsigned int guid, const NSerialDataPackage& package, const NHashedString& set)
{
	NSerialDataSet& target = FindOrCreateSet(set);
	// The package may live in this very set; copy it before the map changes.
	const NSerialDataPackage copy(package);
	target.Packages[guid] = copy;
}

void NSerialResource::MergeSerialData(unsigned int guid, const NSerialDataPackage& package, const NHashedString& set)
{
	if (!DataSets.exists(set))
	{
		SetSerialData(guid, package, set);
		return;
	}
	const NSerialDataPackage source(package);
	NSerialDataPackage& stored = DataSets[set].Packages[guid];
	NDefFileNode& top = stored.TopNode;
	for (uint32_t i = 0; i < source.TopNode.Children.Count; ++i)
	{
		const NDefFileNode& block = source.TopNode.Children.Data[i];
		bool bReplaced = false;
		for (uint32_t j = 0; j < top.Children.Count && !bReplaced; ++j)
		{
			if (top.Children.Data[j].Name == block.Name)
			{
				top.Children.Data[j] = block;
				bReplaced = true;
			}
		}
		if (!bReplaced)
			top.AddChild(block);
	}
}

bool NSerialResource::HasSerialData(unsigned int guid, const NHashedString& set)
{
	return FindOrCreateSet(set).Packages.exists(guid);
}

void NSerialResource::ClearSerialData(unsigned int guid, const NHashedString& set)
{
	NSerialDataSet& target = FindOrCreateSet(set);
	if (target.Packages.exists(guid))
		target.Packages.remove(guid);
}

void NSerialResource::ClearAllSerialData(const NUtilVector<unsigned int>& keep, const NHashedString& set)
{
	NSerialDataSet* target = DataSets(set);
	if (target == nullptr)
		return;
	// Collect first: removing while walking would invalidate the walk.
	NUtilVector<unsigned int> doomed;
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(target->Packages); it.IsValid(); it.next())
	{
		bool bKeep = false;
		for (uint32_t i = 0; i < keep.Count && !bKeep; ++i)
			bKeep = keep.Data[i] == it.GetKey();
		if (!bKeep)
			doomed.push(it.GetKey());
	}
	for (uint32_t i = 0; i < doomed.Count; ++i)
		target->Packages.remove(doomed.Data[i]);
}

void NSerialResource::AdvanceAssignedGUID(const NHashedString& set)
{
	NSerialDataSet& target = FindOrCreateSet(set);
	++target.NextAssignedGUID;
	if (target.NextAssignedGUID == NGUID_NONE)
		target.NextAssignedGUID = NGUID_FIRST_ASSIGNED;
}

unsigned int NSerialResource::GetNextAssignedGUID(const NHashedString& set)
{
	NSerialDataSet& target = FindOrCreateSet(set);
	// With every assigned GUID taken, one full cycle ends where it began; no GUID is free then.
	const uint32_t start = target.NextAssignedGUID;
	while (target.Packages.exists(target.NextAssignedGUID))
	{
		AdvanceAssignedGUID(set);
		if (target.NextAssignedGUID == start)
			return NGUID_NONE;
	}
	const uint32_t result = target.NextAssignedGUID;
	AdvanceAssignedGUID(set);
	return result;
}

void NSerialResource::RecallAssignedGUID(unsigned int guid, const NHashedString& set)
{
	ClearSerialData(guid, set);
	FindOrCreateSet(set).NextAssignedGUID = guid;
}

NSerialDataSet NSerialResource::GetDataSet(const NHashedString& set)
{
	const NSerialDataSet* found = DataSets(set);
	return found != nullptr ? *found : NSerialDataSet();
}

NSerialDataSet& NSerialResource::GetDataSetRef(const NHashedString& set)
{
	NSerialDataSet* found = DataSets(set);
	if (found != nullptr)
		return *found;
	static NSerialDataSet scratch;
	scratch.Packages.clear();
	scratch.NextAssignedGUID = NGUID_NONE;
	return scratch;
}

void NSerialResource::CopyLiveDataSet(const NHashedString& source, const NHashedString& destination)
{
	const NSerialDataSet copy(FindOrCreateSet(source));
	FindOrCreateSet(destination) = copy;
}

void NSerialResource::ClearLiveDataSet(const NHashedString& set)
{
	if (DataSets.exists(set))
		DataSets.remove(set);
}

void NSerialResource::ClearMemory()
{
	DataSets.clear();
	DataSets.insert(NSerialDataSet(), gNullStr);
	// The counter starts again, so the GUIDs reserved so far will name other entities: a reservation
	// kept from before would refuse theirs and hand a rebuilt one a key no handle of theirs holds.
	if (NHandleTable::Instance != nullptr)
		NHandleTable::Instance->ClearReservations();
}

void NSerialResource::ClearMemoryForLoad()
{
	// A save read within a run names the running game's entities by the GUIDs their keys are reserved
	// for, so a handle held to one carried away must reach it when it is built again from the loaded
	// data: the reservations ClearMemory drops for a new run are put back.
	if (NHandleTable::Instance == nullptr)
	{
		ClearMemory();
		return;
	}
	const NUtilMap<unsigned int, unsigned int> keys(NHandleTable::Instance->ReservedKeys);
	const NUtilMap<unsigned int, unsigned int> guids(NHandleTable::Instance->ReservedGUIDs);
	ClearMemory();
	NHandleTable::Instance->ReservedKeys = keys;
	NHandleTable::Instance->ReservedGUIDs = guids;
}

void NSerialResource::DropReservationsHandedOutAgain()
{
	NHandleTable* table = NHandleTable::Instance;
	if (table == nullptr)
		return;
	const NSerialDataSet& live = FindOrCreateSet(gNullStr);
	NUtilVector<unsigned int> stale;
	for (NUtilMapIter<unsigned int, unsigned int> it(table->ReservedKeys); it.IsValid(); it.next())
	{
		// A fixed GUID always names its definition's entity. An assigned one below the loaded counter, or
		// holding a package (the counter skips it), was handed out before the save was written and names
		// the entity the save knows by it; any other the counter hands to a new entity, whose own
		// reservation a kept one would refuse.
		const uint32_t guid = it.GetKey();
		if (guid >= NGUID_FIRST_ASSIGNED && guid != NGUID_NONE && guid >= live.NextAssignedGUID &&
		    !live.Packages.exists(guid))
			stale.push(guid);
	}
	for (uint32_t i = 0; i < stale.Count; ++i)
		table->DropReservation(stale.Data[i]);
}

void NSerialResource::HACK_TAVRIN_ClearMemoryForNewGamePlus()
{
	for (NUtilMapIter<NSerialDataSet, NHashedString> it(DataSets); it.IsValid(); it.next())
		it.GetValue().Packages.clear();
}

void NSerialResource::PopulateProfiles()
{
	if (SavedGames.Count > 0)
		return;
	for (const char* name : ProfileNames)
		SavedGames.insert(NUtilVector<NSavedGame>(), NPlayerProfile(NHashedString(name, false)));
	for (NUtilMapIter<NUtilVector<NSavedGame>, NPlayerProfile> it(SavedGames); it.IsValid(); it.next())
		static_cast<void>(GetPathForProfile(it.GetKey()));
}

void NSerialResource::GetProfiles(NUtilVector<NPlayerProfile>& profiles)
{
	PopulateProfiles();
	for (NUtilMapIter<NUtilVector<NSavedGame>, NPlayerProfile> it(SavedGames); it.IsValid(); it.next())
		profiles.push(it.GetKey());
	profiles.sort(&NPlayerProfile::Compare, nullptr, false);
}

void NSerialResource::PopulateSaves(const NPlayerProfile& profile)
{
	NUtilVector<NSavedGame>& saves = SavedGames[profile];
	saves.clear();
	const NString folder = GetPathForProfile(profile);
	if (folder.GetLength() == 0)
		return;
	NUtilVector<NString> folders;
	ListAllFolders(folder.getString(), "*", folders, false, nullptr);
	for (uint32_t i = 0; i < folders.Count; ++i)
	{
		// The last non-empty node: a folder match may end in '/'.
		const NUtilVector<NString> nodes = NPath::BuildPathNodes(folders.Data[i]);
		uint32_t last = nodes.Count;
		while (last > 0 && nodes.Data[last - 1].GetLength() == 0)
			--last;
		if (last == 0)
			continue;
		const NSavedGame save(NHashedString(nodes.Data[last - 1].getString(), false));
		char path[NFILEIO_PATH_SIZE];
		if (FillOutNSDFilename(path, profile, save, false) && FileExists(path))
			saves.push(save);
	}
}

void NSerialResource::GetSavedGames(const NPlayerProfile& profile, NUtilVector<NSavedGame>& saves)
{
	PopulateSaves(profile);
	saves = SavedGames[profile];
}

bool NSerialResource::HasSavedGame(const NPlayerProfile& profile, const NHashedString& name)
{
	PopulateSaves(profile);
	const NUtilVector<NSavedGame>& saves = SavedGames[profile];
	for (uint32_t i = 0; i < saves.Count; ++i)
	{
		if (saves.Data[i].Name == name)
			return true;
	}
	return false;
}

NSavedGame NSerialResource::GetSavedGame(const NPlayerProfile& profile, const NHashedString& name)
{
	PopulateSaves(profile);
	NUtilVector<NSavedGame>& saves = SavedGames[profile];
	const NSavedGame save(name);
	for (uint32_t i = 0; i < saves.Count; ++i)
	{
		if (saves.Data[i] == save)
			return save;
	}
	saves.push(save);
	static_cast<void>(GetPathForSave(profile, save, false));
	return save;
}

void NSerialResource::Delete(const NPlayerProfile& profile, const NSavedGame& save)
{
	char path[NFILEIO_PATH_SIZE];
	if (FillOutNSDFilename(path, profile, save, false))
		static_cast<void>(XDeleteFile(path));
}

void NSerialResource::DeleteProfile(const NPlayerProfile& profile)
{
	PopulateSaves(profile);
	// Delete may change nothing in the list, but take a copy so a subclass's may.
	const NUtilVector<NSavedGame> saves(SavedGames[profile]);
	for (uint32_t i = 0; i < saves.Count; ++i)
		Delete(profile, saves.Data[i]);
}

bool NSerialResource::HasDataSet(const NPlayerProfile& profile, const NSavedGame& save, const NHashedString& set,
                                 NVersionComparison* comparison)
{
	if (!HasSavedGame(profile, save.Name))
		return false;
	NSerialDataPackage scratch;
	return SnoopAtDisk(scratch, DataSetProbeGUID, profile, save, set, comparison);
}
