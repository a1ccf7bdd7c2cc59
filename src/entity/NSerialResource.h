#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/NSerialDataPackage.h"

class NBinaryReader;

// GUIDs of entities: 0xFFFFFFFF none; 0xC0000000 to 0xFFFFFFFE assigned at run time from a data
// set's counter; lower values are fixed GUIDs of definition files.
constexpr uint32_t NGUID_NONE = 0xFFFFFFFFu;
constexpr uint32_t NGUID_FIRST_ASSIGNED = 0xC0000000u;

// One named group of saved packages, keyed by entity GUID, with the counter from which assigned
// GUIDs are handed out.
struct NSerialDataSet
{
	uint32_t NextAssignedGUID = NGUID_FIRST_ASSIGNED;
	NUtilMap<NSerialDataPackage, unsigned int> Packages;
};

// A save profile, known by its name; its folder is the lower-case name.
class NPlayerProfile
{
public:
	NPlayerProfile() = default;
	explicit NPlayerProfile(const NHashedString& name) : Name(name) {}

	// strcmp of the names' texts; 0 when either argument or either text is missing.
	static int Compare(const NPlayerProfile* a, const NPlayerProfile* b, void* userData);

	// Map order: by the hashed name's id.
	bool operator<(const NPlayerProfile& other) const { return Name < other.Name; }
	bool operator==(const NPlayerProfile& other) const { return Name == other.Name; }

	NHashedString Name;
};

// A saved game of a profile, known by its name; its folder is the lower-case name.
class NSavedGame
{
public:
	NSavedGame() = default;
	explicit NSavedGame(const NHashedString& name) : Name(name) {}

	bool operator==(const NSavedGame& other) const { return Name == other.Name; }

	NHashedString Name;
};

// Changelist numbers of a save file and of the running build, filled by the file readers so that
// the caller can decide what to do with an older file.
struct NVersionComparison
{
	uint32_t FileEngineChangelist = 0;
	uint32_t FileProjectChangelist = 0;
	uint32_t EngineChangelist = 0;
	uint32_t ProjectChangelist = 0;
};

// The save store: every package of saved entity state in memory, grouped in named data sets and
// keyed by GUID, and the save profiles with their saved games on disk. One object, created on
// first use. The set named gNullStr ("NULL") is the live set, the packages of the running game.
// Main thread only.
//
// Save files ("packages.nsd", version 1.7), little-endian, no padding: ".nsd", major and minor
// (int16), save time (u32 seconds since 1970), engine and project changelists (u32), the data set
// count (int32); per set its name (u32 length and text), counter (u32) and package count (u32);
// per package its GUID (u32), body length (u32), node flag (u32), the "KVPs" node in cooked
// definition form when the flag is 1, the string count (u32) and the strings (u32 length, text).
// Older versions (1.0 to 1.6) lack fields and are read as their version allows.
class NSerialResource
{
public:
	NSerialResource();
	virtual ~NSerialResource();
	NSerialResource(const NSerialResource&) = delete;
	NSerialResource& operator=(const NSerialResource&) = delete;

	// The store, created on first use.
	static NSerialResource* GetInstance();
	// Deletes the store (tests and shutdown); the next GetInstance makes a fresh one.
	static void DestroyInstance();
	static NSerialResource* Instance;

	// -- Packages and data sets. Every set name is a hashed name; gNullStr is the live set. --

	// The set's package for guid (found true), else an empty package (found false) that the store
	// empties again at each such call, so a caller that writes to it changes nothing stored.
	// Creates the set when missing. found may be null.
	NSerialDataPackage& GetSerialData(unsigned int guid, bool* found, const NHashedString& set);
	// Stores a copy of the package under guid, replacing an earlier one; creates the set.
	void SetSerialData(unsigned int guid, const NSerialDataPackage& package, const NHashedString& set);
	// Merges the package's blocks into the stored one: a stored block of the same name is replaced,
	// others are appended, stored blocks the package lacks stay. A missing set is created with a
	// copy of the whole package.
	void MergeSerialData(unsigned int guid, const NSerialDataPackage& package, const NHashedString& set);
	// Whether the set holds a package for guid; creates the set.
	bool HasSerialData(unsigned int guid, const NHashedString& set);
	// Removes the set's package for guid; creates the set.
	void ClearSerialData(unsigned int guid, const NHashedString& set);
	// Removes every package of an existing set whose GUID is not in keep.
	virtual void ClearAllSerialData(const NUtilVector<unsigned int>& keep, const NHashedString& set);
	// The next assigned GUID that holds no package in the set; the counter moves past it.
	unsigned int GetNextAssignedGUID(const NHashedString& set);
	// Advances the set's counter one step (0xFFFFFFFE wraps to 0xC0000000).
	void AdvanceAssignedGUID(const NHashedString& set);
	// Gives guid back: removes its package and sets the counter to it.
	void RecallAssignedGUID(unsigned int guid, const NHashedString& set);
	// A copy of the set; an empty set with the counter 0xC0000000 when missing.
	NSerialDataSet GetDataSet(const NHashedString& set);
	// The set itself; when missing, a shared scratch set, emptied and given the counter 0xFFFFFFFF
	// at each such call.
	NSerialDataSet& GetDataSetRef(const NHashedString& set);
	// The destination set becomes a copy of the source set; creates both when missing.
	void CopyLiveDataSet(const NHashedString& source, const NHashedString& destination);
	// Removes the whole set when it exists.
	void ClearLiveDataSet(const NHashedString& set);
	// Removes every set, then makes the empty live set, and drops the handle table's GUID
	// reservations; profiles and saved-game lists stay.
	virtual void ClearMemory();
	// Removes every package of every set; the sets and their counters stay.
	virtual void HACK_TAVRIN_ClearMemoryForNewGamePlus();

