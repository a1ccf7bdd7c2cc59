/*
 * Serves text by file, section and key from two sets of INI tables held by one shared manager.
 * Files are registered first; a default pass and a language pass then walk that same list and fill
 * two maps, which own their tables through bare pointers. The default pass has to run before the
 * language pass, because coverage is counted against the default tables at the moment a language
 * table is read. Lookups and the batch request fall back from language text to default text, while
 * the sheet export reads the default tables alone.
 */
#include "data/NLocMgr.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/NAscii.h"
#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NSort.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"
#include "data/NStreamMgr.h"

NLocMgr* NLocMgr::Instance = nullptr;

NLocMgr* NLocMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NLocMgr();
	return Instance;
}

void NLocMgr::DestroyInstance()
{
	delete Instance;
	// Clearing the pointer lets a later GetInstance build a fresh manager, which starts with no
	// registered files, tables or languages.
	Instance = nullptr;
}

namespace
{
// The user's localization folder (created when missing), ending in '/'; false, with folder empty, when
// there is none or its name does not fit the path lookup.
bool GetUserLocalizationFolder(NString& folder)
{
	folder = NString("");
	NCore* core = NCore::GetInstance();
	if (core == nullptr)
		return false;
	char path[NFILEIO_PATH_SIZE];
	if (!GetLocalAppDataPath(path, core->GetLocalAppDataPathName(), core->GetLocalizationFolderName(), true))
		return false;
	folder = NString(path);
	return true;
}

// Bytes an X-ed text keeps: control characters, the space and the bytes no font draws.
bool KeptByXOut(unsigned char c)
{
	return c <= 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Works byte by byte, so the length stays the same: "Hi you" becomes "XX XXX". A character stored
// in several bytes turns into several X's.
NString XOut(const NString& text)
{
	const char* source = text.getString();
	if (source == nullptr)
		return text;
	std::string copy(source);
	for (char& c : copy)
		if (!KeptByXOut(static_cast<unsigned char>(c)))
			c = 'X';
	return NString(copy.c_str(), static_cast<int>(copy.size()));
}

// The miss text of a lookup, cut at 511 bytes, with its character class marked.
NString MissText(const char* format, NHashedString file, NHashedString section, NHashedString key)
{
	// Zeros follow the message's zero byte for the 12 bytes that the NString made from it steps over when a
	// name ends in 0x7F (the start of an image code).
	constexpr int MessageBytes = 512;
	char text[MessageBytes + NString::ImageCodeBytes - 1] = {};
	std::snprintf(text, MessageBytes, format, file.getString(), section.getString(), key.getString());
	NString miss(text);
	miss.ResolveAll();
	return miss;
}

// The name less its 4-character extension; a shorter name is its own stem.
NString StemOf(const NString& fileName)
{
	// "Menus.txt" has 9 characters, so the first 5 remain: "Menus". The cut goes by length alone
	// and does not look for a dot.
	if (fileName.GetLength() < 4)
		return fileName;
	return fileName.Left(fileName.GetLength() - 4);
}
} // namespace

NLocMgr::~NLocMgr()
{
	// The map holds bare pointers, so the tables must be deleted before clear() drops the only
	// references to them.
	for (NUtilMapIter<NINIFile*, NHashedString> it(DefaultFiles); it.IsValid(); it.next())
		delete it.GetValue();
	DefaultFiles.clear();
	ClearLocalizedContents();
}

void NLocMgr::AddStringFile(const char* fileName)
{
	if (fileName == nullptr)
		return;
	TOCEntry entry;
	entry.FileName = NString(fileName);
	const NString stem = StemOf(entry.FileName);
	entry.Name = NHashedString(stem.getString(), false);
	// strcmp respects letter case while the hashed name does not: "startup.txt" gets the same
	// table key as "Startup.txt" but is loaded in the ordinary pass.
	entry.bStartup = std::strcmp(stem.getString() != nullptr ? stem.getString() : "", "Startup") == 0;
	TableOfContents.push(entry);
}

void NLocMgr::SetDefaultPath(const char*, bool startupPass)
{
	NLog("SetDefaultPath");
	for (uint32_t i = 0; i < TableOfContents.Count; ++i)
	{
		const TOCEntry& entry = TableOfContents.Data[i];
		// Each pass takes only its own entries, so the ordinary pass leaves the start-up table
		// already in DefaultFiles alone.
		if (entry.bStartup != startupPass)
			continue;
		NINIFile* table = new NINIFile();
		NLog("    Default INI Load");
		table->LoadINIFile(entry.FileName.getString(), false, false, false);
		NLog("    Default string insert");
		// The stem may already have a table, from a repeated pass or a file registered twice. The
		// old one is deleted and its slot reused, so the newest load wins.
		if (NINIFile** old = DefaultFiles(entry.Name))
		{
			delete *old;
			*old = table;
		}
		else
			DefaultFiles.insert(table, entry.Name);
	}
}

void NLocMgr::ReportMiss(const NString& missText) const
{
	const std::string text = missText.getString() != nullptr ? missText.getString() : "";
	{
		// The lock covers only the test and insert, and is released before the line is logged.
		// Since the text itself is the set's key, two long misses that agree in their first 511
		// bytes count as one.
		NMutexLock hold(ReportedMissesLock);
		if (!ReportedMisses.insert(text).second)
			return;
	}
	NLogDevError(text.c_str());
}

NString NLocMgr::GetString(NHashedString file, NHashedString section, NHashedString key) const
{
	// One text object throughout, so a hit returns the table's copy without another.
	NString value;
	bool found = false;
	// A language table that is absent or lacks the key is no miss yet; it only sends the lookup on
	// to the default table.
	if (NINIFile* const* localized = LocalizedFiles(file))
		found = *localized != nullptr && (*localized)->GetEntry(section, key, value);
	if (!found)
	{
		NINIFile* const* table = DefaultFiles(file);
		if (table == nullptr || *table == nullptr)
		{
			value = MissText("[File %s for string %s.%s not found]", file, section, key);
			ReportMiss(value);
			return value;
		}
		if (!(*table)->GetEntry(section, key, value))
		{
			value = MissText("[String %s.%s.%s not found]", file, section, key);
			ReportMiss(value);
			return value;
		}
	}
	// Both miss paths have returned by now, so their messages stay readable in the test mode.
	if (bXOut)
		value = XOut(value);
	value.ResolveAll();
	return value;
}

NString NLocMgr::GetString(const NString& text)
{
	NUtilVector<NString> parts;
	const int count = text.Split(NString("."), parts);
	NHashedString file = gNullStr;
	NHashedString section = gNullStr;
	NHashedString key = gNullStr;
	// "Menus.Main.Title" gives file Menus, section Main, key Title; "Menus.Title" leaves the
	// section null. A lone "Menus" serves as both file and key, and "A.B.C.D" looks up D in
	// section B.
	if (count > 0)
	{
		file = NHashedString(parts.Data[0].getString(), false);
		key = NHashedString(parts.Data[count - 1].getString(), false);
	}
	if (count >= 3)
		section = NHashedString(parts.Data[1].getString(), false);
	return GetInstance()->GetString(file, section, key);
}

// Searches in the same order as GetString but copies no text and reports no miss, so it suits
// probing for optional keys.
bool NLocMgr::HasString(NHashedString file, NHashedString section, NHashedString key, bool& foundLocalized) const
{
	foundLocalized = false;
	if (NINIFile* const* localized = LocalizedFiles(file))
	{
		if (*localized != nullptr && (*localized)->HasEntry(section, key))
		{
			foundLocalized = true;
			return true;
		}
	}
	if (NINIFile* const* table = DefaultFiles(file))
		return *table != nullptr && (*table)->HasEntry(section, key);
	return false;
}

void NLocMgr::SetLocalizedPath(const char* language, bool startupPass)
{
	NLog("SetLocalizedPath");
	// Comes before the empty-language return, so passing null or "" is how to go back to the
	// default texts.
	ClearLocalizedContents();
	LocalizedPath = NString(language != nullptr ? language : "");
	bHasLocalizedPath = !LocalizedPath.IsEmpty();
	if (!bHasLocalizedPath)
		return;
	NString folder;
	// The path itself is not needed here; the call creates the folder, and each table load asks
	// for the path again.
	GetUserLocalizationFolder(folder);
	for (uint32_t i = 0; i < TableOfContents.Count; ++i)
	{
		const TOCEntry& entry = TableOfContents.Data[i];
		// Unlike the default pass, the ordinary pass takes the start-up file too, because the
		// clear above has just dropped its language table.
		if (startupPass && !entry.bStartup)
			continue;
		NINIFile* table = GetINIFileForLocalization(LocalizedPath, entry);
		if (NINIFile** old = LocalizedFiles(entry.Name))
		{
			delete *old;
			*old = table;
		}
		else
			LocalizedFiles.insert(table, entry.Name);
	}
}

NINIFile* NLocMgr::GetINIFileForLocalization(const NString& language, const TOCEntry& entry)
{
	NINIFile* table = new NINIFile();
	if (const KnownLanguageEntry* known = KnownLanguages(NHashedString(language.getString(), false)))
		table->LoadINIFile((known->Prefix + entry.FileName).getString(), false, false, false);
	else
	{
		// A user folder that cannot be named leaves the table empty: the default texts show through.
		NString folder;
		if (GetUserLocalizationFolder(folder))
		{
			const NString path = folder + language + "/" + entry.FileName;
			table->LoadINIFile(path.getString(), true, false, false);
		}
	}

	// Without a default table there is nothing to measure against, so the file gets no coverage
	// entry and does not weigh on GetLocPercent.
	NINIFile* const* defaults = DefaultFiles(entry.Name);
	if (defaults == nullptr || *defaults == nullptr)
		return table;
	LocalizationPercentEntry percent;
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section((*defaults)->Sections);
	     section.IsValid(); section.next())
	{
		// Walks the default keys, so extra keys in the language table do not count: 4 default keys
		// of which 3 are present give Total 4 and Translated 3.
		for (NUtilMapIter<NString, NHashedString> key(section.GetValue()); key.IsValid(); key.next())
		{
			++percent.Total;
			if (table->HasEntry(section.GetKey(), key.GetKey()))
				++percent.Translated;
		}
	}
	LocPercent[entry.Name] = percent;
	return table;
}

