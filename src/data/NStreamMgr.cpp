/*
 * Finds data files by name in an ordered list of packs and folders, and opens, measures or reads
 * them. Most operations begin with FindSource, which returns the index of the first match; the
 * caller then asks the pack, or opens the path that the folder probe left in
 * FolderFileAppendedName. That buffer is shared, so it must be used before another look-up. The
 * list owns its packs and prefixes through plain pointers, so whatever removes a source must also
 * free it. NStream opens its files for reading through sopen.
 */
#include "data/NStreamMgr.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/NMessageBox.h"
#include "core/NPlatform.h"

#include "data/NFileIO.h"
#include "data/NPackFile.h"
#include "data/NStream.h"

NStreamMgr* NStreamMgr::Instance = nullptr;
char NStreamMgr::FolderFileAppendedName[256] = {};

NStreamMgr* NStreamMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NStreamMgr();
	return Instance;
}

void NStreamMgr::DestroyInstance()
{
	if (Instance == nullptr)
		return;
	// The destructor closes the sources as well; by then the list is empty and its call finds
	// nothing to do.
	Instance->CloseAllSources();
	delete Instance;
	Instance = nullptr;
}

NStreamMgr::~NStreamMgr()
{
	CloseAllSources();
	// Pointers handed out by GetFileInfo for folder files end here, so no reader may still hold
	// one.
	for (uint32_t i = 0; i < KeptPaths.Count; ++i)
		delete[] KeptPaths.Data[i];
	KeptPaths.free();
}

void NStreamMgr::AddSourcePack(const char* path)
{
	if (path == nullptr || path[0] == 0 || !FileExists(path))
		return;
	NPackFile* pack = new NPackFile();
	if (!pack->OpenForRead(path))
	{
		// A pack joins the list only once it is open; one that fails is freed here, as nothing
		// else owns it.
		delete pack;
		return;
	}
	StreamSource source;
	source.Pack = pack;
	Sources.push(source);
}

void NStreamMgr::AddSourceFolder(const char* path)
{
	if (path == nullptr)
		return;
	const size_t length = strlen(path);
	StreamSource source;
	// "data" becomes "data/", so that joining a name needs no separator. An empty path stays
	// empty, since adding the slash would turn the working folder into the root.
	if (length > 0 && path[length - 1] != '/')
		source.Folder = StringCat(path, "/");
	else
		source.Folder = StringCopy(path, -1);
	Sources.push(source);
}

void NStreamMgr::RemoveSourcePack(const char* path)
{
	if (path == nullptr)
		return;
	// The index advances only when nothing is erased, because erasing moves the next source into
	// the current slot.
	for (uint32_t i = 0; i < Sources.Count;)
	{
		NPackFile* pack = Sources.Data[i].Pack;
		if (pack != nullptr && pack->GetPath() != nullptr && strcmp(pack->GetPath(), path) == 0)
		{
			// Packs are mounted read-only: closing one has nothing to write and cannot fail.
			static_cast<void>(pack->Close());
			delete pack;
			Sources.erase(i, 1);
		}
		else
			++i;
	}
}

void NStreamMgr::RemoveSourceFolder(const char* folder)
{
	if (folder == nullptr)
		return;
	for (uint32_t i = 0; i < Sources.Count;)
	{
		char* prefix = Sources.Data[i].Folder;
		// The comparison is with the stored form: a folder added as "data" is kept as "data/" and
		// is removed only by "data/".
		if (prefix != nullptr && strcmp(prefix, folder) == 0)
		{
			delete[] prefix;
			Sources.erase(i, 1);
		}
		else
			++i;
	}
}

void NStreamMgr::CloseAllSources()
{
	for (uint32_t i = 0; i < Sources.Count; ++i)
	{
		if (Sources.Data[i].Pack != nullptr)
		{
			static_cast<void>(Sources.Data[i].Pack->Close()); // read-only: nothing to write
			delete Sources.Data[i].Pack;
		}
		// A pack source has a null Folder, for which delete[] does nothing.
		delete[] Sources.Data[i].Folder;
	}
	Sources.free();
}

