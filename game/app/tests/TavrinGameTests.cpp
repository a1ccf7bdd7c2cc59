// The game object without a window: its packs, its version, its constant answers, its menu factories
// and where its callback tables join the engine's lists.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/NVersionInfo.h"
#include "app/TavrinVersion.h"
#include "components/NEntityFactory.h"
#include "components/NHealthComponent.h"
#include "crt/HUDComponent.h"
#include "data/NINIFile.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "frontend/FrontEndHost.h"
#include "frontend/ThreeSlot.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "sequences/StagingHost.h"
#include "support/TestSupport.h"
#include "tables/TavrinTables.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NDefaultRenderPathHandlers.h"

namespace
{

// A pack at path holding each (name, text) entry.
void WritePack(const std::string& path, std::initializer_list<std::pair<const char*, const char*>> entries)
{
	NPackFile pack;
	// A failed ASSERT returns from this helper only, which is why it returns void; the case is
	// marked as failed but its body goes on.
	ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
	for (const auto& entry : entries)
		ASSERT_TRUE(pack.AddEntryFromData(entry.first, entry.second, static_cast<int>(std::strlen(entry.second))));
	// Closing is checked too, since the callers let the game open the pack straight afterwards.
	ASSERT_TRUE(pack.Close());
}

// The text a name reads as through the stream manager; empty when no source holds it.
std::string ReadThroughSources(const char* name)
{
	// The read allocates the buffer and hands it over, so this function has to release it with
	// delete[] after copying the text. A buffer still null means that no source held the name.
	char* buffer = nullptr;
	int length = 0;
	NStreamMgr::GetInstance()->ReadContentsAllocChar(name, buffer, length, 255, true);
	if (buffer == nullptr)
		return std::string();
	// The copy goes by the reported length, not by a terminator; a length of zero or less gives an
	// empty text.
	std::string text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
	delete[] buffer;
	return text;
}

// Works inside a temporary program folder, the stream manager's first source, and goes back after.
class ProgramFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The old folder has to be read before the change of folder, or TearDown would have
		// nowhere to go back to.
		ASSERT_NE(getcwd(OldDir, sizeof(OldDir)), nullptr);
		ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
		// The empty name stands for the current folder, which is now Dir. Adding it before the
		// case calls addStreamSources puts loose files ahead of the packs.
		NStreamMgr::GetInstance()->AddSourceFolder("");
	}
	void TearDown() override
	{
		// The stream manager is shared by the whole process, so it is dropped here to keep this
		// case's sources out of the next one.
		NStreamMgr::DestroyInstance();
		// The working folder also belongs to the process; left unchanged, it would have later
		// cases run inside the temporary one.
		EXPECT_EQ(chdir(OldDir), 0);
	}

	// The sources in search order: "<folder>" for a folder, else the pack's path.
	static std::string Sources()
	{
		// Each source adds its text and a ";", the last one included, so a lone folder reads
		// "<folder>;".
		std::string list;
		const NStreamMgr* streams = NStreamMgr::GetInstance();
		for (uint32_t i = 0; i < streams->Sources.Count; ++i)
		{
			const NStreamMgr::StreamSource& source = streams->Sources.Data[i];
			// A source without a pack is a folder; this null check is what tells the two kinds
			// apart.
			list += source.Pack != nullptr ? source.Pack->GetPath() : "<folder>";
			list += ";";
		}
		return list;
	}

	testsupport::TempDir Dir;
	char OldDir[4096] = {};
};

} // namespace

