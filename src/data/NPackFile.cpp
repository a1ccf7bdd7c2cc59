#include "data/NPackFile.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/NAscii.h"
#include "data/NFileIO.h"
#include "data/NLittleEndian.h"
#include "data/NWholeFileWriter.h"

using namespace NLittleEndian;

NPackFile::NPackFile()
{
	Header.Magic = MagicCurrent;
	Header.MajorVersion = CurrentMajorVersion;
	Header.MinorVersion = CurrentMinorVersion;
}

NPackFile::~NPackFile()
{
	delete[] Path;
	Path = nullptr;
	Directory.free();
	NameIndex.free();
}

void NPackFile::SetPath(const char* path)
{
	delete[] Path;
	Path = StringCopy(path, -1);
}

bool NPackFile::OpenWithMode(const char* path, const char* mode, bool writable)
{
	SetPath(path);
	if (bOpen || Path == nullptr)
		return false;
	ClearReadState();
	File = fopen(Path, mode);
	if (File == nullptr)
		return false;
	bOpen = true;
	bWritable = writable;
	return true;
}

bool NPackFile::OpenForRead(const char* path)
{
	if (!OpenWithMode(path, "rb", false))
		return false;
	// A pack whose header or directory does not read stays open with the entries that did.
	static_cast<void>(ReadInFile());
	// A pack open for reading does not change: its length and its names are taken once, so a read is one
	// look-up in memory and one positioned read.
	ReadLength = GetFileSize(File);
	BuildNameIndex();
	return true;
}

namespace
{
// FNV-1a over the bytes of name with 'A'..'Z' folded, as names are compared.
uint32_t HashFoldedName(const char* name)
{
	uint32_t hash = 2166136261u;
	for (const char* c = name; *c != 0; ++c)
	{
		hash ^= static_cast<unsigned char>(NAsciiToLower(*c));
		hash *= 16777619u;
	}
	return hash;
}
} // namespace

void NPackFile::ClearReadState()
{
	ReadLength = -1;
	NameIndex.free();
	IndexedCount = 0;
}

void NPackFile::BuildNameIndex()
{
	NameIndex.free();
	IndexedCount = 0;
	if (Directory.Count == 0)
		return;
	// At most half full, so a probe meets an empty slot soon.
	uint32_t slots = 2;
	while (slots < Directory.Count * 2)
		slots *= 2;
	NameIndex.setSize(slots);
	for (uint32_t i = 0; i < slots; ++i)
		NameIndex.Data[i] = -1;
	const uint32_t mask = slots - 1;
	for (uint32_t entry = 0; entry < Directory.Count; ++entry)
	{
		const char* name = Directory.Data[entry].Name;
		uint32_t slot = HashFoldedName(name) & mask;
		bool bKnown = false;
		for (; NameIndex.Data[slot] >= 0; slot = (slot + 1) & mask)
		{
			// A name entered before (in any case) keeps its first entry, as a scan from the start finds.
			if (NAsciiEqualNoCase(Directory.Data[NameIndex.Data[slot]].Name, name))
			{
				bKnown = true;
				break;
			}
		}
		if (!bKnown)
			NameIndex.Data[slot] = static_cast<int32_t>(entry);
	}
	IndexedCount = Directory.Count;
}

int NPackFile::FindIndexed(const char* name) const
{
	const uint32_t mask = NameIndex.Count - 1;
	for (uint32_t slot = HashFoldedName(name) & mask; NameIndex.Data[slot] >= 0; slot = (slot + 1) & mask)
	{
		const int32_t entry = NameIndex.Data[slot];
		if (NAsciiEqualNoCase(Directory.Data[entry].Name, name))
			return entry;
	}
	return -1;
}

