// The movement fixture campaign "XP_Moves.xdd" (cooked with its map "Yard", its tile collision and its
// definitions beside this test, never packed) committed on the real renderer: Yard's tiles as the
// climbing and swimming components read them, the fixture crawler, door and bounded shot built by the
// entity factory, and the follow camera over Yard's two rooms read back from "Clean Frame".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "base/ScrollRegion.h"
#include "objects/CrouchComponent.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "components/NAnimComponent.h"
#include "components/NControllerComponent.h"
#include "components/NDefaultVocabulary.h"
#include "ui/NDialogConsumerComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicComponentHost.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "components/NHealthComponent.h"
#include "combat/VendorComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "core/NLogger.h"
#include "core/NTickableManager.h"
#include "data/NDefFile.h"
#include "data/NFileIO.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "entity/NSerialResource.h"
#include "objects/TeleportComponent.h"
#include "presentation/NRenderableComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/BoundingComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/CrawlComponent.h"
#include "player/MapPlayer.h"
#include "player/OverworldComponent.h"
#include "player/Player.h"
#include "player/PlayerBase.h"
#include "player/SwimComponent.h"
#include "player/tests/HeldController.h"
#include "render/NCamera.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_Death.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"
#include "world/WorldComponent.h"

namespace
{

// The overworld's "MoveEast" held at the value the test sets.
class EastController : public NControllerComponent
{
public:
	EastController() : NControllerComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("EastController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	float GetValue(NHashedString group, NHashedString control) override
	{
		if (group != NHashedString("Overworld", false))
			return 0.0f;
		if (control == NHashedString("MoveEast", false))
			return East;
		return control == NHashedString("MoveWest", false) ? West : 0.0f;
	}
	bool IsDown(NHashedString group, NHashedString control) override { return GetValue(group, control) > 0.5f; }
	bool IsUp(NHashedString group, NHashedString control) override { return !IsDown(group, control); }
	bool IsDownEdge(NHashedString, NHashedString) override { return false; }
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString, NHashedString) override { return false; }
	float East = 0.0f;
	float West = 0.0f;
};

class MovesScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		Rig = new scenetest::TavrinSceneRig(true);
		Game()->assets.CreateAssets();
		// The fixtures lie beside the test.
		NStreamMgr::GetInstance()->AddSourceFolder(Folder.c_str());
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		NStreamMgr::GetInstance()->RemoveSourceFolder(Folder.c_str());
		NSerialResource::DestroyInstance();
	}
	TavrinGame* Game() const { return Rig->Game(); }

	// Commits Yard's room (0, 0), or another room or map, as the quick start does and places the player.
	PlayerBase* EnterYard(NPoint room = NPoint(0, 0), const char* map = "Yard")
	{
		TavrinGame* game = Game();
		game->introFinished = true;
		// Yard is laid out by hand: the copy generator keeps its rooms as the fixture holds them.
		game->bCopyGenerator = true;
		game->playerKernelFile = NString("XK_Vireo.ndd");
		game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
		WorldComponent* wc = game->GetWorldComponent();
		if (wc == nullptr)
			return nullptr;
		wc->NextLoc.Campaign = NHashedString("XP_Moves.xdd", false);
		wc->NextLoc.Map = NHashedString("Yard", false);
		wc->NextLoc.Room = room;
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		flags.bNewSession = true;
		if (!wc->CommitPending(NString("QuickStart"), flags))
			return nullptr;
		// A new session starts in its first map, Yard; Heath, the second, is entered within it.
		if (std::string(map) != "Yard")
		{
			wc->NextLoc.Map = NHashedString(map, false);
			wc->NextLoc.Room = room;
			game->world.SessionMapIndex = 1;
			flags.bNewSession = false;
			if (!wc->CommitPending(NString("QuickStart"), flags))
				return nullptr;
		}
		game->rooms.CreatePendingEntities(false);
		PlayerBase* player = Cast<PlayerBase>(game->playerEntity);
		if (player != nullptr)
			player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
		return player;
	}
	TavrinTileType Cell(int column, int row)
	{
		return Game()->world.GetCellType(0, 0, column, row, RoomSet_Primary, &Game()->world.CurrentRect);
	}
	NEntity* Build(const char* definition)
	{
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString(definition, false));
		NEntity* built = NEntityFactory::BuildEntity<NEntity>(defs, Game()->GetPlayerHandle(), 0xFFFFFFFFu);
		if (built != nullptr)
			Game()->DynamicEntities.push(built);
		return built;
	}
	void Step()
	{
		Game()->GameTime += Game()->FixedStep;
		Game()->update_game();
	}
	// Gives the player a controller that holds the "Gameplay" control at the value the test sets (0 first).
	static HeldController* Hold(NEntity* player, const char* control)
	{
		return HeldController::Install(player, control);
	}

	const std::string Folder = testsupport::BuildPath("game/app") + "/";
	scenetest::TavrinSceneRig* Rig = nullptr;
};

TEST_F(MovesScene, YardsTilesClimbAndSwimAndTheFixtureDefinitionsCrawlTeleportAndLeaveTheView)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr) << "Yard entered";
	EXPECT_EQ(Cell(20, 18), TT_Ladder);
	EXPECT_EQ(Cell(3, 22), TT_Water);
	EXPECT_EQ(Cell(10, 22), TT_Toxic);
	EXPECT_EQ(Cell(28, 18), TT_Ice);
	EXPECT_EQ(Cell(30, 18), TT_NoClimb);
	EXPECT_EQ(Cell(5, 6), TT_Solid) << "the floating block";
	EXPECT_NE(player->GetComponent<Cam2DComponent>(), nullptr) << "the player's definition names Cam2D";
	EXPECT_FLOAT_EQ(player->GetComponent<Cam2DComponent>()->CameraExtents.x, 16.0f);
	EXPECT_FLOAT_EQ(player->GetComponent<Cam2DComponent>()->CameraExtents.y, 24.0f);

	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	ClimbComponent* climb = player->AddComponent<ClimbComponent>();
	spatial->Game_Curr.Position = NVec3(164, 150, 0);
	EXPECT_TRUE(climb->TryMount(false)) << "on Yard's ladder";
	spatial->Game_Curr.Position = NVec3(100, 150, 0);
	EXPECT_FALSE(climb->TryMount(false)) << "beside it";

	SwimComponent* swim = player->AddComponent<SwimComponent>();
	NPhysicsComponent* physics = player->GetComponent<NPhysicsComponent>();
	spatial->Game_Curr.Position = NVec3(40, 180, 0);
	swim->InitUnderwater();
	EXPECT_TRUE(swim->bSwimming) << "in Yard's water pool";
	EXPECT_FLOAT_EQ(physics->MyConstants.FootSpeed, physics->DefConstants.FootSpeed * 0.5f);
	spatial->Game_Curr.Position = NVec3(84, 180, 0);
	swim->InitUnderwater();
	EXPECT_TRUE(swim->bLineDefToxic) << "in the toxic pool";
	spatial->Game_Curr.Position = NVec3(128, 150, 0);
	swim->InitUnderwater();
	EXPECT_FALSE(swim->bSwimming);
	spatial->Game_Curr.Position = NVec3(128, 168, 0);
	spatial->Init();

	// Room compilation hands the swimming region to the player: a region whose metadata says
	// "Underwater" with "Toxic" true, then one without it.
	ScrollRegion water;
	water.x1 = 1;
	water.y1 = 1;
	NDefFileNode underwater;
	underwater.Name = NHashedString("Underwater", false);
	underwater.SetKeyValue(NHashedString("Toxic", false), "TRUE");
	water.metadata.AddChild(underwater);
	Game()->world.GeneratedRegions.clear();
	Game()->world.GeneratedRegions.push(water);
	ASSERT_TRUE(Game()->rooms.CompileRoom(NPoint(0, 0), false));
	EXPECT_TRUE(swim->bRegionWater) << "an underwater region";
	EXPECT_TRUE(swim->bRegionToxic);
	EXPECT_TRUE(swim->bSwimming);
	Game()->world.GeneratedRegions.Data[0].metadata = NDefFileNode();
	ASSERT_TRUE(Game()->rooms.CompileRoom(NPoint(0, 0), false));
	EXPECT_FALSE(swim->bRegionWater) << "a dry region";
	EXPECT_FALSE(swim->bSwimming);

	NEntity* door = Build("XP_MovesDoor.ndd");
	ASSERT_NE(door, nullptr);
	TeleportComponent* teleport = door->GetComponent<TeleportComponent>();
	ASSERT_NE(teleport, nullptr);
	EXPECT_EQ(teleport->GetTargetRoom(gNullStr), NPoint(1, 0));
	EXPECT_EQ(teleport->GetTargetEntity(gNullStr), NHashedString("Gate"));
	EXPECT_TRUE(teleport->GetWipe(NHashedString("Back")));

	NEntity* crawler = Build("XP_MovesCrawler.ndd");
	ASSERT_NE(crawler, nullptr);
	CrawlComponent* crawl = crawler->GetComponent<CrawlComponent>();
	ASSERT_NE(crawl, nullptr);
	EXPECT_TRUE(crawl->bCrawling) << "snapped onto the floating block";
	EXPECT_NEAR(crawler->GetComponent<NSpatialComponent>()->Game_Curr.Position.y, 44.0f, 0.05f);

	NEntity* shot = Build("XP_MovesShot.ndd");
	ASSERT_NE(shot, nullptr);
	ASSERT_NE(shot->GetComponent<BoundingComponent>(), nullptr);
	EXPECT_TRUE(shot->GetComponent<BoundingComponent>()->CameraBounded);
	const NHandle shotHandle = shot->GetHandle();

	Game()->FixedStep = 1.0f / 60.0f;
	std::set<int> sides;
	for (int i = 0; i < 300; ++i)
	{
		Step();
		sides.insert(crawl->MySide);
	}
	EXPECT_TRUE(crawl->bCrawling) << "still on the block after five seconds";
	EXPECT_EQ(sides.size(), 4u) << "every side of the block";
	EXPECT_EQ(shotHandle.Get(), nullptr) << "the shot left the view and was deleted";
}

