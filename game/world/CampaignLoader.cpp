/*
 * Turns a campaign definition and the kernel it names into three node lists, then a map name into
 * tile data held by a world. Select has to run before LoadMap, which only reads the lists and
 * finds no map while they are empty. MapPalettes follows names from map to swatch to palette, and
 * its result points into the palette list it was given, so that list must stay unchanged while the
 * pointers are in use.
 */
#include "world/CampaignLoader.h"

#include "data/NDefMgr.h"
#include "world/PerPaletteDatum.h"
#include "world/TavrinWorld.h"

namespace
{

// The key is built on the first call and then shared, so the nested name comparisons do not hash
// the text again.
const NHashedString& NameKey()
{
	static const NHashedString key("Name");
	return key;
}

// Appends the children named childName of block in the campaign, then of the kernel.
void FillList(NUtilVector<NDefFileNode>& list, const NDefFileNode& campaign, const NDefFileNode& kernel,
              const char* block, const char* childName)
{
	list.clear();
	const NHashedString blockName(block);
	const NHashedString name(childName);
	// The order matters to MapPalettes, where the last match wins: campaign maps A, B and kernel
	// map A give A, B, A, and the source comes from the kernel's A.
	for (const NDefFileNode* root : {&campaign, &kernel})
		for (NDefFileNodeIterator it = root->GetChildByName(blockName).IterBegin(name); it; it.Advance())
			list.push(it.Get());
}

} // namespace

void CampaignLoader::ReadCampaign(const NString& campaignFile, NUtilVector<NDefFileNode>& maps,
                                  NUtilVector<NDefFileNode>& swatches, NUtilVector<NDefFileNode>& palettes,
                                  NString& campaignPrefix, NString& kernelPrefix)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	// Fetching the kernel may grow the manager's cache: the campaign node is copied first, so that no
	// reference into the cache is held across the fetch.
	const NDefFileNode campaign =
	    defs->GetDefMapRef(NHashedString(campaignFile.getString())).GetChildByName(NHashedString("Campaign"));
	const NString kernelName = campaign.GetChildByName(NHashedString("Kernel")).GetKeyValue(NHashedString("Cooked"));
	const NDefFileNode kernel =
	    defs->GetDefMapRef(NHashedString(kernelName.getString())).GetChildByName(NHashedString("Kernel"));
	FillList(maps, campaign, kernel, "Maps", "Map");
	FillList(swatches, campaign, kernel, "Swatches", "Swatch");
	FillList(palettes, campaign, kernel, "Palettes", "Palette");
	campaignPrefix = campaign.GetKeyValue(NHashedString("ID")) + "_";
	kernelPrefix = kernel.GetKeyValue(NHashedString("ID")) + "_";
}

bool CampaignLoader::MapNameMatches(const NDefFileNode& map, const NString& mapName)
{
	// Without the first test, a node with an empty Name would match an empty request.
	return !mapName.IsEmpty() && (map.GetKeyValue(NameKey()) ^ mapName);
}

void CampaignLoader::MapPalettes(const NUtilVector<NDefFileNode>& maps, const NUtilVector<NDefFileNode>& swatches,
                                 const NUtilVector<NDefFileNode>& palettes, const NString& mapName,
                                 NUtilVector<const NDefFileNode*>& chosen, NString& source, NString& backColor)
{
	static const NHashedString swatchName("Swatch");
	static const NHashedString paletteName("Palette");
	chosen.clear();
	NUtilVector<NString> wanted;
	for (uint32_t m = 0; m < maps.Count; ++m)
	{
		const NDefFileNode& map = maps.Data[m];
		if (!MapNameMatches(map, mapName))
			continue;
		for (NDefFileNodeIterator swatch = map.IterBegin(swatchName); swatch; swatch.Advance())
		{
			const NString& swatchText = swatch.Get().GetKeyValue(NameKey());
			if (swatchText.IsEmpty())
				continue;
			// The search goes on after a match, so swatches of one name in campaign and kernel
			// both add their palettes.
			for (uint32_t s = 0; s < swatches.Count; ++s)
			{
				const NDefFileNode& known = swatches.Data[s];
				if (!(known.GetKeyValue(NameKey()) ^ swatchText))
					continue;
				for (NDefFileNodeIterator palette = known.IterBegin(paletteName); palette; palette.Advance())
				{
					const NString& name = palette.Get().GetKeyValue(NameKey());
					if (!name.IsEmpty())
						wanted.pushUniqueElement(name);
				}
			}
		}
		// Each matching map overwrites these two, while wanted gathers the palettes of all of
		// them. With no match both keep the caller's values.
		source = map.GetKeyValue(NHashedString("Src"));
		backColor = map.GetKeyValue(NHashedString("BackColor"));
	}
	// Two palette nodes of one name both load.
	for (uint32_t p = 0; p < palettes.Count; ++p)
	{
		// The palette list drives the loop: wanted B, A against palettes A, C, B gives A, then B.
		const NString& name = palettes.Data[p].GetKeyValue(NameKey());
		for (uint32_t w = 0; w < wanted.Count; ++w)
			if (name == wanted.Data[w])
			{
				chosen.push(&palettes.Data[p]);
				break;
			}
	}
}

void CampaignLoader::LoadPaletteData(TavrinWorld& world, const NDefFileNode& palette, PerPaletteDatum& datum)
{
	// The local strings keep the text alive during the calls below, which take a plain char*.
	NString collision = palette.GetKeyValue(NHashedString("Collision"));
	NString custom = palette.GetKeyValue(NHashedString("Custom"));
	NString animation = palette.GetKeyValue(NHashedString("Animation"));
	world.LoadCollisionFile(const_cast<char*>(collision.getString()), datum);
	world.LoadCustomsFile(const_cast<char*>(custom.getString()), datum);
	world.LoadAnimationsFile(const_cast<char*>(animation.getString()), datum);
}

void CampaignLoader::Select(const NString& campaignFile)
{
	ReadCampaign(campaignFile, Maps, Swatches, Palettes, CampaignPrefix, KernelPrefix);
}

bool CampaignLoader::LoadMap(TavrinWorld& world, const NString& mapName) const
{
	// This runs before the name is looked up, so an unknown map still costs the world its former
	// data.
	world.ClearMapData();
	bool known = false;
	for (uint32_t m = 0; m < Maps.Count && !known; ++m)
		known = MapNameMatches(Maps.Data[m], mapName);
	NUtilVector<const NDefFileNode*> chosen;
	NString source;
	NString backColor;
	MapPalettes(Maps, Swatches, Palettes, mapName, chosen, source, backColor);
	for (uint32_t p = 0; p < chosen.Count; ++p)
	{
		PerPaletteDatum datum;
		LoadPaletteData(world, *chosen.Data[p], datum);
		world.Palettes.push(datum);
	}
	// For an unknown map source is still empty here and the call is made all the same. The result
	// tells only whether the name was listed, not whether the files could be read.
	world.OpenMapFile(const_cast<char*>(source.getString()));
	return known;
}