bool NPackFile::OpenForEdit(const char* path)
{
	if (!OpenWithMode(path, "r+b", true))
		return false;
	const bool bWhole = ReadInFile() && EntriesFitInFile();
	if (Header.Magic != MagicCurrent || !bWhole)
	{
		// The writer always puts the 16-byte header at the start; over a 12-byte legacy header it would
		// overwrite the first 4 data bytes, so such a pack is only ever read. A damaged pack (a directory
		// cut short, an entry reaching past the end of the file) is not edited either: compaction and the
		// rewrite would take its sizes at their word and move or write bytes that the file does not hold.
		fclose(File);
		File = nullptr;
		bOpen = false;
		bWritable = false;
		return false;
	}
	return true;
}

bool NPackFile::EntriesFitInFile() const
{
	const int32_t fileLength = GetFileSize(File);
	if (fileLength < 0)
		return false;
	for (uint32_t i = 0; i < Directory.Count; ++i)
	{
		if (uint64_t(Directory.Data[i].Offset) + Directory.Data[i].Size > static_cast<uint64_t>(fileLength))
			return false;
	}
	return true;
}

bool NPackFile::OpenForWrite(const char* path)
{
	return OpenWithMode(path, "w+b", true);
}

bool NPackFile::ReadInFile()
{
	uint32_t magic = 0;
	uint16_t major = 0;
	uint16_t minor = 0;
	uint32_t directoryOffset = 0;
	uint32_t directorySize = 0;

	const int32_t fileLength = GetFileSize(File);
	fseek(File, 0, SEEK_SET);
	ReadU32(File, magic);
	if (magic == MagicCurrent)
	{
		ReadU16(File, major);
		ReadU16(File, minor);
	}
	ReadU32(File, directoryOffset);
	ReadU32(File, directorySize);

	Header.Magic = magic;
	Header.MajorVersion = major;
	Header.DirectoryOffset = directoryOffset;

	// The count comes from the file; bound it by the bytes the file holds after the directory offset,
	// so a damaged size cannot ask for a huge directory.
	uint32_t count = directorySize / NPackFileContent::EntryBytes;
	const uint32_t available = (fileLength < 0 || static_cast<uint64_t>(fileLength) <= directoryOffset)
	                               ? 0
	                               : static_cast<uint32_t>((static_cast<uint64_t>(fileLength) - directoryOffset) /
	                                                       NPackFileContent::EntryBytes);
	bool bComplete = true;
	if (count > available)
	{
		count = available;
		bComplete = false;
	}

	Directory.clear();
	if (count > 0 && fseek(File, static_cast<long>(directoryOffset), SEEK_SET) != 0)
	{
		count = 0;
		bComplete = false;
	}
	for (uint32_t i = 0; i < count; ++i)
	{
		NPackFileContent entry;
		if (fread(entry.Name, 1, NPackFileContent::NameBytes, File) != size_t(NPackFileContent::NameBytes) ||
		    !ReadU32(File, entry.Offset) || !ReadU32(File, entry.Size))
		{
			bComplete = false;
			break;
		}
		// A name that fills its field without a zero byte must still end inside it.
		entry.Name[NPackFileContent::NameBytes - 1] = 0;
		Directory.push(entry);
	}
	Header.DirectorySize = Directory.Count * NPackFileContent::EntryBytes;
	return bComplete;
}

bool NPackFile::Close()
{
	if (!bOpen)
		return false;
	if (bWritable)
		return CloseWritten();
	if (fclose(File) != 0)
		return false;
	File = nullptr;
	bOpen = false;
	bWritable = false;
	ClearReadState();
	return true;
}

bool NPackFile::CloseWritten()
{
	bWritable = false;
	const bool bWritten = OptimizeContents() && WriteOutFileHeaderAndDirectory();
	if (File != nullptr && fclose(File) != 0)
	{
		bWritable = true;
		return false;
	}
	File = nullptr;
	bOpen = false;
	return bWritten;
}

bool NPackFile::SaveAs(const char* path)
{
	SetPath(path);
	return Close();
}

int NPackFile::Find(const char* name) const
{
	if (name == nullptr)
		return -1;
	if (NameIndex.Count > 0 && IndexedCount == Directory.Count)
		return FindIndexed(name);
	for (uint32_t i = 0; i < Directory.Count; ++i)
	{
		if (NAsciiEqualNoCase(Directory.Data[i].Name, name))
			return static_cast<int>(i);
	}
	return -1;
}

