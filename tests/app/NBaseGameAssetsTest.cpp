// The base game's engine assets in the drawing tests' GL window: fonts with their glyph families, the ten
// glyph sets, the console backdrop, the camera and the depth backdrop, and their release; and the
// engine's answers to the game's questions.
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "DrawTestGL.h"
#include "app/NBaseGame.h"
#include "components/NEntityFactory.h"
#include "core/NMessageBox.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "presentation/NDepthBackdrop.h"
#include "render/NGlyphSet.h"
#include "render/NGlyphSetMgr.h"
#include "render/NMaterial.h"
#include "ui/NPopupBackdrop.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultGlyphSets.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuUnderlayMaterial.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Counts destructor runs, so a test can tell when an owner deletes a material. It is shared by the
// whole program, so a test sets it to 0 before counting.
int gDeleted = 0;
class CountedMaterial : public NMaterial
{
public:
	CountedMaterial() : NMaterial(EEnforcement_None) {}
	~CountedMaterial() override { ++gDeleted; }
};

// Gives each test a fresh game with the engine and entity hooks installed but no assets loaded.
// Tests call LoadEngineAssets themselves, which lets them look at the state before loading as
// well.
class EngineAssets : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_DRAW_GL();
		// The stream manager outlives a single test, so the static flag keeps the pack from being
		// added again by each SetUp.
		static bool bPackAdded = false;
		if (!bPackAdded)
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		bPackAdded = true;
		Fixture = new apptest::GameFixture(1920, 1080);
		Game = Fixture->Game;
		Game->InstallEngineHooks();
		NEntityFactory::InstallHooks();
		// The callback list is static. Clearing it first leaves exactly one creation callback,
		// whatever ran earlier.
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	}
	void TearDown() override
	{
		// googletest runs TearDown even when SetUp stopped early, in which case Game is still
		// null.
		if (Game != nullptr)
		{
			// Entities go first, while the assets and hooks they were made with still exist. The
			// game itself is deleted later, with the fixture.
			Game->ClearPersistentEntities(false);
			// This also runs after a test that has already unloaded the assets, so unloading twice
			// in a row has to work.
			Game->UnloadEngineAssets();
			Game->RemoveEngineHooks();
		}
		NEntityFactory::EntityCreationCallbacks.clear();
		// Deletes Game too, so nothing below may use it. A null fixture is harmless here.
		delete Fixture;
		NSubroutineMgr::DestroyInstance();
	}
	apptest::GameFixture* Fixture = nullptr;
	NBaseGame* Game = nullptr;
};

