// The first enemies and the first blade in the game's room with real tile collision, built from the
// game's own definitions through its tables, at steps of 1/60 s (one tick of the fixed group with the
// game clock advanced, as the main loop runs them): the rat ("XK_Gutter Rat") walking at a standing
// player turns away where they meet instead of walking on through it, from either side; the moth ("XK_Gloam
// Moth"), placed on a floor as the level's spawning places it, flies its whole circle out of the floor
// and over a standing player's head; the sword ("XK_Sword"), where the playable characters' slashes put
// it, strikes a body 24 units beyond the wielder's box and never its own wielder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "combat/CombatComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NDefaultVocabulary.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/FakeLogicHost.h"
#include "entity/NLogicCore.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{

#define REQUIRE_SCENE_GL()                                                                                             \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()

constexpr float Dt = 1.0f / 60.0f;
// The floor's top: tile rows 20 and below are solid.
constexpr float FloorTop = 160.0f;

// A stand-in for the player: its side, its health and the player's 12 x 16 box; no physics, so it
// stands where it is put.
const char* StandText = "<Class Name=\"TavrinEntity\"/><Spatial/><Facing Facing=\"right\"/>"
                        "<Allegiance Name=\"Player\"/><Health Max=\"6\" Default=\"6\"/>"
                        "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
                        "<Extents><Vector X=\"6\" Y=\"8\"/></Extents></Primitive></Collision>";

class FirstFightScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_SCENE_GL();
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	}
	void TearDown() override { NPhysicsGlobals::WorldUp = NVec3(0.0f, 0.0f, 1.0f); }

	void Cook(const char* name, const std::string& xml)
	{
		NDefFile def;
		NDefFile::BuildFromXMLText(def, xml.data(), static_cast<int>(xml.size()));
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str())) << name;
	}
	static NEntity* Build(const char* definition, float x, float y)
	{
		NUtilVector<NHashedString> names;
		names.push(NHashedString(definition, false));
		NEntity* entity = NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
		if (entity != nullptr)
			Place(entity, x, y);
		return entity;
	}
	static void Place(NEntity* entity, float x, float y)
	{
		NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
		spatial->Game_Curr.Position = NVec3(x, y, 0.0f);
		spatial->Init();
	}
	static NSpatialComponent* Spatial(NEntity* entity) { return entity->GetComponent<NSpatialComponent>(); }
	static void Step(TavrinGame* game)
	{
		game->GameTime += Dt;
		NTickableManager::GetInstance()->Tick(Dt, ETickGroup_GameFixed);
	}
	// A one-cell room whose tile rows from 20 down are solid (the floor's top at y 160), built with its
	// collision by the world entity.
	static void FloorRoom(TavrinGame* game)
	{
		TavrinWorld& tiles = game->world;
		PerPaletteDatum palette;
		palette.ScaleU = 1.0f / 8.0f;
		palette.ScaleV = 1.0f / 8.0f;
		palette.CollisionRows = 1;
		palette.CollisionColumns = 1;
		palette.CollisionGrid = new uint8_t[1]{static_cast<uint8_t>(TT_Solid)};
		tiles.Palettes.push(palette);
		TavrinRoom& room = tiles.Rooms[0][0];
		for (auto& layer : room.Tiles)
			for (auto& column : layer)
				for (TavrinTile& tile : column)
					tile = TavrinWorld::EmptyTile;
		for (int x = 0; x < 32; ++x)
			for (int y = static_cast<int>(FloorTop) / 8; y < 26; ++y)
				room.Tiles[1][x][y] = TavrinTile{0, 0, TileSource_Plain, 0, 0};
		tiles.CurrentRect = RECT{0, 0, 1, 1};
		game->GetWorldComponent()->CurLoc.Room = NPoint(0, 0);
		Cast<WorldEntity>(game->worldEntity)
		    ->ConstructMeshAndCollision(tiles, tiles.CurrentRect, NUtilVector<TileLayer>());
	}
	static void ClearRoom(TavrinGame* game)
	{
		game->world.ClearMapData();
		game->world.Rooms.clear();
	}
	// The world box of the entity's active primitive: left, top, right, bottom.
	struct Box
	{
		float Left = 0.0f, Top = 0.0f, Right = 0.0f, Bottom = 0.0f;
	};
	static Box BoxOf(NEntity* entity)
	{
		NCollisionBox* box = Cast<NCollisionBox>(entity->GetComponent<NCollisionComponent>()->GetActivePrimitive());
		if (box == nullptr)
			return Box{};
		const NVec3 c = box->GetStandardPosition();
		return Box{c.x - box->HalfExtents.x, c.y - box->HalfExtents.y, c.x + box->HalfExtents.x,
		           c.y + box->HalfExtents.y};
	}

	testsupport::TempDir Dir;
};

