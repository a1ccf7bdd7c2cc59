// The world objects in the game's drawn room, built from the game's own templates through its tables:
// a walker sweeping into "XK_Secret" reveals it within two fixed steps and the read-back picture then
// shows it; a rider with the up intent on "XK_ElevatorCaller" drives the "Lift1" elevator up at 96 units
// a second; a rider on the elevator under a ceiling stops with it at its top stop, still aboard; a flyer
// chasing a stand-in player stays on its 12-unit bob; the movers of the generated levels' enemies
// ("XK_Lamplighter Shade", "XK_Gloam Moth", and the children of "XK_Reedwing Roost" and
// "XK_Cinder Brazier") fly as their movers say; the bristle pod spits its seeds and the ironback
// beetle's armour changes every hit; the buried cache is never drawn and bursts under a collector; the
// tally stones' group pays every third stone. Steps of 1/60 s, each one tick
// of the fixed group with the game clock advanced, as the main loop runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "objects/CrouchComponent.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "combat/BulletComponent.h"
#include "combat/ContactComponent.h"
#include "combat/DamageComponent.h"
#include "combat/OstrikItemComponent.h"
#include "components/DamageInstance.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NHealthComponent.h"
#include "components/NSpawnComponent.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "entity/NDataComponent.h"
#include "data/NDefFile.h"
#include "data/NStreamMgr.h"
#include "objects/ElevatorCallerComponent.h"
#include "objects/GroupComponent.h"
#include "objects/GroupManager.h"
#include "objects/SecretComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "presentation/NRenderableComponent.h"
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

class WorldObjectsScene : public ::testing::Test
{
protected:
	// The side-view player's world plane, as its definition step sets it.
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
	// An empty one-cell room drawn by the world entity.
	static void EmptyRoom(TavrinGame* game)
	{
		TavrinWorld& tiles = game->world;
		TavrinRoom& room = tiles.Rooms[0][0];
		for (auto& layer : room.Tiles)
			for (auto& column : layer)
				for (TavrinTile& tile : column)
					tile = TavrinWorld::EmptyTile;
		tiles.CurrentRect = RECT{0, 0, 1, 1};
		game->GetWorldComponent()->CurLoc.Room = NPoint(0, 0);
		Cast<WorldEntity>(game->worldEntity)
		    ->ConstructMeshAndCollision(tiles, tiles.CurrentRect, NUtilVector<TileLayer>());
	}
	// How many pixels of the room's picture in the 16 x 16 square centred at (x, y) are not black.
	static int LitPixels(int x, int y)
	{
		scenetest::TavrinSceneRig::RenderFrame();
		int width = 0, height = 0;
		const std::vector<NColor8> frame = scenetest::TavrinSceneRig::ReadTexture("Clean Frame", width, height);
		if (frame.empty() || width != 256)
			return -1;
		int lit = 0;
		for (int dy = -7; dy <= 7; ++dy)
			for (int dx = -7; dx <= 7; ++dx)
			{
				const NColor8 c = frame[static_cast<size_t>(239 - (32 + y + dy)) * 256 + (x + dx)];
				lit += (c.r | c.g | c.b) != 0 ? 1 : 0;
			}
		return lit;
	}

	testsupport::TempDir Dir;
};

} // namespace

