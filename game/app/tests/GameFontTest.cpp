#include "GameFontTest.h"

#include "DrawTestGL.h"
#include "app/TavrinGame.h"
#include "render/NGlyphSetHost.h"
#include "render/NRenderer.h"
#include "world/tests/GamePacks.h"

namespace gametest
{

void GameFontTest::SetUp()
{
	REQUIRE_DRAW_GL();
	AddGamePacks();
	Game = new TavrinGame();
	Fixture = new apptest::GameFixture(1920, 1080, true, Game);
	Game->InstallEngineHooks();
	// The render path makes these groups in the program; here the test does.
	for (NHashedString group : Groups())
		NRenderer::GetInstance()->CreateRenderGroup(group);
	// No pad is chosen in these tests: image names reach the glyph sets as written.
	NGlyphSetHost::Install(nullptr);
	Game->PreLoadEngineAssets();
}

void GameFontTest::TearDown()
{
	if (Game != nullptr)
	{
		Game->DeleteGameFonts();
		Game->UnloadEngineAssets();
		Game->RemoveEngineHooks();
	}
	if (NRenderer::Instance != nullptr)
		for (NHashedString group : Groups())
			NRenderer::Instance->DestroyRenderGroup(group);
	delete Fixture;
	Fixture = nullptr;
	Game = nullptr;
}

const std::array<NHashedString, 3>& GameFontTest::Groups()
{
	static const std::array<NHashedString, 3> groups = {NHashedString("Glyph Group", false),
	                                                    NHashedString("Font Group", false),
	                                                    NHashedString("__Vorn_Menu_Group", false)};
	return groups;
}

} // namespace gametest