void NLocMgr::AddKnownLanguage(const char* name, const char* prefix)
{
	if (name == nullptr)
		return;
	// The index operator creates the entry or finds the existing one, so adding a name again
	// overwrites its prefix.
	KnownLanguageEntry& entry = KnownLanguages[NHashedString(name, false)];
	entry.Name = NString(name);
	entry.Prefix = NString(prefix != nullptr ? prefix : "");
}

void NLocMgr::EnumerateAvailableLanguages(NUtilVector<NString>& out)
{
	out.clear();
	for (NUtilMapIter<KnownLanguageEntry, NHashedString> it(KnownLanguages); it.IsValid(); it.next())
		out.push(it.GetValue().Name);
	NString folder;
	if (!GetUserLocalizationFolder(folder))
		return;
	NUtilVector<NString> folders;
	ListAllFolders(folder.getString(), "*", folders, true, nullptr);
	for (uint32_t i = 0; i < folders.Count; ++i)
	{
		const char* name = folders.Data[i].getString();
		// ExportCSV creates a folder of this name for its sheet, so its presence does not mean a
		// translation exists.
		if (name == nullptr || NAsciiEqualNoCase(name, "English"))
			continue;
		if (KnownLanguages(NHashedString(name, false)) != nullptr)
			continue;
		out.push(folders.Data[i]);
	}
}