TEST_F(ProgramFolder, SourcesAreTheFolderThenTheThreePacksThenTheExtras)
{
	// Shared.txt lies in both the engine's and the game's pack with different text, so the text
	// read back tells which pack was searched first.
	WritePack(Dir.File("Engine.npk"), {{"Shared.txt", "engine"}});
	WritePack(Dir.File("Tavrin.npk"), {{"Shared.txt", "game"}, {"Held.txt", "game"}});
	WritePack(Dir.File("TavrinVersion.npk"), {{"Version.ini", "[Version]\nGameVersion = 7\n"}});
	TavrinGame game;
	game.addStreamSources();
	EXPECT_EQ(Sources(), "<folder>;Engine.npk;Tavrin.npk;TavrinVersion.npk;");

	// An extra pack comes last: it adds names, and does not hide one the game's pack holds.
	NStreamMgr::DestroyInstance();
	// The manager was destroyed above so that the second list starts empty; otherwise the first
	// round's four sources would still stand in front of it.
	WritePack(Dir.File("Mod.xpk"), {{"Held.txt", "mod"}, {"Extra.txt", "mod"}});
	NStreamMgr::GetInstance()->AddSourceFolder("");
	game.addStreamSources();
	EXPECT_EQ(Sources(), "<folder>;Engine.npk;Tavrin.npk;TavrinVersion.npk;Mod.xpk;");
	// Held.txt is in Tavrin.npk, third in the list, and in Mod.xpk, fifth. The first match wins,
	// so the mod can add Extra.txt but cannot replace this one.
	EXPECT_EQ(ReadThroughSources("Held.txt"), "game");
	EXPECT_EQ(ReadThroughSources("Extra.txt"), "mod");
	EXPECT_EQ(ReadThroughSources("Shared.txt"), "engine") << "the engine's pack is searched before the game's";
}

TEST_F(ProgramFolder, ALooseFileBesideTheProgramWinsOverEveryPack)
{
	WritePack(Dir.File("Tavrin.npk"), {{"Held.txt", "game"}});
	WritePack(Dir.File("Mod.xpk"), {{"Held.txt", "mod"}});
	// Three sources hold this name with three texts. The folder was added in SetUp, before the
	// packs, so its copy is met first.
	Dir.Write("Held.txt", "loose");
	TavrinGame game;
	game.addStreamSources();
	EXPECT_EQ(ReadThroughSources("Held.txt"), "loose");
}

TEST_F(ProgramFolder, MissingPacksAreSkipped)
{
	TavrinGame game;
	game.addStreamSources();
	// No pack was written to the folder, so the folder source from SetUp has to be the whole list.
	EXPECT_EQ(Sources(), "<folder>;");
}

TEST(TavrinVersion, ChangelistAndVersionTextTable)
{
	struct Case
	{
		const char* Text;
		int Changelist;
		const char* Version;
	};
	// The version text is "0.01." and the changelist padded with zeros to at least four digits: 42
	// gives 0042, while 1100 and longer numbers stay whole. A missing or non-numeric GameVersion
	// counts as 0, and EngineVersion never takes its place.
	const Case cases[] = {
	    {"[Version]\nGameVersion = 42\n", 42, "0.01.0042"},
	    {"[Version]\nGameVersion = 1100\nEngineVersion = 3500\n", 1100, "0.01.1100"},
	    {"[Version]\nGameVersion = abc\n", 0, "0.01.0000"},
	    {"[Version]\nEngineVersion = 3500\n", 0, "0.01.0000"},
	    {"", 0, "0.01.0000"},
	    // Beyond 32 bits: the same answer on every build.
	    {"[Version]\nGameVersion = 99999999999\n", INT_MAX, "0.01.2147483647"},
	    {"[Version]\nGameVersion = -99999999999\n", INT_MIN, "0.01.-2147483648"},
	};
	TavrinGame game;
	for (const Case& c : cases)
	{
		// Each row parses into an INI object that lives for one turn of the loop. VersionINI only
		// points at it, so the pointer has to be set and cleared within the same turn.
		NINIFile ini;
		ini.BuildINIFile(c.Text, static_cast<int>(std::strlen(c.Text)), false, false);
		NVersionInfo::VersionINI = &ini;
		EXPECT_EQ(game.GetProjectChangelist(), c.Changelist) << c.Text;
		EXPECT_STREQ(game.GetProjectVersion(), c.Version) << c.Text;
		// Cleared before ini goes out of scope; this also sets up the check after the loop, which
		// needs no version file to be loaded.
		NVersionInfo::VersionINI = nullptr;
	}
	EXPECT_EQ(TavrinVersion::GetChangelistNumber(), 0) << "no version file loaded";
}

