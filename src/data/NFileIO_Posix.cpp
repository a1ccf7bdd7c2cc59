// The file functions' POSIX part: file identity by device and inode, listings by glob, positioned reads,
// syncs of files and folders.
#include "data/NFileIOPlatform.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

bool IsSameFileOnDisk(const char* first, const char* second)
{
	struct stat a;
	struct stat b;
	if (first == nullptr || second == nullptr || first[0] == 0 || second[0] == 0 || stat(first, &a) != 0 ||
	    stat(second, &b) != 0)
		return false;
	// Inode numbers are unique only within one device, so both must match.
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SyncFileToDisk(FILE* file)
{
	return fsync(fileno(file)) == 0;
}

bool SyncFolderToDisk(const char* folder)
{
	// O_DIRECTORY makes the open fail when the path names something other than a folder.
	const int descriptor = open(folder, O_RDONLY | O_DIRECTORY);
	if (descriptor < 0)
		return false;
	const bool bSynced = fsync(descriptor) == 0;
	close(descriptor);
	return bSynced;
}

bool IsReadablePath(const char* path)
{
	return path != nullptr && access(path, R_OK) == 0;
}

int64_t ReadFileAtPosition(FILE* file, void* buffer, uint32_t bytes, int64_t offset)
{
	const int descriptor = fileno(file);
	uint32_t done = 0;
	// pread may return fewer bytes than asked, so the rest is requested from where it stopped: for
	// 10 bytes at offset 100, a first read of 6 leads to one of 4 at offset 106.
	while (done < bytes)
	{
		const ssize_t got =
		    pread(descriptor, static_cast<char*>(buffer) + done, bytes - done, static_cast<off_t>(offset + done));
		if (got < 0)
		{
			// A signal interrupted the call before it read anything, so the same range is tried
			// again.
			if (errno == EINTR)
				continue;
			return done > 0 ? done : -1;
		}
		if (got == 0)
			break;
		done += static_cast<uint32_t>(got);
	}
	return done;
}

void ListMatches(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                 const char* subfolder, bool bFolders)
{
	if (pattern == nullptr)
		return;
	const std::string rootText = root != nullptr ? root : "";
	const std::string full = rootText + (subfolder != nullptr ? subfolder : "") + pattern;

	glob_t matches;
	std::memset(&matches, 0, sizeof(matches));
	// No match is also a nonzero result, so out stays as it was.
	if (glob(full.c_str(), 0, nullptr, &matches) != 0)
	{
		globfree(&matches);
		return;
	}
	for (size_t i = 0; i < matches.gl_pathc; ++i)
	{
		const char* match = matches.gl_pathv[i];
		// With root "data/" and match "data/maps/a.txt", the stored name is "maps/a.txt".
		const char* relative =
		    std::strncmp(match, rootText.c_str(), rootText.size()) == 0 ? match + rootText.size() : match;
		struct stat status;
		// stat follows links, so a link whose target is gone is skipped here; the lstat below
		// examines the link itself.
		if (stat(match, &status) != 0)
			continue;
		const bool bFolder = S_ISDIR(status.st_mode);
		if (bFolder == bFolders)
			out.push(NString(relative));
		// A linked folder is listed but never entered: a link back up the tree would never end.
		struct stat link;
		const bool bLink = lstat(match, &link) == 0 && S_ISLNK(link.st_mode);
		if (recursive && bFolder && !bLink)
		{
			// The relative name already contains the current subfolder, so root stays the same at
			// each depth: "data/maps" under root "data/" is searched next with subfolder "maps/".
			const std::string nested = std::string(relative) + "/";
			ListMatches(root, pattern, out, recursive, nested.c_str(), bFolders);
		}
	}
	globfree(&matches);
}