bool NPackFile::FileExistsP(const char* name) const
{
	return bOpen && Find(name) >= 0;
}

int NPackFile::GetFileSizeP(const char* name) const
{
	if (!bOpen)
		return -1;
	const int index = Find(name);
	return index < 0 ? -1 : static_cast<int>(Directory.Data[index].Size);
}

bool NPackFile::GetFileInfo(const char* name, int& size, int& offset, char*& path) const
{
	size = -1;
	offset = -1;
	path = nullptr;
	if (!bOpen)
		return false;
	const int index = Find(name);
	if (index < 0)
		return false;
	size = static_cast<int>(Directory.Data[index].Size);
	offset = static_cast<int>(Directory.Data[index].Offset);
	path = Path;
	return true;
}

bool NPackFile::GetEntry(const char* name, char*& buffer, int& length)
{
	buffer = nullptr;
	length = -1;
	if (!bOpen)
		return false;
	const int index = Find(name);
	if (index < 0)
		return false;
	const NPackFileContent& entry = Directory.Data[index];
	// An entry that claims more bytes than the pack holds is damage; refusing it keeps a bad size from
	// turning into a huge allocation.
	if (!bWritable && ReadLength >= 0)
	{
		if (uint64_t(entry.Offset) + entry.Size > static_cast<uint64_t>(ReadLength))
			return false;
		buffer = new char[entry.Size + 1];
		// One positioned read. A file cut short since it opened (an update under a running program) no
		// longer holds the whole entry: refused, as it would have been had the pack opened that way.
		const int64_t got = ReadFileAt(File, buffer, entry.Size, entry.Offset);
		if (got != static_cast<int64_t>(entry.Size))
		{
			delete[] buffer;
			buffer = nullptr;
			return false;
		}
		buffer[entry.Size] = 0;
		length = static_cast<int>(entry.Size);
		return true;
	}
	// A pack being edited is measured and read through its handle, which may hold bytes not yet written.
	const int32_t fileLength = GetFileSize(File);
	if (fileLength < 0 || uint64_t(entry.Offset) + entry.Size > static_cast<uint64_t>(fileLength))
		return false;
	buffer = new char[entry.Size + 1];
	memset(buffer, 0, entry.Size + 1);
	if (fseek(File, static_cast<long>(entry.Offset), SEEK_SET) == 0)
		fread(buffer, 1, entry.Size, File);
	length = static_cast<int>(entry.Size);
	return true;
}

int NPackFile::GetEntry(int index, char*& buffer, int& length)
{
	if (index < 0 || index >= static_cast<int>(Directory.Count))
	{
		buffer = nullptr;
		length = -1;
		return 0;
	}
	char name[NPackFileContent::NameBytes];
	memcpy(name, Directory.Data[index].Name, sizeof(name));
	// A name occurring twice reaches the first entry, as every look-up does.
	GetEntry(name, buffer, length);
	return index + 1 == static_cast<int>(Directory.Count) ? 0 : index + 1;
}

int NPackFile::GetEntryDetails(int index, char*& name, int& size) const
{
	name = nullptr;
	size = -1;
	if (index < 0 || index >= static_cast<int>(Directory.Count))
		return 0;
	name = new char[NPackFileContent::NameBytes];
	memcpy(name, Directory.Data[index].Name, NPackFileContent::NameBytes);
	size = static_cast<int>(Directory.Data[index].Size);
	return index + 1 == static_cast<int>(Directory.Count) ? 0 : index + 1;
}

int NPackFile::popen(FILE** handle, const char* name) const
{
	if (!bOpen)
		return 0;
	const int index = Find(name);
	if (index < 0)
		return 2;
	FILE* file = fopen(Path, "rb");
	if (file == nullptr)
		return 2;
	// A damaged offset may not be a position the file functions can reach (past the signed range of a
	// 32-bit long); callers treat any result but 0 as failure and close nothing, so no handle goes out.
	const int result = fseek(file, static_cast<long>(Directory.Data[index].Offset), SEEK_SET);
	if (result != 0)
	{
		fclose(file);
		return result;
	}
	*handle = file;
	return 0;
}

