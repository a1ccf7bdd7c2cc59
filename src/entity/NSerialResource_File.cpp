// The save file: paths, the writer, the readers and the partial read.
#include "entity/NSerialResource.h"

#include <vector>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/NLog.h"
#include "data/NBinaryReader.h"
#include "data/NDefFile.h"
#include "data/NFileIO.h"
#include "data/NLittleEndian.h"
#include "data/NPath.h"
#include "data/NWholeFileWriter.h"
#include "entity/NLiveEntityHost.h"
#include "entity/NSaveBuildHost.h"

using namespace NLittleEndian;

namespace
{

constexpr uint32_t NSDMagic = MagicWord('.', 'n', 's', 'd');
constexpr int16_t NSDVersionMajor = 1;
constexpr int16_t NSDVersionMinor = 7;
// Longest path the callers' buffers hold (without the terminating zero).
constexpr int MaxPathLength = NFILEIO_PATH_SIZE - 1;
// Smallest records of a cooked node: a key is two string lengths, a child a name length and two counts.
constexpr int64_t MinKeyBytes = 8;
constexpr int64_t MinChildBytes = 12;

const char* TextOf(const NHashedString& name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

// The header fields every reader needs; Ok is false when the file is not a save file or ends
// inside the header.
struct NSDHeader
{
	bool Ok = false;
	int Major = 0;
	int Minor = 0;
	uint32_t SaveTime = 0;
	uint32_t EngineChangelist = 0;
	uint32_t ProjectChangelist = 0;

	bool IsAtLeast(int major, int minor) const { return IsVersion(Major, Minor, major, minor); }
};

// Reads the magic and version and, as the version has them, the save time and changelists. A file
// without the magic counts as no save file at all.
NSDHeader ReadHeader(NBinaryReader& reader)
{
	NSDHeader header;
	uint32_t magic = 0;
	int16_t major = 0;
	int16_t minor = 0;
	if (!reader.ReadU32LE(magic) || magic != NSDMagic || !reader.ReadI16LE(major) || !reader.ReadI16LE(minor))
		return header;
	header.Major = major;
	header.Minor = minor;
	if (header.IsAtLeast(1, 5) && !reader.ReadU32LE(header.SaveTime))
		return header;
	if (header.IsAtLeast(1, 3) &&
	    !(reader.ReadU32LE(header.EngineChangelist) && reader.ReadU32LE(header.ProjectChangelist)))
		return header;
	header.Ok = true;
	return header;
}

void FillComparison(const NSDHeader& header, NVersionComparison* comparison)
{
	if (comparison == nullptr)
		return;
	comparison->FileEngineChangelist = header.EngineChangelist;
	comparison->FileProjectChangelist = header.ProjectChangelist;
	comparison->EngineChangelist = NSaveBuildHost::CallGetEngineChangelist();
	comparison->ProjectChangelist = NSaveBuildHost::CallGetProjectChangelist();
}

// The number of data sets that follow the header; files before 1.6 hold one. False at the end.
bool ReadSetCount(NBinaryReader& reader, const NSDHeader& header, int32_t& count)
{
	count = 1;
	return !header.IsAtLeast(1, 6) || reader.ReadI32LE(count);
}

// One counted text. Any length the rest of the file holds is read in full; a longer one is damage.
bool ReadText(NBinaryReader& reader, std::string& text)
{
	uint32_t length = 0;
	if (!reader.ReadU32LE(length) || int64_t(length) > reader.Remaining())
		return false;
	text.resize(length);
	return length == 0 || reader.ReadBytes(text.data(), length);
}

NHashedString HashedText(const std::string& text)
{
	return NHashedString(text.c_str(), false);
}

// One node in cooked definition form, its children recursively. Counts the rest of the file cannot
// hold, and nesting deeper than the definition reader allows, are damage.
bool ReadNode(NBinaryReader& reader, NDefFileNode& node, int depth)
{
	std::string text;
	if (!ReadText(reader, text))
		return false;
	node.Name = HashedText(text);
	uint32_t keyCount = 0;
	uint32_t childCount = 0;
	if (!reader.ReadU32LE(keyCount) || !reader.ReadU32LE(childCount))
		return false;
	if (int64_t(keyCount) * MinKeyBytes + int64_t(childCount) * MinChildBytes > reader.Remaining())
		return false;
	std::string value;
	for (uint32_t i = 0; i < keyCount; ++i)
	{
		if (!ReadText(reader, text) || !ReadText(reader, value))
			return false;
		node.KeyValues.insert(NString(value.c_str(), static_cast<int>(value.size())), HashedText(text));
	}
	if (childCount > 0 && depth >= NDefFile::MaxDepth)
		return false;
	for (uint32_t i = 0; i < childCount; ++i)
	{
		node.Children.push(NDefFileNode());
		if (!ReadNode(reader, node.Children.Data[node.Children.Count - 1], depth + 1))
			return false;
	}
	return true;
}

// A package's content (from 1.4): node flag, node, string count and strings.
bool ReadPackageContent(NBinaryReader& reader, NSerialDataPackage& package)
{
	uint32_t flag = 0;
	if (!reader.ReadU32LE(flag))
		return false;
	if (flag != 0 && !ReadNode(reader, package.TopNode, 0))
		return false;
	uint32_t count = 0;
	// Every string needs at least its length field.
	if (!reader.ReadU32LE(count) || int64_t(count) * 4 > reader.Remaining())
		return false;
	std::string text;
	for (uint32_t i = 0; i < count; ++i)
	{
		if (!ReadText(reader, text))
			return false;
		package.Strings.push(NString(text.c_str(), static_cast<int>(text.size())));
	}
	return true;
}

// One package record after its GUID: the body length (from 1.7) and, from 1.1, its content. A 1.7
// record whose content does not fill its body exactly is damage.
bool ReadPackage(NBinaryReader& reader, const NSDHeader& header, NSerialDataPackage& package, bool& bStored)
{
	bStored = header.IsAtLeast(1, 1);
	uint32_t bodyLength = 0;
	const bool bHasBody = header.IsAtLeast(1, 7);
	if (bHasBody && (!reader.ReadU32LE(bodyLength) || int64_t(bodyLength) > reader.Remaining()))
		return false;
	const int64_t start = reader.Tell();
	if (bStored && header.IsAtLeast(1, 4) && !ReadPackageContent(reader, package))
		return false;
	return !bHasBody || reader.Tell() - start == int64_t(bodyLength);
}

// The set record's name (from 1.6; else the live set), counter (from 1.2; else the first assigned
// GUID) and package count.
bool ReadSetHead(NBinaryReader& reader, const NSDHeader& header, NHashedString& name, uint32_t& counter,
                 uint32_t& packageCount)
{
	name = gNullStr;
	counter = NGUID_FIRST_ASSIGNED;
	if (header.IsAtLeast(1, 6))
	{
		std::string text;
		if (!ReadText(reader, text))
			return false;
		name = HashedText(text);
	}
	if (header.IsAtLeast(1, 2) && !reader.ReadU32LE(counter))
		return false;
	return reader.ReadU32LE(packageCount);
}

int64_t TextSize(const char* text)
{
	return 4 + int64_t(std::strlen(text));
}

// Bytes of a node in cooked form.
int64_t NodeSize(const NDefFileNode& node)
{
	int64_t size = TextSize(TextOf(node.Name)) + 8;
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
		size +=
		    TextSize(TextOf(it.GetKey())) + 4 + (it.GetValue().getString() != nullptr ? it.GetValue().GetLength() : 0);
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		size += NodeSize(node.Children.Data[i]);
	return size;
}

bool HasNode(const NSerialDataPackage& package)
{
	return package.TopNode.Children.Count > 0 || package.TopNode.KeyValues.Count > 0;
}

bool IsWorthWriting(const NSerialDataPackage& package)
{
	return HasNode(package) || package.Strings.Count > 0;
}

const char* StringText(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

bool WritePackage(FILE* file, unsigned int guid, const NSerialDataPackage& package)
{
	const bool bNode = HasNode(package);
	// The body length lets a partial reader skip the package without parsing it.
	int64_t body = 4 + (bNode ? NodeSize(package.TopNode) : 0) + 4;
	for (uint32_t i = 0; i < package.Strings.Count; ++i)
		body += TextSize(StringText(package.Strings.Data[i]));
	if (body > int64_t(UINT32_MAX))
		return false;
	bool bOk = WriteU32(file, guid) && WriteU32(file, static_cast<uint32_t>(body)) && WriteU32(file, bNode ? 1 : 0) &&
	           (!bNode || NDefFile::SaveCooked_Node(file, package.TopNode)) && WriteU32(file, package.Strings.Count);
	for (uint32_t i = 0; bOk && i < package.Strings.Count; ++i)
	{
		// A string ends at its first zero byte.
		const char* text = StringText(package.Strings.Data[i]);
		bOk = WriteString(file, text, static_cast<int32_t>(std::strlen(text)));
	}
	return bOk;
}

bool IsUsablePath(const char* path)
{
	return path != nullptr && path[0] != 0 && std::strlen(path) <= size_t(MaxPathLength);
}

} // namespace

NString NSerialResource::GetPathForProfile(const NPlayerProfile& profile)
{
	NString relative("Saves/");
	if (profile.Name == gNullStr)
		relative += "temp/";
	else
		relative += NString(TextOf(profile.Name)).GetLower() + "/";
	return GetGameDataPath(relative, PATH_TARGET_FOLDER);
}

NString NSerialResource::GetPathForSave(const NPlayerProfile& profile, const NSavedGame& save, bool backup)
{
	NString path = GetPathForProfile(profile);
	if (path.GetLength() == 0)
		return path;
	if (save.Name != gNullStr)
		path += NString(TextOf(save.Name)).GetLower() + "/";
	if (backup)
		path += "backup/";
	return NPath::ResolvePath(path, PATH_TARGET_FOLDER, true);
}

bool NSerialResource::FillOutNSDFilename(char* destination, const NPlayerProfile& profile, const NSavedGame& save,
                                         bool backup)
{
	if (destination == nullptr)
		return false;
	destination[0] = 0;
	const NString folder = GetPathForSave(profile, save, backup);
	if (folder.GetLength() == 0)
		return false;
	const NString path = folder + "packages.nsd";
	// The path must fit the callers' buffers whole; a cut path would name another file.
	if (path.GetLength() > MaxPathLength)
	{
		NLogDevErrorf("save path too long (%d characters, at most %d): %s", path.GetLength(), MaxPathLength,
		              path.getString());
		return false;
	}
	std::memcpy(destination, path.getString(), size_t(path.GetLength()) + 1);
	return true;
}

bool NSerialResource::SaveToDisk(const char* path)
{
	if (!IsUsablePath(path))
		return false;
	// The new file is written beside the old one and replaces it only once it is complete and on disk,
	// so a failed or interrupted write never costs the last good save.
	NWholeFileWriter writer(path);
	FILE* file = writer.Create();
	if (file == nullptr)
	{
		NLogDevErrorf("cannot create save file %s", writer.TemporaryPath());
		return false;
	}
	const uint32_t engine = NSaveBuildHost::CallGetEngineChangelist();
	const uint32_t project = NSaveBuildHost::CallGetProjectChangelist();
	bool bOk = WriteU32(file, NSDMagic) && WriteU16(file, uint16_t(NSDVersionMajor)) &&
	           WriteU16(file, uint16_t(NSDVersionMinor)) && WriteU32(file, static_cast<uint32_t>(std::time(nullptr))) &&
	           WriteU32(file, engine) && WriteU32(file, project) &&
	           WriteI32(file, static_cast<int32_t>(DataSets.Count));
	for (NUtilMapIter<NSerialDataSet, NHashedString> set(DataSets); bOk && set.IsValid(); set.next())
	{
		const NSerialDataSet& data = set.GetValue();
		uint32_t count = 0;
		for (NUtilMapIter<NSerialDataPackage, unsigned int> it(data.Packages); it.IsValid(); it.next())
			count += IsWorthWriting(it.GetValue()) ? 1 : 0;
		bOk = WriteString(file, set.GetKey()) && WriteU32(file, data.NextAssignedGUID) && WriteU32(file, count);
		for (NUtilMapIter<NSerialDataPackage, unsigned int> it(data.Packages); bOk && it.IsValid(); it.next())
		{
			if (IsWorthWriting(it.GetValue()))
				bOk = WritePackage(file, it.GetKey(), it.GetValue());
		}
	}
	if (!bOk || !writer.Commit())
	{
		NLogDevErrorf("cannot write save file %s; the previous file is kept", path);
		return false;
	}
	return true;
}

bool NSerialResource::Save(const NPlayerProfile& profile, const NSavedGame& save)
{
	char path[NFILEIO_PATH_SIZE];
	char backup[NFILEIO_PATH_SIZE];
	if (!FillOutNSDFilename(path, profile, save, false))
		return false;
	// The new file never overwrites the old one before it is complete, so a backup path that does
	// not fit only costs the second copy, not the save.
	if (!FillOutNSDFilename(backup, profile, save, true) || !FileExists(path))
		return SaveToDisk(path);
	static_cast<void>(XDeleteFile(backup));
	// The backup is a second copy; the write below never touches the old file, so a failed copy
	// does not stop the save.
	static_cast<void>(XCopyFile(path, backup, true));
	if (!SaveToDisk(path))
		return false;
	static_cast<void>(XDeleteFile(backup));
	return true;
}

void NSerialResource::Load(const NPlayerProfile& profile, const NSavedGame& save)
{
	ClearMemoryForLoad();
	char path[NFILEIO_PATH_SIZE];
	if (FillOutNSDFilename(path, profile, save, false))
		LoadFromDisk(path, nullptr);
	DropReservationsHandedOutAgain();
}

void NSerialResource::LoadFromDisk(const char* path, NVersionComparison* comparison)
{
	ClearMemoryForLoad();
	NBinaryReader reader;
	if (IsUsablePath(path) && reader.OpenPath(path))
		ReadFile(reader, comparison);
	DropReservationsHandedOutAgain();
}

void NSerialResource::LoadFromPackage(const NString& path, NVersionComparison* comparison)
{
	ClearMemoryForLoad();
	NBinaryReader reader;
	if (path.GetLength() > 0 && reader.Open(path.getString(), 3))
		ReadFile(reader, comparison);
	DropReservationsHandedOutAgain();
}

void NSerialResource::ReadFile(NBinaryReader& reader, NVersionComparison* comparison)
{
	const NSDHeader header = ReadHeader(reader);
	if (!header.Ok)
		return;
	FillComparison(header, comparison);
	int32_t setCount = 0;
	if (!ReadSetCount(reader, header, setCount))
		return;
	// Reading stops at the first damage; every record read whole before it is kept.
	for (int32_t s = 0; s < setCount; ++s)
	{
		NHashedString name;
		uint32_t counter = 0;
		uint32_t packageCount = 0;
		if (!ReadSetHead(reader, header, name, counter, packageCount))
			return;
		FindOrCreateSet(name).NextAssignedGUID = counter;
		for (uint32_t p = 0; p < packageCount; ++p)
		{
			uint32_t guid = 0;
			NSerialDataPackage package;
			bool bStored = false;
			if (!reader.ReadU32LE(guid) || !ReadPackage(reader, header, package, bStored))
				return;
			if (!bStored)
				continue;
			if (name == gNullStr)
			{
				if (NEntity* entity = NLiveEntityHost::CallFindEntityByGUID(guid))
					NLiveEntityHost::CallHotLoadEntityData(entity, package);
			}
			SetSerialData(guid, package, name);
		}
	}
}

bool NSerialResource::SnoopAtDisk(NSerialDataPackage& out, unsigned int guid, const NPlayerProfile& profile,
                                  const NSavedGame& save, const NHashedString& set, NVersionComparison* comparison)
{
	char path[NFILEIO_PATH_SIZE];
	NBinaryReader file;
	if (!FillOutNSDFilename(path, profile, save, false) || !file.OpenPath(path))
		return false;
	// The file is read whole in one call and walked in memory: skipping the packages not asked for
	// through the file would seek once per package, a system call each.
	std::vector<unsigned char> bytes(static_cast<size_t>(file.GetSize()));
	if (!bytes.empty() && !file.ReadBytes(bytes.data(), file.GetSize()))
		return false;
	file.Close();
	NBinaryReader reader;
	if (!reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size())))
		return false;
	const NSDHeader header = ReadHeader(reader);
	if (!header.Ok)
		return false;
	FillComparison(header, comparison);
	int32_t setCount = 0;
	if (!ReadSetCount(reader, header, setCount))
		return false;
	bool bFound = false;
	for (int32_t s = 0; s < setCount; ++s)
	{
		NHashedString name;
		uint32_t counter = 0;
		uint32_t packageCount = 0;
		if (!ReadSetHead(reader, header, name, counter, packageCount))
			return bFound;
		for (uint32_t p = 0; p < packageCount; ++p)
		{
			uint32_t stored = 0;
			if (!reader.ReadU32LE(stored))
				return bFound;
			const bool bWanted = stored == guid && name == set;
			uint32_t bodyLength = 0;
			if (header.IsAtLeast(1, 7) && !bWanted)
			{
				// Packages not asked for are skipped unread.
				if (!reader.ReadU32LE(bodyLength) || !reader.Skip(bodyLength))
					return bFound;
				continue;
			}
			NSerialDataPackage package;
			bool bStored = false;
			if (!ReadPackage(reader, header, package, bStored))
				return bFound;
			if (bWanted && bStored && header.IsAtLeast(1, 4))
			{
				out = package;
				bFound = true;
			}
		}
	}
	return bFound;
}

uint32_t NSerialResource::GetSaveTime(const NPlayerProfile& profile, const NSavedGame& save)
{
	char path[NFILEIO_PATH_SIZE];
	NBinaryReader reader;
	if (!FillOutNSDFilename(path, profile, save, false) || !reader.OpenPath(path))
		return 0;
	const NSDHeader header = ReadHeader(reader);
	return header.Ok ? header.SaveTime : 0;
}
