#pragma once

#include <cstdio>

#include "core/NString.h"
#include "core/NUtilVector.h"

class NPackFile;
class NStream;

// The ordered list of stream sources through which every loader finds its data files by name. A source
// is an open pack or a folder prefix; the first source in list order that holds a name wins, so the
// program's folder, added first, lets loose files override packed ones. Main thread only: a look-up and
// the open or read that follows it share FolderFileAppendedName.
//
// Source-selection flags: 1 search packs, 2 search folders, 4 (sopen only) open the name itself as a
// plain path when no selected source holds it. Loaders pass 3.
class NStreamMgr
{
public:
	enum : unsigned char
	{
		SOURCE_PACKS = 1,
		SOURCE_FOLDERS = 2,
		SOURCE_PLAIN_PATH = 4,
	};

	// One source: exactly one of the two is set.
	struct StreamSource
	{
		NPackFile* Pack = nullptr; // owned, open for reading
		char* Folder = nullptr;    // owned prefix: empty or ending in '/'
	};

	// The manager, created with no sources on first use.
	static NStreamMgr* GetInstance();
	// Closes every source and deletes the manager; the next GetInstance starts empty.
	static void DestroyInstance();

	// Appends a pack source opened for reading; nothing for a null or empty path or a file that does not
	// exist or open.
	void AddSourcePack(const char* path);
	// Appends a folder prefix ('/' appended unless empty or already there); the empty text is the working
	// folder. Nothing for a null path.
	void AddSourceFolder(const char* path);
	// Removes and deletes every pack source whose path equals the text (case-sensitive), closing it first.
	void RemoveSourcePack(const char* path);
	// Removes every folder source whose stored prefix equals the text exactly.
	void RemoveSourceFolder(const char* folder);
	// Closes and deletes every source; the list is empty afterwards.
	void CloseAllSources();
	int GetSourceCount() const { return static_cast<int>(Sources.Count); }
	// With bReport, a name that no source holds is reported in an error box (NMessageBox) titled "Error"
	// naming the file, the system's text for error code 2 and FindSource; off by default.
	void SetReportMissingSources(bool bReport) { bReportMissingSources = bReport; }

	// Index of the first source of the selected kinds that holds the name, or -1. The second argument has
	// no effect. A name whose folder path would exceed 255 bytes is absent from folder sources.
	int FindSource(const char* name, bool unused, unsigned char flags);
	bool FileExistsS(const char* name, unsigned char flags);
	// Size in bytes, or -1 when absent.
	int GetFileSizeS(const char* name, unsigned char flags);
	// Sets size and offset to -1, then asks the first source holding the name. A pack gives the entry's size,
	// its offset inside the pack and the pack's path (owned by the pack); result 1. A folder gives the file's
	// size, offset 0 and the file's path; result the size. That path is kept by the manager until it is
	// destroyed (one copy per distinct path), so a streaming reader may hold it as long as it needs.
	// Absent: result -1 and path left as it was.
	int GetFileInfo(const char* name, int& size, int& offset, char*& path, unsigned char flags);
	// The whole file in a new array (caller frees with delete[]); null and -1 when absent. A pack entry always
	// ends with a zero byte; a folder file only when terminate is set.
	void ReadContentsAlloc(const char* name, unsigned char*& buffer, int& length, unsigned char flags, bool terminate);
	void ReadContentsAllocChar(const char* name, char*& buffer, int& length, unsigned char flags, bool terminate);
	// Opens the file at its first byte (caller closes the handle) and returns 0; 2 when no source holds it,
	// the handle untouched. With flag 4 and no source, the plain name is opened: 0 even when that fails,
	// with a null handle. A pack handle runs on past the entry: take the length from the format.
	int sopen(FILE** handle, const char* name, unsigned char flags);
	// Opens the stream for reading (flags 255); returns its result.
	int sopen(NStream& stream, const char* name);
	// Appends matching names of every source in list order: a pack by NPackFile::ListFiles, a folder by a
	// file-system listing relative to its prefix. Nothing is sorted or made unique.
	void ListFiles(NUtilVector<NString>& out, const char* pattern, bool recursive);

	// The path of the last folder probe: prefix + name.
	static char FolderFileAppendedName[256];

	NUtilVector<StreamSource> Sources;
	static NStreamMgr* Instance;

private:
	NStreamMgr() = default;
	~NStreamMgr();
	NStreamMgr(const NStreamMgr&) = delete;
	NStreamMgr& operator=(const NStreamMgr&) = delete;

	// Writes prefix + name into FolderFileAppendedName; false when it does not fit.
	static bool ComposeFolderPath(const char* prefix, const char* name);
	// A copy of path that lives as long as the manager.
	char* KeepPath(const char* path);

	bool bReportMissingSources = false;

	NUtilVector<char*> KeptPaths;
};