TEST_F(WorldObjectsScene, AWalkerRevealsTheSecretWithinTwoStepsAndThePictureShowsIt)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneWalker.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Collision><Primitive Name=\"Body\" Type=\"Box\" "
	                        "Default=\"true\" Filter=\"1\"><Extents><Vector X=\"4\" Y=\"8\"/></Extents></Primitive>"
	                        "</Collision>");
	NEntity* secret = Build("XK_Secret.ndd", 120, 100);
	NEntity* walker = Build("SceneWalker.ndd", 60, 100);
	ASSERT_TRUE(secret != nullptr && walker != nullptr);
	SecretComponent* component = secret->GetComponent<SecretComponent>();
	ASSERT_NE(component, nullptr);
	EXPECT_FALSE(component->bVisible);
	EXPECT_EQ(LitPixels(120, 100), 0) << "hidden: nothing drawn where it stands";

	// The walker moves right at 120 units a second: 60 units in half a second; contact at x 108.
	Spatial(walker)->Game_Curr.Velocity = NVec3(120.0f, 0.0f, 0.0f);
	int contactStep = -1;
	int revealStep = -1;
	for (int step = 0; step < 60 && revealStep < 0; ++step)
	{
		Step(game);
		if (contactStep < 0 && Spatial(walker)->Game_Curr.Position.x + 4.0f >= 112.0f)
			contactStep = step;
		if (component->bVisible)
			revealStep = step;
	}
	ASSERT_GE(contactStep, 0) << "the walker reached the secret";
	ASSERT_GE(revealStep, 0) << "the secret was revealed";
	EXPECT_LE(revealStep - contactStep, 2) << "shown within two steps of the contact";
	EXPECT_GT(LitPixels(120, 100), 100) << "the secret is drawn now";

	NEntityFactory::DestroyEntity(walker);
	NEntityFactory::DestroyEntity(secret);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

TEST_F(WorldObjectsScene, ARiderOnTheCallerDrivesTheTaggedElevatorUpAt96UnitsASecond)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneRider.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Crouch/><Basing Role=\"child\"/>"
	                       "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	                       "<Extents><Vector X=\"4\" Y=\"8\"/></Extents></Primitive></Collision>");
	NEntity* elevator = Build("XK_Elevator.ndd", 60, 180);
	NEntity* caller = Build("XK_ElevatorCaller.ndd", 180, 180);
	NEntity* rider = Build("SceneRider.ndd", 180, 168);
	ASSERT_TRUE(elevator != nullptr && caller != nullptr && rider != nullptr);
	rider->GetComponent<NBasingComponent>()->TryBaseOn(caller->GetHandle());
	ASSERT_EQ(rider->GetComponent<NBasingComponent>()->Base, caller);
	rider->GetComponent<CrouchComponent>()->Posture = 2;
	EXPECT_EQ(caller->GetComponent<ElevatorCallerComponent>()->GetElevator().Get(), elevator);

	for (int step = 0; step < 30; ++step)
		Step(game);
	EXPECT_FLOAT_EQ(Spatial(elevator)->Game_Curr.Velocity.y, -96.0f);
	EXPECT_NEAR(Spatial(elevator)->Game_Curr.Position.y, 180.0f - 48.0f, 1.7f) << "up 96 units a second";
	EXPECT_FLOAT_EQ(Spatial(caller)->Game_Curr.Position.y, 180.0f) << "the caller stays";
	// Without intent the rider stops it.
	rider->GetComponent<CrouchComponent>()->Posture = 0;
	Step(game);
	const float stopped = Spatial(elevator)->Game_Curr.Position.y;
	Step(game);
	EXPECT_FLOAT_EQ(Spatial(elevator)->Game_Curr.Position.y, stopped);

	rider->GetComponent<NBasingComponent>()->TryUnbase(true);
	NEntityFactory::DestroyEntity(rider);
	NEntityFactory::DestroyEntity(caller);
	NEntityFactory::DestroyEntity(elevator);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