NUtilVector<NString> NLocMgr::RequestLocalizedStrings(const NString& language, const NUtilVector<NLocKey>& keys)
{
	// These tables are temporary and separate from LocalizedFiles, so asking for another language
	// leaves the chosen one loaded.
	NUtilMap<NINIFile*, NHashedString> tables;
	for (uint32_t i = 0; i < keys.Count; ++i)
	{
		const NHashedString file = keys.Data[i].File;
		if (tables(file) != nullptr)
			continue;
		TOCEntry entry;
		entry.FileName = NString(file.getString()) + ".txt";
		entry.Name = file;
		tables.insert(GetINIFileForLocalization(language, entry), file);
	}
	NUtilVector<NString> texts;
	for (uint32_t i = 0; i < keys.Count; ++i)
	{
		const NLocKey& key = keys.Data[i];
		NString value;
		// The first loop gave every key's file a table that is never null, so the result can be
		// dereferenced without a test. Texts come back as stored: no X-ing, no ResolveAll and no
		// miss report.
		if (!(*tables(key.File))->GetEntry(key.Section, key.Key, value))
		{
			NINIFile* const* defaults = DefaultFiles(key.File);
			if (defaults == nullptr || *defaults == nullptr || !(*defaults)->GetEntry(key.Section, key.Key, value))
				value = NString("");
		}
		// Pushed even when empty, so the text at index i belongs to the key at index i.
		texts.push(value);
	}
	for (NUtilMapIter<NINIFile*, NHashedString> it(tables); it.IsValid(); it.next())
		delete it.GetValue();
	return texts;
}

// Leaves the default tables and the chosen language's name as they are.
void NLocMgr::ClearLocalizedContents()
{
	for (NUtilMapIter<NINIFile*, NHashedString> it(LocalizedFiles); it.IsValid(); it.next())
		delete it.GetValue();
	LocalizedFiles.clear();
	LocPercent.clear();
}