TEST(TavrinGame, ConstantAnswers)
{
	TavrinGame game;
	EXPECT_STREQ(game.GetProjectName(), "Varnholt Selvane");
	EXPECT_STREQ(game.GetLocalAppDataPathName(), "Varnholt Selvane");
	EXPECT_STREQ(game.GetSplashScreenFileName(), "splash.bmp");
	EXPECT_STREQ(game.GetLanguageListFileName(), "Tavrin Language List.ini");
	EXPECT_STREQ(game.GetDefaultCalibrationTextureFilename(), "calibration.dds");
	EXPECT_STREQ(game.GetDefaultTitleScreenTextureFilename(), "title_text.dds");
	EXPECT_EQ(game.GetAppIcon(), nullptr);
	EXPECT_FLOAT_EQ(game.GetDefaultCameraFOV(), 15.0f);
	EXPECT_TRUE(game.GetDefaultHighPerfMode());
	// DrawTextualTitle and DrawTexturalTitle differ by one letter but are separate methods, so
	// each needs its own check.
	EXPECT_FALSE(game.DrawTextualTitle());
	EXPECT_FALSE(game.DrawTexturalTitle());
	EXPECT_TRUE(game.AllowConsoleInDemoMode());
	EXPECT_FLOAT_EQ(game.GetDefaultMainVolume(), 0.7f);
	EXPECT_FLOAT_EQ(game.GetDefaultBGMVolume(), 1.0f);
	EXPECT_FLOAT_EQ(game.GetDefaultSFXVolume(), 0.7f);
	const NVec4 background = game.GetDefaultBackgroundColor();
	EXPECT_EQ(background.x, 0.0f);
	EXPECT_EQ(background.y, 0.0f);
	EXPECT_EQ(background.z, 0.0f);
	EXPECT_EQ(background.w, 1.0f);
	EXPECT_EQ(game.GetZephrinID(), 4);
	EXPECT_EQ(game.GetSpriteRenderableGroupName(), NHashedString("World Sprites Group"));
	// From here on the answers depend on nothing being loaded: without a camera, player or world
	// the game gives a null pointer and handles with key 0.
	EXPECT_EQ(game.GetDefaultCameraForComponents(), nullptr);
	EXPECT_EQ(game.GetPlayerHandle().Key, 0u);
	EXPECT_EQ(game.GetPlayerProxyHandle().Key, 0u);
	EXPECT_EQ(game.GetWorldHandle().Key, 0u);
	EXPECT_EQ(game.saveProfile, NHashedString("etc"));
}

TEST(TavrinGame, WhileTheSaveScreenIsOpenItsPreviewStandsInForThePlayer)
{
	TavrinGame game;
	// ResolveEntityFromToken is a static engine call and gets no game object passed in; the hooks
	// are what let it ask this one. They have to be removed again before the game goes out of
	// scope.
	game.InstallEngineHooks();
	const NHashedString player("Player", false);
	NEntity preview{EEnforcement_None};
	ThreeSlot screen;
	screen.PreviewEntity = &preview;
	EXPECT_EQ(game.GetPlayerProxyHandle().Key, 0u) << "no save screen open";
	// With neither a player nor a save screen, "Player" resolves to nothing.
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(player, NHandle(), NHandle()), nullptr);

	game.saves.threeSlotScreen = &screen;
	EXPECT_EQ(game.GetPlayerProxyHandle().Key, preview.GetHandle().Key) << "the preview's handle";
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(player, NHandle(), NHandle()), &preview)
	    << "a script's \"Player\" reaches the preview";
	NEntity real{EEnforcement_None};
	// The screen and its preview stay in place while the real player is set, so this checks the
	// order of the two and not just the player lookup.
	game.playerEntity = &real;
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(player, NHandle(), NHandle()), &real) << "a real player comes first";
	game.playerEntity = nullptr;

	screen.PreviewEntity = nullptr;
	EXPECT_EQ(game.GetPlayerProxyHandle().Key, 0u) << "a screen between two previews";
	screen.PreviewEntity = &preview;
	game.saves.threeSlotScreen = nullptr;
	EXPECT_EQ(game.GetPlayerProxyHandle().Key, 0u) << "the screen closed";
	screen.PreviewEntity = nullptr;
	// The game is a local here, so hooks left behind would lead later lookups to a destroyed
	// object.
	game.RemoveEngineHooks();
}

