#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

class NINIFile;

// String tables: one INI text per topic ("Input.txt"), read through the stream sources, looked up
// by file, section and key. Only the default (shipped) tables are held here.
class NLocMgr
{
public:
	// X-out test mode: while set, every text a lookup finds has each visible byte replaced by "X", so texts
	// that bypass the string tables stand out. Miss texts are never X-ed.
	bool bXOut = false;

	// Creates the manager on first use.
	static NLocMgr* GetInstance();
	// Deletes the manager and its tables; safe when there is none.
	static void DestroyInstance();

	// Registers a string file by name with its 4-character extension; loads nothing.
	void AddStringFile(const char* fileName);
	// Loads the default tables of the registered files: "Startup" in the start-up pass, every other
	// file otherwise. path is put in front of each file name. A missing file leaves an empty table.
	void SetDefaultPath(const char* path, bool startupPass);
	// The text of the key; "[String %s.%s.%s not found]" for a missing key and
	// "[File %s for string %s.%s not found]" for a table that is not loaded.
	// The localized table's text when the chosen language has the key, else the default table's. X-ed
	// while bXOut is set.
	NString GetString(NHashedString file, NHashedString section, NHashedString key) const;

	// Drops every localized table and, for a non-empty language, loads its copy of each registered file
	// (only "Startup" in the start-up pass): through the stream sources with the known prefix of a listed
	// language, else from the user's localization folder, "<language>/<file>". A missing copy is an empty
	// table.
	void SetLocalizedPath(const char* language, bool startupPass);
	// Adds or replaces a listed language and the path prefix of its copies in the stream sources.
	void AddKnownLanguage(const char* name, const char* prefix);
	// Deletes every localized table and the coverage counts.
	void ClearLocalizedContents();
	// The share (0..1) of the default keys that the chosen language's tables also hold; 0 with nothing to
	// measure.
	float GetLocPercent() const;
	// Empties out and appends every registered file name, in registration order.
	void GetTableOfContents(NUtilVector<NString>& out) const;
	// Writes the translators' sheet "table.csv" into the folder "English" of the user's localization folder
	// (created): "Entry,English,Translated", then one numbered line per distinct default text, the texts
	// used by most keys first. Nothing is written when the file cannot be created.
	void ExportCSV();

	// Whether a language is chosen, and its name.
	bool bHasLocalizedPath = false;
	NString LocalizedPath;

	~NLocMgr();

	static NLocMgr* Instance;

private:
	NLocMgr() = default;

	// Keys of the default table and of those the localized table also holds, per file.
	struct LocalizationPercentEntry
	{
		int32_t Total = 0;
		int32_t Translated = 0;
	};

	// Reads one file's localized table (new, owned by the caller) and records its coverage.
	NINIFile* GetINIFileForLocalization(const NString& language, const NString& fileName);

	NUtilVector<NString> TableOfContents;              // registered file names
	NUtilMap<NINIFile*, NHashedString> DefaultFiles;   // owned tables by file name less extension
	NUtilMap<NINIFile*, NHashedString> LocalizedFiles; // owned tables of the chosen language
	NUtilMap<NString, NHashedString> KnownLanguages;   // path prefix by language name
	NUtilMap<LocalizationPercentEntry, NHashedString> LocPercent;
};

// An object that reacts to a language change; registers itself for the notification while it lives.
class NLangSens
{
public:
	NLangSens();
	virtual ~NLangSens();
	virtual void OnLanguageChanged() {}
};

// The registry of language-sensitive objects.
class NLangMgr
{
public:
	// Creates the registry on first use.
	static NLangMgr* GetInstance();
	// Deletes the registry (nothing when there is none); objects still alive unregister from a new one.
	static void DestroyInstance();
	void Register(NLangSens* object);
	void Unregister(NLangSens* object);
	// Calls OnLanguageChanged on every registered object.
	void InvalidateAll();

	NUtilVector<NLangSens*> Objects;
	static NLangMgr* Instance;
};