// The generated levels' ledge mite, as shipped, over Yard's floating block (columns 4 to 7, rows 6 and 7:
// x 32 to 64, y 48 to 64). Grounded on it as the level's spawning grounds it, it clings at once; dropped
// from well above, it falls as anything does, clings where it lands and then crawls round the block,
// every side of it, facing each side with that side's picture, without falling off.
TEST_F(MovesScene, TheLedgeMiteFallsOntoTheFloatingBlockAndCrawlsRoundIt)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr) << "Yard entered";
	testsupport::TempDir dir;
	{
		const std::string text = "<Spatial><Position><Vector X=\"48\" Y=\"16\" Z=\"0\"/></Position></Spatial>";
		NDefFile def;
		NDefFile::BuildFromXMLText(def, text.data(), static_cast<int>(text.size()));
		ASSERT_TRUE(def.SaveCooked(dir.File("MiteAboveTheBlock.ndd").c_str()));
	}
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString("XK_Ledge Mite.ndd", false));
	defs.push(NHashedString("MiteAboveTheBlock.ndd", false));

	// Set down on the block as the level's spawning does (placed, then grounded by its physics), a mite
	// starts crawling on top of it at once.
	NEntity* spawned = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(spawned, nullptr);
	ASSERT_FALSE(spawned->GetComponent<CrawlComponent>()->bCrawling);
	spawned->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(48.0f, 41.0f, 0.0f);
	spawned->GetComponent<NSpatialComponent>()->Init();
	spawned->GetComponent<NPhysicsComponent>()->TryGround(4.0f, 12.0f);
	EXPECT_TRUE(spawned->GetComponent<CrawlComponent>()->bCrawling) << "grounded, it clings";
	EXPECT_EQ(spawned->GetComponent<CrawlComponent>()->MySide, 1) << "to the top";
	EXPECT_NEAR(spawned->GetComponent<NSpatialComponent>()->Game_Curr.Position.y, 48.0f - 5.0f, 0.05f);
	NEntityFactory::DestroyEntity(spawned);

	NEntity* mite = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(mite, nullptr);
	Game()->DynamicEntities.push(mite);
	CrawlComponent* crawl = mite->GetComponent<CrawlComponent>();
	ASSERT_NE(crawl, nullptr);
	EXPECT_FALSE(crawl->bCrawling) << "nothing to cling to 27 units above the block";
	NSpatialComponent* spatial = mite->GetComponent<NSpatialComponent>();
	NAnimComponent* anim = mite->GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);

	Game()->FixedStep = 1.0f / 60.0f;
	int clungAt = -1;
	std::set<int> sides;
	float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
	for (int i = 0; i < 60 * 7; ++i)
	{
		Step();
		if (clungAt < 0 && crawl->bCrawling)
			clungAt = i;
		if (clungAt < 0)
			continue;
		ASSERT_TRUE(crawl->bCrawling) << "it lost the block at step " << i;
		sides.insert(crawl->MySide);
		static const char* const names[] = {"", "Up", "Right", "Down", "Left"};
		EXPECT_TRUE(anim->IsPlayingSequence(NHashedString(names[crawl->MySide]), false)) << "side " << crawl->MySide;
		const NVec3 p = spatial->Game_Curr.Position;
		top = std::fmin(top, p.y);
		bottom = std::fmax(bottom, p.y);
		left = std::fmin(left, p.x);
		right = std::fmax(right, p.x);
	}
	ASSERT_GE(clungAt, 0) << "it never clung to the block";
	EXPECT_LT(clungAt, 60) << "it landed within a second";
	EXPECT_EQ(sides.size(), 4u) << "every side of the block";
	// Its 10 x 10 box round the 32 x 16 block: centres 5 units off each face.
	EXPECT_NEAR(top, 48.0f - 5.0f, 0.5f);
	EXPECT_NEAR(bottom, 64.0f + 5.0f, 0.5f);
	EXPECT_NEAR(left, 32.0f - 5.0f, 0.5f);
	EXPECT_NEAR(right, 64.0f + 5.0f, 0.5f);
	NStreamMgr::GetInstance()->RemoveSourceFolder(dir.Path().c_str());
}

TEST_F(MovesScene, YardsRoomOfSpikesAndThePlatformBelowIt)
{
	PlayerBase* player = EnterYard(NPoint(2, 0));
	ASSERT_NE(player, nullptr) << "Yard's room (2, 0) entered";
	TavrinWorld& world = Game()->world;
	struct Case
	{
		int Column, Row;
		TavrinTileType Type;
	};
	const Case cases[] = {{5, 22, TT_Crumbling}, {22, 20, TT_HKill}, {27, 22, TT_VKill}};
	for (const Case& c : cases)
		EXPECT_EQ(world.GetCellType(2, 0, c.Column, c.Row, RoomSet_Primary, &world.CurrentRect), c.Type)
		    << c.Column << ", " << c.Row;
	EXPECT_NE(world.GetCellType(2, 0, 12, 22, RoomSet_Primary, &world.CurrentRect), TT_Solid) << "the hole";
	EXPECT_TRUE(world.HasRoom(NPoint(2, 1), RoomSet_Primary)) << "the room below the hole";

	WorldComponent* wc = Game()->GetWorldComponent();
	wc->NextLoc.Room = NPoint(2, 1);
	LoadFlags flags;
	flags.bEarlyBuild = true;
	ASSERT_TRUE(wc->CommitPending(NString("Transition"), flags));
	Game()->rooms.CreatePendingEntities(false);
	NEntity* platform = nullptr;
	for (uint32_t i = 0; i < Game()->DynamicEntities.Count; ++i)
		if (NNameComponent* name = Game()->DynamicEntities.Data[i]->GetComponent<NNameComponent>();
		    name != nullptr && name->MyName == NHashedString("Platform"))
			platform = Game()->DynamicEntities.Data[i];
	ASSERT_NE(platform, nullptr) << "the moving platform of room (2, 1)";
	EXPECT_NE(platform->GetComponent<NBasingComponent>(), nullptr) << "it carries its riders";
	NSpatialComponent* spatial = platform->GetComponent<NSpatialComponent>();
	const NVec3 before = spatial->Game_Curr.Position;
	Game()->FixedStep = 1.0f / 60.0f;
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_GT((spatial->Game_Curr.Position - before).length(), 4.0f) << "it moves";
	EXPECT_LT((spatial->Game_Curr.Position - NVec3(128, 120, 0)).length(), 24.5f) << "round its centre";
}

// Only the game's player changes rooms. A second entity of the player's class, built from the player's
// own definition with a loose definition that places it just past the bottom edge of Yard's room (2, 0)
// (room (2, 1) lies below), falls on past the edge at every step: the room stays, and the entity lives
// on. The game's player set down at the same place falls into room (2, 1), the room's entities going
// with the room it left and the player, none of them, stepping on.
TEST_F(MovesScene, OnlyTheGamesPlayerFallsIntoTheRoomBelow)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr) << "Yard entered";
	WorldComponent* wc = Game()->GetWorldComponent();
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	Game()->rooms.PrimaryRoomLoad(NString("Yard"), NPoint(2, 0), gNullStr, flags);
	ASSERT_EQ(wc->CurLoc.Room, NPoint(2, 0));
	PlayerRoomContext room;
	ASSERT_TRUE(WorldComponent::GetPlayerRoom(room));
	const NVec3 pastTheEdge(104.0f, room.Bottom + 4.0f, 0.0f);

	testsupport::TempDir dir;
	{
		const std::string text = "<Spatial><Position><Vector X=\"" + std::to_string(pastTheEdge.x) + "\" Y=\"" +
		                         std::to_string(pastTheEdge.y) + "\" Z=\"0\"/></Position></Spatial>";
		NDefFile def;
		NDefFile::BuildFromXMLText(def, text.data(), static_cast<int>(text.size()));
		ASSERT_TRUE(def.SaveCooked(dir.File("PlayerPastTheBottomEdge.ndd").c_str()));
	}
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString("XK_Vireo.ndd", false));
	defs.push(NHashedString("PlayerPastTheBottomEdge.ndd", false));
	NEntity* second = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), NGUIDComponent::NoGUID);
	NStreamMgr::GetInstance()->RemoveSourceFolder(dir.Path().c_str());
	ASSERT_NE(second, nullptr);
	Game()->DynamicEntities.push(second);
	ASSERT_TRUE(second->IsA(PlayerBase::StaticGetClassName())) << "an entity of the player's class";
	ASSERT_NE(second, Game()->playerEntity);
	NSpatialComponent* secondSpatial = second->GetComponent<NSpatialComponent>();
	ASSERT_NE(secondSpatial, nullptr);
	ASSERT_GT(secondSpatial->Game_Curr.Position.y, room.Bottom) << "built past the bottom edge";
	const NHandle secondHandle = second->GetHandle();

	Game()->FixedStep = 1.0f / 64.0f;
	for (int i = 0; i < 16 && wc->CurLoc.Room == NPoint(2, 0); ++i)
		Step();
	ASSERT_EQ(wc->CurLoc.Room, NPoint(2, 0)) << "the second entity took the room change";
	EXPECT_FALSE(PlayerBase::IsTransitioning());
	ASSERT_EQ(secondHandle.Get(), second) << "the second entity lives on";
	EXPECT_GT(secondSpatial->Game_Curr.Position.y, pastTheEdge.y) << "it fell on past the edge";

	const NHandle playerHandle = player->GetHandle();
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	spatial->Game_Curr.Position = pastTheEdge;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Init();
	for (int i = 0; i < 16 && wc->CurLoc.Room == NPoint(2, 0); ++i)
		Step();
	EXPECT_EQ(wc->CurLoc.Room, NPoint(2, 1)) << "the game's player falls into the room below";
	EXPECT_EQ(secondHandle.Get(), nullptr) << "the second entity went with the room it was built into";
	EXPECT_EQ(playerHandle.Get(), player) << "the game's player is not one of the room's entities";
}

// The engine's words ("ai", "face") and their logic host, as the game's start-up installs them, while it
// lives: the creatures of the generated levels act by them. The tables and the host are left as found.
class EngineVocabulary
{
public:
	EngineVocabulary()
	    : actions(NDefaultActionCallbacks::RowFillers), queries(NDefaultQueryCallbacks::RowFillers),
	      host(NLogicComponentHost::Installed())
	{
		scenetest::TavrinSceneRig::AddEngineVerbs();
		InstallDefaultVocabulary();
	}
	~EngineVocabulary()
	{
		NDefaultActionCallbacks::RowFillers = actions;
		NDefaultQueryCallbacks::RowFillers = queries;
		// The tables fill themselves again from the fillers on their next use.
		NDefaultActionCallbacks::TagMap.clear();
		NDefaultQueryCallbacks::TagMap.clear();
		NLogicComponentHost::Install(host);
	}
	EngineVocabulary(const EngineVocabulary&) = delete;
	EngineVocabulary& operator=(const EngineVocabulary&) = delete;

private:
	const NUtilVector<NDefaultActionCallbacks::RowFiller> actions;
	const NUtilVector<NDefaultQueryCallbacks::RowFiller> queries;
	NLogicComponentHost* const host;
};

