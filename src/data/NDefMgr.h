#pragma once

#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "data/NDefFile.h"

// The one place through which definition files are reached by name. Each cooked file is read once, on
// its first request, and kept with its existence answer for the rest of the run; references handed out
// stay valid until the manager is destroyed. Look-ups never return null: anything missing gives the
// dummy node. Names are hashed strings, so names differing only in letter case are one entry. Main thread
// only.
class NDefMgr
{
public:
	// The manager, created empty on first use.
	static NDefMgr* GetInstance();
	// Deletes the manager with every cached tree; the next GetInstance starts empty.
	static void DestroyInstance();

	// The cached tree of the file (loaded on first request), or the dummy node for a null or empty name or a
	// file the stream sources did not hold at its first request.
	const NDefFileNode& GetDefMapRef(NHashedString fileName);
	// GetDefMapRef of the file that GetMappedFilename gives for a logical name.
	const NDefFileNode& GetDefByName(NHashedString name);
	// The explicit mapping of name when there is one; else the guessers' answer (the last function's,
	// hashed case-insensitively); else, with no guesser installed, name itself.
	NHashedString GetMappedFilename(NHashedString name);
	// Registers name -> fileName, replacing an earlier mapping of name.
	void MapNameToFilename(NHashedString name, NHashedString fileName);
	// The logical name mapped to fileName (the one with the greatest id when several are), or gNullStr.
	NHashedString NameFromFilename(NHashedString fileName);
	// Whether the stream sources (packs and folders) hold the file; asked once per name, the answer kept.
	bool FastFileExists(const NHashedString& fileName);

	NUtilMap<bool, NHashedString> FileExistsCache;
	NUtilMap<NHashedString, NHashedString> FilenameMap;
	NUtilMap<NDefFile, NHashedString> DefCache;

	static NDefMgr* Instance;
	// The file-name guessers: each receives the logical name and answers a file name. The application
	// installs one function at start-up; with none installed a logical name is its own file name.
	static NDelegate<NString, const NString&> dFilenameGuesser;

private:
	NDefMgr() = default;
	~NDefMgr() = default;
	NDefMgr(const NDefMgr&) = delete;
	NDefMgr& operator=(const NDefMgr&) = delete;
};
