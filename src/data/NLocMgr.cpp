#include "data/NLocMgr.h"

#include <cstdio>
#include <cstring>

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

NLocMgr::~NLocMgr()
{
	for (NUtilMapIter<NINIFile*, NHashedString> it(DefaultFiles); it.IsValid(); it.next())
		delete it.GetValue();
	DefaultFiles.clear();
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
	NINIFile* const* table = DefaultFiles(file);
	if (table == nullptr || *table == nullptr)
	{
		std::snprintf(text, MessageBytes, "[File %s for string %s.%s not found]", file.getString(), section.getString(),
		              key.getString());
		return NString(text);
	}
	NString value;
	if ((*table)->GetEntry(section, key, value))
		return value;
	std::snprintf(text, MessageBytes, "[String %s.%s.%s not found]", file.getString(), section.getString(),
	              key.getString());
	return NString(text);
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