// The rat walks at the standing player from either side; where they meet it turns its back and walks
// off, so it never gets past the player's middle, and it ends well away on its own side.
TEST_F(FirstFightScene, ARatWalkingAtThePlayerTurnsAwayWhereTheyMeet)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	FloorRoom(game);
	Cook("SceneStand.ndd", StandText);
	NEntity* previousPlayer = game->playerEntity;
	// The engine's words ("ai", "face") and the logic's player, as the game's start-up installs them.
	scenetest::TavrinSceneRig::AddEngineVerbs();
	InstallDefaultVocabulary();
	logictest::FakeLogicHost logic;
	logic.Player = [game]() { return game->playerEntity != nullptr ? game->playerEntity->GetHandle() : NHandle(); };

	struct Row
	{
		const char* Name;
		float RatX;
		int32_t Facing;
	};
	const Row rows[] = {
	    {"from the right", 190.0f, NFacingComponent::Facing_Left},
	    {"from the left", 30.0f, NFacingComponent::Facing_Right},
	};
	for (const Row& row : rows)
	{
		NEntity* stand = Build("SceneStand.ndd", 110.0f, FloorTop - 8.0f);
		NEntity* rat = Build("XK_Gutter Rat.ndd", row.RatX, FloorTop - 5.0f);
		ASSERT_TRUE(stand != nullptr && rat != nullptr) << row.Name;
		game->playerEntity = stand;
		rat->GetComponent<NFacingComponent>()->Facing = row.Facing;
		const float side = row.RatX > 110.0f ? 1.0f : -1.0f;

		// Until a second after they meet: a rat turning at once walks 32 units away in that time.
		float nearest = 1e9f;
		int metAt = -1;
		for (int step = 0; step < 360 && (metAt < 0 || step < metAt + 60); ++step)
		{
			Step(game);
			const Box r = BoxOf(rat);
			const Box s = BoxOf(stand);
			const float gap = side > 0.0f ? r.Left - s.Right : s.Left - r.Right;
			nearest = std::fmin(nearest, gap);
			if (metAt < 0 && gap <= 0.5f)
				metAt = step;
			const float x = Spatial(rat)->Game_Curr.Position.x;
			ASSERT_GT((x - 110.0f) * side, 0.0f)
			    << row.Name << ": the rat got past the player's middle at step " << step;
		}
		ASSERT_GE(metAt, 0) << row.Name << ": the rat never reached the player (nearest " << nearest << ")";
		EXPECT_LT(metAt, 150) << row.Name << ": 68 units at 32 a second take about two seconds";
		EXPECT_NE(rat->GetComponent<NFacingComponent>()->Facing, row.Facing)
		    << row.Name << ": it turned its back on the player";
		const Box r = BoxOf(rat);
		const Box s = BoxOf(stand);
		EXPECT_GT(side > 0.0f ? r.Left - s.Right : s.Left - r.Right, 20.0f)
		    << row.Name << ": it walked off after they met";

		game->playerEntity = previousPlayer;
		NEntityFactory::DestroyEntity(rat);
		NEntityFactory::DestroyEntity(stand);
	}
	RemoveDefaultVocabulary();
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	ClearRoom(game);
}

