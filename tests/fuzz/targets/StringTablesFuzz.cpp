// String tables: the input is registered as the start-up table and as a topic's table ("Startup.txt",
// "Strings.txt") and is also a listed language's copy of both, read through the stream sources by both
// loading passes and the language's; every key the INI reader finds in it is then looked up (plain, by
// its dotted name, X-ed and through a language request), and the translators' sheet is written from it
// into a per-user folder under the input folder.
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "data/NINIFile.h"
#include "data/NLocMgr.h"

namespace
{
// Enough lookups to reach every kind of pair without a large input costing a lookup per line.
constexpr uint32_t MaxLookups = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool bReady = []
	{
		if (setenv("XDG_DATA_HOME", fuzzsupport::Folder().c_str(), 1) != 0)
			return false;
		fuzzsupport::UseFolderAsStreamSource();
		return mkdir((fuzzsupport::Folder() + "/lang").c_str(), 0700) == 0;
	}();
	if (!bReady)
		return 0;
	for (const char* name : {"Startup.txt", "Strings.txt", "lang/Startup.txt", "lang/Strings.txt"})
		fuzzsupport::WriteInput(data, size, name);

	NLocMgr::DestroyInstance();
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Strings.txt");
	loc->AddKnownLanguage("Lang", "lang/");
	loc->SetDefaultPath("", true);
	loc->SetLocalizedPath("Lang", true);
	loc->SetDefaultPath("", false);
	loc->SetLocalizedPath("Lang", false);
	// The copies are the same bytes, so the language holds every default key.
	const float percent = loc->GetLocPercent();
	if (percent != 0.0f && percent != 1.0f)
		__builtin_trap();

	NINIFile keys;
	keys.BuildINIFile(reinterpret_cast<const char*>(data), static_cast<int>(size), false, false);
	NUtilVector<NLocKey> request;
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section(keys.Sections);
	     section.IsValid() && request.Count < MaxLookups; section.next())
	{
		for (NUtilMapIter<NString, NHashedString> key(section.GetValue()); key.IsValid() && request.Count < MaxLookups;
		     key.next())
		{
			const NLocKey lookup{NHashedString("Strings", false), section.GetKey(), key.GetKey()};
			bool bLocalized = false;
			if (!loc->HasString(lookup.File, lookup.Section, lookup.Key, bLocalized) || !bLocalized)
				__builtin_trap(); // a pair the reader finds is in both tables
			loc->bXOut = false;
			const NString text = loc->GetString(lookup.File, lookup.Section, lookup.Key);
			loc->bXOut = true;
			const NString crossed = loc->GetString(lookup.File, lookup.Section, lookup.Key);
			if (text.GetLength() != crossed.GetLength())
				__builtin_trap(); // X-ing keeps every byte's place
			NLocMgr::GetString(NString("Strings.") + section.GetKey().getString() + "." + lookup.Key.getString());
			request.push(lookup);
		}
	}
	loc->bXOut = false;
	const NUtilVector<NString> texts = loc->RequestLocalizedStrings(NString("Lang"), request);
	if (texts.Count != request.Count)
		__builtin_trap();
	loc->ExportCSV();
	NLocMgr::DestroyInstance();
	return 0;
}