	// -- Profiles and saved games --

	// Appends the four profiles and sorts the vector: "etc", "slot1", "slot2", "slot3".
	virtual void GetProfiles(NUtilVector<NPlayerProfile>& profiles);
	// Replaces the vector's contents with the profile's saved games as listed from disk now.
	virtual void GetSavedGames(const NPlayerProfile& profile, NUtilVector<NSavedGame>& saves);
	// The saved game of that name; a name not on disk is added to the list and its folder created.
	virtual NSavedGame GetSavedGame(const NPlayerProfile& profile, const NHashedString& name);
	// Whether the profile's folder holds a save file for the name.
	virtual bool HasSavedGame(const NPlayerProfile& profile, const NHashedString& name);
	// Writes every data set to the saved game's file; the old file is replaced only once the new
	// one is complete. False when the file could not be written (the old one then stays).
	[[nodiscard]] virtual bool Save(const NPlayerProfile& profile, const NSavedGame& save);
	// Empties the store and reads the saved game's file into it. The handle table's GUID reservations
	// stay, but for the assigned GUIDs the loaded live set's counter hands out again.
	virtual void Load(const NPlayerProfile& profile, const NSavedGame& save);
	// Deletes the saved game's file; its folder stays.
	virtual void Delete(const NPlayerProfile& profile, const NSavedGame& save);
	// Deletes the file of every saved game of the profile.
	virtual void DeleteProfile(const NPlayerProfile& profile);
	// Whether the saved game's file holds, in the named set, a package under GUID 0x80000007;
	// fills comparison (may be null) from the file.
	virtual bool HasDataSet(const NPlayerProfile& profile, const NSavedGame& save, const NHashedString& set,
	                        NVersionComparison* comparison);
	// Creates the four profiles and their folders when the store knows no profile yet.
	virtual void PopulateProfiles();
	// Lists the profile's saved games from disk: subfolders of its folder holding a save file.
	virtual void PopulateSaves(const NPlayerProfile& profile);

	// -- Files and paths --

	// The save time (seconds since 1970) of the saved game's file; 0 when missing or older than 1.5.
	virtual uint32_t GetSaveTime(const NPlayerProfile& profile, const NSavedGame& save);
	// Copies the package under guid of the named set in the saved game's file into out, without
	// touching the store; false (out untouched) when the file holds none. Fills comparison.
	virtual bool SnoopAtDisk(NSerialDataPackage& out, unsigned int guid, const NPlayerProfile& profile,
	                         const NSavedGame& save, const NHashedString& set, NVersionComparison* comparison);
	// Empties the store and reads the file found through the stream sources (packs and folders);
	// reservations as for Load.
	virtual void LoadFromPackage(const NString& path, NVersionComparison* comparison);
	// The profile's folder (created), ending in '/'; "Saves/temp/" for the profile gNullStr.
	virtual NString GetPathForProfile(const NPlayerProfile& profile);
	// The saved game's folder, or its backup folder (created), ending in '/'.
	virtual NString GetPathForSave(const NPlayerProfile& profile, const NSavedGame& save, bool backup);
	// Copies the save file's path (or its backup's) into destination, a buffer of
	// NFILEIO_PATH_SIZE (260) bytes; false, destination empty, when the path does not fit.
	[[nodiscard]] virtual bool FillOutNSDFilename(char* destination, const NPlayerProfile& profile,
	                                              const NSavedGame& save, bool backup);
	// Empties the store and reads the file at path; a missing file, one without the ".nsd" magic
	// or a path over 259 characters leaves only the empty live set. comparison may be null.
	// Reservations as for Load.
	virtual void LoadFromDisk(const char* path, NVersionComparison* comparison);
	// Writes the whole store to path; false when the file could not be created, written or closed.
	[[nodiscard]] virtual bool SaveToDisk(const char* path);

	// The layers above answer through hosts: the changelist numbers of the running build, recorded
	// in save files, come from NSaveBuildHost; each package read into the live set whose entity is
	// alive (NLiveEntityHost) is handed to that host's HotLoadEntityData.

	NUtilMap<NSerialDataSet, NHashedString> DataSets;
	NUtilMap<NUtilVector<NSavedGame>, NPlayerProfile> SavedGames;

private:
	// The set of that name, created with the counter 0xC0000000 when missing.
	NSerialDataSet& FindOrCreateSet(const NHashedString& set);
	// Handed out by GetSerialData for a GUID the set holds nothing for.
	NSerialDataPackage MissingPackage;
	// Reads a file's data into the store (after ClearMemory); the reader is open at its start.
	void ReadFile(NBinaryReader& reader, NVersionComparison* comparison);
	// ClearMemory, with the handle table's GUID reservations as they were before it.
	void ClearMemoryForLoad();
	// Drops the reservations of the assigned GUIDs the live set's counter will hand out again: those at
	// or past the counter that hold no package.
	void DropReservationsHandedOutAgain();
};
