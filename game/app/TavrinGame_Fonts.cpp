// The game's fonts and glyph sets: built once the framework's own exist, released with the game's
// assets.
#include "app/TavrinGame.h"

#include "app/TavrinFonts.h"
#include "crt/GameFont.h"
#include "crt/HUDGlyphs.h"
#include "crt/ScreenTextMaterials.h"
#include "crt/TavrinUnderlayMaterial.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderer.h"
#include "ui/NDefaultGlyphSets.h"

namespace
{

// Gives the renderable its material, puts it in the group and, for a glyph set, registers it.
template <typename T> void Place(NRenderable* renderable, NHashedString group)
{
	renderable->Material = NHUDMaterialFactory::BuildHUDMaterial<T>();
	NRenderer::GetInstance()->AddRenderableToRenderGroup(renderable, group);
}

void MapVariants(NFont* font, std::initializer_list<std::pair<const char*, const char*>> variants)
{
	for (const auto& variant : variants)
		font->GlyphSetVariants[NHashedString(variant.first)] = NHashedString(variant.second);
}

// Takes the renderable out of every render group, deletes its material and then it.
template <typename T> void Release(T*& renderable)
{
	if (renderable == nullptr)
		return;
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromAll(renderable);
	delete renderable->Material;
	renderable->Material = nullptr;
	delete renderable;
	renderable = nullptr;
}

} // namespace

void TavrinGame::PreLoadEngineAssets()
{
	NBaseGame::PreLoadEngineAssets();
	// Fonts and glyph sets build GL buffers: without a running renderer there is nothing to draw with.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	NGlyphSetMgr* glyphSets = NGlyphSetMgr::GetInstance();
	const NHashedString glyphGroup("Glyph Group");

	xboxGlyphs = new NXboxGlyphs(EEnforcement_None);
	Place<XboxGlyphsMaterial_Screen>(xboxGlyphs, glyphGroup);
	glyphSets->AddGlyphSet(xboxGlyphs, NHashedString("xbox"), NHashedString("xbox_pixel"));
	psGlyphs = new NPSGlyphs(EEnforcement_None);
	Place<PSGlyphsMaterial_Screen>(psGlyphs, glyphGroup);
	glyphSets->AddGlyphSet(psGlyphs, NHashedString("ps"), NHashedString("ps_pixel"));
	genGlyphs = new NGenGlyphs(EEnforcement_None);
	Place<GenGlyphsMaterial_Screen>(genGlyphs, glyphGroup);
	glyphSets->AddGlyphSet(genGlyphs, NHashedString("gen"), NHashedString("gen_pixel"));
	hudGlyphs = new HUDGlyphs(EEnforcement_None);
	Place<HUDGlyphsMaterial_Screen>(hudGlyphs, glyphGroup);
	glyphSets->AddGlyphSet(hudGlyphs, NHashedString("hud"), NHashedString("hud_glyphs"));

	menuFont = new FuturaFont(EEnforcement_None);
	menuFont->LoadMapping("Structia_40_1024.uv");
	Place<FuturaFontMaterial>(menuFont, GetMenuGroupName());
	MapVariants(menuFont, {{"xbox", "xbox_menu"}, {"ps", "ps_menu"}, {"gen", "gen_menu"}, {"ui", "ui_menu"}});

	demoHashtagFont = new DemoHashtagFont(EEnforcement_None);
	demoHashtagFont->LoadMapping("Structia_40_1024.uv");
	Place<DemoHashtagFontMaterial>(demoHashtagFont, GetMenuGroupName());

	// "stat_glyphs" names no registered set: a "stat" image in the game font draws nothing.
	inGameFont = new GameFont(EEnforcement_None);
	inGameFont->LoadMapping("PressStart2P_6_Var.uv");
	inGameFont->bUntintedGlyphs = true;
	Place<GameFontMaterial>(inGameFont, NHashedString("Font Group"));
	MapVariants(inGameFont, {{"xbox", "xbox_pixel"},
	                         {"ps", "ps_pixel"},
	                         {"gen", "gen_pixel"},
	                         {"stat", "stat_glyphs"},
	                         {"hud", "hud_glyphs"}});
}

void TavrinGame::DeleteGameFonts()
{
	// The registry keeps plain pointers: it forgets each game set before the set goes.
	if (NGlyphSetMgr::Instance != nullptr)
	{
		NGlyphSetMgr* glyphSets = NGlyphSetMgr::Instance;
		if (hudGlyphs != nullptr)
			glyphSets->AddGlyphSet(nullptr, NHashedString("hud"), NHashedString("hud_glyphs"));
		if (xboxGlyphs != nullptr)
			glyphSets->AddGlyphSet(nullptr, NHashedString("xbox"), NHashedString("xbox_pixel"));
		if (psGlyphs != nullptr)
			glyphSets->AddGlyphSet(nullptr, NHashedString("ps"), NHashedString("ps_pixel"));
		if (genGlyphs != nullptr)
			glyphSets->AddGlyphSet(nullptr, NHashedString("gen"), NHashedString("gen_pixel"));
	}
	Release(hudGlyphs);
	Release(xboxGlyphs);
	Release(psGlyphs);
	Release(genGlyphs);
	Release(demoHashtagFont);
	Release(menuFont);
	Release(inGameFont);
}

NMaterialInterface* TavrinGame::GetMeshUnderlayMaterial()
{
	return NHUDMaterialFactory::BuildHUDMaterial<TavrinUnderlayMaterial>();
}

NFont* TavrinGame::GetDefaultMenuFont()
{
	return menuFont;
}

NFont* TavrinGame::GetDefaultInGameFont()
{
	return inGameFont;
}
