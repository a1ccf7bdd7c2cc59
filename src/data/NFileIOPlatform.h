#pragma once

#include <cstdint>
#include <cstdio>

#include "core/NString.h"
#include "core/NUtilVector.h"

// The file functions' platform part (NFileIO_Posix.cpp, NFileIO_Win32.cpp); only NFileIO.cpp and
// NWholeFileWriter.cpp call it.

// Whether both paths name the same file on disk (also through another link to it); false when either
// is empty or missing.
bool IsSameFileOnDisk(const char* first, const char* second);
// Appends the names, relative to root, of the files (bFolders false) or folders (true) in root +
// subfolder that match pattern; with recursive, enters every matching folder that is not a link.
void ListMatches(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                 const char* subfolder, bool bFolders);
// Whether the file (or folder) at path exists and this process may read it; opens nothing.
bool IsReadablePath(const char* path);
// ReadFileAt's system part (see NFileIO.h).
int64_t ReadFileAtPosition(FILE* file, void* buffer, uint32_t bytes, int64_t offset);
// Has the system put an open file's written bytes on disk (its buffer must be flushed first); false when
// it reports an error.
bool SyncFileToDisk(FILE* file);
// Has the system put a folder's entries on disk, so a rename in it lasts; true where there is no such step.
bool SyncFolderToDisk(const char* folder);
