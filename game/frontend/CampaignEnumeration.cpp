/*
 * Lists the campaigns, maps and player files that the game's data offers by walking definition
 * trees. Each function gets a file's root from the definition manager, steps down through named
 * blocks with Present, and appends what qualifies to the caller's list. A missing block ends the
 * walk for that item without an error.
 */
#include "frontend/CampaignEnumeration.h"

#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"

namespace
{
// A child looked up by name counts only when it is a real node, not the shared dummy.
const NDefFileNode* Present(const NDefFileNode& parent, const char* name)
{
	// Lookups return a reference even on a miss, so IsDummy is the only way to tell; turning a
	// miss into null lets callers chain the steps.
	const NDefFileNode& child = parent.GetChildByName(NHashedString(name, false));
	return child.IsDummy ? nullptr : &child;
}

const NDefFileNode& RootOf(const NString& file)
{
	return NDefMgr::GetInstance()->GetDefMapRef(NHashedString(file.getString()));
}

// The Metadata/Entry block of node, or null.
const NDefFileNode* EntryOf(const NDefFileNode& node)
{
	const NDefFileNode* metadata = Present(node, "Metadata");
	return metadata != nullptr ? Present(*metadata, "Entry") : nullptr;
}
} // namespace

void CampaignEnumeration::EnumerateCampaigns(NUtilVector<EnumeratedCampaign>& out)
{
	static const NHashedString MapNameKey("MapName", false);
	NUtilVector<NString> files;
	NStreamMgr::GetInstance()->ListFiles(files, "*.xdd", false);
	for (uint32_t i = 0; i < files.Count; ++i)
	{
		const NDefFileNode* campaign = Present(RootOf(files.Data[i]), "Campaign");
		if (campaign == nullptr)
			continue;
		const NDefFileNode* entry = EntryOf(*campaign);
		EnumeratedCampaign record;
		record.FileName = files.Data[i];
		// Missing entry data only leaves the flag false; the campaign is still listed.
		record.HasMapEntryData = entry != nullptr && entry->HasKey(MapNameKey);
		out.push(record);
	}
}

void CampaignEnumeration::EnumerateMaps(const NString& campaignFile, NUtilVector<EnumeratedMap>& out)
{
	static const NHashedString NameKey("Name", false);
	static const NHashedString MapXKey("MapX", false);
	static const NHashedString MapYKey("MapY", false);
	const NDefFileNode* campaign = Present(RootOf(campaignFile), "Campaign");
	const NDefFileNode* maps = campaign != nullptr ? Present(*campaign, "Maps") : nullptr;
	if (maps == nullptr)
		return;
	for (NDefFileNodeIterator it = maps->IterBegin(NHashedString("Map", false)); it; it.Advance())
	{
		const NDefFileNode& map = it.Get();
		// A map is chosen by its name, so a block without one is skipped, whereas a lack of entry
		// data is only recorded.
		if (!map.HasKey(NameKey))
			continue;
		const NDefFileNode* entry = EntryOf(map);
		EnumeratedMap record;
		record.Name = map.GetKeyValue(NameKey);
		// A cell needs both coordinates; one alone counts as no entry data.
		record.HasMapEntryData = entry != nullptr && entry->HasKey(MapXKey) && entry->HasKey(MapYKey);
		out.push(record);
	}
}

void CampaignEnumeration::EnumeratePlayableCharacters(NUtilVector<NString>& out)
{
	NStreamMgr::GetInstance()->ListFiles(out, "*.ndd", false);
	// Starts at 0 and not at the first new name, so names already in the list are tested too and
	// may be removed.
	uint32_t i = 0;
	while (i < out.Count)
	{
		// The index moves on only when a name is kept, because erasing brings the next name to the
		// same place. With A, B, C and B rejected at 1, C moves to 1 and is tested next.
		if (Present(RootOf(out.Data[i]), "PlayerController") != nullptr)
			++i;
		else
			out.erase(i, 1);
	}
}
