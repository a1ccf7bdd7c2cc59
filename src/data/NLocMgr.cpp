#include "data/NLocMgr.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "core/NCore.h"
#include "core/NSort.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"
#include "data/NStreamMgr.h"

NLocMgr* NLocMgr::Instance = nullptr;
NLangMgr* NLangMgr::Instance = nullptr;

NLocMgr* NLocMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NLocMgr();
	return Instance;
}

void NLocMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

namespace
{
// The user's localization folder (created when missing), ending in '/'; false when there is none.
bool GetUserLocalizationFolder(char (&folder)[NFILEIO_PATH_SIZE])
{
	NCore* core = NCore::GetInstance();
	if (core == nullptr)
		return false;
	return GetLocalAppDataPath(folder, core->GetLocalAppDataPathName(), core->GetLocalizationFolderName(), true);
}

// Bytes an X-ed text keeps: control characters, the space and the bytes no font draws.
bool KeptByXOut(unsigned char c)
{
	return c <= 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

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

NHashedString StemName(const NString& fileName)
{
	return NHashedString(fileName.Left(-4).getString(), false);
}
} // namespace

NLocMgr::~NLocMgr()
{
	for (NUtilMapIter<NINIFile*, NHashedString> it(DefaultFiles); it.IsValid(); it.next())
		delete it.GetValue();
	DefaultFiles.clear();
	ClearLocalizedContents();
}

void NLocMgr::AddStringFile(const char* fileName)
{
	if (fileName != nullptr)
		TableOfContents.push(NString(fileName));
}

void NLocMgr::SetDefaultPath(const char* path, bool startupPass)
{
	for (uint32_t i = 0; i < TableOfContents.Count; ++i)
	{
		const NString& fileName = TableOfContents.Data[i];
		if (fileName.GetLength() < 4)
			continue;
		const NString name = fileName.Left(-4);
		const bool startup = std::strcmp(name.getString(), "Startup") == 0;
		if (startup != startupPass)
			continue;
		const NString full = NString(path != nullptr ? path : "") + fileName;
		char* text = nullptr;
		int length = -1;
		NStreamMgr::GetInstance()->ReadContentsAllocChar(full.getString(), text, length, 3, true);
		NINIFile* table = new NINIFile();
		if (text != nullptr && length > 0)
			table->BuildINIFile(text, length, false, false);
		delete[] text;
		const NHashedString key(name.getString(), false);
		NINIFile** old = DefaultFiles(key);
		if (old != nullptr)
			delete *old;
		DefaultFiles.insert(table, key);
	}
}

NString NLocMgr::GetString(NHashedString file, NHashedString section, NHashedString key) const
{
	// The message is cut at 511 bytes. Zeros follow its zero byte for the 12 bytes that the NString made
	// from it steps over when a name ends in 0x7F (the start of an image code).
	constexpr int MessageBytes = 512;
	char text[MessageBytes + NString::ImageCodeBytes - 1] = {};
	if (NINIFile* const* localized = LocalizedFiles(file))
	{
		NString value;
		if (*localized != nullptr && (*localized)->GetEntry(section, key, value))
			return bXOut ? XOut(value) : value;
	}
	NINIFile* const* table = DefaultFiles(file);
	if (table == nullptr || *table == nullptr)
	{
		std::snprintf(text, MessageBytes, "[File %s for string %s.%s not found]", file.getString(), section.getString(),
		              key.getString());
		return NString(text);
	}
	NString value;
	if ((*table)->GetEntry(section, key, value))
		return bXOut ? XOut(value) : value;
	std::snprintf(text, MessageBytes, "[String %s.%s.%s not found]", file.getString(), section.getString(),
	              key.getString());
	return NString(text);
}

void NLocMgr::SetLocalizedPath(const char* language, bool startupPass)
{
	ClearLocalizedContents();
	LocalizedPath = NString(language != nullptr ? language : "");
	bHasLocalizedPath = !LocalizedPath.IsEmpty();
	if (!bHasLocalizedPath)
		return;
	char folder[NFILEIO_PATH_SIZE];
	GetUserLocalizationFolder(folder);
	for (uint32_t i = 0; i < TableOfContents.Count; ++i)
	{
		const NString& fileName = TableOfContents.Data[i];
		if (fileName.GetLength() < 4)
			continue;
		if (startupPass && std::strcmp(fileName.Left(-4).getString(), "Startup") != 0)
			continue;
		NINIFile* table = GetINIFileForLocalization(LocalizedPath, fileName);
		const NHashedString name = StemName(fileName);
		if (NINIFile** old = LocalizedFiles(name))
		{
			delete *old;
			*old = table;
		}
		else
			LocalizedFiles.insert(table, name);
	}
}

NINIFile* NLocMgr::GetINIFileForLocalization(const NString& language, const NString& fileName)
{
	NINIFile* table = new NINIFile();
	if (const NString* prefix = KnownLanguages(NHashedString(language.getString(), false)))
		table->LoadINIFile((*prefix + fileName).getString(), false, false, false);
	else
	{
		char folder[NFILEIO_PATH_SIZE];
		if (GetUserLocalizationFolder(folder))
		{
			const NString path = NString(folder) + language + "/" + fileName;
			table->LoadINIFile(path.getString(), true, false, false);
		}
	}

	const NHashedString name = StemName(fileName);
	NINIFile* const* defaults = DefaultFiles(name);
	if (defaults == nullptr || *defaults == nullptr)
		return table;
	LocalizationPercentEntry entry;
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section((*defaults)->Sections);
	     section.IsValid(); section.next())
	{
		for (NUtilMapIter<NString, NHashedString> key(section.GetValue()); key.IsValid(); key.next())
		{
			++entry.Total;
			if (table->HasEntry(section.GetKey(), key.GetKey()))
				++entry.Translated;
		}
	}
	LocPercent[name] = entry;
	return table;
}

