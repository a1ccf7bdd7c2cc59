/*
 * Turns logical names into file names and file names into cached definition trees. A name is
 * looked up in the explicit mappings, then passed to the guessers; the resulting file name must
 * pass the existence check before the tree cache is consulted or a file loaded. Destroying the
 * manager drops mappings and caches, but the static guessers stay installed.
 */
#include "data/NDefMgr.h"

#include "data/NStreamMgr.h"

NDefMgr* NDefMgr::Instance = nullptr;
NDelegate<NString, const NString&> NDefMgr::dFilenameGuesser;

NDefMgr* NDefMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NDefMgr();
	return Instance;
}

void NDefMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

bool NDefMgr::FastFileExists(const NHashedString& fileName)
{
	// A stored false is an answer too, so a file that appears after a failed check stays missing
	// for this manager.
	if (const bool* known = FileExistsCache(fileName))
		return *known;
	const bool bExists = NStreamMgr::GetInstance()->FileExistsS(fileName.getString(), 3);
	FileExistsCache.insert(bExists, fileName);
	return bExists;
}

const NDefFileNode& NDefMgr::GetDefMapRef(NHashedString fileName)
{
	const char* text = fileName.getString();
	if (fileName == gNullStr || text == nullptr || text[0] == 0)
		return NDefFileNode::GetDummyNode();
	if (!FastFileExists(fileName))
		return NDefFileNode::GetDummyNode();
	if (const NDefFile* cached = DefCache(fileName))
		return *cached;

	NDefFile* loaded = new NDefFile();
	loaded->LoadCooked(text);
	// The cache keeps its own copy, so the loaded object can be deleted and the returned reference
	// must come from a fresh look-up.
	DefCache.insert(*loaded, fileName);
	delete loaded;
	return *DefCache(fileName);
}

const NDefFileNode& NDefMgr::GetDefByName(NHashedString name)
{
	return GetDefMapRef(GetMappedFilename(name));
}

NHashedString NDefMgr::GetMappedFilename(NHashedString name)
{
	if (const NHashedString* mapped = FilenameMap(name))
		return *mapped;
	if (dFilenameGuesser.Functions.Count == 0)
		return name;
	const NString guessed = dFilenameGuesser(NString(name));
	return guessed.GetHashed(false);
}

void NDefMgr::MapNameToFilename(NHashedString name, NHashedString fileName)
{
	// Value first, then key: both have the same type, so swapped arguments would still compile.
	FilenameMap.insert(fileName, name);
}

NHashedString NDefMgr::NameFromFilename(NHashedString fileName)
{
	NHashedString found = gNullStr;
	for (NUtilMapIter<NHashedString, NHashedString> it(FilenameMap); it.IsValid(); it.next())
	{
		if (it.GetValue() == fileName)
			found = it.GetKey();
	}
	return found;
}