bool NStreamMgr::ComposeFolderPath(const char* prefix, const char* name)
{
	const size_t prefixLength = strlen(prefix);
	const size_t nameLength = strlen(name);
	// A path that does not fit the buffer is treated as absent rather than cut, so no other file is
	// opened in its place.
	if (prefixLength + nameLength + 1 > sizeof(FolderFileAppendedName))
	{
		FolderFileAppendedName[0] = 0;
		return false;
	}
	memcpy(FolderFileAppendedName, prefix, prefixLength);
	// Copying one byte more than the name's length brings its closing zero along.
	memcpy(FolderFileAppendedName + prefixLength, name, nameLength + 1);
	return true;
}

int NStreamMgr::FindSource(const char* name, bool, unsigned char flags)
{
	if (name == nullptr)
		return -1;
	for (uint32_t i = 0; i < Sources.Count; ++i)
	{
		const StreamSource& source = Sources.Data[i];
		// Pack probes leave FolderFileAppendedName alone, so after a pack match it may still hold
		// the path of an earlier folder that lacked the file. Callers must therefore test Pack
		// before using the buffer.
		if (source.Pack != nullptr)
		{
			if ((flags & SOURCE_PACKS) != 0 && source.Pack->FileExistsP(name))
				return static_cast<int>(i);
		}
		else if (source.Folder != nullptr && (flags & SOURCE_FOLDERS) != 0)
		{
			if (ComposeFolderPath(source.Folder, name) && FileExists(FolderFileAppendedName))
				return static_cast<int>(i);
		}
	}
	if (bReportMissingSources)
	{
		// The file-not-found code of the system's file functions, with the system's own text for it.
		constexpr int NotFoundCode = 2;
		char what[300];
		// A long name is cut to fit the buffer; this affects only the message, not the search.
		std::snprintf(what, sizeof(what), "No stream source was found containing file %s.", name);
		const std::string text = NSystemErrorText(NotFoundCode);
		char message[1024];
		std::snprintf(message, sizeof(message), "%s\r\n\r\nError code %d: %s\r\nFunction: %s\r\nFile: %s\r\nLine: %d",
		              what, NotFoundCode, text.c_str(), "NStreamMgr::FindSource", ".\\src\\NStreamMgr", 118);
		NMessageBox::Show(message, "Error", NMessageBoxStyle_Error);
	}
	return -1;
}

bool NStreamMgr::FileExistsS(const char* name, unsigned char flags)
{
	return FindSource(name, false, flags) >= 0;
}

int NStreamMgr::GetFileSizeS(const char* name, unsigned char flags)
{
	const int index = FindSource(name, false, flags);
	if (index < 0)
		return -1;
	const StreamSource& source = Sources.Data[index];
	if (source.Pack != nullptr)
		return source.Pack->GetFileSizeP(name);
	// FindSource has just composed this path for the matching folder.
	FILE* file = fopen(FolderFileAppendedName, "rb");
	if (file == nullptr)
		return -1;
	const int32_t length = GetFileSize(file);
	fclose(file);
	return static_cast<int>(length);
}

char* NStreamMgr::KeepPath(const char* path)
{
	for (uint32_t i = 0; i < KeptPaths.Count; ++i)
	{
		// Reusing an equal path keeps repeated look-ups of one file from growing the list, and
		// callers get the same pointer each time.
		if (strcmp(KeptPaths.Data[i], path) == 0)
			return KeptPaths.Data[i];
	}
	char* copy = StringCopy(path, -1);
	KeptPaths.push(copy);
	return copy;
}