// Under "nogameover" a death starts the level again behind its title card. Each step is one fixed step
// and one rendered frame (the title card counts rendered frames) of 1/64 s.
class NoGameOverScene : public MovesScene
{
protected:
	// Enters Yard at the level's start, room (0, 0), goes on into room and readies the player: "nogameover"
	// on, a held control (at 0) and its box. False when any of it is missing.
	bool EnterRoom(NPoint room)
	{
		player = Cast<Player>(EnterYard());
		if (player == nullptr)
			return false;
		wc = Game()->GetWorldComponent();
		start = wc->CurLoc.Room;
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bForceReload = true;
		Game()->rooms.PrimaryRoomLoad(NString("Yard"), room, gNullStr, flags);
		if (wc->CurLoc.Room != room || start == room)
			return false;
		NGodModeComponent* god = player->GetComponent<NGodModeComponent>();
		if (god == nullptr)
			god = player->AddComponent<NGodModeComponent>();
		god->bNoGameOverEnabled = true;
		controls = Hold(player, "MoveRight");
		spatial = player->GetComponent<NSpatialComponent>();
		physics = player->GetComponent<NPhysicsComponent>();
		NCollisionComponent* collision = player->GetComponent<NCollisionComponent>();
		NCollisionInterface* body = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
		if (spatial == nullptr || physics == nullptr || body == nullptr ||
		    !body->IsA(NCollisionBox::StaticGetClassName()))
			return false;
		half = static_cast<NCollisionBox*>(body)->HalfExtents;
		Game()->FixedStep = Dt;
		return true;
	}
	void Frame()
	{
		Step();
		NSubroutineMgr::GetInstance()->Update(Game()->GameTime, Dt, 4);
	}
	// Steps until the player dies (at most four seconds); the last place it stood on the ground alive.
	bool UntilDeath(NVec3& lastStood)
	{
		for (int i = 0; i < 256 && !player->IsDying(); ++i)
		{
			Frame();
			if (physics->bGrounded && !player->IsDying())
				lastStood = spatial->Game_Curr.Position;
		}
		return player->IsDying();
	}
	// Plays the dying player's fall, the death card, the level's title card and its intro through.
	bool Restart()
	{
		NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
		const NHashedString card(Staging_Death::Name, false);
		for (int i = 0; i < 640 && !subroutines->IsSubroutineRunning(card); ++i)
			Frame();
		if (!subroutines->IsSubroutineRunning(card))
			return false;
		for (int i = 0; i < 640 && PlayerBase::IsStagingHappening(); ++i)
			Frame();
		return !PlayerBase::IsStagingHappening();
	}
	// Whether the player's box reaches into a killing tile past its kill lines, which lie 2 units inside
	// the tile's edges (a box standing on a floor only touches it).
	bool OnKillTiles()
	{
		const NVec3 p = spatial->Game_Curr.Position;
		const int left = static_cast<int>(std::floor((p.x - half.x + 2.0f) / 8.0f));
		const int right = static_cast<int>(std::ceil((p.x + half.x - 2.0f) / 8.0f)) - 1;
		const int top = static_cast<int>(std::floor((p.y - half.y + 2.0f) / 8.0f));
		const int bottom = static_cast<int>(std::ceil((p.y + half.y - 2.0f) / 8.0f)) - 1;
		TavrinWorld& world = Game()->world;
		for (int column = left; column <= right; ++column)
			for (int row = top; row <= bottom; ++row)
			{
				const TavrinTileType type = world.GetCellType(wc->CurLoc.Room.x, wc->CurLoc.Room.y, column, row,
				                                              RoomSet_Primary, &world.CurrentRect);
				if (type == TT_HKill || type == TT_VKill || type == TT_Deadly)
					return true;
			}
		return false;
	}
	// Stands still for that many seconds after a restart: whether the player stays alive.
	bool StaysAlive(float seconds)
	{
		for (int i = 0; i < static_cast<int>(seconds / Dt) && !player->IsDying(); ++i)
			Frame();
		return !player->IsDying();
	}

	static constexpr float Dt = 1.0f / 64.0f;
	Player* player = nullptr;
	WorldComponent* wc = nullptr;
	NPoint start;
	HeldController* controls = nullptr;
	NSpatialComponent* spatial = nullptr;
	NPhysicsComponent* physics = nullptr;
	NVec3 half;
};

// The player stands again where it last stood safely, never where it died: walked into the wall of
// horizontal spikes, it starts a player's width clear of the wall; dropped from there into the pit of
// vertical spikes, it starts there again; dropped into the pit once more before it stood anywhere since,
// it starts at the level's start.
TEST_F(NoGameOverScene, ANoGameOverRestartStandsWhereThePlayerLastStoodSafely)
{
	ASSERT_TRUE(EnterRoom(NPoint(2, 0))) << "Yard's room of spikes entered";

	// Right held into the wall of horizontal spikes (column 22, x 176 to 184).
	controls->Value = 1.0f;
	NVec3 stood(-1.0f, -1.0f, 0.0f);
	ASSERT_TRUE(UntilDeath(stood)) << "the spikes kill the walking player";
	controls->Value = 0.0f;
	ASSERT_GT(stood.x, 0.0f) << "the player walked on the floor first";
	ASSERT_TRUE(Restart()) << "the level starts again";
	EXPECT_FALSE(player->IsDying());
	EXPECT_EQ(wc->CurLoc.Room, NPoint(2, 0));
	const float wall = 176.0f;
	const float clearance = wall - (spatial->Game_Curr.Position.x + half.x);
	EXPECT_GE(clearance, 2.0f * half.x) << "a player's width clear of the wall";
	EXPECT_LT(clearance, 2.0f * half.x + physics->MyConstants.FootSpeed * Dt + 0.01f)
	    << "the last place so clear on its walk";
	EXPECT_NEAR(spatial->Game_Curr.Position.y, stood.y, 0.5f) << "on the floor it walked";
	EXPECT_FALSE(OnKillTiles()) << "not on the spikes";
	EXPECT_TRUE(StaysAlive(2.0f)) << "clear of the wall the restarted player lives";
	const NVec3 beside = spatial->Game_Curr.Position;

	// Dropped over the pit of vertical spikes (columns 26 to 29): it falls in and dies without standing.
	const auto dropIntoThePit = [&]()
	{
		spatial->Game_Curr.Position = NVec3(220.0f, 120.0f, 0.0f);
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Init();
		physics->bGrounded = false;
	};
	dropIntoThePit();
	NVec3 unused(-1.0f, -1.0f, 0.0f);
	ASSERT_TRUE(UntilDeath(unused)) << "the pit kills";
	EXPECT_LT(unused.x, 0.0f) << "it never stood in the pit";
	ASSERT_TRUE(Restart());
	EXPECT_NEAR(spatial->Game_Curr.Position.x, beside.x, 0.01f) << "back beside the wall, not in the pit";
	EXPECT_FALSE(OnKillTiles());

	// Into the pit again as soon as the level has started again: it has stood nowhere since its restart,
	// and starts at the level's start.
	dropIntoThePit();
	ASSERT_TRUE(UntilDeath(unused)) << "the pit kills again";
	EXPECT_LT(unused.x, 0.0f) << "it never stood since the restart";
	ASSERT_TRUE(Restart());
	EXPECT_EQ(wc->CurLoc.Room, start) << "the level's start room";
	EXPECT_FALSE(OnKillTiles());
	EXPECT_TRUE(StaysAlive(2.0f)) << "at the level's start the player lives";
}

// Walked at full pace into a pit of spikes, the player's last steps on the ground are at the pit's edge
// with its box already over the spikes. The restart stands it a player's width clear of the pit, at the
// last place on its walk that was so clear, and standing still there it lives on. Yard's room (4, 0): a
// pit 16 units wide right of the player, as wide as the generated levels' spike strips (a pit of 8 units
// is narrower than the player, who walks over it), and one 32 units wide left of it.
TEST_F(NoGameOverScene, AWalkAtFullPaceIntoAPitRestartsClearOfThePit)
{
	ASSERT_TRUE(EnterRoom(NPoint(4, 0))) << "Yard's room of pits entered";
	const float width = 2.0f * half.x;
	const float pace = physics->MyConstants.FootSpeed;
	ASSERT_GT(pace, 0.0f);
	const struct
	{
		const char* Name;
		const char* Control;
		float PitLeft, PitRight; // x
	} walks[] = {
	    {"the pit 16 units wide, walked into to the right", "MoveRight", 192.0f, 208.0f},
	    {"the pit 32 units wide, walked into to the left", "MoveLeft", 32.0f, 64.0f},
	};
	for (const auto& w : walks)
	{
		const bool rightward = std::string(w.Control) == "MoveRight";
		// The player stands where it entered, then walks into the pit.
		player->PlaceAt(NVec3(128.0f, 160.0f, 0.0f));
		ASSERT_TRUE(StaysAlive(0.5f)) << w.Name;
		controls->Control = NHashedString(w.Control, false);
		controls->Value = 1.0f;
		float paceAtTheEdge = -1.0f;
		NVec3 stood(-1.0f, -1.0f, 0.0f);
		for (int i = 0; i < 256 && !player->IsDying(); ++i)
		{
			Frame();
			const NVec3 p = spatial->Game_Curr.Position;
			const bool overThePit = rightward ? p.x + half.x > w.PitLeft : p.x - half.x < w.PitRight;
			if (overThePit && paceAtTheEdge < 0.0f)
				paceAtTheEdge = std::fabs(spatial->Game_Curr.Velocity.x);
			if (physics->bGrounded && !player->IsDying())
				stood = p;
		}
		controls->Value = 0.0f;
		ASSERT_TRUE(player->IsDying()) << w.Name << ": the walk ends in the pit";
		EXPECT_NEAR(paceAtTheEdge, pace, 0.01f) << w.Name << ": at full pace to the pit's edge";
		EXPECT_GT(spatial->Game_Curr.Position.x, w.PitLeft) << w.Name << ": it died in the pit";
		EXPECT_LT(spatial->Game_Curr.Position.x, w.PitRight) << w.Name << ": it died in the pit";

		ASSERT_TRUE(Restart()) << w.Name << ": the level starts again";
		EXPECT_EQ(wc->CurLoc.Room, NPoint(4, 0)) << w.Name;
		const NVec3 p = spatial->Game_Curr.Position;
		const float clearance = rightward ? w.PitLeft - (p.x + half.x) : (p.x - half.x) - w.PitRight;
		EXPECT_GE(clearance, width) << w.Name << ": a player's width clear of the pit, at x " << p.x
		                            << " (it last stood on the ground at x " << stood.x << ")";
		EXPECT_LT(clearance, width + pace * Dt + 0.01f) << w.Name << ": the last place so clear on its walk";
		EXPECT_NEAR(p.y, 168.0f, 0.5f) << w.Name << ": on the floor";
		EXPECT_FALSE(OnKillTiles()) << w.Name;
		EXPECT_TRUE(StaysAlive(8.0f)) << w.Name << ": standing still it lives on, at x " << p.x;
	}
}

