#pragma once

#include "frontend/CampaignEnumeration.h"
#include "frontend/PagedListMenu.h"

// The campaign choice of a new game: six campaigns a page, each by the "Name" of its Campaign block
// (read afresh from the file whenever the entry is built), marked when it lacks entry data; the
// selected one's name across the middle. Choosing one starts a new game on it and opens its maps.
class CampaignMenu : public PagedListMenu
{
public:
	CampaignMenu();
	~CampaignMenu() override = default;

	// The "Name" of the Campaign block of a campaign file loaded afresh (not through the definition
	// cache); empty when the file or the key is missing.
	static NString ReadDisplayName(const NString& file);

	NUtilVector<EnumeratedCampaign> Campaigns;
	NUtilVector<NString> DisplayNames;

protected:
	int Count() const override { return static_cast<int>(Campaigns.Count); }
	NString EntryText(int index) override;
	bool MissingEntryData(int index) const override { return !Campaigns.Data[index].HasMapEntryData; }
	// Forgets the saves in memory, starts a new game, selects the campaign, opens its map menu.
	void Choose(int index) override;
	bool HasInfoLine() const override { return true; }
	NString InfoText(int index) override { return DisplayNames.Data[index]; }
};

// A campaign's map choice: six maps a page, marked when a map lacks entry data; the selected one's
// name across the middle. Choosing one starts a new game, records the map and opens the characters.
class MapSelectMenu : public PagedListMenu
{
public:
	explicit MapSelectMenu(const NString& campaignFile);
	~MapSelectMenu() override = default;

	NUtilVector<EnumeratedMap> Maps;
	NUtilVector<NString> DisplayNames;

protected:
	int Count() const override { return static_cast<int>(Maps.Count); }
	NString EntryText(int index) override { return Maps.Data[index].Name; }
	bool MissingEntryData(int index) const override { return !Maps.Data[index].HasMapEntryData; }
	void Choose(int index) override;
	bool HasInfoLine() const override { return true; }
	NString InfoText(int index) override { return DisplayNames.Data[index]; }
};
