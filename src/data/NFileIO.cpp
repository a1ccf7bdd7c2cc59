#include "data/NFileIO.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/NCore.h"
#include "core/NPrefPath.h"
#include "data/NFileIOPlatform.h"

namespace
{
bool IsEmptyPath(const char* path)
{
	return path == nullptr || path[0] == 0;
}

bool WriteLength(FILE* file, uint32_t value)
{
	const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
	                                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
	return std::fwrite(bytes, 1, 4, file) == 4;
}

bool ReadLength(FILE* file, uint32_t& value)
{
	unsigned char bytes[4];
	if (std::fread(bytes, 1, 4, file) != 4)
		return false;
	value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
	return true;
}

// The source must open; an existing destination is kept, or removed first with overwrite.
bool PrepareTransfer(const char* source, const char* destination, bool overwrite)
{
	if (!FileExists(source))
		return false;
	if (!IsEmptyPath(destination) && FileExists(destination))
	{
		if (!overwrite)
			return false;
		// Removing a destination that is the source itself would lose the only copy.
		if (!IsSameFileOnDisk(source, destination))
			std::remove(destination);
	}
	return true;
}

// Shared by ReadString and ReadHashedString: 1023 bytes of text and the zero, then zero bytes. A text is
// measured by stepping over an image code whole, so a string whose last bytes begin a cut image code must
// find zeros, never the end of the buffer or an earlier string's bytes, in what the measure steps over.
constexpr int ReadStringBytes = 1024;
char ReadStringBuffer[ReadStringBytes + NString::ImageCodeBytes];
char ReadHashedStringBuffer[ReadStringBytes + NString::ImageCodeBytes];
} // namespace

bool FileExists(const char* path)
{
	// Asking the file system costs one call where an open and a close cost two and an allocation, and the
	// stream manager asks before every look-up in its packs (the folder beside the program comes first).
	return !IsEmptyPath(path) && IsReadablePath(path);
}

bool FolderExists(const char*)
{
	return false;
}

int32_t GetFileSize(FILE* file)
{
	if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0)
		return -1;
	const int64_t size = GetFileBytesToEnd(file);
	if (size < 0 || size > INT32_MAX)
		return -1;
	return static_cast<int32_t>(size);
}

int64_t ReadFileAt(FILE* file, void* buffer, uint32_t bytes, int64_t offset)
{
	if (file == nullptr || offset < 0 || (buffer == nullptr && bytes > 0))
		return -1;
	return ReadFileAtPosition(file, buffer, bytes, offset);
}

int64_t GetFileBytesToEnd(FILE* file)
{
	if (file == nullptr)
		return -1;
	const long position = std::ftell(file);
	if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
		return -1;
	const long end = std::ftell(file);
	if (std::fseek(file, position, SEEK_SET) != 0 || end < position)
		return -1;
	return static_cast<int64_t>(end) - position;
}

int32_t ReadFileToBuffer(FILE* file, char*& buffer, bool raw)
{
	buffer = nullptr;
	const int32_t size = GetFileSize(file);
	if (size < 0)
		return -1;
	buffer = new char[static_cast<size_t>(size) + (raw ? 0 : 1)];
	const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file);
	if (read != static_cast<size_t>(size))
	{
		delete[] buffer;
		buffer = nullptr;
		return -1;
	}
	if (!raw)
		buffer[size] = 0;
	return size;
}

int32_t ReadFileToBuffer(const char* path, char*& buffer, bool raw)
{
	buffer = nullptr;
	FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
	if (file == nullptr)
		return -1;
	const int32_t size = ReadFileToBuffer(file, buffer, raw);
	std::fclose(file);
	return size;
}

bool FileCopy(const char* source, const char* destination)
{
	if (IsEmptyPath(source) || IsEmptyPath(destination))
		return false;
	// Opening the destination for writing would empty the source before a byte is read.
	if (IsSameFileOnDisk(source, destination))
		return FileExists(source);
	FILE* in = std::fopen(source, "rb");
	if (in == nullptr)
		return false;
	FILE* out = std::fopen(destination, "wb");
	if (out == nullptr)
	{
		std::fclose(in);
		return false;
	}
	bool bOk = true;
	char chunk[8192];
	for (;;)
	{
		const size_t read = std::fread(chunk, 1, sizeof(chunk), in);
		if (read > 0 && std::fwrite(chunk, 1, read, out) != read)
		{
			bOk = false;
			break;
		}
		if (read < sizeof(chunk))
		{
			bOk = bOk && std::ferror(in) == 0;
			break;
		}
	}
	std::fclose(in);
	if (std::fclose(out) != 0)
		bOk = false;
	return bOk;
}

bool XCopyFile(const char* source, const char* destination, bool overwrite)
{
	if (!PrepareTransfer(source, destination, overwrite))
		return false;
	return FileCopy(source, destination);
}

bool XMoveFile(const char* source, const char* destination, bool overwrite)
{
	if (!PrepareTransfer(source, destination, overwrite) || IsEmptyPath(destination))
		return false;
	return std::rename(source, destination) == 0;
}

