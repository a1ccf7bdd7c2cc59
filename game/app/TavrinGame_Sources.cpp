// Source resolution: data file names and localized strings without their kernel or campaign prefix.
#include "app/TavrinGame.h"

#include <cstdio>

#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"

NString TavrinGame::ResolveSource(const NString& name)
{
	// Every candidate is asked, in this order, and the first that exists wins.
	const NString candidates[] = {name, kernelPrefix + name, campaignPrefix + name};
	bool exists[3] = {};
	for (int i = 0; i < 3; ++i)
		exists[i] = NStreamMgr::GetInstance()->FileExistsS(candidates[i].getString(), 3);
	for (int i = 0; i < 3; ++i)
	{
		if (exists[i])
			return candidates[i];
	}
	return NString();
}

NString TavrinGame::GuessFilename(const NString& name)
{
	return NString("XK_") + name + ".ndd";
}

NString TavrinGame::ResolveLocSource(const char* file, NHashedString section, NHashedString key)
{
	const NString fileText(file);
	NLocMgr* loc = NLocMgr::GetInstance();
	for (const NString* prefix : {&kernelPrefix, &campaignPrefix})
	{
		const NHashedString table((*prefix + fileText).getString());
		bool bLocalized = false;
		if (loc->HasString(table, section, key, bLocalized))
			return loc->GetString(table, section, key);
	}
	char text[1024];
	snprintf(text, sizeof(text), "[Unable to resolve string %s.%s.%s.]", file != nullptr ? file : "",
	         section.getString() != nullptr ? section.getString() : "",
	         key.getString() != nullptr ? key.getString() : "");
	return NString(text);
}