// A rider holding up on "XK_Elevator" under a ceiling: the elevator rises until the rider's head meets
// the ceiling and stops there, the rider still standing on it (a rider with gravity, who would fall if
// the elevator rose through it into the ceiling); held down, the rider rides it back down.
TEST_F(WorldObjectsScene, TheElevatorStopsAtItsTopStopWithItsRiderAboard)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneRider.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Crouch/><Basing Role=\"child\"/>"
	                       "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	                       "<Extents><Vector X=\"4\" Y=\"8\"/></Extents></Primitive></Collision>"
	                       "<Physics><Constants FootSpeed=\"4\" JumpTime=\"0.3\" ShortJumpScalar=\"0.5\">"
	                       "<Jump Height=\"16\"/></Constants></Physics>");
	// The ceiling's underside at y 100.
	Cook("SceneCeiling.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Collision Blocker=\"True\">"
	                         "<Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	                         "<Extents><Vector X=\"40\" Y=\"8\"/></Extents></Primitive></Collision>");
	NEntity* ceiling = Build("SceneCeiling.ndd", 60, 92);
	NEntity* elevator = Build("XK_Elevator.ndd", 60, 180);
	NEntity* rider = Build("SceneRider.ndd", 60, 168);
	ASSERT_TRUE(ceiling != nullptr && elevator != nullptr && rider != nullptr);
	NBasingComponent* basing = rider->GetComponent<NBasingComponent>();
	basing->TryBaseOn(elevator->GetHandle());
	ASSERT_EQ(basing->Base, elevator);
	rider->GetComponent<CrouchComponent>()->Posture = 2;

	// 80 units of rise at 96 a second take under a second; two seconds leave it standing at the top.
	for (int step = 0; step < 120; ++step)
		Step(game);
	const float top = Spatial(elevator)->Game_Curr.Position.y;
	EXPECT_NEAR(top, 100.0f + 16.0f + 4.0f, 1.0f) << "stopped where the rider's head meets the ceiling";
	EXPECT_NEAR(Spatial(elevator)->Game_Curr.Velocity.y, 0.0f, 1.0f) << "and stays there";
	EXPECT_EQ(basing->Base, elevator) << "the rider is still aboard";
	EXPECT_NEAR(Spatial(rider)->Game_Curr.Position.y, top - 4.0f - 8.0f, 1.0f) << "standing on its top";
	Step(game);
	EXPECT_NEAR(Spatial(elevator)->Game_Curr.Position.y, top, 0.01f) << "held up, it rises no further";

	rider->GetComponent<CrouchComponent>()->Posture = 1;
	for (int step = 0; step < 30; ++step)
		Step(game);
	EXPECT_NEAR(Spatial(elevator)->Game_Curr.Position.y, top + 48.0f, 2.0f) << "held down, down 96 a second";
	EXPECT_EQ(basing->Base, elevator) << "with its rider";
	EXPECT_NEAR(Spatial(rider)->Game_Curr.Position.y, Spatial(elevator)->Game_Curr.Position.y - 12.0f, 1.0f);

	basing->TryUnbase(true);
	NEntityFactory::DestroyEntity(rider);
	NEntityFactory::DestroyEntity(elevator);
	NEntityFactory::DestroyEntity(ceiling);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

TEST_F(WorldObjectsScene, AFlyerStaysOnItsBobWhileItChasesThePlayer)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneFlyer.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Facing Facing=\"right\"/><RNG/>"
	                       "<Flying RNG=\"Wings\"/>");
	Cook("ScenePlayer.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/>");
	NEntity* stand = Build("ScenePlayer.ndd", 200, 100);
	ASSERT_NE(stand, nullptr);
	NEntity* previousPlayer = game->playerEntity;
	game->playerEntity = stand;
	NUtilVector<NHashedString> names;
	names.push(NHashedString("SceneFlyer.ndd", false));
	// Placed before its build completes, as an instance's position is: the phase offset applies there.
	NEntity* flyer = NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
	ASSERT_NE(flyer, nullptr);
	const float line = 100.0f;
	Place(flyer, 60, line + Spatial(flyer)->Game_Curr.Position.y);
	float lowest = line, highest = line, farthest = 60.0f;
	for (int step = 0; step < 180; ++step)
	{
		Step(game);
		const NVec3 p = Spatial(flyer)->Game_Curr.Position;
		lowest = std::fmin(lowest, p.y);
		highest = std::fmax(highest, p.y);
		farthest = std::fmax(farthest, p.x);
	}
	// 12 units each way, plus the integration's drift over three seconds of steps.
	EXPECT_GE(lowest, line - 12.0f - 1.0f);
	EXPECT_LE(highest, line + 12.0f + 1.0f);
	EXPECT_LT(lowest, line - 6.0f) << "it bobs";
	EXPECT_GT(farthest, 150.0f) << "it flew toward the player";

	game->playerEntity = previousPlayer;
	NEntityFactory::DestroyEntity(flyer);
	NEntityFactory::DestroyEntity(stand);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