// A rat walking at a player whose slash is out: it walks into the blade and takes the hit; the blade is
// no wall that turns it back unstruck at the blade's far end, from either side.
TEST_F(FirstFightScene, ARatWalkingIntoTheSlashIsStruckNotTurnedBack)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	FloorRoom(game);
	Cook("SceneStand.ndd", StandText);
	NEntity* previousPlayer = game->playerEntity;
	scenetest::TavrinSceneRig::AddEngineVerbs();
	InstallDefaultVocabulary();
	logictest::FakeLogicHost logic;
	logic.Player = [game]() { return game->playerEntity != nullptr ? game->playerEntity->GetHandle() : NHandle(); };

	for (const float side : {1.0f, -1.0f})
	{
		const char* where = side > 0.0f ? "from the right" : "from the left";
		NEntity* stand = Build("SceneStand.ndd", 110.0f, FloorTop - 8.0f);
		NEntity* blade = Build("XK_Sword.ndd", 0.0f, 0.0f);
		// 20 units clear of the blade's far end (31 units from the player's middle).
		NEntity* rat = Build("XK_Gutter Rat.ndd", 110.0f + side * (31.0f + 20.0f + 6.0f), FloorTop - 5.0f);
		ASSERT_TRUE(stand != nullptr && blade != nullptr && rat != nullptr) << where;
		game->playerEntity = stand;
		const int32_t toward = side > 0.0f ? NFacingComponent::Facing_Left : NFacingComponent::Facing_Right;
		const int32_t away = side > 0.0f ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
		rat->GetComponent<NFacingComponent>()->Facing = toward;
		stand->GetComponent<NFacingComponent>()->Facing = away;
		blade->GetComponent<NFacingComponent>()->Facing = away;
		blade->GetComponent<NBasingComponent>()->Base = stand;
		blade->GetComponent<NHandlerComponent>()->SetHandler(stand->GetHandle());
		Place(blade, 110.0f + side * 14.0f, FloorTop - 8.0f);

		// Two seconds: 20 units at 32 a second take two thirds of one.
		bool struck = false;
		for (int step = 0; step < 120 && !struck; ++step)
		{
			Step(game);
			struck = rat->GetComponent<NHealthComponent>()->Health < 2.0f;
		}
		EXPECT_TRUE(struck) << where << ": the rat walked into the slash and was not struck (it stopped "
		                    << std::fabs(Spatial(rat)->Game_Curr.Position.x - 110.0f) << " units from the player's "
		                    << "middle, facing "
		                    << (rat->GetComponent<NFacingComponent>()->Facing == toward ? "on" : "away") << ")";

		game->playerEntity = previousPlayer;
		blade->GetComponent<NBasingComponent>()->Base = nullptr;
		NEntityFactory::DestroyEntity(blade);
		NEntityFactory::DestroyEntity(rat);
		NEntityFactory::DestroyEntity(stand);
	}
	RemoveDefaultVocabulary();
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	ClearRoom(game);
}

// Spawned on a floor (the spawn point 8 above it, the entity's box lifted onto the floor: the moth's
// 5-unit half height puts its place 5 above the floor), the moth's body flies its circle between the
// floor and the 64 units of open space above a spawn point: never inside the floor's tiles, and always
// over the 16-unit height of a player standing at the spot.
TEST_F(FirstFightScene, AMothsOrbitKeepsOutOfTheFloorAndOverAStandingPlayer)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	FloorRoom(game);
	NEntity* moth = Build("XK_Gloam Moth.ndd", 0.0f, 0.0f);
	ASSERT_NE(moth, nullptr);
	Place(moth, 128.0f, FloorTop - 5.0f);
	NCollisionComponent* collision = moth->GetComponent<NCollisionComponent>();
	ASSERT_NE(collision, nullptr);

	float lowest = -1e9f, highest = 1e9f, left = 1e9f, right = -1e9f;
	for (int step = 0; step < 180; ++step)
	{
		Step(game);
		EXPECT_FALSE(collision->IsIntersectingBlockers(NHashedString("Body", false)))
		    << "the moth's body is inside the floor's tiles at step " << step;
		const Box b = BoxOf(moth);
		lowest = std::fmax(lowest, b.Bottom);
		highest = std::fmin(highest, b.Top);
		left = std::fmin(left, b.Left);
		right = std::fmax(right, b.Right);
	}
	EXPECT_LT(lowest, FloorTop - 16.0f) << "its lowest point clears a standing player's head";
	EXPECT_GT(highest, FloorTop - 64.0f) << "its highest point stays in a spawn point's open space";
	EXPECT_GT(right - left, 30.0f) << "it still flies its circle";

	NEntityFactory::DestroyEntity(moth);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	ClearRoom(game);
}