bool XRenameFile(const char* source, const char* destination, bool overwrite)
{
	return XMoveFile(source, destination, overwrite);
}

bool XDeleteFile(const char* path)
{
	if (!FileExists(path))
		return false;
	return std::remove(path) == 0;
}

int XCreateFolder(const char* path)
{
	return CreateFolder(path);
}

bool GetChecksum(const char* path, uint32_t& checksum)
{
	checksum = 0;
	if (IsEmptyPath(path))
		return false;
	FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
		return false;
	unsigned char bytes[4];
	for (;;)
	{
		const size_t read = std::fread(bytes, 1, 4, file);
		if (read == 0)
			break;
		uint32_t word = 0;
		for (size_t i = 0; i < read; ++i)
			word |= uint32_t(bytes[i]) << (8 * i);
		checksum ^= word;
		if (read < 4)
			break;
	}
	std::fclose(file);
	return true;
}

bool GetLocalAppDataPath(char* out, const char* application, const char* subfolder, bool create)
{
	if (out == nullptr)
		return false;
	// Built apart from out first: out may be the buffer that holds subfolder.
	std::string path;
	if (!GetPrefPath(application, path))
	{
		out[0] = 0;
		return false;
	}
	if (!IsEmptyPath(subfolder))
	{
		path += subfolder;
		if (create)
			XCreateFolder(path.c_str());
	}
	// A path that does not fit is refused whole rather than cut to a different folder.
	if (path.size() >= static_cast<size_t>(NFILEIO_PATH_SIZE))
	{
		out[0] = 0;
		return false;
	}
	std::memcpy(out, path.c_str(), path.size() + 1);
	return true;
}

NString GetGameDataPath(const NString& relative, EPathTarget target)
{
	NCore* core = NCore::GetInstance();
	std::string base;
	if (core == nullptr || !GetPrefPath(core->GetLocalAppDataPathName(), base))
		return NString();
	return NPath::ConcatPaths(NString(base.c_str()), relative, target, true);
}

bool IsVersion(int major, int minor, int wantedMajor, int wantedMinor)
{
	return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

bool WriteString(FILE* file, const char* text, int32_t length)
{
	if (file == nullptr || length < 0 || (text == nullptr && length > 0))
		return false;
	if (!WriteLength(file, static_cast<uint32_t>(length)))
		return false;
	return length == 0 || std::fwrite(text, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
}

bool WriteString(FILE* file, const NString& text)
{
	const int32_t length = text.GetLength() > 0 ? text.GetLength() : 0;
	return WriteString(file, text.getString(), length);
}

bool WriteString(FILE* file, const NHashedString& text)
{
	const char* chars = text.getString();
	const int32_t length = chars != nullptr ? NString::StrLen(chars) : 0;
	return WriteString(file, chars, length);
}

bool ReadCharArray(FILE* file, char* buffer, int32_t size)
{
	if (buffer == nullptr || size <= 0)
		return false;
	buffer[0] = 0;
	uint32_t length = 0;
	if (file == nullptr || !ReadLength(file, length))
		return false;

	const uint32_t keep = length < static_cast<uint32_t>(size - 1) ? length : static_cast<uint32_t>(size - 1);
	const size_t kept = std::fread(buffer, 1, keep, file);
	buffer[kept] = 0;
	if (kept != keep)
		return false;

	// The excess is read and dropped, so the next field is read from the right place.
	uint32_t excess = length - keep;
	char drop[256];
	while (excess > 0)
	{
		const size_t want = excess < sizeof(drop) ? excess : sizeof(drop);
		const size_t got = std::fread(drop, 1, want, file);
		if (got != want)
			return false;
		excess -= static_cast<uint32_t>(got);
	}
	return true;
}

NString ReadString(FILE* file)
{
	// On failure the buffer holds what was read, or nothing.
	memset(ReadStringBuffer, 0, sizeof(ReadStringBuffer));
	static_cast<void>(ReadCharArray(file, ReadStringBuffer, ReadStringBytes));
	return NString(ReadStringBuffer);
}

NHashedString ReadHashedString(FILE* file, bool caseSensitive)
{
	// On failure the buffer holds what was read, or nothing.
	memset(ReadHashedStringBuffer, 0, sizeof(ReadHashedStringBuffer));
	static_cast<void>(ReadCharArray(file, ReadHashedStringBuffer, ReadStringBytes));
	return NHashedString(ReadHashedStringBuffer, caseSensitive);
}

void ListAllFiles(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                  const char* subfolder)
{
	ListMatches(root, pattern, out, recursive, subfolder, false);
}

void ListAllFolders(const char* root, const char* pattern, NUtilVector<NString>& out, bool recursive,
                    const char* subfolder)
{
	ListMatches(root, pattern, out, recursive, subfolder, true);
}

const char* Vorn_Util_Info::GetConfigString()
{
	return "Vorn Util:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