namespace
{
// The first child a spawner tracks, or null.
NEntity* FirstChild(NEntity* spawner)
{
	NSpawnComponent* spawn = spawner->GetComponent<NSpawnComponent>();
	if (spawn == nullptr)
		return nullptr;
	for (const NUtilVector<NHandle>* list : {&spawn->SpawnedChildren, &spawn->UnsavedChildren})
		if (list->Count > 0)
			if (NEntity* child = Cast<NEntity>(list->Data[0].Get()))
				return child;
	return nullptr;
}

float Length2D(const NVec3& v)
{
	return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

TEST_F(WorldObjectsScene, TheGeneratedLevelsMoverEnemiesFlyAsTheirMoversSay)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("ScenePlayer.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/>");
	// Within 64 of the room's right edge (256): weavers come in from the left.
	NEntity* stand = Build("ScenePlayer.ndd", 200, 100);
	ASSERT_NE(stand, nullptr);
	NEntity* previousPlayer = game->playerEntity;
	game->playerEntity = stand;

	// As the level's spawning does: built, then placed on the spawn point.
	NEntity* shade = Build("XK_Lamplighter Shade.ndd", 0, 0);
	ASSERT_NE(shade, nullptr);
	const float line = 100.0f;
	Place(shade, 40, line);
	NEntity* moth = Build("XK_Gloam Moth.ndd", 128, 60);
	NEntity* roost = Build("XK_Reedwing Roost.ndd", 128, 150);
	NEntity* brazier = Build("XK_Cinder Brazier.ndd", 100, 180);
	ASSERT_TRUE(moth != nullptr && roost != nullptr && brazier != nullptr);

	float lowest = 1e9f, highest = -1e9f, farthest = 0.0f;
	float mothLeft = 1e9f, mothRight = -1e9f, mothNear = 1e9f, mothFar = 0.0f;
	NHandle weaver, wisp;
	float weaverStartX = 0.0f, weaverTop = 1e9f, weaverBottom = -1e9f;
	float wispSpeed = 0.0f, wispSpeedDrift = 0.0f, wispFirstTurn = -1.0f, wispLastTurn = -1.0f;
	const auto turnFromPlayer = [&](NEntity* entity)
	{
		const NVec3 p = Spatial(entity)->Game_Curr.Position;
		const NVec3 v = Spatial(entity)->Game_Curr.Velocity;
		const NVec3 to = Spatial(stand)->Game_Curr.Position - p;
		return std::acos(std::fmax(-1.0f, std::fmin(1.0f, (v.x * to.x + v.y * to.y) / (Length2D(v) * Length2D(to)))));
	};
	for (int step = 0; step < 240; ++step)
	{
		Step(game);
		const float t = static_cast<float>(step + 1) / 60.0f;
		const NVec3 s = Spatial(shade)->Game_Curr.Position;
		if (t >= 0.5f)
		{
			lowest = std::fmin(lowest, s.y);
			highest = std::fmax(highest, s.y);
		}
		farthest = std::fmax(farthest, s.x);

		const NVec3 m = Spatial(moth)->Game_Curr.Position;
		if (t >= 0.25f)
		{
			const float r = Length2D(m - NVec3(128.0f, 60.0f, 0.0f));
			mothNear = std::fmin(mothNear, r);
			mothFar = std::fmax(mothFar, r);
			mothLeft = std::fmin(mothLeft, m.x);
			mothRight = std::fmax(mothRight, m.x);
		}

		if (weaver.Get() == nullptr)
			if (NEntity* child = FirstChild(roost))
			{
				weaver = child->GetHandle();
				weaverStartX = Spatial(child)->Game_Curr.Position.x;
				EXPECT_EQ(child->GetComponent<NFacingComponent>()->Facing, NFacingComponent::Facing_Right);
			}
		if (NEntity* w = Cast<NEntity>(weaver.Get()))
		{
			EXPECT_FLOAT_EQ(Spatial(w)->Game_Curr.Velocity.x, 48.0f);
			weaverTop = std::fmin(weaverTop, Spatial(w)->Game_Curr.Position.y);
			weaverBottom = std::fmax(weaverBottom, Spatial(w)->Game_Curr.Position.y);
		}

		if (wisp.Get() == nullptr)
		{
			if (NEntity* child = FirstChild(brazier))
			{
				wisp = child->GetHandle();
				const NVec3 v = Spatial(child)->Game_Curr.Velocity;
				wispSpeed = Length2D(v);
				EXPECT_LT(v.y, -50.0f) << "it rises from the brazier";
				wispFirstTurn = turnFromPlayer(child);
			}
		}
		else if (NEntity* w = Cast<NEntity>(wisp.Get()); w != nullptr && wispLastTurn < 0.0f && t >= 2.0f)
		{
			wispSpeedDrift = std::fabs(Length2D(Spatial(w)->Game_Curr.Velocity) - wispSpeed);
			wispLastTurn = turnFromPlayer(w);
		}
	}

	// The flier: placed after its build, as the level's spawning places it, so its line is where the
	// placement leaves the curve; 12 units each way of it (plus the integration's drift), flying to the
	// player.
	EXPECT_LE(highest - lowest, 24.0f + 1.0f);
	EXPECT_GT(highest - lowest, 20.0f) << "it bobs";
	EXPECT_GE(lowest, line - 24.0f - 1.0f);
	EXPECT_LE(highest, line + 24.0f + 1.0f);
	EXPECT_GT(farthest, 150.0f) << "it flew toward the player";
	// The orbiter: 12 units around its place, on both sides of it.
	EXPECT_GT(mothNear, 11.0f);
	EXPECT_LT(mothFar, 13.0f);
	EXPECT_LT(mothLeft, 128.0f - 10.0f);
	EXPECT_GT(mothRight, 128.0f + 10.0f);
	// The weaver: in from 16 outside the left edge, weaving 24 units up and down (48 from crest to
	// trough) over its 128-unit wave.
	ASSERT_NE(weaver.Get(), nullptr) << "the roost sent a reedwing";
	EXPECT_FLOAT_EQ(weaverStartX, -16.0f);
	EXPECT_GT(weaverBottom - weaverTop, 44.0f);
	EXPECT_LT(weaverBottom - weaverTop, 50.0f);
	// The homer: the brazier's velocity kept in length while it turns toward the player.
	ASSERT_NE(wisp.Get(), nullptr) << "the brazier let a wisp rise";
	ASSERT_GE(wispLastTurn, 0.0f);
	EXPECT_GT(wispSpeed, 50.0f);
	EXPECT_LT(wispSpeedDrift, 0.01f * wispSpeed);
	EXPECT_LT(wispLastTurn, wispFirstTurn) << "it turned toward the player";

	game->playerEntity = previousPlayer;
	// The spawned children are the game's dynamic entities: the game clears them.
	game->ClearDynamicEntities(false);
	for (NEntity* entity : {brazier, roost, moth, shade, stand})
		NEntityFactory::DestroyEntity(entity);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

// The bristle pod, as shipped: harmless to touch, it spits a seed left a second in and one right 2.25 s
// in, each from the game's "Bullet.ndd" carrying two bounces, and the seeds leave it at 80 units a
// second (its own body does not stop them); the left one goes as soon as the camera's view no longer
// holds it, long before its three seconds of life are up.
TEST_F(WorldObjectsScene, TheBristlePodSpitsBouncingSeedsBothWaysAndIsHarmlessToTouch)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	scenetest::TavrinSceneRig::AddEngineVerbs();
	EmptyRoom(game);
	NEntity* pod = Build("XK_Bristle Pod.ndd", 128, 100);
	ASSERT_NE(pod, nullptr);
	ContactComponent* contact = pod->GetComponent<ContactComponent>();
	ASSERT_NE(contact, nullptr);
	EXPECT_TRUE(contact->bSuppressContactDamage);
	ASSERT_NE(pod->GetComponent<BulletComponent>(), nullptr);
	EXPECT_EQ(pod->GetComponent<BulletComponent>()->Streams.Count, 2u);

	NCamera* view = game->spriteCamera;
	ASSERT_NE(view, nullptr);
	view->Pos.y = 104.0f;
	const uint32_t before = game->DynamicEntities.Count;
	struct Shot
	{
		NHandle seed;
		float time = -1.0f;
		float vx = 0.0f;
		int bounces = -1;
		float lastX = 0.0f;
		float goneAt = -1.0f;
	} shots[2];
	float leftmost = 128.0f, rightmost = 128.0f;
	for (int step = 1; step <= 200; ++step)
	{
		// Half a second after the first seed the view looks away from the room for a tenth of a second.
		const float t = static_cast<float>(step) * Dt;
		view->Pos.x = t > 1.5f && t <= 1.6f ? 400.0f : 128.0f;
		Step(game);
		for (uint32_t i = before; i < game->DynamicEntities.Count && i - before < 2; ++i)
		{
			Shot& shot = shots[i - before];
			NEntity* seed = game->DynamicEntities.Data[i];
			if (shot.time < 0.0f)
			{
				shot.seed = seed->GetHandle();
				shot.time = t;
				shot.vx = Spatial(seed)->Game_Curr.Velocity.x;
				GenericData value;
				if (NDataComponent* data = seed->GetComponent<NDataComponent>();
				    data != nullptr && data->GetValue(NHashedString("Bounces"), value))
					shot.bounces = value.GetInt();
			}
			NEntity* alive = Cast<NEntity>(shot.seed.Get());
			if (alive != nullptr && !alive->GetComponent<NDeleteComponent>()->Deleted)
			{
				shot.lastX = Spatial(seed)->Game_Curr.Position.x;
				leftmost = std::fmin(leftmost, shot.lastX);
				rightmost = std::fmax(rightmost, shot.lastX);
			}
			else if (shot.goneAt < 0.0f)
				shot.goneAt = t;
		}
	}
	ASSERT_GE(shots[0].time, 0.0f) << "the pod spat a seed";
	ASSERT_GE(shots[1].time, 0.0f) << "and a second one";
	EXPECT_NEAR(shots[0].time, 1.0f, 2 * Dt);
	EXPECT_FLOAT_EQ(shots[0].vx, -80.0f);
	EXPECT_NEAR(shots[1].time, 2.25f, 2 * Dt);
	EXPECT_FLOAT_EQ(shots[1].vx, 80.0f);
	EXPECT_EQ(shots[0].bounces, 2);
	EXPECT_EQ(shots[1].bounces, 2);
	EXPECT_LT(leftmost, 128.0f - 30.0f) << "the left seed flew away from the pod";
	EXPECT_GT(rightmost, 128.0f + 20.0f) << "the right seed flew away from the pod";
	EXPECT_NEAR(shots[0].goneAt, 1.5f, 2 * Dt) << "the left seed went as the view left it";
	EXPECT_NEAR(shots[0].lastX, 128.0f - 40.0f, 4.0f);
	EXPECT_LT(shots[1].goneAt, 0.0f) << "the right one, spat in view, lives on";

	game->ClearDynamicEntities(false);
	NEntityFactory::DestroyEntity(pod);
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

// The ironback beetle, as shipped, struck through its real health component: while its shell is shut (it
// trudges for 2.5 s) no hit lands and its touch is harmless; standing still with the shell lifted (the
// next 1.25 s) a hit takes a point and its touch hurts; shut again, neither. Every hit leaves it a quarter of its
// knockback and unable to be bounced on.
TEST_F(WorldObjectsScene, TheIronbackBeetleTakesAHitOnlyWhileItsShellIsLifted)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	scenetest::TavrinSceneRig::AddEngineVerbs();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneStriker.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Allegiance Name=\"Player\"/>");
	NEntity* beetle = Build("XK_Ironback Beetle.ndd", 128, 100);
	NEntity* striker = Build("SceneStriker.ndd", 100, 100);
	ASSERT_TRUE(beetle != nullptr && striker != nullptr);
	ASSERT_NE(beetle->GetComponent<DamageComponent>(), nullptr);
	const ContactComponent* contact = beetle->GetComponent<ContactComponent>();
	ASSERT_NE(contact, nullptr);
	NHealthComponent* health = beetle->GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	const float full = health->Health;

