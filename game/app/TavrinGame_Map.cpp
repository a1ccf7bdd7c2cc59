// Map loading: the palettes of a map's swatches packed into one tile atlas, their tile data, the map
// file, the right kind of player and the map's room defaults.
#include "app/TavrinGame.h"
#include "app/TavrinTileAtlas.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NLocMgr.h"
#include "core/NMessageBox.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "render/NBlitter.h"
#include "render/NImage.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NTexture.h"
#include "world/CampaignLoader.h"
#include "world/DynWorldEntity.h"

namespace
{

// The largest atlas side the game asks for: every GL 3 driver it runs on has at least this.
constexpr int32_t MaxTileAtlasSide = 4096;

const NHashedString& NameKey()
{
	static const NHashedString key("Name");
	return key;
}

// A hashed file name of a text, its letter case kept.
NHashedString FileName(const NString& text)
{
	return NHashedString(text.getString());
}

void FlushRenderable(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (NRenderableComponent* renderable = entity->GetComponent<NRenderableComponent>())
		renderable->FlushParams();
}

} // namespace

bool TavrinGame::LoadMap(NString const& mapName)
{
	world.ClearMapData();

	NUtilVector<const NDefFileNode*> palettes;
	NString source;
	NString backColor;
	CampaignLoader::MapPalettes(campaignMaps, campaignSwatches, campaignPalettes, mapName, palettes, source, backColor);

	world.BackColor = FromHex(backColor.getString());
	// Without a running renderer (headless tools and tests) the atlas is laid out and the palette data
	// loaded, but no texture is made.
	NRenderer* renderer =
	    NRenderer::Instance != nullptr && NRenderer::Instance->IsInitialised() ? NRenderer::Instance : nullptr;
	if (renderer != nullptr)
		if (NRenderPass_Clear* clear =
		        renderer->GetRenderPass<NRenderPass_Clear>(NHashedString("Clear Pass (Game Scene)")))
			clear->Color = world.BackColor;
	FlushRenderable(worldEntity);
	FlushRenderable(dynWorldEntity);
	if (renderer != nullptr)
		renderer->unloadTexture(NHashedString("Texture_WorldTiles"));

	// The sheets, in palette order. Only 8-bit indexed sheets carry the indices the sub-palettes
	// colour; anything else would be packed as nearest-colour guesses, so it is left out.
	NUtilVector<NImage> sheets;
	NUtilVector<NPoint> sizes;
	for (uint32_t p = 0; p < palettes.Count; ++p)
	{
		sheets.push(NImage());
		NImage& sheet = sheets.Data[sheets.Count - 1];
		const NString& sheetFile = palettes.Data[p]->GetKeyValue(NHashedString("Src"));
		if (!sheet.loadBMP(sheetFile.getString()))
			sheet.free();
		else if (sheet.getBytesPerPixel() != 1 || sheet.getPaletteEntries() != 256)
		{
			NLogDevErrorf("Tile sheet \"%s\" is not an 8-bit indexed image; its palette is left empty.",
			              sheetFile.getString());
			sheet.free();
		}
		sizes.push(NPoint(sheet.getWidth(), sheet.getHeight()));
	}
	const TavrinTileAtlas::TileAtlasLayout layout = TavrinTileAtlas::LayOutTileAtlas(sizes, MaxTileAtlasSide);
	if (layout.Overflow)
		NMessageBox::Show("Dev Error: Texture atlas out of space.", "Dev Error", NMessageBoxStyle_Error);

	const int32_t side = layout.Side;
	NImage atlas;
	(void)atlas.init(side, side, 1, 0);
	atlas.loadPAL("nes_palette_w_trans.pal");
	for (uint32_t p = 0; p < sheets.Count; ++p)
	{
		const NPoint at = layout.Positions.Data[p];
		const NImage& sheet = sheets.Data[p];
		if (at.x < 0 || sheet.getWidth() <= 0)
			continue;
		// The layout keeps every placed sheet inside the atlas, so the unclipped copy is safe.
		(void)NBlitter::Blit(atlas, sheet, at.x, at.y, 0, 0, sheet.getWidth(), sheet.getHeight(), false);
	}
	NSpriteComponent::PrepareTextureForSubpalette(atlas);
	if (renderer != nullptr)
	{
		NTexture* texture =
		    renderer->makeTexture(side, side, NTF_ARGB8, NHashedString("Texture_WorldTiles"), false, false, false);
		if (texture != nullptr)
		{
			if (uint8_t* texels = static_cast<uint8_t*>(texture->lock(0)))
			{
				// The lock buffer holds red, green, blue, alpha per texel, rows from y = 0.
				for (int32_t y = 0; y < side; ++y)
					for (int32_t x = 0; x < side; ++x)
					{
						const NColor8 c = atlas.getPixel(x, y);
						uint8_t* texel = texels + (size_t(y) * size_t(side) + size_t(x)) * 4;
						texel[0] = c.r;
						texel[1] = c.g;
						texel[2] = c.b;
						texel[3] = c.a;
					}
				texture->unlock(0);
			}
		}
	}
	sheets.clear();

	for (uint32_t p = 0; p < palettes.Count; ++p)
	{
		PerPaletteDatum datum;
		const NPoint at = layout.Positions.Data[p];
		datum.AtlasU = float(at.x < 0 ? 0 : at.x) / float(side);
		datum.AtlasV = float(at.y < 0 ? 0 : at.y) / float(side);
		datum.ScaleU = 1.0f / float(side);
		datum.ScaleV = 1.0f / float(side);
		CampaignLoader::LoadPaletteData(world, *palettes.Data[p], datum);
		world.Palettes.push(datum);
	}

	world.OpenMapFile(const_cast<char*>(source.getString()));

	const NDefFileNode* mapNode = &NDefFileNode::GetEmptyNode();
	for (uint32_t m = 0; m < campaignMaps.Count; ++m)
		if (CampaignLoader::MapNameMatches(campaignMaps.Data[m], mapName))
			mapNode = &campaignMaps.Data[m];
	const NDefFileNode& metadata = mapNode->GetChildByName(NHashedString("Metadata"));
	const bool overworld = !metadata.GetChildByName(NHashedString("Overworld")).IsDummy;

	if (playerEntity != nullptr && (overworld ? playerEntity->IsA(Player::StaticGetClassName())
	                                          : playerEntity->IsA(MapPlayer::StaticGetClassName())))
	{
		NEntityFactory::DestroyEntity(playerEntity);
		playerEntity = nullptr;
	}
	if (playerEntity == nullptr)
	{
		NUtilVector<NHashedString> definitions;
		definitions.push(FileName(overworld ? mapPlayerKernelFile : playerKernelFile));
		const NHashedString wantedClass = overworld ? MapPlayer::StaticGetClassName() : Player::StaticGetClassName();
		NEntity* built = NEntityFactory::BuildEntity(
		    definitions, NEntityFactory::TypedClassName(definitions, wantedClass), NHandle(), 0xFFFFFFFFu);
		if (built != nullptr && built->IsA(wantedClass))
		{
			playerEntity = built;
			static_cast<PlayerBase*>(built)->PostDefinition();
		}
		else if (built != nullptr)
		{
			// A definition that names another class counts as no player; the stray entity goes rather
			// than live on unowned.
			NLogDevErrorf("Player definition \"%s\" does not build a %s.", definitions.Data[0].getString(),
			              wantedClass.getString());
			NEntityFactory::DestroyEntity(built);
		}
	}

	// The title card's texts: the map's own strings, and the separator of the game's.
	const NHashedString mapSection(mapName.getString() != nullptr ? mapName.getString() : "", false);
	for (int i = 0; i < 5; ++i)
		levelTitleTexts[i] = ResolveLocSource("Strings", mapSection, NHashedString(LevelTitleKeys[i], false));
	levelTitleTexts[5] =
	    NLocMgr::GetInstance()->GetString(NHashedString("TavrinGame", false), NHashedString("LevelIntro", false),
	                                      NHashedString(LevelTitleKeys[5], false));

	world.BGMusic = metadata.GetChildByName(NHashedString("BGMusic")).GetKeyValue(NameKey());
	const NDefFileNode& underwater = metadata.GetChildByName(NHashedString("Underwater"));
	world.bUnderwater = !underwater.IsDummy;
	world.bToxic = !underwater.IsDummy && (underwater.GetKeyValue(NHashedString("Toxic")) ^ "true");
	return true;
}
