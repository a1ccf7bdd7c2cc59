#include "data/NWholeFileWriter.h"

#include "data/NFileIOPlatform.h"

namespace
{
NWholeFileSteps SystemSteps;
NWholeFileSteps* InstalledSteps = nullptr;

// The folder part of a path ("." for a bare name), where the rename's entry lives.
std::string FolderOf(const std::string& path)
{
	const size_t slash = path.find_last_of("/\\");
	if (slash == std::string::npos)
		return ".";
	return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}
} // namespace

FILE* NWholeFileSteps::Create(const char* path)
{
	return std::fopen(path, "wb");
}

bool NWholeFileSteps::Flush(FILE* file)
{
	return std::fflush(file) == 0 && SyncFileToDisk(file);
}

bool NWholeFileSteps::Close(FILE* file)
{
	return std::fclose(file) == 0;
}

bool NWholeFileSteps::Rename(const char* from, const char* to)
{
	return std::rename(from, to) == 0;
}

bool NWholeFileSteps::SyncFolder(const char* folder)
{
	return SyncFolderToDisk(folder);
}

NWholeFileSteps& NWholeFileSteps::Current()
{
	return InstalledSteps != nullptr ? *InstalledSteps : SystemSteps;
}

void NWholeFileSteps::InstallForTests(NWholeFileSteps* steps)
{
	InstalledSteps = steps;
}

NWholeFileWriter::NWholeFileWriter(const char* path)
    : Target(path != nullptr ? path : ""), Temporary(Target.empty() ? std::string() : Target + ".tmp")
{
}

NWholeFileWriter::~NWholeFileWriter()
{
	Discard();
}

FILE* NWholeFileWriter::Create()
{
	Discard();
	if (Target.empty())
		return nullptr;
	File = NWholeFileSteps::Current().Create(Temporary.c_str());
	return File;
}

bool NWholeFileWriter::Commit()
{
	if (File == nullptr)
		return false;
	NWholeFileSteps& steps = NWholeFileSteps::Current();
	// The bytes reach the disk before the rename: a file system that does not order data before the
	// rename could otherwise leave the target short or empty after a power cut.
	bool bOk = std::ferror(File) == 0 && steps.Flush(File);
	FILE* file = File;
	File = nullptr;
	if (!steps.Close(file))
		bOk = false;
	if (!bOk || !steps.Rename(Temporary.c_str(), Target.c_str()))
	{
		std::remove(Temporary.c_str());
		return false;
	}
	// The rename is done and the target whole either way; the folder's sync makes the rename itself last.
	static_cast<void>(steps.SyncFolder(FolderOf(Target).c_str()));
	return true;
}

void NWholeFileWriter::Discard()
{
	if (File == nullptr)
		return;
	static_cast<void>(NWholeFileSteps::Current().Close(File));
	File = nullptr;
	std::remove(Temporary.c_str());
}