	const auto strike = [&]()
	{
		DamageInstance hit;
		hit.Instigator = striker->GetHandle();
		hit.Causer = striker->GetHandle();
		hit.Target = beetle->GetHandle();
		hit.Damage = 1.0f;
		hit.Knockback = 96.0f;
		hit.Falloff = 1.0f;
		hit.Direction = NVec3(1.0f, 0.0f, 0.0f);
		health->Damage(hit);
		return hit;
	};
	const auto runTo = [&](float seconds, int& step)
	{
		for (; static_cast<float>(step) * Dt < seconds; ++step)
			Step(game);
	};
	int step = 0;
	struct Case
	{
		float at;
		bool lands;
	} const cases[] = {{1.0f, false}, {3.1f, true}, {5.0f, false}};
	float expected = full;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.at);
		runTo(c.at, step);
		const DamageInstance hit = strike();
		EXPECT_EQ(hit.CanDamage, c.lands);
		EXPECT_EQ(contact->bSuppressContactDamage, !c.lands) << "harmless to touch while the shell is shut";
		EXPECT_FALSE(hit.CanBounce);
		EXPECT_FLOAT_EQ(hit.Knockback, 24.0f);
		expected -= c.lands ? 1.0f : 0.0f;
		EXPECT_FLOAT_EQ(health->Health, expected);
	}

	NEntityFactory::DestroyEntity(striker);
	NEntityFactory::DestroyEntity(beetle);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