// The staging cards' questions as the game answers them: the map's title texts by key, and the player's
// HUD suppression set (nothing without a player or its HUD; each reason kept apart).
TEST(TavrinGame, StagingHostAnswersTheTitleTextsAndSuppressesThePlayersHUD)
{
	TavrinGame game;
	StagingHost* staging = StagingHost::Installed();
	ASSERT_NE(staging, nullptr);
	const char* const texts[6] = {"Level 1", "City", "Where the road begins", "Lamps", "Short", "- - -"};
	for (int i = 0; i < 6; ++i)
		game.levelTitleTexts[i] = NString(texts[i]);
	// Text i must come back for key i: the key table and levelTitleTexts are parallel arrays of
	// six, and changing the order of one alone would mix up the titles.
	for (int i = 0; i < 6; ++i)
		EXPECT_STREQ(staging->GetLevelTitleText(NHashedString(TavrinGame::LevelTitleKeys[i], false)).getString(),
		             texts[i])
		    << TavrinGame::LevelTitleKeys[i];
	EXPECT_TRUE(staging->GetLevelTitleText(NHashedString("Lives", false)).IsEmpty()) << "another key";

	// Both requests, the first without a player and the second with a player that has no HUD, must
	// do nothing and must not be remembered; the HUD added later starts out shown.
	staging->SetStagingSuppression(true); // no player
	NEntity player(EEnforcement_None);
	game.playerEntity = &player;
	staging->SetStagingSuppression(true); // no HUD
	HUDComponent* hud = player.AddComponent<HUDComponent>();
	EXPECT_FALSE(hud->IsSuppressed()) << "the requests before the HUD left nothing";
	staging->SetStagingSuppression(true);
	EXPECT_TRUE(hud->IsSuppressed());
	// Two reasons now hide the HUD. Dropping the staging one leaves "Cutscene", so it stays hidden
	// until that one is dropped as well.
	staging->SetHUDSuppression(NHashedString("Cutscene", false), true);
	staging->SetStagingSuppression(false);
	EXPECT_TRUE(hud->IsSuppressed()) << "another reason still hides it";
	staging->SetHUDSuppression(NHashedString("Cutscene", false), false);
	EXPECT_FALSE(hud->IsSuppressed());
	game.playerEntity = nullptr;

	// Game time runs at the product of the named factors; the pause menu's hold is the game's flag.
	EXPECT_EQ(game.GetTimeDilation(), 1.0f);
	// The factors multiply: 0.1 x 0.5 gives 0.05. Setting "Boss Intro" back to 1.0 takes its share
	// out and leaves 0.5.
	staging->SetTimeDilationFactor(NHashedString("Boss Intro", false), 0.1f);
	staging->SetTimeDilationFactor(NHashedString("Other", false), 0.5f);
	EXPECT_NEAR(game.GetTimeDilation(), 0.05f, 1e-6f);
	staging->SetTimeDilationFactor(NHashedString("Boss Intro", false), 1.0f);
	EXPECT_NEAR(game.GetTimeDilation(), 0.5f, 1e-6f);
	game.bSuppressPauseMenu = false;
	staging->SuppressPauseMenuThisFrame();
	EXPECT_TRUE(game.bSuppressPauseMenu);
}

// The front end's campaign choice is the game's campaign file.
TEST(TavrinGame, FrontEndHostKeepsTheCampaignChoiceInTheGame)
{
	TavrinGame game;
	FrontEndHost* front = FrontEndHost::Installed();
	ASSERT_NE(front, nullptr);
	// The choice is written through the host and read in the game, then the other way round, which
	// shows that both use one field and neither keeps a copy.
	front->SetCampaignFile(NString("One.xdd"));
	EXPECT_STREQ(game.campaignFile.getString(), "One.xdd");
	game.campaignFile = NString("Two.xdd");
	EXPECT_STREQ(front->GetCampaignFile().getString(), "Two.xdd");
}