void NLocMgr::AddKnownLanguage(const char* name, const char* prefix)
{
	if (name == nullptr)
		return;
	KnownLanguages[NHashedString(name, false)] = NString(prefix != nullptr ? prefix : "");
}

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
		out.push(TableOfContents.Data[i]);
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

int CompareCSVGroups(const CSVGroup* const* a, const CSVGroup* const* b, void*)
{
	if ((*a)->Keys != (*b)->Keys)
		return (*a)->Keys > (*b)->Keys ? -1 : 1;
	if ((*a)->Normalized.size() != (*b)->Normalized.size())
		return (*a)->Normalized.size() > (*b)->Normalized.size() ? -1 : 1;
	return strcasecmp((*a)->Normalized.c_str(), (*b)->Normalized.c_str());
}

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
	std::vector<const CSVGroup*> order;
	for (const auto& entry : groups)
		order.push_back(&entry.second);
	if (order.size() > 1)
		QuickSort(order.data(), static_cast<uint32_t>(order.size()), &CompareCSVGroups, nullptr);

	char folder[NFILEIO_PATH_SIZE];
	if (!GetUserLocalizationFolder(folder))
		return;
	std::string path = std::string(folder) + "English";
	XCreateFolder(path.c_str());
	path += "/table.csv";
	FILE* out = std::fopen(path.c_str(), "wb");
	if (out == nullptr)
		return;
	std::fputs("Entry,English,Translated\r\n", out);
	int number = 0;
	for (const CSVGroup* group : order)
	{
		for (const auto& text : group->Texts)
		{
			std::string field = text.first;
			bool quote = field.find(',') != std::string::npos;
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
			std::fprintf(out, "%d,%s,\r\n", ++number, field.c_str());
		}
	}
	std::fclose(out);
}

NLangSens::NLangSens()
{
	NLangMgr::GetInstance()->Register(this);
}

NLangSens::~NLangSens()
{
	NLangMgr::GetInstance()->Unregister(this);
}

NLangMgr* NLangMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NLangMgr();
	return Instance;
}

void NLangMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NLangMgr::Register(NLangSens* object)
{
	Objects.push(object);
}

void NLangMgr::Unregister(NLangSens* object)
{
	Objects.eraseElement(object);
}

void NLangMgr::InvalidateAll()
{
	for (uint32_t i = 0; i < Objects.Count; ++i)
		Objects.Data[i]->OnLanguageChanged();
}