// The buried cache, as shipped: built hidden (nothing drawn where it lies); a collector walking onto it
// digs it up within a few steps: five coins and a heart join the dynamic entities and the cache is gone
// for good.
TEST_F(WorldObjectsScene, TheBuriedCacheIsNeverDrawnAndBurstsIntoCoinsAndAHeartUnderACollector)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	scenetest::TavrinSceneRig::AddEngineVerbs();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneCollector.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Collect Role=\"collector\"/><Collision>"
	                           "<Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\"><Extents>"
	                           "<Vector X=\"4\" Y=\"8\"/></Extents></Primitive></Collision>");
	NEntity* cache = Build("XK_Buried Cache.ndd", 120, 100);
	ASSERT_NE(cache, nullptr);
	NRenderableComponent* look = cache->GetComponent<NRenderableComponent>();
	ASSERT_NE(look, nullptr) << "it has a picture, kept out of sight";
	EXPECT_FALSE(look->GetVisibility());
	EXPECT_EQ(LitPixels(120, 100), 0) << "nothing drawn where it lies";

	NEntity* walker = Build("SceneCollector.ndd", 100, 100);
	ASSERT_NE(walker, nullptr);
	Spatial(walker)->Game_Curr.Velocity = NVec3(120.0f, 0.0f, 0.0f);
	const NHandle handle = cache->GetHandle();
	const uint32_t before = game->DynamicEntities.Count;
	int dugUp = -1;
	for (int step = 0; step < 30 && dugUp < 0; ++step)
	{
		Step(game);
		if (game->DynamicEntities.Count > before)
			dugUp = step;
	}
	ASSERT_GE(dugUp, 0) << "the walker dug it up";
	EXPECT_EQ(game->DynamicEntities.Count, before + 6) << "five coins and a heart";
	NEntity* dug = Cast<NEntity>(handle.Get());
	ASSERT_NE(dug, nullptr) << "still standing the step it was dug up";
	EXPECT_TRUE(dug->GetComponent<NDeleteComponent>()->Permanent)
	    << "gone for good: the room it was dug up in never builds it again";
	Step(game);
	NEntity* left = Cast<NEntity>(handle.Get());
	EXPECT_TRUE(left == nullptr || left->GetComponent<NDeleteComponent>()->Deleted) << "and it is gone";

	game->ClearDynamicEntities(false);
	NEntityFactory::DestroyEntity(walker);
	if (Cast<NEntity>(handle.Get()) != nullptr)
		NEntityFactory::DestroyEntity(cache);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}

