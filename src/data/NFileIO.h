#pragma once

#include <cstdint>
#include <cstdio>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "data/NPath.h"

// Direct file-system work on plain local paths, beside the stream sources. Failures are reported
// only by results (false, -1, nothing done); nothing here logs or shows a message. Holds no lock;
// ReadString and ReadHashedString use static buffers and belong to one thread at a time.

// Size of the caller buffers that hold per-user folder paths (259 characters and the zero).
constexpr int NFILEIO_PATH_SIZE = 260;

// True when the path is non-empty and names a file (or a folder) this process may read; asks the file
// system without opening it.
bool FileExists(const char* path);
// Always false.
bool FolderExists(const char* path);
// Size in bytes of an open file, found by seeking to its end; leaves the position at the start.
// -1 when the file is null, cannot be measured or holds more than INT32_MAX bytes.
int32_t GetFileSize(FILE* file);
// Reads up to bytes bytes of an open file from offset with one positioned read of the system (more only
// when it hands out less before the end); what the file's own position is afterwards is not said.
// Returns the count read, short only at the end of the file, or -1 (null file, negative offset, nothing
// read).
int64_t ReadFileAt(FILE* file, void* buffer, uint32_t bytes, int64_t offset);
// Bytes between an open file's position and its end; the position is kept. -1 when the file is
// null or cannot be measured.
int64_t GetFileBytesToEnd(FILE* file);
// Reads the whole open file into a new array (delete[] by the caller): with raw false it has
// size + 1 bytes ending in a zero, with raw true exactly size bytes. Returns the size, or -1 with
// buffer null when the file cannot be read.
int32_t ReadFileToBuffer(FILE* file, char*& buffer, bool raw);
// The same for the file at a plain path, opened and closed here; -1 with buffer null when the path
// is null or does not open.
int32_t ReadFileToBuffer(const char* path, char*& buffer, bool raw);

// Copies source to destination in 8192-byte chunks; the destination is created only once the
// source is open. False for an empty path, a source that does not open or a failed write.
// A destination that is the source file itself is left untouched (true when it opens).
[[nodiscard]] bool FileCopy(const char* source, const char* destination);
// Copy, move and rename: nothing when the source is empty or does not open; an existing
// destination is kept unless overwrite is set, then removed first (never when it is the source
// file itself, which then stays as it is). True when the file went over.
[[nodiscard]] bool XCopyFile(const char* source, const char* destination, bool overwrite);
[[nodiscard]] bool XMoveFile(const char* source, const char* destination, bool overwrite);
[[nodiscard]] bool XRenameFile(const char* source, const char* destination, bool overwrite);
// Removes the file when the path is non-empty and opens for reading; true when it was removed.
[[nodiscard]] bool XDeleteFile(const char* path);
// Creates one folder (0777, reduced by the process's mask); the system's result: 0 on success.
int XCreateFolder(const char* path);

// XOR of the file's little-endian 32-bit words (a last short group padded with zero high bytes).
// False, with checksum 0, for an empty path or a file that does not open.
[[nodiscard]] bool GetChecksum(const char* path, uint32_t& checksum);

// The per-user data folder of the core settings' publisher and application, with subfolder
// (may be null or empty) appended and, with create, created; written to out, a buffer of
// NFILEIO_PATH_SIZE bytes that may also hold subfolder. False, with out empty, when there is no
// such folder or the path does not fit the buffer.
[[nodiscard]] bool GetLocalAppDataPath(char* out, const char* application, const char* subfolder, bool create);
// The per-user data folder of NCore::GetLocalAppDataPathName joined with relative, every folder
// along it created; empty when there is no such folder.
NString GetGameDataPath(const NString& relative, EPathTarget target);

// Whether version major.minor is at least wantedMajor.wantedMinor.
bool IsVersion(int major, int minor, int wantedMajor, int wantedMinor);

// Length-prefixed strings: the byte length as 4 little-endian bytes, then the bytes, no zero.
// Each write returns true when every byte was written.
[[nodiscard]] bool WriteString(FILE* file, const char* text, int32_t length);
[[nodiscard]] bool WriteString(FILE* file, const NString& text);
[[nodiscard]] bool WriteString(FILE* file, const NHashedString& text);
// Reads one length-prefixed string into buffer (size bytes) and a zero after it. Bytes that do
// not fit are read and dropped, so the file position always ends after the string. False (with
// what was read kept) when the file ends early or the arguments are unusable.
[[nodiscard]] bool ReadCharArray(FILE* file, char* buffer, int32_t size);
// One length-prefixed string, at most 1023 bytes kept; on failure what was read before the file
// ended, or empty.
NString ReadString(FILE* file);
NHashedString ReadHashedString(FILE* file, bool caseSensitive);

// Expands root + subfolder + pattern (root empty or ending in '/') as a wildcard pattern and
// appends the matches, relative to root and sorted, that are files (ListAllFiles) or folders
// (ListAllFolders). With recursive set, matches that are folders are searched again with the same
// pattern, so only folders whose names match are descended into.
void ListAllFiles(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                  const char* subfolder);
void ListAllFolders(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                    const char* subfolder);

// Build information of the utility library.
struct Vorn_Util_Info
{
	// "Vorn Util:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n".
	static const char* GetConfigString();
};
