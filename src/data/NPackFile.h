#pragma once

#include <cstdint>
#include <cstdio>

#include "core/NString.h"
#include "core/NUtilVector.h"

// One directory entry of a pack: 256 bytes in the file (248 of name, 4 of offset, 4 of size).
struct NPackFileContent
{
	static constexpr int NameBytes = 248;
	// Longest name a pack can hold; the field keeps a terminating zero.
	static constexpr int MaxNameLength = NameBytes - 1;
	static constexpr int EntryBytes = 256;

	char Name[NameBytes] = {};
	uint32_t Offset = 0; // data offset from the start of the file
	uint32_t Size = 0;   // data size in bytes
};

// The pack header as it is held in memory; the current layout is 16 bytes in the file.
struct NPackFileHeader
{
	uint32_t Magic = 0;
	uint16_t MajorVersion = 0;
	uint16_t MinorVersion = 0;
	uint32_t DirectoryOffset = 0; // also the end of the data written so far while entries are added
	uint32_t DirectorySize = 0;   // 256 bytes per entry
};

// A ".npk" pack: a header, the entries' data and a directory of 256-byte entries at the end. Read by the
// stream manager; built and edited by the tools. Names are compared whole without regard to ASCII case.
// Not thread-safe: GetEntry reads through the pack's own handle.
class NPackFile
{
public:
	static constexpr uint32_t MagicCurrent = 0x6B706E2E; // ".npk"
	static constexpr uint32_t MagicLegacy = 0x2E6B706E;  // "npk.": 12-byte header without versions
	static constexpr uint16_t CurrentMajorVersion = 2;
	static constexpr uint16_t CurrentMinorVersion = 0;
	static constexpr uint32_t HeaderBytes = 16;
	static constexpr uint32_t LegacyHeaderBytes = 12;

	// Closed, not writable, magic ".npk", version 2.0, empty directory.
	NPackFile();
	// Frees the path and the directory; does not close the file.
	~NPackFile();
	NPackFile(const NPackFile&) = delete;
	NPackFile& operator=(const NPackFile&) = delete;

	// Stores the path; false when already open or the file does not open; else reads header and directory.
	[[nodiscard]] bool OpenForRead(const char* path);
	// As OpenForRead, opened for update and writable. Refuses (false, stays closed) a pack in the legacy
	// layout, whose first data bytes the 16-byte header of the writer would cover, and a damaged pack (a
	// directory cut short, an entry reaching past the end of the file).
	[[nodiscard]] bool OpenForEdit(const char* path);
	// Stores the path; false when already open or the file cannot be created; else truncates it and keeps
	// the header and directory held in memory.
	[[nodiscard]] bool OpenForWrite(const char* path);
	// False when not open. A writable pack is compacted and its header and directory written; the file is
	// replaced through a temporary file, so a failed write leaves the old file whole and returns false.
	// A failed close leaves the pack open.
	[[nodiscard]] bool Close();
	// Stores the new path, then as Close: a writable pack is written to the new path.
	[[nodiscard]] bool SaveAs(const char* path);

	bool IsOpen() const { return bOpen; }
	bool IsWritable() const { return bWritable; }
	// The stored path (owned by the pack), or null.
	const char* GetPath() const { return Path; }
	int GetEntryCount() const { return static_cast<int>(Directory.Count); }

	// Index of the first entry with the name, or -1. A pack open for reading answers from an index of its
	// names made when it opened; its Directory must not be changed meanwhile.
	int Find(const char* name) const;
	// True when the pack is open and holds the name.
	bool FileExistsP(const char* name) const;
	// The entry's size; -1 when closed or absent.
	int GetFileSizeP(const char* name) const;
	// Size, data offset and the pack's own path (owned by the pack); -1, -1 and null and false when closed
	// or absent.
	bool GetFileInfo(const char* name, int& size, int& offset, char*& path) const;
	// A new array (caller frees with delete[]) of size + 1 bytes: the entry's data and a zero byte.
	// Null and -1 and false when closed or absent, and for an entry reaching past the end of the file (for
	// a pack open for reading, its end when it opened). Bytes the file does not hold read as zero. A pack
	// open for reading reads the entry with one positioned read, leaving its handle's position as it was.
	bool GetEntry(const char* name, char*& buffer, int& length);
	// The same by position; returns index + 1, or 0 for the last entry and for an invalid index (no buffer).
	int GetEntry(int index, char*& buffer, int& length);
	// A new 248-byte copy of the name (caller frees with delete[]) and the size; index + 1, or 0 for the last
	// entry and for an invalid index.
	int GetEntryDetails(int index, char*& name, int& size) const;
	// Opens a new handle on the pack file positioned at the entry's data (caller closes it): 0 without a
	// handle when closed, 2 when absent, else the result of the positioning: 0, or on failure non-zero with
	// the handle closed and *handle untouched.
	int popen(FILE** handle, const char* name) const;
	// Appends entry names in directory order; "*suffix" (two characters or more) keeps the names ending
	// with suffix without regard to case, any other pattern keeps all.
	void ListFiles(NUtilVector<NString>& out, const char* pattern) const;

	// Editing: each needs an open, writable pack. Names longer than MaxNameLength bytes are refused.
	[[nodiscard]] bool AddEntryFromData(const char* name, const void* data, int length);
	// Appends the whole content of the file at sourcePath; false when it cannot be read.
	[[nodiscard]] bool AddEntryFromFile(const char* sourcePath, const char* name);
	// Removes the first matching entry; its data stays as a hole until the pack is compacted.
	[[nodiscard]] bool DeleteEntry(const char* name);

	// Closes every hole in the data and sets the directory offset and size (run on a writing close).
	[[nodiscard]] bool OptimizeContents();
	// Writes header and directory and cuts the file after the directory (run after OptimizeContents).
	[[nodiscard]] bool WriteOutFileHeaderAndDirectory();

	// Whether pattern keeps name under ListFiles's rule.
	static bool MatchesPattern(const char* name, const char* pattern);

	NPackFileHeader Header;
	NUtilVector<NPackFileContent> Directory;

private:
	[[nodiscard]] bool OpenWithMode(const char* path, const char* mode, bool writable);
	void SetPath(const char* path);
	// False when the directory could not be read whole.
	[[nodiscard]] bool ReadInFile();
	// Whether every entry's data lies inside the file.
	bool EntriesFitInFile() const;
	[[nodiscard]] bool CloseWritten();
	// Reserves the new entry and writes its data; false when it cannot.
	[[nodiscard]] bool AppendEntry(const char* name, const void* data, uint32_t length);
	// Largest offset + size over the entries.
	uint32_t DataEnd() const;
	// Fills NameIndex from the directory (for a pack open for reading) or empties it.
	void BuildNameIndex();
	void ClearReadState();
	// The directory index of name through NameIndex, or -1.
	int FindIndexed(const char* name) const;

	bool bOpen = false;
	bool bWritable = false;
	FILE* File = nullptr;
	char* Path = nullptr;
	// For a pack open for reading: the file's length when it opened (every read is bounded by it), -1
	// otherwise or when it could not be measured (then each read measures the file).
	int64_t ReadLength = -1;
	// For a pack open for reading: an open-addressed table of directory indices by the hash of the name
	// folded to lower case (-1 where empty; a power of two long), each name's first entry only. Empty
	// otherwise: look-ups then scan the directory.
	NUtilVector<int32_t> NameIndex;
	// The directory's count when NameIndex was made; another count means the index is not used.
	uint32_t IndexedCount = 0;
};