TEST_F(EngineAssets, TheFontsGlyphSetsBackdropAndCameraAreBuiltAndReleased)
{
	EXPECT_EQ(Game->GetDefaultMenuFont(), nullptr) << "before loading";
	EXPECT_EQ(Game->GetDefaultInGameFont(), nullptr) << "before loading";
	Game->PreLoadEngineAssets();
	Game->LoadEngineAssets();

	// Context is the suffix expected in the variant names: the default font with family "gen" must
	// map to "gen_hud", and the menu font to "gen_menu".
	struct FontCase
	{
		const char* Name;
		NFont* Font;
		const char* Context;
	} fonts[] = {{"default", Game->GetDefaultFont(), "hud"},
	             {"menu", Game->GetDefaultMenuFont(), "menu"},
	             {"console", Game->GetDefaultConsoleFont(), "console"}};
	for (const FontCase& c : fonts)
	{
		// The assertion ends the test before a null font could be dereferenced below.
		ASSERT_NE(c.Font, nullptr) << c.Name;
		EXPECT_NE(c.Font->Material, nullptr) << c.Name;
		for (const char* family : {"xbox", "gen", "ps"})
			EXPECT_EQ(c.Font->GlyphSetVariants[N(family)], N((std::string(family) + "_" + c.Context).c_str()))
			    << c.Name << " " << family;
	}
	EXPECT_EQ(Game->GetDefaultMenuFont()->GlyphSetVariants[N("ui")], N("ui_menu")) << "sliders draw menu glyphs";
	// Compares pointers: the in-game font is the default font itself, not a second copy.
	EXPECT_EQ(Game->GetDefaultInGameFont(), Game->GetDefaultFont());

	// The ten sets, registered by family and name; the console sets use the HUD materials.
	const struct
	{
		// Row order must match the slots of Game->GlyphSets, since the loop uses one index for
		// both. Raising NumGlyphSets needs another row here, or the loop reads past the table.
		const char* Family;
		const char* Name;
	} sets[] = {{"xbox", "xbox_hud"},   {"xbox", "xbox_menu"}, {"xbox", "xbox_console"}, {"ps", "ps_hud"},
	            {"ps", "ps_menu"},      {"ps", "ps_console"},  {"gen", "gen_hud"},       {"gen", "gen_menu"},
	            {"gen", "gen_console"}, {"ui", "ui_menu"}};
	for (int i = 0; i < NBaseGame::NumGlyphSets; ++i)
	{
		ASSERT_NE(Game->GlyphSets[i], nullptr) << sets[i].Name;
		// The manager has to hand back the very object the game holds, not just a set of the same
		// name.
		EXPECT_EQ(NGlyphSetMgr::GetInstance()->GetGlyphSet(N(sets[i].Family), N(sets[i].Name)), Game->GlyphSets[i])
		    << sets[i].Name;
		EXPECT_NE(Game->GlyphSets[i]->Material, nullptr) << sets[i].Name;
	}
	// Slot 2 is "xbox_console" and slot 9 is "ui_menu", so the casts check the concrete class at
	// those two places.
	EXPECT_NE(dynamic_cast<NXboxGlyphs*>(Game->GlyphSets[2]), nullptr);
	EXPECT_NE(dynamic_cast<NUIGlyphs*>(Game->GlyphSets[9]), nullptr);
	EXPECT_EQ(Game->GlyphSets[2]->Material->GetClassName(), N("NXboxGlyphsMaterial"));

	ASSERT_NE(Game->ConsoleBackdrop, nullptr);
	EXPECT_FALSE(Game->ConsoleBackdrop->bVisible) << "hidden until the console opens";
	// The console keeps its own pointer to the same backdrop, which is why both pointers are
	// checked again after unloading.
	EXPECT_EQ(Game->Console.Backdrop, Game->ConsoleBackdrop);
	EXPECT_NE(Game->GetCamera(), nullptr);
	EXPECT_EQ(Game->GetDefaultCameraForComponents(), Game->GetCamera());

	// Checking existence first makes a missing entity fail as missing, rather than as a failed
	// cast on the next lines.
	ASSERT_TRUE(Game->PersistentEntities.exists(N("Depth Backdrop")));
	NDepthBackdrop* backdrop = dynamic_cast<NDepthBackdrop*>(Game->PersistentEntities[N("Depth Backdrop")]);
	ASSERT_NE(backdrop, nullptr);
	EXPECT_NE(backdrop->GetBackdropRenderable(), nullptr);

	// The popups' strip, which every popup component finds by this name.
	ASSERT_TRUE(Game->PersistentEntities.exists(N("Popup Backdrop")));
	NPopupBackdrop* strip = dynamic_cast<NPopupBackdrop*>(Game->PersistentEntities[N("Popup Backdrop")]);
	ASSERT_NE(strip, nullptr);
	ASSERT_NE(strip->GetQuad(), nullptr);
	EXPECT_FALSE(strip->GetQuad()->bVisible) << "hidden until a popup shows";

	// Unloads inside the test so that the cleared pointers can be checked while the game object
	// still exists.
	Game->UnloadEngineAssets();
	EXPECT_EQ(Game->GetDefaultFont(), nullptr);
	EXPECT_EQ(Game->GetDefaultConsoleFont(), nullptr);
	EXPECT_EQ(Game->ConsoleBackdrop, nullptr);
	EXPECT_EQ(Game->Console.Backdrop, nullptr);
	EXPECT_EQ(Game->GetCamera(), nullptr);
	for (int i = 0; i < NBaseGame::NumGlyphSets; ++i)
		EXPECT_EQ(Game->GlyphSets[i], nullptr);
	// The manager holds its own registration, so clearing the game's slots is not enough: the
	// lookup must stop finding the set as well.
	EXPECT_EQ(NGlyphSetMgr::GetInstance()->GetGlyphSet(N("gen"), N("gen_hud")), nullptr) << "no set left dangling";
}

