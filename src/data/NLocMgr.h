#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NPlatform.h"

class NINIFile;

// One string to fetch: a file's name without its extension, a section and a key.
struct NLocKey
{
	NHashedString File;
	NHashedString Section;
	NHashedString Key;
};

// String tables: one INI text per topic ("Menus.txt", "Input.txt"), looked up by file, section and key.
// The default tables are the shipped texts, read through the stream sources; the localized tables are
// the chosen language's copies, read through the stream sources under a listed language's prefix or
// from the user's localization folder. A lookup tries the localized table, then the default one, and
// answers a bracketed message on a miss.
class NLocMgr
{
public:
	// One registered string file.
	struct TOCEntry
	{
		NString FileName;      // as registered, e.g. "Menus.txt"
		NHashedString Name;    // the name less its 4-character extension ("Menus"), letter case ignored
		bool bStartup = false; // the stem is "Startup" exactly: loaded in the critical start-up pass
	};
	// A language shipped with the game and the prefix of its copies in the stream sources.
	struct KnownLanguageEntry
	{
		NString Name;
		NString Prefix;
	};
	// Keys of a file's default table and how many of them its localized table also holds.
	struct LocalizationPercentEntry
	{
		int32_t Total = 0;
		int32_t Translated = 0;
	};

	// X-out test mode: while set, every text a lookup finds has each visible byte replaced by "X", so texts
	// that bypass the string tables stand out. Miss texts are never X-ed.
	bool bXOut = false;
	// Whether a language is chosen, and its name.
	bool bHasLocalizedPath = false;
	NString LocalizedPath;

	// Creates the manager on first use.
	static NLocMgr* GetInstance();
	// Deletes the manager and its tables; safe when there is none.
	static void DestroyInstance();

	// Registers a string file by name with its 4-character extension (a shorter name is its own stem);
	// loads nothing. A name registered twice gives two entries and loads twice.
	void AddStringFile(const char* fileName);
	// Loads the default tables of one pass through the stream sources, by the registered name alone: the
	// "Startup" file in the start-up pass, every other file otherwise. A missing file leaves an empty table.
	// The path is not used: the engine always passes an empty one.
	void SetDefaultPath(const char* path, bool startupPass);
	// Drops every localized table and, for a non-empty language, loads its copy of each registered file
	// (only "Startup" in the start-up pass). A missing copy is an empty table.
	void SetLocalizedPath(const char* language, bool startupPass);
	// Reads one file's table in the language (new, owned by the caller; never null) and records its
	// coverage against the default table.
	NINIFile* GetINIFileForLocalization(const NString& language, const TOCEntry& entry);

	// The text of the key; "[String %s.%s.%s not found]" for a missing key and
	// "[File %s for string %s.%s not found]" for a table that is not loaded. X-ed while bXOut is set.
	// The first miss of each file, section and key logs the miss text as a "Dev Error: " line.
	NString GetString(NHashedString file, NHashedString section, NHashedString key) const;
	// The same for "file.section.key" ("file.key" for the null section; parts between the second and the
	// last are ignored).
	static NString GetString(const NString& text);
	// Whether GetString would find the key; foundLocalized tells whether the localized table has it.
	bool HasString(NHashedString file, NHashedString section, NHashedString key, bool& foundLocalized) const;

	// Adds or replaces a listed language and the path prefix of its copies in the stream sources.
	void AddKnownLanguage(const char* name, const char* prefix);
	// The listed languages in hashed-id order, then the folders (at any depth) of the user's localization
	// folder that are neither a listed language nor "English".
	void EnumerateAvailableLanguages(NUtilVector<NString>& out);
	// One text per key from the language's tables, the default text where it lacks the key, "" where
	// neither has it. Each file is opened once; its coverage entry is replaced by the language's.
	NUtilVector<NString> RequestLocalizedStrings(const NString& language, const NUtilVector<NLocKey>& keys);

	// Deletes every localized table and the coverage counts.
	void ClearLocalizedContents();
	// The share (0..1) of the default keys that the chosen language's tables also hold; 0 with nothing to
	// measure.
	float GetLocPercent() const;
	// Empties out and appends every registered file name, in registration order.
	void GetTableOfContents(NUtilVector<NString>& out) const;
	// Writes the translators' sheet "table.csv" into the folder "English" of the user's localization folder
	// (created): "Entry,English,Translated", then one numbered line per distinct default text, the texts
	// used by most keys first. Nothing is written when the folder or file cannot be created.
	void ExportCSV();
	// Reading a filled sheet back is not supported: does nothing.
	void ImportCSV() {}

	~NLocMgr();

	static NLocMgr* Instance;

private:
	NLocMgr() = default;
	// Logs the miss text as a "Dev Error: " line unless the same text was logged before.
	void ReportMiss(const NString& missText) const;

	NUtilVector<TOCEntry> TableOfContents;
	NUtilMap<NINIFile*, NHashedString> DefaultFiles;   // owned tables by file name less extension
	NUtilMap<NINIFile*, NHashedString> LocalizedFiles; // owned tables of the chosen language
	NUtilMap<LocalizationPercentEntry, NHashedString> LocPercent;
	NUtilMap<KnownLanguageEntry, NHashedString> KnownLanguages;
	// The miss texts already logged, so a page drawn every frame reports each missing key once.
	mutable std::set<std::string> ReportedMisses;
	mutable NMutex ReportedMissesLock;
};
