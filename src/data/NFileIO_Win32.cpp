// The file functions' Win32 part: file identity by volume and file index, listings by FindFirstFile,
// positioned reads, flushes to disk.
#include "data/NFileIOPlatform.h"

#include <windows.h>

#include <io.h>

#include <string>

namespace
{
bool GetIdentity(const char* path, BY_HANDLE_FILE_INFORMATION& info)
{
	HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
	                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (file == INVALID_HANDLE_VALUE)
		return false;
	const bool bGot = GetFileInformationByHandle(file, &info) != 0;
	CloseHandle(file);
	return bGot;
}
} // namespace

bool IsSameFileOnDisk(const char* first, const char* second)
{
	BY_HANDLE_FILE_INFORMATION a;
	BY_HANDLE_FILE_INFORMATION b;
	if (first == nullptr || second == nullptr || first[0] == 0 || second[0] == 0 || !GetIdentity(first, a) ||
	    !GetIdentity(second, b))
		return false;
	return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
	       a.nFileIndexLow == b.nFileIndexLow;
}

bool SyncFileToDisk(FILE* file)
{
	return _commit(_fileno(file)) == 0;
}

bool SyncFolderToDisk(const char*)
{
	// The C library offers no sync of a folder here; the file's own flush is what it has.
	return true;
}

bool IsReadablePath(const char* path)
{
	// Mode 4: read permission.
	return path != nullptr && _access(path, 4) == 0;
}

int64_t ReadFileAtPosition(FILE* file, void* buffer, uint32_t bytes, int64_t offset)
{
	const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
	if (handle == INVALID_HANDLE_VALUE)
		return -1;
	uint32_t done = 0;
	while (done < bytes)
	{
		// A synchronous handle read at the position an OVERLAPPED gives: one call per piece.
		OVERLAPPED at = {};
		const uint64_t position = static_cast<uint64_t>(offset) + done;
		at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
		at.OffsetHigh = static_cast<DWORD>(position >> 32);
		DWORD got = 0;
		if (!ReadFile(handle, static_cast<char*>(buffer) + done, bytes - done, &got, &at))
		{
			if (GetLastError() == ERROR_HANDLE_EOF)
				break;
			return done > 0 ? done : -1;
		}
		if (got == 0)
			break;
		done += got;
	}
	return done;
}

void ListMatches(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                 const char* subfolder, bool bFolders)
{
	if (pattern == nullptr)
		return;
	const std::string rootText = root != nullptr ? root : "";
	const std::string sub = subfolder != nullptr ? subfolder : "";
	WIN32_FIND_DATAA found;
	HANDLE search = FindFirstFileA((rootText + sub + pattern).c_str(), &found);
	if (search == INVALID_HANDLE_VALUE)
		return;
	do
	{
		const std::string name = found.cFileName;
		if (name == "." || name == "..")
			continue;
		const bool bFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
		const std::string relative = sub + name;
		if (bFolder == bFolders)
			out.push(NString(relative.c_str()));
		// A linked folder is listed but never entered: a link back up the tree would never end.
		if (recursive && bFolder && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
			ListMatches(root, pattern, out, recursive, (relative + "/").c_str(), bFolders);
	} while (FindNextFileA(search, &found));
	FindClose(search);
}