TEST_F(EngineAssets, AnAssignedBackdropMaterialReplacesTheOldAndGoesWithTheBackdrop)
{
	Game->LoadEngineAssets();
	NDepthBackdrop* backdrop = dynamic_cast<NDepthBackdrop*>(Game->PersistentEntities[N("Depth Backdrop")]);
	ASSERT_NE(backdrop, nullptr);
	ASSERT_NE(backdrop->GetBackdropRenderable(), nullptr);
	// Reset after loading, so the count covers just the two materials assigned below.
	gDeleted = 0;
	CountedMaterial* first = new CountedMaterial();
	Game->AssignDepthBackdropMaterial(first);
	// This comparison has to come before the next assignment, which deletes the first material.
	EXPECT_EQ(backdrop->GetBackdropRenderable()->Material, first);
	// Assigning hands over ownership, so the test keeps no pointer to this second material and
	// never deletes it.
	Game->AssignDepthBackdropMaterial(new CountedMaterial());
	EXPECT_EQ(gDeleted, 1) << "the replaced material is deleted";
	// Destroys the backdrop, so the local backdrop pointer must not be used after this line.
	// TearDown's own call then finds the entities already cleared.
	Game->ClearPersistentEntities(false);
	EXPECT_EQ(gDeleted, 2) << "the backdrop takes its material with it";
}

TEST_F(EngineAssets, EachMeshUnderlayMaterialIsANewMenuUnderlayMaterial)
{
	NMaterialInterface* a = Game->GetMeshUnderlayMaterial();
	NMaterialInterface* b = Game->GetMeshUnderlayMaterial();
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// Distinct objects matter because the caller owns each result: a shared one would be deleted
	// twice below.
	EXPECT_NE(a, b);
	EXPECT_NE(dynamic_cast<NMenuUnderlayMaterial*>(a), nullptr);
	delete a;
	delete b;
}

// A message box, caught instead of shown.
std::string gBox;
void CatchBox(const char* message, const char*, int)
{
	// Copies the text, so the test does not depend on how long the message pointer stays valid. A
	// null message becomes an empty string.
	gBox = message != nullptr ? message : "";
}

TEST_F(EngineAssets, TheStringTablesHoldTheOverlayTextsAndTheWarningSections)
{
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
	// Looks up one text of the "General" table; a null section stands for the entries outside any
	// section.
	auto text = [loc](const char* section, const char* key) {
		return std::string(
		    loc->GetString(N("General"), section != nullptr ? N(section) : gNullStr, N(key)).getString());
	};
	// The second argument lists the conversions in order: one float for the stopwatch, then an
	// integer and two floats for a lap.
	EXPECT_TRUE(NBaseGame::FormatHasConversions(text(nullptr, "Stopwatch").c_str(), "f")) << text(nullptr, "Stopwatch");
	EXPECT_TRUE(NBaseGame::FormatHasConversions(text(nullptr, "Lap").c_str(), "d f f")) << text(nullptr, "Lap");
	// The check relies on a failed lookup answering a text that contains "not found", so the
	// absence of those words means the key exists.
	for (const char* key : {"FPS", "Mute", "RM_Rec", "RM_Play", "Confirm"})
		EXPECT_EQ(text(nullptr, key).find("not found"), std::string::npos) << key;

	// The earlier sink is kept and put back straight after the call, so later message boxes do not
	// end up in gBox.
	NMessageBox::Sink previous = NMessageBox::SetSink(CatchBox);
	NUtilVector<NHashedString> warnings;
	warnings.push(N("NoDevice"));
	Game->ShowInitWarnings("DSoundInitWarnings", warnings);
	NMessageBox::SetSink(previous);
	// The box must hold header, warning and footer with a blank line between them, in that order.
	// With more warnings pushed, this expected text would have to grow too.
	EXPECT_EQ(gBox, text("DSoundInitWarnings", "Header") + "\n\n" + text("DSoundInitWarnings", "NoDevice") + "\n\n" +
	                    text("DSoundInitWarnings", "Footer"));
	// rfind with position 0 tests for a prefix. It pins the real wording, because the comparison
	// above takes both sides from the same table and would also pass if the lookups failed alike.
	EXPECT_EQ(gBox.rfind("The sound system started with problems:", 0), 0u) << gBox;
	// Drops the loaded tables so they do not carry over into other tests.
	NLocMgr::DestroyInstance();
}