bool NPackFile::MatchesPattern(const char* name, const char* pattern)
{
	if (pattern == nullptr || pattern[0] != '*' || pattern[1] == 0)
		return true;
	const char* suffix = pattern + 1;
	const size_t nameLength = strlen(name);
	const size_t suffixLength = strlen(suffix);
	if (nameLength < suffixLength)
		return false;
	return NAsciiEqualNoCase(name + nameLength - suffixLength, suffix);
}

void NPackFile::ListFiles(NUtilVector<NString>& out, const char* pattern) const
{
	for (uint32_t i = 0; i < Directory.Count; ++i)
	{
		if (MatchesPattern(Directory.Data[i].Name, pattern))
			out.push(NString(Directory.Data[i].Name));
	}
}

uint32_t NPackFile::DataEnd() const
{
	uint32_t end = 0;
	for (uint32_t i = 0; i < Directory.Count; ++i)
	{
		const uint32_t entryEnd = Directory.Data[i].Offset + Directory.Data[i].Size;
		if (entryEnd > end)
			end = entryEnd;
	}
	return end;
}

bool NPackFile::AppendEntry(const char* name, const void* data, uint32_t length)
{
	if (!bOpen || !bWritable || name == nullptr || strlen(name) > size_t(NPackFileContent::MaxNameLength))
		return false;

	// Entries that existed before this call, as the directory size counts them.
	uint32_t existing = Header.DirectorySize / NPackFileContent::EntryBytes;
	if (existing > Directory.Count)
		existing = Directory.Count;
	uint32_t offset = HeaderBytes;
	for (uint32_t i = 0; i < existing; ++i)
	{
		const uint32_t entryEnd = Directory.Data[i].Offset + Directory.Data[i].Size;
		if (entryEnd > offset)
			offset = entryEnd;
	}
	// Offsets are used as signed 32-bit file positions.
	if (uint64_t(offset) + length > uint64_t(INT32_MAX))
		return false;
	if (fseek(File, static_cast<long>(offset), SEEK_SET) != 0)
		return false;
	if (length > 0 && fwrite(data, 1, length, File) != length)
		return false;

	NPackFileContent entry;
	memcpy(entry.Name, name, strlen(name));
	entry.Offset = offset;
	entry.Size = length;
	Directory.push(entry);
	Header.DirectorySize += NPackFileContent::EntryBytes;
	Header.DirectoryOffset = offset + length;
	return true;
}

bool NPackFile::AddEntryFromData(const char* name, const void* data, int length)
{
	if (length < 0 || (data == nullptr && length > 0))
		return false;
	return AppendEntry(name, data, static_cast<uint32_t>(length));
}

bool NPackFile::AddEntryFromFile(const char* sourcePath, const char* name)
{
	if (!bOpen || !bWritable || sourcePath == nullptr)
		return false;
	FILE* source = fopen(sourcePath, "rb");
	if (source == nullptr)
		return false;
	const int32_t length = GetFileSize(source);
	if (length < 0)
	{
		fclose(source);
		return false;
	}
	char* bytes = new char[length > 0 ? length : 1];
	const bool bRead = fread(bytes, 1, static_cast<size_t>(length), source) == static_cast<size_t>(length);
	fclose(source);
	const bool bAdded = bRead && AppendEntry(name, bytes, static_cast<uint32_t>(length));
	delete[] bytes;
	return bAdded;
}

bool NPackFile::DeleteEntry(const char* name)
{
	if (!bOpen || !bWritable)
		return false;
	const int index = Find(name);
	if (index < 0)
		return false;
	Directory.erase(static_cast<uint32_t>(index), 1);
	if (Header.DirectorySize >= NPackFileContent::EntryBytes)
		Header.DirectorySize -= NPackFileContent::EntryBytes;
	return true;
}

