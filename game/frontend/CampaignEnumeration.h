#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"

// One campaign file found among the stream sources.
struct EnumeratedCampaign
{
	// The name the stream manager lists (with ".xdd"), under which the file is loaded again.
	NString FileName;
	// Whether Campaign/Metadata/Entry names the entry map ("MapName").
	bool HasMapEntryData = false;
};

// One "Map" block of a campaign.
struct EnumeratedMap
{
	// The block's "Name".
	NString Name;
	// Whether Map/Metadata/Entry names the entry cell ("MapX" and "MapY").
	bool HasMapEntryData = false;
};

// The choices the front end offers, found in the game's data: campaigns (".xdd" files with a
// "Campaign" block), a campaign's maps and the files that define a player. Reads through the
// definition manager's cache; appends to the lists given. An empty result is the only sign of
// failure. Main thread only.
class CampaignEnumeration
{
public:
	// One record per ".xdd" file of any source (sub-folders not searched) whose root has a "Campaign"
	// block, in source order; a file listed by two sources appears twice.
	static void EnumerateCampaigns(NUtilVector<EnumeratedCampaign>& out);
	// One record per "Campaign"/"Maps"/"Map" block with a "Name" of the file, in file order; nothing
	// for a file that is no campaign or has no "Maps".
	static void EnumerateMaps(const NString& campaignFile, NUtilVector<EnumeratedMap>& out);
	// Keeps the names of out (after appending every listed ".ndd" file) whose root has a
	// "PlayerController" block, in order.
	static void EnumeratePlayableCharacters(NUtilVector<NString>& out);
};