// The sword where the playable characters' slashes hard-attach it (their "AttackHigh" frame's
// location, read from each definition), facing either way: a target whose box edge lies 0, 12 or 24
// units beyond the wielder's box is struck, one 26 beyond is not; and no slash touches the wielder's own
// box (a touched wielder would be struck, refused and knocked back).
TEST_F(FirstFightScene, TheSwordsSlashReachesTwoBodyWidthsAndNeverItsWielder)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	FloorRoom(game);
	Cook("SceneStand.ndd", StandText);
	Cook("SceneTarget.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Allegiance Name=\"Enemy\"/>"
	                        "<Health Max=\"9\" Default=\"9\" InvTime=\"0\"/>"
	                        "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	                        "<Extents><Vector X=\"6\" Y=\"5\"/></Extents></Primitive></Collision>");

	for (const char* character :
	     {"XK_Vireo.ndd", "XK_Grackle (Playable).ndd", "XK_Starling (Playable).ndd", "XK_Thrush (Playable).ndd"})
	{
		// The slash's frame: the location its "Blade" attachment takes.
		float reachX = -1.0f;
		const NDefFileNode& anim =
		    NDefMgr::GetInstance()->GetDefMapRef(NHashedString(character, false)).GetChildByName(NHashedString("Anim"));
		for (NDefFileNodeIterator seq = anim.IterBegin(NHashedString("Sequence")); seq; seq.Advance())
			if (seq.Get().GetKeyValue(NHashedString("Name")) == "AttackHigh")
				reachX = seq.Get()
				             .GetChildByName(NHashedString("Frame"))
				             .GetChildByName(NHashedString("AttachInst"))
				             .GetChildByName(NHashedString("Location"))
				             .GetChildByName(NHashedString("Vector"))
				             .GetKeyValue(NHashedString("X"))
				             .GetFloat();
		ASSERT_GT(reachX, 0.0f) << character << " has no slash that attaches the blade ahead";

		struct Row
		{
			float Gap;
			bool Struck;
		};
		const Row rows[] = {{0.0f, true}, {12.0f, true}, {24.0f, true}, {26.0f, false}};
		for (const float facing : {1.0f, -1.0f})
			for (const Row& row : rows)
			{
				const std::string where = std::string(character) + (facing > 0.0f ? " facing right" : " facing left") +
				                          ", gap " + std::to_string(static_cast<int>(row.Gap));
				NEntity* wielder = Build("SceneStand.ndd", 128.0f, 100.0f);
				NEntity* blade = Build("XK_Sword.ndd", 0.0f, 0.0f);
				NEntity* target = Build("SceneTarget.ndd", 128.0f + facing * (6.0f + row.Gap + 6.0f), 100.0f);
				ASSERT_TRUE(wielder != nullptr && blade != nullptr && target != nullptr) << where;
				const int32_t way = facing > 0.0f ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
				wielder->GetComponent<NFacingComponent>()->Facing = way;
				blade->GetComponent<NFacingComponent>()->Facing = way;
				blade->GetComponent<NBasingComponent>()->Base = wielder;
				blade->GetComponent<NHandlerComponent>()->SetHandler(wielder->GetHandle());
				Place(blade, 128.0f + facing * reachX, 100.0f);
				blade->GetComponent<CombatComponent>()->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);

				EXPECT_EQ(target->GetComponent<NHealthComponent>()->Health < 9.0f, row.Struck)
				    << where << (row.Struck ? ": not struck" : ": struck beyond the reach");
				EXPECT_FLOAT_EQ(wielder->GetComponent<NHealthComponent>()->Health, 6.0f) << where;
				if (!row.Struck)
				{
					EXPECT_FALSE(wielder->GetComponent<NHealthComponent>()->IsBeingKnockedBack())
					    << where << ": the blade touched its own wielder";
				}

				blade->GetComponent<NBasingComponent>()->Base = nullptr;
				NEntityFactory::DestroyEntity(blade);
				NEntityFactory::DestroyEntity(target);
				NEntityFactory::DestroyEntity(wielder);
			}
	}
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	ClearRoom(game);
}

} // namespace