// Where the player stands still a fixed step long, its place is one to start again from when its box
// stands wholly on the floor and no kill surface lies within a player's width of it on either side. Yard's
// room (4, 0) has its pits of spikes (x 32 to 64 and 192 to 208), room (2, 0) a hole without spikes
// (x 96 to 112).
TEST_F(NoGameOverScene, APlaceToStartAgainFromIsAPlayersWidthClearOfKillSurfaces)
{
	ASSERT_TRUE(EnterRoom(NPoint(4, 0))) << "Yard's room of pits entered";
	ASSERT_FLOAT_EQ(half.x, 6.0f) << "the cases are laid out for a box 12 units wide";
	const struct
	{
		NPoint Room;
		float X;
		bool Safe;
		const char* Name;
	} places[] = {
	    {NPoint(4, 0), 128.0f, true, "between the pits, far from both"},
	    {NPoint(4, 0), 174.0f, true, "exactly a player's width left of the 16-unit pit"},
	    {NPoint(4, 0), 174.5f, false, "less than a player's width left of the 16-unit pit"},
	    {NPoint(4, 0), 82.0f, true, "exactly a player's width right of the 32-unit pit"},
	    {NPoint(4, 0), 81.5f, false, "less than a player's width right of the 32-unit pit"},
	    {NPoint(4, 0), 193.0f, false, "the box's left edge on the floor, the rest over the 16-unit pit"},
	    {NPoint(4, 0), 226.0f, true, "exactly a player's width right of the 16-unit pit"},
	    {NPoint(4, 0), 225.5f, false, "less than a player's width right of the 16-unit pit"},
	    {NPoint(2, 0), 118.0f, true, "beside the hole, the box wholly on the floor"},
	    {NPoint(2, 0), 117.5f, false, "the box's edge over the hole"},
	};
	for (const auto& c : places)
	{
		if (wc->CurLoc.Room != c.Room)
		{
			LoadFlags flags;
			flags.bEarlyBuild = true;
			flags.bForceReload = true;
			Game()->rooms.PrimaryRoomLoad(NString("Yard"), c.Room, gNullStr, flags);
			ASSERT_EQ(wc->CurLoc.Room, c.Room) << c.Name;
		}
		NPoint room;
		NVec3 position;
		player->PlaceAt(NVec3(c.X, 160.0f, 0.0f));
		(void)player->TakeSafeSpot(room, position);
		Step();
		ASSERT_NEAR(spatial->Game_Curr.Position.x, c.X, 0.01f) << c.Name << ": it stood still";
		ASSERT_TRUE(physics->bGrounded) << c.Name << ": on the floor";
		EXPECT_EQ(player->TakeSafeSpot(room, position), c.Safe) << c.Name;
	}
}

// Toxic water hurts the player standing still in it, however firm the floor under it: standing in a
// toxic pool is no place to start again from, standing in a plain one is. A player that walked into the
// toxic pool and stood there until it died starts again where it last stood out of it, and lives on
// standing there. Yard's room (0, 0): a plain pool (x 16 to 64) and a toxic pool (x 72 to 104) let a tile
// deep into its floor (top at y 176).
TEST_F(NoGameOverScene, APlayerThatDiedStandingInToxicWaterStartsAgainOutOfIt)
{
	ASSERT_TRUE(EnterRoom(NPoint(1, 0))) << "Yard entered";
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	Game()->rooms.PrimaryRoomLoad(NString("Yard"), NPoint(0, 0), gNullStr, flags);
	ASSERT_EQ(wc->CurLoc.Room, NPoint(0, 0)) << "Yard's room of pools";
	for (int column = 2; column <= 7; ++column)
		ASSERT_EQ(Cell(column, 22), TT_Water);
	for (int column = 9; column <= 12; ++column)
		ASSERT_EQ(Cell(column, 22), TT_Toxic);
	NHealthComponent* health = player->GetComponent<NHealthComponent>();
	SwimComponent* swim = player->GetComponent<SwimComponent>();
	ASSERT_TRUE(health != nullptr && swim != nullptr);
	const float pace = physics->MyConstants.FootSpeed;
	controls->Value = 0.0f;

	const struct
	{
		float X;
		bool Toxic;
		const char* Name;
	} pools[] = {{40.0f, false, "standing in the plain pool"}, {88.0f, true, "standing in the toxic pool"}};
	for (const auto& c : pools)
	{
		NPoint room;
		NVec3 position;
		player->PlaceAt(NVec3(c.X, 176.0f, 0.0f));
		(void)player->TakeSafeSpot(room, position);
		Frame();
		ASSERT_NEAR(spatial->Game_Curr.Position.y, 176.0f, 0.5f) << c.Name << ": on the pool's floor";
		ASSERT_TRUE(physics->bGrounded) << c.Name;
		ASSERT_TRUE(swim->bSwimming) << c.Name;
		EXPECT_EQ(player->TakeSafeSpot(room, position), !c.Toxic) << c.Name;
	}

	// Whole again on the floor right of the toxic pool, then left into it, two hits from death.
	health->Health = health->MaxHealth;
	health->RemInvTime = 0.0f;
	player->PlaceAt(NVec3(128.0f, 168.0f, 0.0f));
	ASSERT_TRUE(StaysAlive(0.5f));
	health->Health = 2.0f;
	controls->Control = NHashedString("MoveLeft", false);
	controls->Value = 1.0f;
	for (int i = 0; i < 128 && spatial->Game_Curr.Position.x > 88.0f; ++i)
		Frame();
	controls->Value = 0.0f;
	ASSERT_TRUE(swim->InToxicWater()) << "in the toxic pool";
	NVec3 stood(-1.0f, -1.0f, 0.0f);
	ASSERT_TRUE(UntilDeath(stood)) << "the toxic water kills the player standing in it";
	ASSERT_NEAR(stood.y, 176.0f, 0.5f) << "it stood in the pool";
	ASSERT_TRUE(Restart()) << "the level starts again";
	EXPECT_EQ(wc->CurLoc.Room, NPoint(0, 0));
	const NVec3 p = spatial->Game_Curr.Position;
	EXPECT_NEAR(p.y, 168.0f, 0.5f) << "on the floor, not in the pool, at x " << p.x;
	EXPECT_GE(p.x - half.x, 104.0f) << "its box wholly right of the pool";
	EXPECT_LT(p.x - half.x, 104.0f + pace * Dt + 0.01f) << "the last place so clear on its walk";
	EXPECT_FALSE(swim->bSwimming);
	EXPECT_TRUE(StaysAlive(4.0f)) << "standing still there it lives on";
}

// A creature that kills the player standing still where a restart stood it would kill it there again at
// every restart, no key pressed: a player that dies at its restart place before it has left it starts at
// the level's start. One that walked on and stood safely elsewhere starts again where it last stood, and
// that place is its restart place in turn. Yard's room (4, 0) between its pits (x 64 to 192), the
// generated levels' rat ("XK_Gutter Rat", 32 units a second) coming at the player, one hit from death.
TEST_F(NoGameOverScene, APlayerKilledAtItsRestartPlaceBeforeItLeftItStartsAtTheLevelsStart)
{
	const EngineVocabulary words;
	ASSERT_TRUE(EnterRoom(NPoint(4, 0))) << "Yard's room of pits entered";
	NHealthComponent* health = player->GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	// A rat set down on the floor 24 units right of the player, walking left at it, the player at 1 health:
	// steps until the player dies (four seconds at most), then takes the rat away.
	const auto killedByARat = [&]()
	{
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString("XK_Gutter Rat.ndd", false));
		NEntity* rat = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), 0xFFFFFFFFu);
		if (rat == nullptr)
			return false;
		const NVec3 p = spatial->Game_Curr.Position;
		NSpatialComponent* at = rat->GetComponent<NSpatialComponent>();
		at->Game_Curr.Position = NVec3(p.x + 24.0f, p.y + half.y - 6.0f, 0.0f);
		at->Init();
		health->Health = 1.0f;
		NVec3 unused;
		const bool died = UntilDeath(unused);
		NEntityFactory::DestroyEntity(rat);
		return died;
	};

	// It stands between the pits; the rat kills it there: it starts again where it stood.
	controls->Value = 0.0f;
	player->PlaceAt(NVec3(128.0f, 160.0f, 0.0f));
	ASSERT_TRUE(StaysAlive(0.5f));
	const NVec3 stood = spatial->Game_Curr.Position;
	ASSERT_TRUE(killedByARat()) << "the rat kills the standing player";
	ASSERT_TRUE(Restart()) << "the level starts again";
	EXPECT_EQ(wc->CurLoc.Room, NPoint(4, 0));
	EXPECT_NEAR(spatial->Game_Curr.Position.x, stood.x, 0.01f) << "where it last stood safely";

	// It walks on, clear of that place, and stands; the rat kills it there: it starts again there.
	controls->Value = 1.0f;
	for (int i = 0; i < 128 && spatial->Game_Curr.Position.x < stood.x + 4.0f * half.x; ++i)
		Frame();
	controls->Value = 0.0f;
	ASSERT_TRUE(StaysAlive(0.5f));
	const NVec3 movedOn = spatial->Game_Curr.Position;
	ASSERT_GE(movedOn.x - stood.x, 4.0f * half.x) << "its box well clear of the place it started again at";
	ASSERT_LE(movedOn.x + 3.0f * half.x, 192.0f) << "a player's width clear of the right pit";
	ASSERT_TRUE(killedByARat()) << "the rat kills the player where it walked to";
	ASSERT_TRUE(Restart());
	EXPECT_EQ(wc->CurLoc.Room, NPoint(4, 0));
	EXPECT_NEAR(spatial->Game_Curr.Position.x, movedOn.x, 0.01f) << "where it walked to and stood safely";

	// It stands still where it started again; the rat kills it there: the level's start, not the rat again.
	ASSERT_TRUE(killedByARat()) << "the rat kills the idle player at its restart place";
	EXPECT_NEAR(spatial->Game_Curr.Position.x, movedOn.x, 0.01f) << "it died where it started again";
	ASSERT_TRUE(Restart());
	EXPECT_EQ(wc->CurLoc.Room, start) << "the level's start room, not room (4, 0) beside the rat";
	EXPECT_FALSE(player->IsDying());
	EXPECT_TRUE(StaysAlive(2.0f)) << "at the level's start the player lives";
}

