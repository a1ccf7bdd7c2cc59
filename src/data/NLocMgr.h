#pragma once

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
	NString GetString(NHashedString file, NHashedString section, NHashedString key) const;

	~NLocMgr();

	static NLocMgr* Instance;

private:
	NLocMgr() = default;

	NUtilVector<NString> TableOfContents;            // registered file names
	NUtilMap<NINIFile*, NHashedString> DefaultFiles; // owned tables by file name less extension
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