int NStreamMgr::GetFileInfo(const char* name, int& size, int& offset, char*& path, unsigned char flags)
{
	size = -1;
	offset = -1;
	const int index = FindSource(name, false, flags);
	if (index < 0)
		return -1;
	const StreamSource& source = Sources.Data[index];
	// A pack fills the outputs itself and gives 1 or 0, whereas a folder file gives its size, so
	// an empty loose file also returns 0.
	if (source.Pack != nullptr)
		return source.Pack->GetFileInfo(name, size, offset, path) ? 1 : 0;

	// Streaming readers reopen a loose file by this path long after the look-up, so it must not point
	// into FolderFileAppendedName, which the next look-up overwrites.
	path = KeepPath(FolderFileAppendedName);
	// This searches a second time and rewrites FolderFileAppendedName; path already points to the
	// kept copy.
	size = GetFileSizeS(name, flags);
	offset = 0;
	return size;
}

void NStreamMgr::ReadContentsAllocChar(const char* name, char*& buffer, int& length, unsigned char flags,
                                       bool terminate)
{
	// Set first, so that the early returns below report null and -1.
	buffer = nullptr;
	length = -1;
	const int index = FindSource(name, false, flags);
	if (index < 0)
		return;
	const StreamSource& source = Sources.Data[index];
	if (source.Pack != nullptr)
	{
		// The terminate argument plays no part for packs.
		source.Pack->GetEntry(name, buffer, length);
		return;
	}
	FILE* file = fopen(FolderFileAppendedName, "rb");
	if (file == nullptr)
		return;
	const int32_t size = GetFileSize(file);
	if (size < 0)
	{
		fclose(file);
		return;
	}
	// The array has at least one byte: size 10 gives 11 bytes with terminate and 10 without, while
	// size 0 gives 1 either way.
	buffer = new char[size + (terminate ? 1 : 0) + (size == 0 && !terminate ? 1 : 0)];
	const size_t read = fread(buffer, 1, static_cast<size_t>(size), file);
	fclose(file);
	// Bytes a short read did not deliver read as zero rather than as whatever the heap held.
	if (read < static_cast<size_t>(size))
		memset(buffer + read, 0, static_cast<size_t>(size) - read);
	if (terminate)
		buffer[size] = 0;
	// The length leaves out the added zero and is the measured size even after a short read.
	length = static_cast<int>(size);
}

void NStreamMgr::ReadContentsAlloc(const char* name, unsigned char*& buffer, int& length, unsigned char flags,
                                   bool terminate)
{
	char* bytes = nullptr;
	// Goes through a local because a char*& cannot bind to an unsigned char*. The array is the
	// same one, so ownership passes to the caller unchanged.
	ReadContentsAllocChar(name, bytes, length, flags, terminate);
	buffer = reinterpret_cast<unsigned char*>(bytes);
}

int NStreamMgr::sopen(FILE** handle, const char* name, unsigned char flags)
{
	const int index = FindSource(name, false, flags);
	if (index >= 0)
	{
		const StreamSource& source = Sources.Data[index];
		if (source.Pack != nullptr)
			return source.Pack->popen(handle, name);
		FILE* file = fopen(FolderFileAppendedName, "rb");
		// The file was found but could not be opened; the handle is left as it was and the plain
		// path is not tried.
		if (file == nullptr)
			return 2;
		*handle = file;
		return 0;
	}
	// Reached only when no selected source matched, so sources take precedence over a file at the
	// plain path. A null name also arrives here and gives a null handle.
	if ((flags & SOURCE_PLAIN_PATH) != 0)
	{
		*handle = name != nullptr ? fopen(name, "rb") : nullptr;
		return 0;
	}
	return 2;
}

int NStreamMgr::sopen(NStream& stream, const char* name)
{
	// NStream::Open comes back to the other overload with its own FILE pointer, so the two do not
	// call each other endlessly.
	return stream.Open(name, STREAM_MODE_READ);
}

void NStreamMgr::ListFiles(NUtilVector<NString>& out, const char* pattern, bool recursive)
{
	for (uint32_t i = 0; i < Sources.Count; ++i)
	{
		const StreamSource& source = Sources.Data[i];
		// Only folders take the recursive flag; a pack is given just the pattern. A name held by
		// several sources can appear more than once.
		if (source.Pack != nullptr)
			source.Pack->ListFiles(out, pattern);
		else if (source.Folder != nullptr)
			ListAllFiles(source.Folder, pattern, out, recursive, nullptr);
	}
}