// A plain TEST without the EngineAssets fixture: these answers need neither a GL window nor loaded
// assets.
TEST(BaseGameDefaults, TheEngineAnswersItsOwnNamesAndValues)
{
	apptest::GameFixture fixture(1920, 1080);
	NBaseGame* game = fixture.Game;
	const struct
	{
		const char* Getter;
		// Held as std::string, so the loop compares contents and not addresses, and each answer is
		// copied while the table is built.
		std::string Answer;
		const char* Expected;
	} texts[] = {
	    {"GetLocalAppDataPathName", game->GetLocalAppDataPathName(), "Vorn Base Game"},
	    {"GetProjectName", game->GetProjectName(), "Vorn Base Game"},
	    {"GetProjectVersion", game->GetProjectVersion(), "1.00.0000"},
	    {"GetSplashScreenFileName", game->GetSplashScreenFileName(), "splash.bmp"},
	    {"GetLanguageListFileName", game->GetLanguageListFileName(), "Language List.ini"},
	    {"GetDefaultTitleScreenTextureFilename", game->GetDefaultTitleScreenTextureFilename(), "default_title.dds"},
	    {"GetDefaultCalibrationTextureFilename", game->GetDefaultCalibrationTextureFilename(),
	     "default_calibration.dds"},
	    {"GetSetupHeaderFileName", game->GetSetupHeaderFileName(), "header.bmp"},
	    {"GetControlBindingsFileName", game->GetControlBindingsFileName(), "ControlBindings.bnd"},
	    {"GetHUDGroupName", game->GetHUDGroupName().getString(), "__Vorn_HUD_Group"},
	    {"GetMenuUnderlayGroupName", game->GetMenuUnderlayGroupName().getString(), "__Vorn_Menu_Underlay_Group"},
	    {"GetSpriteRenderableGroupName", game->GetSpriteRenderableGroupName().getString(), "__Vorn_Default_Group"},
	    {"GetDefaultTitleScreenGroupName", game->GetDefaultTitleScreenGroupName().getString(),
	     "__Vorn_Default_Title_Screen_Group"},
	    {"ResolveLocSource", game->ResolveLocSource("a", N("b"), N("c")).getString(), ""},
	    {"GetAdditionalDataForReset", game->GetAdditionalDataForReset().getString(), ""},
	};
	for (const auto& c : texts)
		EXPECT_EQ(c.Answer, c.Expected) << c.Getter;
	EXPECT_EQ(game->GetProjectChangelist(), 0);
	EXPECT_EQ(game->GetZephrinID(), 0);
	EXPECT_EQ(game->GetAppIcon(), nullptr);
	EXPECT_FALSE(game->AllowConsoleInDemoMode());
	EXPECT_FALSE(game->DrawTextualTitle());
	EXPECT_TRUE(game->DrawTexturalTitle());
	EXPECT_TRUE(game->GameWantsDepthBackdrop());
	EXPECT_EQ(game->GetDialogLocFilename(), gNullStr);
	EXPECT_EQ(game->GetSpriteRenderableTemplate(N("any")), nullptr);
	EXPECT_EQ(game->GetSpriteRenderableMaterial(N("any")), nullptr);
	// The caller owns the returned menu and deletes it below. The null test guards the member
	// call, because EXPECT does not stop the test.
	NGameMenu* title = game->GetTitleScreenMenu(false);
	EXPECT_TRUE(title != nullptr && title->IsTitleScreenMenu()) << "the engine's own title screen";
	delete title;
	// EXPECT_FLOAT_EQ allows a few units of rounding in the last place, where a plain equality
	// would demand identical bits.
	EXPECT_FLOAT_EQ(game->GetDefaultCameraFOV(), 75.0f);
	EXPECT_FLOAT_EQ(game->GetDefaultMainVolume(), 0.7f);
	EXPECT_FLOAT_EQ(game->GetDefaultBGMVolume(), 0.3f);
	EXPECT_FLOAT_EQ(game->GetDefaultSFXVolume(), 0.7f);
	EXPECT_FLOAT_EQ(game->GetDefaultTitleScreenScale(), 0.5f);
	EXPECT_FLOAT_EQ(game->GetDefaultCalibrationScale(), 0.4f);
	EXPECT_EQ(game->GetNumFrameTimes(), 16);
	EXPECT_EQ(game->GetNumStepNums(), 32);
	// Holds because this test never calls LoadEngineAssets, which is what creates the camera in
	// the fixture tests.
	EXPECT_EQ(game->GetCamera(), nullptr) << "no camera before the assets load";
}

} // namespace