TEST_F(MovesScene, TheFollowCameraPutsTheMarkerWhereItLooksAcrossYardsTwoCellRegion)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr);
	TavrinGame* game = Game();
	// The stand-in generator makes a region per room: Yard's map region of both rooms is set here.
	ScrollRegion both;
	both.x0 = 0;
	both.y0 = 0;
	both.x1 = 2;
	both.y1 = 1;
	game->world.GeneratedRegions.clear();
	game->world.GeneratedRegions.push(both);
	ASSERT_TRUE(game->rooms.CompileRoom(NPoint(0, 0), false));
	EXPECT_FLOAT_EQ(game->world.CurrentRegionExtent[3], 512.0f) << "the view spans both rooms";
	player->OnRoomLoad(game->rooms.debugStarts, gNullStr);

	Cam2DComponent* camera = player->GetComponent<Cam2DComponent>();
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	NCamera* view = game->spriteCamera;
	ASSERT_NE(camera, nullptr);
	ASSERT_NE(view, nullptr);
	camera->InitCamera();
	EXPECT_FLOAT_EQ(view->Pos.x, 128.0f) << "the player at 128 is inside the region's left view";
	EXPECT_FLOAT_EQ(view->Pos.z, -17.0f);

	// The marker, Yard's lone ledge tile (column 24, row 4: x 192 to 200, y 32 to 40), on its top row of
	// "Clean Frame" (room row y is frame row 32 + y while the view's y is 104): the first pixel right of
	// the left wall unlike the empty cell below the marker's row.
	auto markerAt = [&]() -> int
	{
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
		if (width != 256 || height != 240)
			return -1000;
		auto at = [&](int x, int y) { return frame[static_cast<size_t>(239 - (32 + y)) * 256 + x]; };
		const NColor8 empty = at(150, 50);
		for (int x = 8; x < 256; ++x)
		{
			const NColor8 c = at(x, 32);
			if (c.r != empty.r || c.g != empty.g || c.b != empty.b)
				return x;
		}
		return -1;
	};
	EXPECT_EQ(markerAt(), 192) << "after InitCamera the view is the room's own";

	// A walk of 100 units in 60 frames: the camera follows at the dead zone's edge (16 units behind).
	for (int i = 0; i < 60; ++i)
	{
		spatial->Game_Curr.Position.x += 100.0f / 60.0f;
		spatial->Init();
		camera->Update(1.0f / 60.0f);
	}
	EXPECT_NEAR(spatial->Game_Curr.Position.x, 228.0f, 0.01f);
	EXPECT_NEAR(view->Pos.x, 212.0f, 0.01f);
	EXPECT_FLOAT_EQ(view->Pos.y, 104.0f);
	const int shifted = 192 - static_cast<int>(std::lround(view->Pos.x - 128.0f));
	EXPECT_EQ(markerAt(), shifted) << "the marker moved left by the camera's travel";

	// The player's own rendered-frame pass drives the follow camera: 50 units more in 30 frames.
	for (int i = 0; i < 30; ++i)
	{
		spatial->Game_Curr.Position.x += 50.0f / 30.0f;
		spatial->Init();
		player->Tick_CommitUpdate(1.0f / 60.0f, 4);
	}
	EXPECT_NEAR(view->Pos.x, 262.0f, 0.01f) << "still 16 units behind";
	const int followed = 192 - static_cast<int>(std::lround(view->Pos.x - 128.0f));
	EXPECT_EQ(markerAt(), followed) << "the view followed the walk";
}

// Heath, the fixture's overworld map: entered, it makes the map player, which ignores a direction held
// for its first 0.2 s, whose held "MoveEast" then walks it along the 16-unit grid and which a wall turns
// to face it without a step.
TEST_F(MovesScene, HeathIsAnOverworldWalkedOnItsGrid)
{
	PlayerBase* player = EnterYard(NPoint(0, 0), "Heath");
	ASSERT_NE(player, nullptr) << "Heath entered";
	ASSERT_NE(Cast<MapPlayer>(player), nullptr) << "an overworld map makes the map player";
	ASSERT_NE(player->GetComponent<OverworldComponent>(), nullptr);
	EXPECT_EQ(Cell(0, 0), TT_Solid) << "the wall round the map";
	EXPECT_EQ(Cell(10, 10), TT_Solid) << "the block";
	EXPECT_EQ(Cell(11, 11), TT_Solid);
	EXPECT_NE(Cell(5, 5), TT_Solid);
	EXPECT_TRUE(Game()->world.HasRoom(NPoint(1, 0), RoomSet_Primary)) << "its second room";

	EastController* east = new EastController();
	const NHashedString controller = NControllerComponent::StaticGetClassName();
	player->AdoptComponent(east, controller);
	player->ComponentMap[controller] = east;
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	NAnimComponent* anim = player->GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);
	Game()->FixedStep = 1.0f / 64.0f;

	// Held from the entry on, the direction is ignored for 0.2 s: twelve steps of 1/64 s stand still
	// (the thirteenth too, as the delay is tested before it falls); by the sixteenth the walk has begun.
	const NVec3 entered = spatial->Game_Curr.Position;
	east->East = 1.0f;
	for (int i = 0; i < 12; ++i)
		Step();
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Position.x, entered.x) << "input in the first 0.2 s is ignored";
	for (int i = 0; i < 4; ++i)
		Step();
	EXPECT_GT(spatial->Game_Curr.Position.x, entered.x) << "after 0.2 s the held direction walks";
	east->East = 0.0f;
	for (int i = 0; i < 32; ++i)
		Step();

	const struct
	{
		float X, Y;
		bool West;     // "MoveWest" held, else "MoveEast"
		float Reached; // x after a second of the direction and a second at rest
		const char* Facing;
		const char* Name;
	} walks[] = {
	    {40.0f, 40.0f, false, 104.0f, "East", "64 units a second, to rest on a grid point"},
	    {72.0f, 88.0f, false, 72.0f, "East", "the block east of (72, 88): no step"},
	    {104.0f, 88.0f, true, 104.0f, "West", "the block west of (104, 88): turned to it without a step"},
	};
	for (const auto& w : walks)
	{
		spatial->Game_Curr.Position = NVec3(w.X, w.Y, 0.0f);
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Init();
		east->East = east->West = 0.0f;
		for (int i = 0; i < 16; ++i)
			Step();
		(w.West ? east->West : east->East) = 1.0f;
		for (int i = 0; i < 64; ++i)
			Step();
		east->East = east->West = 0.0f;
		for (int i = 0; i < 64; ++i)
			Step();
		EXPECT_NEAR(spatial->Game_Curr.Position.x, w.Reached, 0.01f) << w.Name;
		EXPECT_NEAR(spatial->Game_Curr.Position.y, w.Y, 0.01f) << w.Name;
		EXPECT_TRUE(anim->IsPlayingSequence(NHashedString(w.Facing, false), false)) << w.Name;
		const char* other = w.West ? "East" : "West";
		EXPECT_FALSE(anim->IsPlayingSequence(NHashedString(other, false), false)) << w.Name;
	}
}

// Heath's one scroll region spans both its rooms: walked east from its first room across the region's
// middle, the map player takes the view with it, each rendered frame's pass of the tick manager moving
// the follow camera as it does on side-view maps.
TEST_F(MovesScene, HeathsViewFollowsTheMapPlayerAcrossItsTwoRoomRegion)
{
	PlayerBase* player = EnterYard(NPoint(0, 0), "Heath");
	ASSERT_NE(Cast<MapPlayer>(player), nullptr) << "Heath entered";
	EastController* east = new EastController();
	const NHashedString controller = NControllerComponent::StaticGetClassName();
	player->AdoptComponent(east, controller);
	player->ComponentMap[controller] = east;
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	NCamera* view = Game()->spriteCamera;
	ASSERT_NE(view, nullptr);
	EXPECT_FLOAT_EQ(Game()->world.CurrentRegionExtent[3], 512.0f) << "the region spans both rooms";
	EXPECT_FLOAT_EQ(view->Pos.x, 128.0f) << "the view starts on the first room";

	// Held "MoveEast" walks 64 units a second once the entry's 0.2 s are over; the view follows 16 units
	// behind (the dead zone's half width) until it meets the region's right edge, 512 - 128.
	Game()->FixedStep = 1.0f / 64.0f;
	east->East = 1.0f;
	bool pastMiddle = false;
	for (int i = 0; i < 64 * 5; ++i)
	{
		Step();
		NTickableManager::GetInstance()->Tick(Game()->FixedStep, 4);
		const float x = spatial->Game_Curr.Position.x;
		if (!pastMiddle && x > 256.0f + 16.0f)
		{
			pastMiddle = true;
			EXPECT_NEAR(view->Pos.x, x - 16.0f, 0.01f) << "past the region's middle, at x " << x;
		}
	}
	EXPECT_TRUE(pastMiddle) << "the walk crossed the region's middle";
	EXPECT_GT(spatial->Game_Curr.Position.x, 400.0f) << "the walk went on in the second room";
	EXPECT_FLOAT_EQ(view->Pos.x, 384.0f) << "the view stops at the region's right edge";
	EXPECT_FLOAT_EQ(view->Pos.y, 104.0f) << "an east walk leaves the view's height alone";
	EXPECT_EQ(Game()->GetWorldComponent()->CurLoc.Room, NPoint(0, 0)) << "no room transition inside a region";
}

// Where the quick start puts the player in Yard's room (0, 0) it stands at the door "Porch", whose
// sprite hides it: held "CrouchOnly" crouches it there as it does away from the door.
TEST_F(MovesScene, ThePlayerCrouchesAtTheDoorAsAwayFromIt)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr) << "Yard entered";
	HeldController* controls = Hold(player, "CrouchOnly");
	NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
	CrouchComponent* crouch = player->GetComponent<CrouchComponent>();
	NAnimComponent* anim = player->GetComponent<NAnimComponent>();
	ASSERT_NE(crouch, nullptr);
	ASSERT_NE(anim, nullptr);
	Game()->FixedStep = 1.0f / 64.0f;
	for (float x : {128.0f, 200.0f})
	{
		spatial->Game_Curr.Position = NVec3(x, 160.0f, 0.0f);
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Init();
		controls->Value = 0.0f;
		for (int i = 0; i < 64; ++i)
			Step();
		EXPECT_NEAR(spatial->Game_Curr.Position.y, 168.0f, 0.05f) << "on the floor at x " << x;
		controls->Value = 1.0f;
		for (int i = 0; i < 8; ++i)
			Step();
		EXPECT_EQ(crouch->Posture, 1) << "at x " << x;
		EXPECT_TRUE(anim->IsPlayingSequence(NHashedString("Crouch", false), false)) << "at x " << x;
		EXPECT_NEAR(spatial->Game_Curr.Position.x, x, 0.01f) << "no step while crouched";
		controls->Value = 0.0f;
		for (int i = 0; i < 8; ++i)
			Step();
		EXPECT_EQ(crouch->Posture, 0) << "let go, at x " << x;
	}
}

