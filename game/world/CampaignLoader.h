#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"

class TavrinWorld;
struct PerPaletteDatum;

// The device-free half of selecting a campaign and loading one of its maps: the campaign's lists and
// prefixes, the palettes a map's swatches name and their tile data, and the map file. The game adds the
// textures, the clear colour and the player; headless tools and tests use it alone.
class CampaignLoader
{
public:
	// Replaces maps, swatches and palettes with the "Map", "Swatch" and "Palette" children of the
	// campaign file's "Maps", "Swatches" and "Palettes" blocks, then the kernel's ("Kernel"/"Cooked"), in
	// order; campaignPrefix and kernelPrefix become their IDs followed by "_". A missing file reads as
	// empty.
	static void ReadCampaign(const NString& campaignFile, NUtilVector<NDefFileNode>& maps,
	                         NUtilVector<NDefFileNode>& swatches, NUtilVector<NDefFileNode>& palettes,
	                         NString& campaignPrefix, NString& kernelPrefix);
	// Whether the map node's Name matches mapName, letter case aside; an empty request matches nothing.
	static bool MapNameMatches(const NDefFileNode& map, const NString& mapName);
	// The palette nodes that the swatches of the map named mapName name (each once, in the palette list's
	// order), the map's file (Src) and its BackColor; the last matching map node wins. Palette names
	// match with their letter case.
	static void MapPalettes(const NUtilVector<NDefFileNode>& maps, const NUtilVector<NDefFileNode>& swatches,
	                        const NUtilVector<NDefFileNode>& palettes, const NString& mapName,
	                        NUtilVector<const NDefFileNode*>& chosen, NString& source, NString& backColor);
	// Reads the palette's collision, customs and animations files into datum.
	static void LoadPaletteData(TavrinWorld& world, const NDefFileNode& palette, PerPaletteDatum& datum);

	// The whole device-free load for tools: ReadCampaign into the members, then LoadMap.
	void Select(const NString& campaignFile);
	// Clears world's map data, loads the map's palettes' data (no atlas) and its map file; false when the
	// campaign has no such map.
	bool LoadMap(TavrinWorld& world, const NString& mapName) const;

	NUtilVector<NDefFileNode> Maps;
	NUtilVector<NDefFileNode> Swatches;
	NUtilVector<NDefFileNode> Palettes;
	NString CampaignPrefix;
	NString KernelPrefix;
};