float NLocMgr::GetLocPercent() const
{
	int64_t total = 0;
	int64_t translated = 0;
	for (NUtilMapIter<LocalizationPercentEntry, NHashedString> it(LocPercent); it.IsValid(); it.next())
	{
		// Summing before dividing weighs files by their keys: 90 of 100 and 0 of 10 give 90/110,
		// about 0.82, not the 0.45 that averaging the two shares would give.
		total += it.GetValue().Total;
		translated += it.GetValue().Translated;
	}
	if (total < 1)
		return 0.0f;
	return static_cast<float>(translated) / static_cast<float>(total);
}

void NLocMgr::GetTableOfContents(NUtilVector<NString>& out) const
{
	out.clear();
	for (uint32_t i = 0; i < TableOfContents.Count; ++i)
		out.push(TableOfContents.Data[i].FileName);
}

namespace
{
// One group of the sheet: texts that read alike once stripped to letters, digits and underscores, lowered;
// per exact text (byte order) the number of keys that use it.
struct CSVGroup
{
	std::string Normalized;
	std::map<std::string, int> Texts;
	int Keys = 0;
};

// A negative result sorts first: more keys, then longer normalized text, then alphabetical order.
int CompareCSVGroups(const CSVGroup* const* a, const CSVGroup* const* b, void*)
{
	if ((*a)->Keys != (*b)->Keys)
		return (*a)->Keys > (*b)->Keys ? -1 : 1;
	if ((*a)->Normalized.size() != (*b)->Normalized.size())
		return (*a)->Normalized.size() > (*b)->Normalized.size() ? -1 : 1;
	return NAsciiCompareNoCase((*a)->Normalized.c_str(), (*b)->Normalized.c_str());
}

// "Save & Exit" and "save exit" both give "saveexit". Bytes outside ASCII are dropped, so a text
// made only of them gives an empty string. The text must not be null.
std::string NormalizeForCSV(const char* text)
{
	std::string out;
	for (; *text != '\0'; ++text)
	{
		const char c = *text;
		if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_')
			out += c;
		else if (c >= 'A' && c <= 'Z')
			out += static_cast<char>(c - 'A' + 'a');
	}
	return out;
}
} // namespace

void NLocMgr::ExportCSV()
{
	// Grouped by the hashed id of the normalized text, the order the id map gives before the sort.
	std::map<int32_t, CSVGroup> groups;
	for (NUtilMapIter<NINIFile*, NHashedString> file(DefaultFiles); file.IsValid(); file.next())
	{
		if (file.GetValue() == nullptr)
			continue;
		for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section(file.GetValue()->Sections);
		     section.IsValid(); section.next())
		{
			for (NUtilMapIter<NString, NHashedString> key(section.GetValue()); key.IsValid(); key.next())
			{
				const char* text = key.GetValue().getString() != nullptr ? key.GetValue().getString() : "";
				const std::string normalized = NormalizeForCSV(text);
				CSVGroup& group = groups[NHashedString(normalized.c_str(), false).getID()];
				group.Normalized = normalized;
				++group.Texts[text];
				++group.Keys;
			}
		}
	}
	// Sorts pointers into the map's nodes, which stay valid only while no group is removed.
	std::vector<const CSVGroup*> order;
	for (const auto& entry : groups)
		order.push_back(&entry.second);
	if (order.size() > 1)
		QuickSort(order.data(), static_cast<uint32_t>(order.size()), &CompareCSVGroups, nullptr);

	NString folder;
	if (!GetUserLocalizationFolder(folder))
	{
		NLogDevErrorf("cannot name the localization folder; table.csv is not written\n");
		return;
	}
	std::string path = std::string(folder.getString()) + "English";
	XCreateFolder(path.c_str());
	path += "/table.csv";
	// Binary mode keeps the "\r\n" endings as written; text mode on Windows would add a second
	// "\r".
	FILE* out = std::fopen(path.c_str(), "wb");
	if (out == nullptr)
	{
		NLogDevErrorf("cannot create %s; the translators' sheet is not written\n", path.c_str());
		return;
	}
	std::fputs("Entry,English,Translated\r\n", out);
	int number = 0;
	for (const CSVGroup* group : order)
	{
		for (const auto& text : group->Texts)
		{
			std::string field = text.first;
			bool quote = field.find(',') != std::string::npos;
			// Inner quotes are doubled before the outer pair is added, otherwise the outer pair
			// would be doubled too: say "hi" becomes "say ""hi""".
			if (field.find('"') != std::string::npos)
			{
				quote = true;
				std::string doubled;
				for (const char c : field)
				{
					doubled += c;
					if (c == '"')
						doubled += '"';
				}
				field = doubled;
			}
			if (quote)
				field = "\"" + field + "\"";
			// The count runs on across groups, starting at 1, and the trailing comma leaves the
			// Translated column empty.
			std::fprintf(out, "%d,%s,\r\n", ++number, field.c_str());
		}
	}
	std::fclose(out);
}