// Tally stones, as shipped, touched one after another by the player: their group carries the count from
// stone to stone, every third pays one special weapon the player has not had yet (four sets, four
// different ones), and a fifth set, with none left, a big heart; the group's count is back at 0 after a
// payout.
TEST_F(WorldObjectsScene, EveryThirdTallyStoneOfTheGroupPaysANewSpecialWeaponThenABigHeart)
{
	scenetest::TavrinSceneRig rig;
	TavrinGame* game = rig.Game();
	game->assets.CreateAssets();
	scenetest::TavrinSceneRig::AddEngineVerbs();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	EmptyRoom(game);
	Cook("SceneTallyPlayer.ndd", "<Class Name=\"TavrinEntity\"/><Spatial/><Collect Role=\"collector\"/><OstrikItem/>");
	NEntity* player = Build("SceneTallyPlayer.ndd", 60, 100);
	ASSERT_NE(player, nullptr);
	NEntity* previousPlayer = game->playerEntity;
	game->playerEntity = player;
	OstrikItemComponent* held = player->GetComponent<OstrikItemComponent>();
	ASSERT_NE(held, nullptr);
	GroupManager* groups = Cast<GroupManager>(game->groupManager);
	ASSERT_NE(groups, nullptr);
	groups->Clear();
	const NHashedString tally("Tally"), found("Found");
	const auto groupCount = [&]()
	{
		GenericData value;
		return groups->GetData(tally, found, value) ? value.GetInt() : -1;
	};

	std::vector<std::string> payouts;
	for (int stone = 1; stone <= 15; ++stone)
	{
		SCOPED_TRACE(stone);
		NEntity* entity = Build("XK_Tally Stone.ndd", 120, 100);
		ASSERT_NE(entity, nullptr);
		ASSERT_NE(entity->GetComponent<GroupComponent>(), nullptr);
		const uint32_t before = game->DynamicEntities.Count;
		const uint32_t heldBefore = held->HeldItems.Count;
		NCollisionComponent* touch = entity->GetComponent<NCollisionComponent>();
		touch->RunEvent(NHashedString("OnTouch"), touch->GetHandle(), player->GetHandle());
		EXPECT_TRUE(entity->GetComponent<NDeleteComponent>()->Deleted) << "a found stone sinks away";
		EXPECT_TRUE(entity->GetComponent<NDeleteComponent>()->Permanent)
		    << "for good: the room it was found in never builds it again";
		const bool pays = stone % 3 == 0;
		EXPECT_EQ(game->DynamicEntities.Count, before + (pays ? 1u : 0u));
		EXPECT_EQ(groupCount(), stone % 3) << "the group's count";
		if (pays && held->HeldItems.Count == heldBefore + 1)
			payouts.emplace_back(held->HeldItems.Data[heldBefore].getString());
		if (Cast<NEntity>(entity->GetHandle().Get()) != nullptr)
			NEntityFactory::DestroyEntity(entity);
	}
	ASSERT_EQ(payouts.size(), 5u);
	const std::set<std::string> weapons(payouts.begin(), payouts.begin() + 4);
	EXPECT_EQ(weapons,
	          (std::set<std::string>{"Pickup (Axe)", "Pickup (Knife)", "Pickup (SpinDisc)", "Pickup (Boomerang)"}));
	EXPECT_EQ(payouts[4], "Big Heart (Ostrik)");

	game->playerEntity = previousPlayer;
	groups->Clear();
	game->ClearDynamicEntities(false);
	NEntityFactory::DestroyEntity(player);
	NStreamMgr::GetInstance()->RemoveSourceFolder(Dir.Path().c_str());
	game->world.ClearMapData();
	game->world.Rooms.clear();
}