bool NPackFile::OptimizeContents()
{
	if (!bOpen || File == nullptr)
		return false;
	uint32_t cursor = HeaderBytes;
	for (;;)
	{
		bool bCovered = false;
		for (uint32_t i = 0; i < Directory.Count; ++i)
		{
			const NPackFileContent& entry = Directory.Data[i];
			if (entry.Size > 0 && entry.Offset <= cursor && entry.Offset + entry.Size > cursor)
			{
				cursor = entry.Offset + entry.Size;
				bCovered = true;
				break;
			}
		}
		if (bCovered)
			continue;

		bool bFound = false;
		uint32_t next = 0;
		for (uint32_t i = 0; i < Directory.Count; ++i)
		{
			const uint32_t offset = Directory.Data[i].Offset;
			if (offset > cursor && (!bFound || offset < next))
			{
				next = offset;
				bFound = true;
			}
		}
		if (!bFound)
		{
			Header.DirectoryOffset = cursor;
			Header.DirectorySize = Directory.Count * NPackFileContent::EntryBytes;
			return true;
		}

		// Move everything from the hole's end up to the end of the last entry's data down over the hole.
		// The end is measured from the entries rather than taken from the directory offset, which may lie
		// before some data in a pack that was not written by this writer.
		const uint32_t end = DataEnd();
		const uint32_t moved = end > next ? end - next : 0;
		if (moved > 0)
		{
			char* bytes = new char[moved];
			memset(bytes, 0, moved);
			bool bMoved = fseek(File, static_cast<long>(next), SEEK_SET) == 0;
			if (bMoved)
				fread(bytes, 1, moved, File);
			bMoved = bMoved && fseek(File, static_cast<long>(cursor), SEEK_SET) == 0 &&
			         fwrite(bytes, 1, moved, File) == moved;
			delete[] bytes;
			if (!bMoved)
				return false;
		}
		const uint32_t hole = next - cursor;
		for (uint32_t i = 0; i < Directory.Count; ++i)
		{
			if (Directory.Data[i].Offset > cursor)
				Directory.Data[i].Offset -= hole;
		}
	}
}

bool NPackFile::WriteOutFileHeaderAndDirectory()
{
	if (!bOpen || File == nullptr || Path == nullptr)
		return false;
	bool bOk = fseek(File, 0, SEEK_SET) == 0 && WriteU32(File, Header.Magic) && WriteU16(File, Header.MajorVersion) &&
	           WriteU16(File, Header.MinorVersion) && WriteU32(File, Header.DirectoryOffset) &&
	           WriteU32(File, Header.DirectorySize);
	bOk = bOk && fseek(File, static_cast<long>(Header.DirectoryOffset), SEEK_SET) == 0;
	for (uint32_t i = 0; bOk && i < Directory.Count; ++i)
	{
		const NPackFileContent& entry = Directory.Data[i];
		bOk = fwrite(entry.Name, 1, NPackFileContent::NameBytes, File) == size_t(NPackFileContent::NameBytes) &&
		      WriteU32(File, entry.Offset) && WriteU32(File, entry.Size);
	}
	bOk = bOk && fflush(File) == 0;
	if (!bOk)
		return false;

	// The pack ends right after its directory. The cut copy goes to a temporary file first and replaces the
	// pack only once it is complete and on disk, so a failed write never leaves a broken or empty pack behind.
	const uint32_t newLength = Header.DirectoryOffset + Directory.Count * NPackFileContent::EntryBytes;
	char* bytes = new char[newLength > 0 ? newLength : 1];
	bOk = fseek(File, 0, SEEK_SET) == 0 && fread(bytes, 1, newLength, File) == newLength;

	NWholeFileWriter writer(Path);
	FILE* temp = bOk ? writer.Create() : nullptr;
	bOk = temp != nullptr && fwrite(bytes, 1, newLength, temp) == newLength;
	delete[] bytes;
	if (bOk)
	{
		fclose(File);
		File = nullptr;
		bOk = writer.Commit();
		File = fopen(Path, "r+b");
		if (File == nullptr)
			bOk = false;
	}
	return bOk;
}