// The door "Porch" stands at z 1, the player at z 0: where the player stands at the door, the player's
// picture is drawn whole over the door's, whichever of the two the sprite group draws last (a door
// rebuilt by a room load may land on either side of the player) and after earlier frames have drawn
// the HUD's depth reset, whose depth test passes always. Each frame is read with both shown and with
// each alone.
TEST_F(MovesScene, ThePlayerAtTheDoorIsDrawnInFrontOfIt)
{
	PlayerBase* player = EnterYard();
	ASSERT_NE(player, nullptr) << "Yard entered";
	NEntity* door = nullptr;
	for (uint32_t i = 0; i < Game()->DynamicEntities.Count; ++i)
		if (NNameComponent* name = Game()->DynamicEntities.Data[i]->GetComponent<NNameComponent>();
		    name != nullptr && name->MyName == NHashedString("Porch"))
			door = Game()->DynamicEntities.Data[i];
	ASSERT_NE(door, nullptr) << "the door \"Porch\" of room (0, 0)";
	Game()->FixedStep = 1.0f / 60.0f;
	for (int i = 0; i < 30; ++i)
		Step();
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	NSpatialComponent* doorPlace = door->GetComponent<NSpatialComponent>();
	ASSERT_NE(doorPlace, nullptr);
	EXPECT_NEAR(body->Game_Curr.Position.x, doorPlace->Game_Curr.Position.x, 0.5f) << "the player at the door";
	EXPECT_FLOAT_EQ(doorPlace->Game_Curr.Position.z, 1.0f) << "the door's z from its definition";
	EXPECT_FLOAT_EQ(body->Game_Curr.Position.z, 0.0f) << "the player's z";
	// The drawn places are the ones the steps reached.
	body->Interpolate(1.0f);
	doorPlace->Interpolate(1.0f);

	NRenderableComponent* playerShown = player->GetComponent<NRenderableComponent>();
	NRenderableComponent* doorShown = door->GetComponent<NRenderableComponent>();
	ASSERT_NE(playerShown, nullptr);
	ASSERT_NE(doorShown, nullptr);
	NRenderableInterface* playerSprite = playerShown->GetRenderableByName(gNullStr);
	NRenderableInterface* doorSprite = doorShown->GetRenderableByName(gNullStr);
	NRenderGroup* sprites = NRenderer::GetInstance()->GetRenderGroup(NHashedString("World Sprites Group"));
	ASSERT_NE(sprites, nullptr);
	auto held = [&](NRenderableInterface* sprite) {
		return std::count(sprites->Renderables.Data, sprites->Renderables.Data + sprites->Renderables.Count, sprite) ==
		       1;
	};
	ASSERT_TRUE(held(playerSprite)) << "the player's sprite is drawn with the sprites";
	ASSERT_TRUE(held(doorSprite)) << "the door's sprite is drawn with the sprites";

	auto frame = [&](bool playerVisible, bool doorVisible)
	{
		playerShown->SetVisibility(playerVisible);
		doorShown->SetVisibility(doorVisible);
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		std::vector<NColor8> pixels = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
		EXPECT_EQ(width * height, 256 * 240);
		return pixels;
	};
	auto same = [](NColor8 a, NColor8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
	const bool sorting = sprites->bSorting;
	sprites->bSorting = false;
	for (const bool doorLast : {false, true})
	{
		// The group draws in its list's order while it does not sort.
		sprites->Renderables.eraseElement(playerSprite);
		sprites->Renderables.eraseElement(doorSprite);
		sprites->Renderables.push(doorLast ? playerSprite : doorSprite);
		sprites->Renderables.push(doorLast ? doorSprite : playerSprite);
		const std::vector<NColor8> neither = frame(false, false);
		const std::vector<NColor8> playerAlone = frame(true, false);
		const std::vector<NColor8> doorAlone = frame(false, true);
		const std::vector<NColor8> both = frame(true, true);
		ASSERT_EQ(both.size(), neither.size());
		int shared = 0, covered = 0;
		for (size_t i = 0; i < both.size(); ++i)
		{
			if (same(playerAlone[i], neither[i]) || same(doorAlone[i], neither[i]))
				continue;
			++shared;
			if (!same(both[i], playerAlone[i]))
				++covered;
		}
		const char* order = doorLast ? "the door drawn last" : "the player drawn last";
		EXPECT_GT(shared, 50) << order << ": the two pictures overlap";
		EXPECT_EQ(covered, 0) << order << ": pixels of the player the door covers, of the " << shared << " they share";
	}
	sprites->bSorting = sorting;
}

// One change of a "Gameplay" control in a run: at the run's step, the control takes the value.
struct RunInput
{
	int32_t Tick;
	const char* Control;
	float Value;
};

// Attract runs through the console's "attract record", "stop" and "play" on Yard, the game's controls
// made, saves and recordings in a per-user folder of the test's own. A recording's input is given by
// the recorder itself from the run's first step, as keys held through the X server would give it.
class AttractScene : public MovesScene
{
protected:
	void SetUp() override
	{
		MovesScene::SetUp();
		if (Rig != nullptr)
			Game()->CreateControls();
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Game()->SetDoLogging(false);
		MovesScene::TearDown();
		NInputRecorder::DestroyInstance();
		NControlConfig::DestroyInstance();
		NLogger::DestroyInstance();
	}
	// Enters Yard at 64 steps a second, recording at the same rate; settled first when asked (a second
	// of steps: the quick start's fall is over).
	bool EnterYardAt64(bool settle)
	{
		if (EnterYard() == nullptr)
			return false;
		Game()->FixedStep = Step64;
		Game()->RecordingStep = Step64;
		for (int i = 0; settle && i < 64; ++i)
			Step();
		return true;
	}
	static void Attract(const char* verb, const char* name)
	{
		std::string words[3] = {"attract", verb, name};
		NUtilVector<char*> line;
		for (std::string& word : words)
			line.push(word.data());
		TavrinCommands::CC_Attract(line, nullptr);
	}
	// One frame of the main loop while a run records or plays: the recorder's step (0 during a
	// playback's lead-in), else the game's.
	void RunStep()
	{
		const NInputRecorder* recorder = NInputRecorder::GetInstance();
		Game()->FixedStep = recorder->Mode != NInputRecorder::Mode_Idle ? recorder->GetFixedDeltaTime() : Step64;
		Step();
	}
	// Steps until the recorder has applied the run's last change; the player's place and velocity then.
	void RunToEnd(NVec3& at, NVec3& velocity)
	{
		const NInputRecorder* recorder = NInputRecorder::GetInstance();
		for (int i = 0; i < 1000 && recorder->bEventsPending; ++i)
			RunStep();
		EXPECT_FALSE(recorder->bEventsPending) << "the run came to its last change";
		const NSpatialComponent* spatial = Game()->playerEntity->GetComponent<NSpatialComponent>();
		at = spatial->Game_Curr.Position;
		velocity = spatial->Game_Curr.Velocity;
	}
	// "attract record name", the run's input, "attract stop name": the save and the recording as the
	// console writes them. at and velocity: the player's at the run's last change.
	void Record(const char* name, const std::vector<RunInput>& inputs, NVec3& at, NVec3& velocity)
	{
		Attract("record", name);
		NInputRecorder* recorder = NInputRecorder::GetInstance();
		NControlConfig* config = NControlConfig::GetInstance();
		const NHashedString gameplay("Gameplay", false);
		NUtilVector<RecEvent> events;
		for (const RunInput& input : inputs)
		{
			RecEvent event;
			event.tick = input.Tick;
			event.value = input.Value;
			for (uint32_t i = 0; i < recorder->Channels.Count; ++i)
				if (recorder->Channels.Data[i].group == config->FindGroupIndex(gameplay) &&
				    recorder->Channels.Data[i].control ==
				        config->FindControlIndex(gameplay, NHashedString(input.Control, false)))
					event.channel = static_cast<int32_t>(i);
			events.push(event);
		}
		// The recorder gives the input from the run's first step: no lead-in.
		recorder->TogglePlayback();
		recorder->LeadIn = 0;
		recorder->Events = events;
		RunToEnd(at, velocity);
		recorder->StopRecordingPlayback();
		EXPECT_TRUE(recorder->SaveToDisk(RecordingPath(name).c_str()));
	}
	// "attract play name" to the run's last change.
	void Play(const char* name, NVec3& at, NVec3& velocity)
	{
		Attract("play", name);
		RunToEnd(at, velocity);
	}

	// The recording of a demo name, where the console writes and reads it.
	static std::string RecordingPath(const char* name)
	{
		const std::string relative = std::string("TEMP_Attract\\attr_") + name + ".nir";
		const NString path = GetGameDataPath(NString(relative.c_str()), PATH_TARGET_FILE);
		return path.getString() != nullptr ? path.getString() : "";
	}
	// The profile the console's "attract" takes: the last one the store lists.
	static NPlayerProfile DemoProfile()
	{
		NUtilVector<NPlayerProfile> profiles;
		NSerialResource::GetInstance()->GetProfiles(profiles);
		return profiles.Count > 0 ? profiles.Data[profiles.Count - 1] : NPlayerProfile();
	}
	// The demo save "ATTR_<name>" of that profile, and its file.
	static NSavedGame DemoSave(const char* name)
	{
		const std::string save = std::string("ATTR_") + name;
		return NSerialResource::GetInstance()->GetSavedGame(DemoProfile(), NHashedString(save.c_str()));
	}
	static std::string DemoSavePath(const char* name)
	{
		char path[NFILEIO_PATH_SIZE];
		if (!NSerialResource::GetInstance()->FillOutNSDFilename(path, DemoProfile(), DemoSave(name), false))
			return "";
		return path;
	}
	// "attract record name" and "attract stop name" with no step between: the demo's save and its
	// recording of no events, as the console writes them.
	static void WriteDemo(const char* name)
	{
		Attract("record", name);
		Attract("stop", name);
	}
	// The recorder's mode, channels, steps and events on one line.
	static std::string RecorderState()
	{
		const NInputRecorder* recorder = NInputRecorder::GetInstance();
		std::string text = "mode " + std::to_string(recorder->Mode) + "; " + std::to_string(recorder->Channels.Count) +
		                   " channels; fixed step " + std::to_string(recorder->FixedStep) + "; tick " +
		                   std::to_string(recorder->CurrentTick) + "; lead-in " + std::to_string(recorder->LeadIn) +
		                   "; events";
		for (uint32_t i = 0; i < recorder->Events.Count; ++i)
		{
			const RecEvent& event = recorder->Events.Data[i];
			text += " " + std::to_string(event.channel) + "@" + std::to_string(event.tick) + "=" +
			        std::to_string(event.value);
		}
		return text;
	}
	// From here on the log is on and its "Dev Error: " lines are kept in DevErrors(); the console's
	// lines are cleared.
	void CaptureMessages()
	{
		NLogger::DestroyInstance();
		DevErrors().clear();
		NLogger::GetInstance()->SetConsoleFilter(
		    [](const char* line)
		    {
			    if (std::strstr(line, "Dev Error: ") != nullptr)
				    DevErrors().push_back(line);
			    return false;
		    });
		Game()->SetDoLogging(true);
		ClearMessages();
	}
	void ClearMessages()
	{
		DevErrors().clear();
		std::memset(Game()->Console.OutputLines, 0, sizeof(Game()->Console.OutputLines));
	}
	static std::vector<std::string>& DevErrors()
	{
		static std::vector<std::string> lines;
		return lines;
	}
	// The Dev Error lines that hold text, one a line.
	static std::string DevErrorsWith(const char* text)
	{
		std::string lines;
		for (const std::string& line : DevErrors())
			if (line.find(text) != std::string::npos)
				lines += line + "\n";
		return lines;
	}
	static size_t LineCount(const std::string& lines)
	{
		return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
	}
	// The console's last line.
	std::string Said() const
	{
		std::string said;
		for (const auto& line : Game()->Console.OutputLines)
			if (line[0] != '\0')
				said = line;
		return said;
	}

	static constexpr float Step64 = 1.0f / 64.0f;
	testsupport::TempDataHome Home;
};

// A run recorded after a playback (whose load built the player anew) from Yard's water pool plays
// back to its own end: the load lets the player swim at once, as it swam when the run was recorded.
// Each run ends with its jump released in the air, where the height tells.
TEST_F(AttractScene, AJumpRecordedInTheWaterAfterAPlaybackReplaysToTheSameHeight)
{
	ASSERT_TRUE(EnterYardAt64(true));
	NVec3 recordedAt, recordedVelocity, playedAt, playedVelocity;

	// A jump in place and its playback, which loads the run's save.
	const std::vector<RunInput> jump = {{0, "Jump", 1.0f}, {10, "Jump", 0.0f}};
	Record("jump", jump, recordedAt, recordedVelocity);
	Play("jump", playedAt, playedVelocity);
	EXPECT_NEAR(playedAt.y, recordedAt.y, 0.01f) << "a jump on the floor";
	EXPECT_NEAR(playedVelocity.y, recordedVelocity.y, 0.01f) << "a jump on the floor";
	ASSERT_LT(playedAt.y, 160.0f) << "the run ends in the air";

	// Standing in the water pool, swimming: a jump out of it with a step right.
	for (int i = 0; i < 128; ++i)
		Step();
	NSpatialComponent* body = Game()->playerEntity->GetComponent<NSpatialComponent>();
	body->Game_Curr.Position = NVec3(40.0f, 176.0f, 0.0f);
	body->Game_Curr.Velocity = NVec3();
	body->Init();
	SwimComponent* swim = Game()->playerEntity->GetComponent<SwimComponent>();
	ASSERT_NE(swim, nullptr);
	swim->InitUnderwater();
	for (int i = 0; i < 64; ++i)
		Step();
	ASSERT_TRUE(swim->bSwimming) << "in Yard's water pool";
	const std::vector<RunInput> water = {{0, "Jump", 1.0f}, {0, "MoveRight", 1.0f}, {16, "Jump", 0.0f}};
	Record("water", water, recordedAt, recordedVelocity);
	Play("water", playedAt, playedVelocity);
	swim = Game()->playerEntity->GetComponent<SwimComponent>();
	EXPECT_NEAR(playedAt.x, recordedAt.x, 0.01f) << "from the water pool";
	EXPECT_NEAR(playedAt.y, recordedAt.y, 0.01f) << "from the water pool";
	EXPECT_NEAR(playedVelocity.y, recordedVelocity.y, 0.01f) << "from the water pool";
}

// Yard's toxic pool is one tile deep: a player who walked in stands with its feet in it and the middle
// of its box above it, swimming since its feet crossed the surface. A run recorded there (after the
// playback of the walk, whose load built the player anew) swims from the load on and replays its jump.
TEST_F(AttractScene, AJumpRecordedStandingInAShallowPoolReplaysToTheSameHeight)
{
	ASSERT_TRUE(EnterYardAt64(true));
	NVec3 recordedAt, recordedVelocity, playedAt, playedVelocity;
	const std::vector<RunInput> walk = {{0, "MoveLeft", 1.0f}, {60, "MoveLeft", 0.0f}};
	Record("walk", walk, recordedAt, recordedVelocity);
	Play("walk", playedAt, playedVelocity);
	for (int i = 0; i < 64; ++i)
		Step();
	const NSpatialComponent* body = Game()->playerEntity->GetComponent<NSpatialComponent>();
	const SwimComponent* swim = Game()->playerEntity->GetComponent<SwimComponent>();
	ASSERT_NE(swim, nullptr);
	ASSERT_EQ(Cell(static_cast<int>(body->Game_Curr.Position.x / 8.0f), 22), TT_Toxic) << "in the toxic pool";
	ASSERT_EQ(Cell(static_cast<int>(body->Game_Curr.Position.x / 8.0f), 21), TT_None) << "a tile deep";
	ASSERT_TRUE(swim->bSwimming);

	const std::vector<RunInput> jump = {{0, "Jump", 1.0f}, {10, "Jump", 0.0f}};
	Record("pool", jump, recordedAt, recordedVelocity);
	Play("pool", playedAt, playedVelocity);
	EXPECT_NEAR(playedAt.x, recordedAt.x, 0.01f);
	EXPECT_NEAR(playedAt.y, recordedAt.y, 0.01f);
	EXPECT_NEAR(playedVelocity.y, recordedVelocity.y, 0.01f);
}

// A run whose recording starts while the player is still in the air (on a slow machine a recording can
// start before a fall or a jump has ended): its save holds the motion, and the playback goes on falling
// or rising, jumps and lands as the recording did. Each run presses a jump in the air and lets it go
// there; a jump pressed just before the recording started is taken on the landing in both.
TEST_F(AttractScene, ARunRecordedInTheAirReplaysItsFallAndItsJump)
{
	ASSERT_TRUE(EnterYardAt64(false));
	struct Start
	{
		const char* Name;
		float Height;  // placed this far above the floor
		float Rise;    // with this upward speed
		int Steps;     // steps before the recording starts
		bool Buffered; // a jump pressed just before, waiting for the landing
	};
	const Start starts[] = {{"falling", 40.0f, 0.0f, 4, false},
	                        {"rising", 0.0f, 150.0f, 3, false},
	                        {"past the top", 0.0f, 150.0f, 14, false},
	                        {"about to land", 2.0f, 0.0f, 1, true}};
	for (const Start& start : starts)
	{
		for (int i = 0; i < 64; ++i)
			Step();
		NSpatialComponent* body = Game()->playerEntity->GetComponent<NSpatialComponent>();
		NPhysicsComponent* physics = Game()->playerEntity->GetComponent<NPhysicsComponent>();
		ASSERT_TRUE(physics->bGrounded) << start.Name;
		body->Game_Curr.Position.y -= start.Height;
		body->Game_Curr.Velocity = NVec3(0.0f, -start.Rise, 0.0f);
		body->Init();
		physics->bGrounded = false;
		for (int i = 0; i < start.Steps; ++i)
			Step();
		ASSERT_FALSE(physics->bGrounded) << start.Name << ": the recording starts in the air";
		if (start.Buffered)
			physics->SetGracePeriod(GP_JumpBuffer, 0.1f);
		const std::vector<RunInput> run = start.Buffered ? std::vector<RunInput>{{8, "MoveRight", 1.0f}}
		                                                 : std::vector<RunInput>{{2, "Jump", 1.0f}, {8, "Jump", 0.0f}};
		NVec3 recordedAt, recordedVelocity, playedAt, playedVelocity;
		Record(start.Name, run, recordedAt, recordedVelocity);
		Play(start.Name, playedAt, playedVelocity);
		EXPECT_NEAR(playedAt.x, recordedAt.x, 0.01f) << start.Name;
		EXPECT_NEAR(playedAt.y, recordedAt.y, 0.01f) << start.Name;
		EXPECT_NEAR(playedVelocity.y, recordedVelocity.y, 0.01f) << start.Name;
		if (start.Buffered)
		{
			EXPECT_LT(recordedVelocity.y, 0.0f) << "the waiting jump was taken on the landing";
		}
	}
}

// "attract play" looks at the demo before it changes anything: without the demo's save, with a file at
// the save's place that is no save, without the demo's recording, and with a recording cut in its
// header, it says why on the console and in one "Dev Error: " line, and the run goes on as it was: its
// player where it stood in its room, and the recorder (a recording under way, holding events) as it
// was. A recording of no events is whole ("no change of input"): its demo plays.
TEST_F(AttractScene, APlayThatCannotStartChangesNothingAndSaysWhy)
{
	ASSERT_TRUE(EnterYardAt64(true));
	CaptureMessages();
	const struct
	{
		const char* Name;
		const char* Demo;
		// Leaves the demo's save and recording as the row has them.
		void (*Make)(const char* demo);
		// What the console line and the Dev Error line name.
		const char* Says;
	} rows[] = {
	    {"no demo save", "nosave",
	     [](const char* demo)
	     {
		     WriteDemo(demo);
		     NSerialResource::GetInstance()->Delete(DemoProfile(), DemoSave(demo));
	     },
	     "no save \"ATTR_nosave\""},
	    {"a file at the demo save's place that is no save", "garbage",
	     [](const char* demo)
	     {
		     WriteDemo(demo);
		     std::ofstream(DemoSavePath(demo), std::ios::binary | std::ios::trunc) << "\x13\x37 not a save \xff\xfe";
	     },
	     "\"ATTR_garbage\" is unreadable"},
	    {"no recording", "norecording",
	     [](const char* demo)
	     {
		     WriteDemo(demo);
		     ASSERT_EQ(std::remove(RecordingPath(demo).c_str()), 0) << "the recording is gone";
	     },
	     "attr_norecording.nir"},
	    {"a recording cut in its header", "cut",
	     [](const char* demo)
	     {
		     WriteDemo(demo);
		     // The magic, the versions and half of the fixed step.
		     const std::string whole = testsupport::ReadFile(RecordingPath(demo));
		     ASSERT_EQ(whole.size(), 16u) << "a recording of no events is its header alone";
		     std::ofstream(RecordingPath(demo), std::ios::binary | std::ios::trunc) << whole.substr(0, 10);
	     },
	     "attr_cut.nir"},
	};
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	for (const auto& row : rows)
	{
		SCOPED_TRACE(row.Name);
		row.Make(row.Demo);
		// A recording under way, holding events, as the play finds it.
		Attract("record", "held");
		for (const int32_t tick : {0, 5})
		{
			RecEvent event;
			event.channel = 1;
			event.tick = tick;
			event.value = tick == 0 ? 1.0f : 0.0f;
			recorder->Events.push(event);
		}
		recorder->CurrentTick = 7;
		const std::string recorderBefore = RecorderState();
		NEntity* const player = Game()->playerEntity;
		ASSERT_NE(player, nullptr) << row.Name;
		const std::string where = Game()->replays.DescribePlayerState().getString();
		const uint32_t entities = Game()->DynamicEntities.Count;
		ClearMessages();
		Attract("play", row.Demo);

		EXPECT_EQ(Game()->replays.DescribePlayerState().getString(), where)
		    << row.Name << ": the player where it stood, in its room";
		EXPECT_EQ(Game()->DynamicEntities.Count, entities) << row.Name << ": the room's entities";
		EXPECT_EQ(RecorderState(), recorderBefore) << row.Name << ": the recorder as it was";
		const std::string said = Said();
		EXPECT_EQ(said.rfind("attract play: ", 0), 0u) << row.Name << ": the console says why: " << said;
		EXPECT_NE(said.find(row.Says), std::string::npos) << row.Name << ": the console names it: " << said;
		const std::string logged = DevErrorsWith("");
		EXPECT_EQ(LineCount(logged), 1u) << row.Name << ": one Dev Error line: " << logged;
		EXPECT_NE(logged.find("attract play: "), std::string::npos) << row.Name << ": the log says why: " << logged;
		EXPECT_NE(logged.find(row.Says), std::string::npos) << row.Name << ": the log names it: " << logged;
		// The rows after this one need the run.
		ASSERT_EQ(Game()->playerEntity, player) << row.Name << ": the run's player";
		recorder->Clear();
	}

	WriteDemo("still");
	ClearMessages();
	Attract("play", "still");
	EXPECT_EQ(recorder->Mode, NInputRecorder::Mode_Playing) << "a recording of no events plays";
	EXPECT_EQ(recorder->Events.Count, 0u) << "a recording of no events";
	EXPECT_EQ(DevErrors().size(), 0u) << "a recording of no events: no Dev Error line";
	EXPECT_NE(Game()->playerEntity, nullptr) << "a recording of no events: the demo's player is built";
}

// "attract record" whose demo save cannot be written (a folder stands where the save's file goes)
// records nothing: a recording without its save could never be played. The recorder is left as it was
// (idle, holding the run played before), the console and one "Dev Error: " line of the command's own
// say why (the store's line about the file is its own), and a "stop" after it writes no recording.
TEST_F(AttractScene, ARecordWhoseDemoSaveCannotBeWrittenRecordsNothingAndSaysWhy)
{
	ASSERT_TRUE(EnterYardAt64(true));
	NVec3 at, velocity;
	Record("jump", {{0, "Jump", 1.0f}, {10, "Jump", 0.0f}}, at, velocity);
	CaptureMessages();
	const std::string save = DemoSavePath("blocked");
	ASSERT_FALSE(save.empty()) << "the demo save's path";
	std::filesystem::create_directories(save + "/in the way");
	ASSERT_EQ(NInputRecorder::GetInstance()->Events.Count, 2u) << "the recorder holds the run played before";
	const std::string recorderBefore = RecorderState();

	Attract("record", "blocked");
	EXPECT_EQ(RecorderState(), recorderBefore) << "a record without its save: the recorder as it was";
	const std::string said = Said();
	EXPECT_EQ(said.rfind("attract record: ", 0), 0u) << "a record without its save: the console says why: " << said;
	EXPECT_NE(said.find("ATTR_blocked"), std::string::npos) << "a record without its save: the console names it";
	const std::string logged = DevErrorsWith("attract record: ");
	EXPECT_EQ(LineCount(logged), 1u) << "a record without its save: one Dev Error line of its own: " << logged;
	EXPECT_NE(logged.find("ATTR_blocked"), std::string::npos) << "a record without its save: the log names it";

	Attract("stop", "blocked");
	EXPECT_FALSE(testsupport::Exists(RecordingPath("blocked"))) << "a stop after it: no recording without its save";
	EXPECT_EQ(RecorderState(), recorderBefore) << "a stop after it: the recorder as it was";
}

// A run that ends while a playback the console started still runs (its events all applied: nothing of
// the playback turns it off), by Quit to Title from the pause menu or by the run's end back to the
// title, ends the playback with it: the recorder is idle, and in the next run the player walks right
// while Right is held, where a playback left running would write its channels over the keys every step.
TEST_F(AttractScene, AConsolePlaybackEndsWithItsRun)
{
	const struct
	{
		const char* Name;
		void (*End)();
	} ends[] = {
	    {"Quit to Title from the pause menu", [] { NDefaultPauseMenu::OnConfirmedReset(nullptr); }},
	    {"the run's end back to the title", [] { RunEnd::ReturnToTitle(); }},
	};
	ASSERT_TRUE(EnterYardAt64(true));
	// The program's keys: Right walks right.
	NControlConfig::GetInstance()->ResetToDefaults();
	NInputHandler* input = NInputHandler::GetInstance();
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	float now = 0.0f;
	for (const auto& end : ends)
	{
		SCOPED_TRACE(end.Name);
		NVec3 at, velocity;
		Record("walk", {{0, "MoveLeft", 1.0f}, {30, "MoveLeft", 0.0f}}, at, velocity);
		Play("walk", at, velocity);
		ASSERT_EQ(recorder->Mode, NInputRecorder::Mode_Playing) << end.Name << ": the playback runs on past its end";

		end.End();
		EXPECT_EQ(recorder->Mode, NInputRecorder::Mode_Idle) << end.Name << ": the playback ended with the run";

		// The title opens as the program's frames open it; the next run starts from it with the menus shut.
		for (int i = 0; i < 50 && !(menus->IsTitleScreenOpen() && menus->AcceptingInput()); ++i)
			menus->Update(now += 0.1f);
		ASSERT_TRUE(menus->IsTitleScreenOpen()) << end.Name << ": the title opened";
		menus->CloseAll(MenuNav_Forward);
		for (int i = 0; i < 50 && !menus->Empty(); ++i)
			menus->Update(now += 0.1f);
		ASSERT_TRUE(menus->Empty()) << end.Name << ": the title shut";
		Game()->ResetGame(false);
		NSerialResource::GetInstance()->ClearMemory();
		Game()->OnNewGameStart();
		ASSERT_TRUE(EnterYardAt64(true)) << end.Name << ": the next run";
		const NSpatialComponent* body = Game()->playerEntity->GetComponent<NSpatialComponent>();
		const float from = body->Game_Curr.Position.x;
		input->CurrentState.Keys[SDL_SCANCODE_RIGHT] = 1;
		for (int i = 0; i < 32; ++i)
			Step();
		input->CurrentState.Keys[SDL_SCANCODE_RIGHT] = 0;
		Step();
		EXPECT_GT(body->Game_Curr.Position.x - from, 8.0f) << end.Name << ": the next run's player walks right";
	}
}

TEST_F(MovesScene, YardsShopkeeperAnswersThePlayersUseProbeAndOpensItsShop)
{
	// The keepers' use runs the engine's "initdialog".
	scenetest::TavrinSceneRig::AddEngineVerbs();
	PlayerBase* player = EnterYard(NPoint(1, 0));
	ASSERT_NE(player, nullptr);
	NEntity* keepers[2] = {nullptr, nullptr};
	for (uint32_t i = 0; i < Game()->DynamicEntities.Count; ++i)
	{
		NEntity* entity = Game()->DynamicEntities.Data[i];
		if (entity->GetComponent<VendorComponent>() == nullptr)
			continue;
		const bool healer = entity->GetComponent<NDataComponent>() != nullptr;
		keepers[healer ? 1 : 0] = entity;
	}
	ASSERT_NE(keepers[0], nullptr) << "the shop of instance 0x7f01";
	ASSERT_NE(keepers[1], nullptr) << "the healer of instance 0x7f02";
	for (NEntity* keeper : keepers)
	{
		NCollisionComponent* collision = keeper->GetComponent<NCollisionComponent>();
		ASSERT_NE(collision, nullptr);
		ASSERT_NE(collision->GetActivePrimitive(), nullptr);
		EXPECT_EQ(collision->GetActivePrimitive()->GetCollisionFilterType(), 0x100001u)
		    << "its body answers bodies and the use probe";
		EXPECT_NE(keeper->GetComponent<NFrobComponent>(), nullptr);
	}

	// The player facing right 20 units left of the shopkeeper, on the floor (the commit left the view at
	// the region's first room, so room (1, 0) lies 256 units right).
	Game()->FixedStep = 1.0f / 60.0f;
	for (int i = 0; i < 30; ++i)
		Step();
	NSpatialComponent* shop = keepers[0]->GetComponent<NSpatialComponent>();
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	EXPECT_NEAR(shop->Game_Curr.Position.x, 256.0f + 148.0f, 0.5f) << "the shop stands where its instance says";
	EXPECT_NEAR(shop->Game_Curr.Position.y, 168.0f, 0.5f) << "on the floor";
	body->Game_Curr.Position = shop->Game_Curr.Position - NVec3(20.0f, 0.0f, 0.0f);
	body->Init();
	NFrobComponent* frob = player->GetComponent<NFrobComponent>();
	ASSERT_NE(frob, nullptr);
	frob->Update();
	EXPECT_EQ(frob->BestFrobbable.Get(), keepers[0]) << "the shopkeeper within reach";
	ASSERT_TRUE(frob->Frob());
	NDialogConsumerComponent* dialog = player->GetComponent<NDialogConsumerComponent>();
	ASSERT_NE(dialog, nullptr);
	EXPECT_GT(dialog->MainText.GetLength(), 0) << "the shop's greeting shows";

	// The healer, from 16 units right of it with the player turned to it, opens its own greeting.
	const NString shopGreeting = dialog->MainText;
	dialog->TryCloseDialog();
	for (int i = 0; i < 30 && dialog->MainText.GetLength() > 0; ++i)
		Step();
	NFacingComponent* facing = player->GetComponent<NFacingComponent>();
	ASSERT_NE(facing, nullptr);
	facing->Facing = NFacingComponent::Facing_Left;
	body->Game_Curr.Position =
	    keepers[1]->GetComponent<NSpatialComponent>()->Game_Curr.Position + NVec3(16.0f, 0.0f, 0.0f);
	body->Init();
	frob->Update();
	EXPECT_EQ(frob->BestFrobbable.Get(), keepers[1]) << "the healer within reach";
	ASSERT_TRUE(frob->Frob());
	EXPECT_GT(dialog->MainText.GetLength(), 0) << "the healer's greeting shows";
	EXPECT_FALSE(dialog->MainText == shopGreeting) << "not the shop's";
}

} // namespace