TEST(TavrinGame, GetInstanceMakesTheOneGameObject)
{
	// GetInstance hands back an existing object, so a game left over from another case would make
	// the checks below meaningless; the case stops at once in that event.
	ASSERT_EQ(NCore::Instance, nullptr);
	TavrinGame* game = TavrinGame::GetInstance();
	ASSERT_NE(game, nullptr);
	EXPECT_EQ(NCore::Instance, game);
	EXPECT_EQ(NBaseGame::GetInstance(), game);
	EXPECT_EQ(TavrinGame::GetInstance(), game) << "a second call makes no second object";
	// The caller deletes the object, and its destruction must clear NCore::Instance, or a later
	// GetInstance would return a dead pointer.
	delete game;
	EXPECT_EQ(NCore::Instance, nullptr);
}

// Each game table is second in its list, behind the engine's; the damage modifier is the last.
TEST(TavrinGame, GameCallbacksJoinBehindTheEngines)
{
	// These lists are static and outlive each case. They are emptied first so that the counts and
	// positions checked below come from this case alone.
	NEntityFactory::EntityCreationCallbacks.clear();
	NDefinitionApplicator::CreationCallbacks.clear();
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	NHealthComponent::dModifyDamage.Functions.clear();
	NEntityFactory::AddEntityCreationCallback(NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NDefinitionApplicator::AddCreationCallback(NDefaultCreationCallbacks::DefaultCreation);
	NLogicApplicator::AddActionCallback(NDefaultActionCallbacks::DefaultAction);
	NLogicApplicator::AddQueryCallback(NDefaultQueryCallbacks::DefaultQuery);
	NRenderPathApplicator::AddHandler(NDefaultRenderPathHandlers::DefaultHandler);
	NPostMaterialApplicator::AddHandler(&NDefaultPostMaterialHandlers::DefaultHandler);
	// A null entry takes the place of whatever stands ahead of the game's modifier. Only its
	// position matters, since nothing in this case calls the list.
	NHealthComponent::dModifyDamage.Functions.push(nullptr);

	TavrinGame::AddGameCallbacks();

	// The count is an ASSERT because the next line reads index 1, which exists only when there are
	// two entries. The same pairing repeats for every list below.
	ASSERT_EQ(NEntityFactory::EntityCreationCallbacks.Count, 2u);
	EXPECT_EQ(NEntityFactory::EntityCreationCallbacks.Data[1], &TavrinEntityCreationCallbacks::ExtendedEntityCreation);
	ASSERT_EQ(NDefinitionApplicator::CreationCallbacks.Count, 2u);
	EXPECT_EQ(NDefinitionApplicator::CreationCallbacks.Data[1], &TavrinCreationCallbacks::ExtendedCreation);
	ASSERT_EQ(NLogicApplicator::ActionCallbacks.Count, 2u);
	EXPECT_EQ(NLogicApplicator::ActionCallbacks.Data[1], &TavrinActionCallbacks::ExtendedAction);
	ASSERT_EQ(NLogicApplicator::QueryCallbacks.Count, 2u);
	EXPECT_EQ(NLogicApplicator::QueryCallbacks.Data[1], &TavrinQueryCallbacks::ExtendedQuery);
	ASSERT_EQ(NRenderPathApplicator::Handlers.Count, 2u);
	EXPECT_EQ(NRenderPathApplicator::Handlers.Data[1], &TavrinRenderPathHandlers::ExtendedHandler);
	ASSERT_EQ(NPostMaterialApplicator::Handlers.Count, 2u);
	EXPECT_EQ(NPostMaterialApplicator::Handlers.Data[1], &TavrinPostMaterialHandlers::ExtendedHandler);
	ASSERT_EQ(NHealthComponent::dModifyDamage.Functions.Count, 2u);
	EXPECT_EQ(NHealthComponent::dModifyDamage.Functions.Data[1], &TavrinDamageModifiers::ModifyDamage);

	// Emptied again so that later cases do not inherit the entries, the null one in the damage
	// list above all.
	NEntityFactory::EntityCreationCallbacks.clear();
	NDefinitionApplicator::CreationCallbacks.clear();
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	NHealthComponent::dModifyDamage.Functions.clear();
}
