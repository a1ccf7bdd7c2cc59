/*
 * Gives fuzz targets a per-process scratch folder, a way to put input bytes there as a file, and a
 * memory stream for readers that take a handle. Folder() creates the directory on first use, and
 * both WriteInput and UseFolderAsStreamSource go through it, so they can be called in either
 * order.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/NMessageBox.h"
#include "data/NStreamMgr.h"

namespace fuzzsupport
{

namespace
{

void IgnoreBox(const char*, const char*, int) {}

// The folder's path for the exit handler, which may run after Folder()'s string is destroyed.
char FolderPath[256] = {};

void RemoveFolder()
{
	// Only the files this process wrote live there; the folder is flat.
	const std::string command = std::string("rm -rf '") + FolderPath + "'";
	if (std::system(command.c_str()) != 0)
		std::fprintf(stderr, "fuzz: could not remove %s\n", FolderPath);
}

} // namespace

const std::string& Folder()
{
	static const std::string folder = []
	{
		struct stat info;
		const char* base = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
		std::string path = std::string(base) + "/tavrin-fuzz-" + std::to_string(getpid());
		mkdir(path.c_str(), 0700);
		std::snprintf(FolderPath, sizeof(FolderPath), "%s", path.c_str());
		// Registered before the static string is complete, so at exit the string is destroyed
		// first and RemoveFolder needs the copy in FolderPath.
		std::atexit(&RemoveFolder);
		return path;
	}();
	return folder;
}

std::string WriteInput(const uint8_t* data, size_t size, const char* name)
{
	const std::string path = Folder() + "/" + name;
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
	{
		std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
		std::abort();
	}
	if (size > 0 && std::fwrite(data, 1, size, file) != size)
		std::abort();
	std::fclose(file);
	return path;
}

void UseFolderAsStreamSource()
{
	static const bool once = []
	{
		NMessageBox::SetSink(&IgnoreBox);
		NStreamMgr::GetInstance()->AddSourceFolder(Folder().c_str());
		return true;
	}();
	(void)once;
}

FILE* OpenMemory(const uint8_t* data, size_t size)
{
	if (size == 0)
		return nullptr;
	// The stream reads the caller's bytes in place, so they must outlive it.
	return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

} // namespace fuzzsupport
