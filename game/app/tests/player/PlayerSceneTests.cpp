// The side-view player in the game's generated level on the real renderer, driven through its own
// controller by the game's "Gameplay" controls at fixed steps of 1/64 s: Up at a door of a generated
// room wipes to the linked room and back; a thrown bomb arcs, lands and blasts a Soft block; the
// boomerang flies out and back; each secondary weapon, thrown by the character who carries it, flies as
// its definition gives, hurts a rat in its path and costs one "Ammo"; a weapon swapped for a pickup is
// thrown behind the player and lands; a chest of a generated level of each map and a challenge room's
// reward open once, used, and drop their loot; a shipped toxic pit hurts at the player's pace and plain
// water does not; what a region spawned is there again when the player comes back, and in each of three
// runs a creature carried out and back is reached through the handle taken before, the third loading its
// save through the console while the creature is away; a bomb pressed on a
// ladder is thrown and paid for there; a bomb or a secondary weapon thrown against a wall stays out of
// the brick; a run ended while the boss's intro runs, each way a run ends, ends the intro with nothing of
// it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "base/TileSizes.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/LootComponent.h"
#include "combat/VendorComponent.h"
#include "components/NAnimComponent.h"
#include "core/NCore.h"
#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "components/NControllerComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NHealthComponent.h"
#include "components/NFrobComponent.h"
#include "components/NFacingComponent.h"
#include "entity/NDataComponent.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialResource.h"
#include "objects/DoorComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/Player.h"
#include "player/SwimComponent.h"
#include "presentation/NRenderableComponent.h"
#include "procgen/RoomIntent.h"
#include "procgen/SeedComponent.h"
#include "presentation/NSubPalMgr.h"
#include "sequences/BossIntro.h"
#include "sequences/InstantTransition.h"
#include "core/NLogger.h"
#include "support/TestSupport.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NDialogConsumerComponent.h"
#include "world/DoorWiring.h"
#include "world/WorldComponent.h"

namespace
{

constexpr float Dt = 1.0f / 64.0f;

// The program's guess of a definition file from a name ("Bomb" is "XK_Bomb.ndd"), as its start-up sets it.
NString GuessFilename(const NString& name)
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->GuessFilename(name) : name;
}
const NHashedString DoorTransitionName("Door Transition", false);

// The hits that landed on the player, as its health component reports them: the step each came in (the
// test counts its steps in HitStep), its causer, amount and type.
struct TakenHit
{
	int Step;
	NHandle Causer;
	float Amount;
	NHashedString Type;
};
std::vector<TakenHit> TakenHits;
int HitStep = 0;
void RecordTakenHit(NEntity*, NHandle causer, float amount, bool, NHashedString type)
{
	TakenHits.push_back({HitStep, causer, amount, type});
}

// The player's controls as the test sets them, "Gameplay" only: a control's value now, and a press is a
// value above 0.5 that was not at the step before (Advance ends a step).
class TestController : public NControllerComponent
{
public:
	TestController() : NControllerComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("TestController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}

	float GetValue(NHashedString group, NHashedString control) override
	{
		if (group != NHashedString("Gameplay", false))
			return 0.0f;
		const auto found = Values.find(control.getString());
		return found != Values.end() ? found->second : 0.0f;
	}
	bool IsDown(NHashedString group, NHashedString control) override { return GetValue(group, control) > 0.5f; }
	bool IsUp(NHashedString group, NHashedString control) override { return !IsDown(group, control); }
	bool IsDownEdge(NHashedString group, NHashedString control) override
	{
		const auto before = Before.find(control.getString());
		return IsDown(group, control) && (before == Before.end() || before->second <= 0.5f);
	}
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString group, NHashedString control) override { return IsDownEdge(group, control); }

	void Advance() { Before = Values; }
	// Gives entity one in place of its controller (which stays owned by the entity).
	static TestController* Install(NEntity* entity)
	{
		TestController* controller = new TestController();
		const NHashedString name = NControllerComponent::StaticGetClassName();
		entity->AdoptComponent(controller, name);
		entity->ComponentMap[name] = controller;
		return controller;
	}

	std::map<std::string, float> Values;
	std::map<std::string, float> Before;
};

class PlayerScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (scenetest::Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << scenetest::GLFailure();
		NDefMgr::dFilenameGuesser.Functions.clear();
		NDefMgr::dFilenameGuesser.Functions.push(&GuessFilename);
		NewGame();
	}
	// A fresh game on the renderer.
	void NewGame()
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		NSerialResource::DestroyInstance();
		Rig = new scenetest::TavrinSceneRig(true);
		Game()->assets.CreateAssets();
		Game()->FixedStep = Dt;
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		NDefMgr::dFilenameGuesser.Functions.clear();
		NSerialResource::DestroyInstance();
	}
	TavrinGame* Game() const { return Rig->Game(); }

	// A generated level of the game's campaign, entered as a run from the title enters it, without its
	// cards: the player stands on the first room's start with the room built.
	// With ownControls false the player keeps the controller of its definition; character is the
	// definition the save screen's choice of character gives the run.
	Player* StartGeneratedLevel(uint32_t seed, bool ownControls = true, const char* character = "XK_Vireo.ndd")
	{
		static uint32_t Seed = 0;
		Seed = seed;
		SeedComponent::Clock = []() { return Seed; };
		TavrinGame* game = Game();
		game->introFinished = true;
		game->PreSelectZeroContent();
		game->playerKernelFile = NString(character);
		game->mapPlayerKernelFile = NString("XK_Mapfarer.ndd");
		WorldComponent* wc = game->GetWorldComponent();
		if (wc == nullptr)
			return nullptr;
		wc->NextLoc.Campaign = NHashedString(game->campaignFile.getString(), false);
		game->bCopyGenerator = false;
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		flags.bNewSession = true;
		const bool committed = wc->CommitPending(NString("ThreeSlot"), flags);
		SeedComponent::Clock = Clock;
		if (!committed)
			return nullptr;
		game->rooms.CreatePendingEntities(false);
		Player* player = Cast<Player>(game->playerEntity);
		if (player == nullptr)
			return nullptr;
		if (ownControls)
			Controls = TestController::Install(player);
		player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
		return player;
	}
	// Enters room of the current map at once, as an edge of the room leads on without a wipe.
	void EnterRoom(NPoint room)
	{
		const WorldComponent* wc = Game()->GetWorldComponent();
		NSubroutineMgr::GetInstance()->RunSubroutine(new InstantTransition(wc->CurLoc.Map, room, gNullStr),
		                                             NHashedString("Instant Transition", false), 0);
	}
	void Set(const char* control, float value) { Controls->Values[control] = value; }
	void Step(int steps = 1)
	{
		for (int i = 0; i < steps; ++i)
		{
			Game()->GameTime += Game()->FixedStep;
			Game()->update_game();
			if (Controls != nullptr)
				Controls->Advance();
		}
	}
	// One step with control pressed in it, then released.
	void Tap(const char* control)
	{
		Set(control, 1.0f);
		Step();
		Set(control, 0.0f);
	}
	// Bomb tapped, then up to 32 steps until the thrown bomb is built; null when none is.
	NEntity* TapBombAndAwaitIt()
	{
		Tap("Bomb");
		NEntity* bomb = nullptr;
		for (int i = 0; i < 32 && bomb == nullptr; ++i)
		{
			Step();
			bomb = Built("XK_Bomb.ndd");
		}
		return bomb;
	}
	// AltWeapon tapped, then up to 32 steps until the thrown weapon of the definition file is built; null
	// when none is.
	NEntity* TapAltWeaponAndAwait(const char* file)
	{
		Tap("AltWeapon");
		NEntity* thrown = nullptr;
		for (int i = 0; i < 32 && thrown == nullptr; ++i)
		{
			Step();
			thrown = Built(file);
		}
		return thrown;
	}
	// An entity of the definition file (of the class it names) among the game's dynamic entities, at.
	NEntity* BuildAt(const char* file, const NVec3& at)
	{
		NUtilVector<NHashedString> files;
		files.push(NHashedString(file));
		NEntity* entity = NEntityFactory::BuildEntity<NEntity>(files, NHandle(), NGUIDComponent::NoGUID);
		if (entity == nullptr)
			return nullptr;
		Game()->DynamicEntities.push(entity);
		NSpatialComponent* body = entity->GetComponent<NSpatialComponent>();
		body->Game_Curr.Position = at;
		body->Init();
		return entity;
	}
	// A loose cooked copy of the shipped definition content/game/defs/<file>.xml in folder, every shipped
	// text in it replaced by loose, read before the packs until the next NewGame. False, with a failure,
	// when the shipped definition has no such text or the copy is not written.
	static bool PutLooseDefinition(const testsupport::TempDir& folder, const char* file, const char* shipped,
	                               const char* loose)
	{
		std::string text =
		    testsupport::ReadFile(testsupport::SourcePath(std::string("content/game/defs/") + file + ".xml"));
		if (text.find(shipped) == std::string::npos)
		{
			ADD_FAILURE() << file << ": the shipped definition's text " << shipped;
			return false;
		}
		for (size_t at = text.find(shipped); at != std::string::npos; at = text.find(shipped, at + std::strlen(loose)))
			text.replace(at, std::strlen(shipped), loose);
		NDefFile cooked;
		cooked.BuildFromXMLFile(folder.Write(std::string(file) + ".xml", text).c_str(), true);
		if (!cooked.SaveCooked(folder.File(std::string(file) + ".ndd").c_str()))
		{
			ADD_FAILURE() << file << ": the loose copy not written";
			return false;
		}
		scenetest::TavrinSceneRig::PutSourceFolderFirst(folder.Path());
		return true;
	}
	// Steps the game up to steps times while entity lives, expecting it and its active box (its place and
	// its bounds) finite before each step; the first that is not ends the steps.
	void ExpectAtAFinitePlaceWhileStepping(NEntity* entity, int steps)
	{
		NCollisionInterface* box = entity->GetComponent<NCollisionComponent>()->GetActivePrimitive();
		ASSERT_NE(box, nullptr) << "its box";
		const NHandle handle = entity->GetHandle();
		bool finite = true;
		for (int step = 0; step < steps && handle.Get() != nullptr && finite; ++step)
		{
			const NVec3 at = At(entity);
			const NVec3 p = box->GetStandardPosition();
			const NAABB bounds = box->GetStandardRestingAABB();
			finite = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(p.x) && std::isfinite(p.y) &&
			         std::isfinite(bounds.Min.x) && std::isfinite(bounds.Min.y) && std::isfinite(bounds.Max.x) &&
			         std::isfinite(bounds.Max.y);
			EXPECT_TRUE(finite) << "step " << step << ": at (" << at.x << ", " << at.y << "), its box at (" << p.x
			                    << ", " << p.y << ") from (" << bounds.Min.x << ", " << bounds.Min.y << ") to ("
			                    << bounds.Max.x << ", " << bounds.Max.y << ")";
			Step();
		}
	}
	// The built door standing in the current room (a board of several rooms builds the doors of all),
	// null for none.
	NEntity* DoorHere() const
	{
		const NUtilVector<NEntity*>& built = Game()->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
			if (built.Data[i] != nullptr && built.Data[i]->GetComponent<DoorComponent>() != nullptr &&
			    RoomOf(built.Data[i]) == NPoint(0, 0))
				return built.Data[i];
		return nullptr;
	}
	static NVec3 At(NEntity* entity) { return entity->GetComponent<NSpatialComponent>()->Game_Curr.Position; }
	// The room an entity stands in, counted from the current one as a door proxy's room is.
	static NPoint RoomOf(NEntity* entity)
	{
		NPoint room(0, 0);
		EXPECT_TRUE(GetDoorProxyRoom(NPoint(0, 0), At(entity), entity, "unbuilt", room)) << "a room's entity";
		return room;
	}
	// Puts the player at the door and lets it settle on the floor.
	void StandAt(Player* player, NEntity* door)
	{
		NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
		spatial->Game_Curr.Position = At(door);
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Init();
		Step(32);
	}

	// A 2 x 2 block of Soft tiles (the tile set's soft tile) at cells (column, row) to (column + 1,
	// row + 1) of the current room, its collision rebuilt.
	void PaintSoftBlock(int column, int row)
	{
		TavrinWorld& world = Game()->world;
		const NPoint room = Game()->GetWorldComponent()->CurLoc.Room;
		for (int cx = column; cx <= column + 1; ++cx)
			for (int cy = row; cy <= row + 1; ++cy)
				(*world.Rooms(room.x))(room.y)->Tiles[1][cx][cy] = TavrinTile{6, 0, TileSource_Plain, 0, 0};
		world.RebuildRequested = true;
		world.Update(0.0f);
	}
	TavrinTileType Cell(int column, int row)
	{
		TavrinWorld& world = Game()->world;
		const NPoint room = Game()->GetWorldComponent()->CurLoc.Room;
		return world.GetCellType(room.x, room.y, column, row, RoomSet_Primary, &world.CurrentRect);
	}
	// A cell of the current room that a box of half extents half centred on centre overlaps by more than
	// the sweeps' skin and that stops boxes from every side (as the tile world's lines of those types
	// do), or one outside the room; (-1, -1) when the box lies clear of them all.
	NPoint BrickUnder(const NVec3& centre, const NVec3& half)
	{
		const float give = 0.05f;
		const auto cell = [](float at) { return static_cast<int>(std::floor(at / 8.0f)); };
		for (int cx = cell(centre.x - half.x + give); cx <= cell(centre.x + half.x - give); ++cx)
			for (int cy = cell(centre.y - half.y + give); cy <= cell(centre.y + half.y - give); ++cy)
			{
				if (cx < 0 || cx >= RoomColumns || cy < 0 || cy >= RoomRows)
					return NPoint(cx, cy);
				switch (Cell(cx, cy))
				{
				case TT_Solid:
				case TT_Ice:
				case TT_NoClimb:
				case TT_NoEffects:
				case TT_Soft:
				case TT_Hard:
				case TT_VoidSolid:
				case TT_Crumbling:
					return NPoint(cx, cy);
				default:
					break;
				}
			}
		return NPoint(-1, -1);
	}
	// The first dynamic entity built from file, null for none.
	NEntity* Built(const char* file) const
	{
		const NUtilVector<NEntity*>& built = Game()->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
			if (built.Data[i] != nullptr && built.Data[i]->DefFiles.Count > 0 &&
			    built.Data[i]->DefFiles.Data[0] == NHashedString(file, false))
				return built.Data[i];
		return nullptr;
	}
	static int32_t Counter(NEntity* entity, const char* name)
	{
		GenericData value;
		NDataComponent* data = entity->GetComponent<NDataComponent>();
		return data != nullptr && data->GetValue(NHashedString(name), value) ? value.GetInt() : -1;
	}
	static void SetCounter(NEntity* entity, const char* name, int32_t count)
	{
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = count;
		ASSERT_TRUE(entity->GetComponent<NDataComponent>()->SetValue(NHashedString(name), value)) << name;
	}

	// The live entities the region's opportunities built: their definitions are an opportunity's.
	std::vector<NEntity*> SpawnedOf(const ScrollRegion& region) const
	{
		std::vector<NEntity*> found;
		const NUtilVector<NEntity*>& built = Game()->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
		{
			NEntity* entity = built.Data[i];
			NDeleteComponent* deletion = entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
			if (entity == nullptr || (deletion != nullptr && deletion->Deleted))
				continue;
			for (uint32_t o = 0; o < region.opportunities.Count; ++o)
				if (region.opportunities.Data[o].defs.Count > 0 &&
				    entity->DefFiles.Count == region.opportunities.Data[o].defs.Count &&
				    entity->DefFiles.Data[0] == region.opportunities.Data[o].defs.Data[0])
				{
					found.push_back(entity);
					break;
				}
		}
		return found;
	}
	static uint32_t GUIDOf(NEntity* entity) { return NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()); }
	std::vector<NEntity*> LiveWithGUID(uint32_t guid) const
	{
		std::vector<NEntity*> found;
		const NUtilVector<NEntity*>& built = Game()->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
			if (built.Data[i] != nullptr && GUIDOf(built.Data[i]) == guid)
				found.push_back(built.Data[i]);
		return found;
	}
	// LiveWithGUID once the entity is built, stepping while a room change runs and it is not.
	std::vector<NEntity*> AwaitLiveWithGUID(uint32_t guid)
	{
		while (NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString("Instant Transition", false)) &&
		       LiveWithGUID(guid).empty())
			Step();
		return LiveWithGUID(guid);
	}
	// A room of the map beside the region, outside it; (-1, -1) for none.
	NPoint BesideOf(const ScrollRegion& region) const
	{
		const TavrinWorld& world = Game()->world;
		for (int32_t y = region.y0; y < region.y1; ++y)
			for (const NPoint p : {NPoint(region.x0 - 1, y), NPoint(region.x1, y)})
				if (world.HasRoom(p, RoomSet_Primary) && !region.Contains(p.x, p.y))
					return p;
		for (int32_t x = region.x0; x < region.x1; ++x)
			for (const NPoint p : {NPoint(x, region.y0 - 1), NPoint(x, region.y1)})
				if (world.HasRoom(p, RoomSet_Primary) && !region.Contains(p.x, p.y))
					return p;
		return NPoint(-1, -1);
	}
	// The first generated region of the intent with opportunities, null for none.
	const ScrollRegion* RegionOf(int32_t intent) const
	{
		const NUtilVector<ScrollRegion>& regions = Game()->world.GeneratedRegions;
		for (uint32_t i = 0; i < regions.Count; ++i)
			if (regions.Data[i].kind == intent && regions.Data[i].opportunities.Count > 0)
				return &regions.Data[i];
		return nullptr;
	}

	// The first entity the opportunities of a generated region of the current map built whose first
	// definition isDef accepts, found by entering each room of the first region assigned such an
	// opportunity (of the region that holds room within, when given); null for none.
	template <class Accept> NEntity* SpawnedOnBoard(const Accept& isDef, const NPoint* within = nullptr)
	{
		TavrinGame* game = Game();
		const ScrollRegion* board = nullptr;
		for (uint32_t r = 0; r < game->world.GeneratedRegions.Count && board == nullptr; ++r)
		{
			const ScrollRegion& region = game->world.GeneratedRegions.Data[r];
			if (within != nullptr && !region.Contains(within->x, within->y))
				continue;
			for (uint32_t o = 0; o < region.opportunities.Count; ++o)
				if (region.opportunities.Data[o].defs.Count > 0 && isDef(region.opportunities.Data[o].defs.Data[0]))
					board = &region;
		}
		EXPECT_NE(board, nullptr) << "the level has a board assigned it";
		if (board == nullptr)
			return nullptr;
		for (int x = board->x0; x < board->x1; ++x)
			for (int y = board->y0; y < board->y1; ++y)
			{
				EnterRoom(NPoint(x, y));
				Step();
				// The board's rooms are built together on entering one of them: the entity may lie in another
				// room of the board than the one entered (and is not built again when that one is entered
				// before the board revives).
				const NUtilVector<NEntity*>& built = game->DynamicEntities;
				for (uint32_t i = 0; i < built.Count; ++i)
				{
					if (built.Data[i] == nullptr || built.Data[i]->DefFiles.Count == 0 ||
					    !isDef(built.Data[i]->DefFiles.Data[0]))
						continue;
					const NPoint offset = RoomOf(built.Data[i]);
					if (board->Contains(x + offset.x, y + offset.y))
						return built.Data[i];
				}
			}
		return nullptr;
	}
	// Whether the file is one a chest's tables drop: a coin, a heart, ammunition or a weapon lying in
	// the world.
	static bool IsLoot(const std::string& file)
	{
		return file == "Coin.ndd" || file == "Heart.ndd" || file == "Ammo.ndd" || file.rfind("Pickup (", 0) == 0;
	}
	// The chest used (Interact) from beside it, the player facing it: it drops once a pickup for every
	// roll of its loot tables, shows its open picture and, used again, drops nothing. The files of its
	// drops.
	std::vector<std::string> ExpectOpensOnceAndDropsItsLoot(Player* player, NEntity* chest)
	{
		std::vector<std::string> drops;
		LootComponent* loot = chest->GetComponent<LootComponent>();
		NFrobComponent* use = chest->GetComponent<NFrobComponent>();
		EXPECT_NE(loot, nullptr) << "the chest holds loot";
		EXPECT_NE(use, nullptr) << "the chest can be used";
		if (loot == nullptr || use == nullptr)
			return drops;
		int32_t rolls = 0;
		for (NUtilMapIter<LootOpportunity, NHashedString> it(loot->Opportunities); it.IsValid(); it.next())
		{
			EXPECT_GT(it.GetValue().Entries.Count, 0u) << "a table of the chest is empty";
			rolls += it.GetValue().Rolls;
		}

		// Beside the chest, facing it.
		NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
		body->Game_Curr.Position = At(chest) - NVec3(20.0f, 0.0f, 0.0f);
		body->Game_Curr.Velocity = NVec3();
		body->Init();
		Set("MoveRight", 1.0f);
		Step();
		Set("MoveRight", 0.0f);
		Step(32);
		TavrinGame* game = Game();
		const uint32_t before = game->DynamicEntities.Count;
		Tap("Interact");
		for (uint32_t i = before; i < game->DynamicEntities.Count; ++i)
		{
			NEntity* drop = game->DynamicEntities.Data[i];
			const std::string file =
			    drop != nullptr && drop->DefFiles.Count > 0 ? drop->DefFiles.Data[0].getString() : "(nothing)";
			EXPECT_TRUE(IsLoot(file)) << file << " dropped from the chest";
			drops.push_back(file);
		}
		EXPECT_EQ((int32_t)drops.size(), rolls) << "one drop a roll of every table";
		EXPECT_FALSE(use->bFrobbable) << "an opened chest is not used again";
		NAnimComponent* anim = chest->GetComponent<NAnimComponent>();
		EXPECT_TRUE(anim != nullptr && anim->IsPlayingSequence(NHashedString("Open", false), true))
		    << "it shows its open picture";

		Step(16);
		const uint32_t after = game->DynamicEntities.Count;
		Tap("Interact");
		uint32_t again = 0;
		for (uint32_t i = after; i < game->DynamicEntities.Count; ++i)
		{
			const std::string file =
			    game->DynamicEntities.Data[i] != nullptr && game->DynamicEntities.Data[i]->DefFiles.Count > 0
			        ? game->DynamicEntities.Data[i]->DefFiles.Data[0].getString()
			        : "";
			again += IsLoot(file) ? 1u : 0u;
		}
		EXPECT_EQ(again, 0u) << "used again, the open chest drops nothing";
		return drops;
	}

	scenetest::TavrinSceneRig* Rig = nullptr;
	TestController* Controls = nullptr;
	uint32_t (*const Clock)() = SeedComponent::Clock;
};

TEST_F(PlayerScene, UpAtADoorOfAGeneratedRoomWipesToTheLinkedRoomAndBack)
{
	const struct
	{
		uint32_t Seed;
		const char* Name;
	} levels[] = {
	    {0x6b1edbf5u, "seed 0x6b1edbf5"},
	    {0x6b1edbf8u, "seed 0x6b1edbf8: the first door's board builds two more doors beside it"},
	};
	for (const auto& level : levels)
	{
		SCOPED_TRACE(level.Name);
		Player* player = StartGeneratedLevel(level.Seed);
		ASSERT_NE(player, nullptr) << "the level entered";
		TavrinGame* game = Game();
		WorldComponent* wc = game->GetWorldComponent();
		ASSERT_GT(game->world.DoorLinks.Count, 0u) << "the generated level links a door room";
		const DoorLink link = game->world.DoorLinks.Data[0];
		const NPoint near(link.fromX, link.fromY);
		const NPoint far(link.toX, link.toY);

		EnterRoom(near);
		ASSERT_EQ(wc->CurLoc.Room, near);
		NEntity* door = DoorHere();
		ASSERT_NE(door, nullptr) << "the room's door proxy built its door";
		const NVec3 nearDoor = At(door);
		StandAt(player, door);
		DoorComponent* probe = player->GetComponent<DoorComponent>();
		ASSERT_NE(probe, nullptr);
		EXPECT_EQ(Resolve<NEntity>(probe->BestFrobbable.Get()), door) << "the door in reach";

		NRenderableComponent* renderables = player->GetComponent<NRenderableComponent>();
		for (int trip = 0; trip < 2; ++trip)
		{
			const NPoint to = trip == 0 ? far : near;
			SCOPED_TRACE(trip == 0 ? "through the door" : "back through the other one");
			Tap("Enter");
			ASSERT_TRUE(NSubroutineMgr::GetInstance()->IsSubroutineRunning(DoorTransitionName)) << "Up used the door";
			EXPECT_FALSE(renderables->bPreservedVis) << "the player hidden behind the wipe";
			float fullest = 0.0f;
			int steps = 1;
			for (; steps < 200 && NSubroutineMgr::GetInstance()->IsSubroutineRunning(DoorTransitionName); ++steps)
			{
				Step();
				fullest = std::fmax(fullest, NSubPalMgr::GetInstance()->GetFadePct());
			}
			EXPECT_NEAR(steps * Dt, 1.55f, 2.5f * Dt) << "the wipe's length";
			EXPECT_EQ(fullest, 1.0f) << "the picture faded out fully";
			EXPECT_EQ(NSubPalMgr::GetInstance()->GetFadePct(), 0.0f) << "and back in";
			EXPECT_EQ(wc->CurLoc.Room, to);
			EXPECT_TRUE(renderables->bPreservedVis) << "the player shown again";
			NEntity* arrived = DoorHere();
			ASSERT_NE(arrived, nullptr) << "the linked room's door";
			const NVec3 standing = At(player);
			EXPECT_NEAR(standing.x, At(arrived).x, 1.0f) << "the player stands at the linked door";
			EXPECT_NEAR(standing.y, At(arrived).y, 16.0f);
			EXPECT_GT(At(arrived).z, standing.z) << "the door drawn behind the player, who stays visible";
			if (trip == 1)
			{
				EXPECT_NEAR(At(arrived).x, nearDoor.x, 0.01f) << "back at the first door";
			}
			Step(32);
			EXPECT_EQ(Resolve<NEntity>(probe->BestFrobbable.Get()), arrived) << "the door to go back through in reach";
		}
		NewGame();
	}
}

// A bomb thrown from the start of a generated level rises ahead, falls, stands on the floor and after
// its fuse blasts the Soft block beside it; the throw cost a bomb.
TEST_F(PlayerScene, AThrownBombArcsLandsAndItsBlastBreaksASoftBlock)
{
	Player* player = StartGeneratedLevel(0x6b1edbf5u);
	ASSERT_NE(player, nullptr);
	Step(10);
	PaintSoftBlock(9, 20);
	ASSERT_EQ(Cell(9, 21), TT_Soft);
	ASSERT_EQ(Cell(9, 22), TT_Solid) << "the floor under it";
	ASSERT_EQ(Built("XK_Bomb.ndd"), nullptr);
	const int32_t bombs = Counter(player, "Bombs");
	ASSERT_GT(bombs, 0);
	const NVec3 from = At(player);

	NEntity* bomb = TapBombAndAwaitIt();
	ASSERT_NE(bomb, nullptr) << "the throw's hand frame spawned the bomb";
	EXPECT_EQ(Counter(player, "Bombs"), bombs - 1);
	const NHandle handle = bomb->GetHandle();
	const NVec3 start = At(bomb);
	float highest = start.y;
	NVec3 last = start;
	int steps = 0;
	for (; steps < 128 && handle.Get() != nullptr; ++steps)
	{
		last = At(bomb);
		highest = std::fmin(highest, last.y);
		Step();
	}
	EXPECT_LT(highest, start.y - 8.0f) << "it rose";
	EXPECT_GT(last.x, start.x + 12.0f) << "ahead of the player, who faces right";
	EXPECT_GT(last.x, from.x);
	EXPECT_NEAR(last.y, 172.0f, 0.1f) << "it fell and stood on the floor (its box's half height 4 over 176)";
	EXPECT_EQ(handle.Get(), nullptr) << "its fuse ended it";
	EXPECT_NE(Built("XK_Bomb Blast.ndd"), nullptr) << "in a blast";
	EXPECT_NE(Cell(9, 21), TT_Soft) << "the blast broke the block";
	EXPECT_EQ(Cell(9, 22), TT_Solid) << "not the floor";
}

// The boomerang worn with one "Ammo": thrown, it flies ahead, slows and comes back past where it
// started; at "Ammo" 0 nothing is thrown.
TEST_F(PlayerScene, TheBoomerangFliesOutAndComesBackAndNeedsItsAmmo)
{
	Player* player = StartGeneratedLevel(0x6b1edbf5u);
	ASSERT_NE(player, nullptr);
	Step(10);
	player->GetComponent<EquipmentComponent>()->Equip(NString("Boomerang"));
	SetCounter(player, "Ammo", 1);

	Tap("AltWeapon");
	NEntity* boomerang = nullptr;
	for (int i = 0; i < 32 && boomerang == nullptr; ++i)
	{
		Step();
		boomerang = Built("XK_Boomerang.ndd");
	}
	ASSERT_NE(boomerang, nullptr) << "thrown";
	EXPECT_EQ(Counter(player, "Ammo"), 0);
	const float start = At(boomerang).x;
	float farthest = start;
	float back = start;
	for (int i = 0; i < 64; ++i)
	{
		Step();
		farthest = std::fmax(farthest, At(boomerang).x);
		back = At(boomerang).x;
	}
	EXPECT_NEAR(farthest - start, 200.0f * 200.0f / (2.0f * 440.0f), 4.0f) << "out until its speed is spent";
	EXPECT_LT(back, start) << "and back past its start within a second";

	// No ammo: the hand does not open.
	Step(192);
	ASSERT_EQ(Built("XK_Boomerang.ndd"), nullptr) << "its lifetime ended it";
	Tap("AltWeapon");
	Step(32);
	EXPECT_EQ(Built("XK_Boomerang.ndd"), nullptr) << "nothing thrown at Ammo 0";
	EXPECT_FALSE(player->GetComponent<NAnimComponent>()->IsPlayingSequence(NHashedString("Throw"), false));
}

// Each secondary weapon thrown on the open floor at the start of a generated level by the character who
// carries it (the boomerang, which no character starts with, by Vireo wearing it): it leaves the hand at
// its definition's "Normal" throw speed, slows against its facing at its "Boomerang" acceleration, turns
// v^2 / 2a ahead of where it left the hand and comes back past there; a rat in its path is hurt, and the
// throw costs one "Ammo".
TEST_F(PlayerScene, EachSecondaryWeaponFliesAsItsDefinitionGivesHurtsWhatItMeetsAndCostsOneAmmo)
{
	const struct
	{
		const char* Character;
		const char* Weapon;
		const char* File;
	} weapons[] = {
	    {"XK_Starling (Playable).ndd", "Knife", "XK_Knife.ndd"},
	    {"XK_Grackle (Playable).ndd", "Axe", "XK_Axe.ndd"},
	    {"XK_Thrush (Playable).ndd", "SpinDisc", "XK_SpinDisc.ndd"},
	    {"XK_Vireo.ndd", "Boomerang", "XK_Boomerang.ndd"},
	};
	for (const auto& w : weapons)
	{
		SCOPED_TRACE(w.Weapon);
		Player* player = StartGeneratedLevel(0x6b1edbf5u, true, w.Character);
		ASSERT_NE(player, nullptr);
		Step(10);
		EquipmentComponent* equipment = player->GetComponent<EquipmentComponent>();
		if (std::strcmp(w.Weapon, "Boomerang") == 0)
			equipment->Equip(NString(w.Weapon));
		const EquipmentLocation& secondary = equipment->GetEquipmentList(NHashedString("Secondary"));
		ASSERT_EQ(secondary.Items.Count, 1u);
		ASSERT_STREQ(secondary.Items.Data[0].getString(), w.Weapon) << "the weapon the character carries";

		// The flight its definition gives: the "Normal" throw's speed and the "Boomerang" block's acceleration.
		const NDefFileNode& definition = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(w.File));
		float speed = 0.0f, acc = 0.0f;
		ASSERT_TRUE(definition.GetChildByName(NHashedString("Throw"))
		                .GetChildByName(NHashedString("InitialVelocity"))
		                .GetChildByName(NHashedString("Normal"))
		                .GetChildByName(NHashedString("Vector"))
		                .ReadKey(NHashedString("X"), speed));
		ASSERT_TRUE(definition.GetChildByName(NHashedString("Boomerang")).ReadKey(NHashedString("Acc"), acc));
		ASSERT_GT(speed, 0.0f);
		ASSERT_LT(acc, 0.0f);
		const float reach = speed * speed / (-2.0f * acc);
		const float turn = speed / -acc;

		// A rat on the floor in the weapon's path, a little ahead of the hand.
		NEntity* rat = BuildAt("XK_Gutter Rat.ndd", At(player) + NVec3(std::fmin(24.0f, reach), 0.0f, 0.0f));
		ASSERT_NE(rat, nullptr);
		const NHandle ratHandle = rat->GetHandle();
		NHealthComponent* ratHealth = rat->GetComponent<NHealthComponent>();
		ASSERT_NE(ratHealth, nullptr);
		const float ratWhole = ratHealth->Health;
		const int32_t ammo = Counter(player, "Ammo");
		ASSERT_GT(ammo, 0);

		NEntity* thrown = TapAltWeaponAndAwait(w.File);
		ASSERT_NE(thrown, nullptr) << "thrown";
		EXPECT_EQ(Counter(player, "Ammo"), ammo - 1) << "one throw, one \"Ammo\"";
		const NHandle handle = thrown->GetHandle();
		const float start = At(thrown).x;
		float farthest = start;
		float back = start;
		int farthestStep = 0;
		const int steps = static_cast<int>(2.0f * turn / Dt) + 8;
		for (int i = 1; i <= steps && handle.Get() != nullptr; ++i)
		{
			Step();
			back = At(thrown).x;
			if (back > farthest)
			{
				farthest = back;
				farthestStep = i;
			}
		}
		ASSERT_NE(handle.Get(), nullptr) << "it lives through its flight";
		EXPECT_NEAR(farthest - start, reach, 4.0f) << "out until its speed is spent";
		EXPECT_NEAR(farthestStep * Dt, turn, 3.0f * Dt) << "it turns when its speed is spent";
		EXPECT_LT(back, start) << "and comes back past where it left the hand";
		// A heavy hitter's weapon, out and back, can kill the rat, which is then gone from the room.
		NEntity* ratNow = Cast<NEntity>(ratHandle.Get());
		EXPECT_TRUE(ratNow == nullptr || ratNow->GetComponent<NHealthComponent>()->Health < ratWhole)
		    << "the rat in its path is hurt";
		NewGame();
	}
}

// Starling, who wears the knife, walks into a boomerang lying on the floor: she wears the boomerang, and
// the knife drops as a pickup of its own thrown up and behind her, lands on the floor there and is taken
// again when she walks back into it.
TEST_F(PlayerScene, AWeaponSwappedForAPickupIsThrownBehindThePlayerAndLands)
{
	Player* player = StartGeneratedLevel(0x6b1edbf5u, true, "XK_Starling (Playable).ndd");
	ASSERT_NE(player, nullptr);
	Step(10);
	ASSERT_NE(BuildAt("Pickup (Boomerang).ndd", At(player) + NVec3(24.0f, 0.0f, 0.0f)), nullptr);
	const EquipmentLocation& secondary =
	    player->GetComponent<EquipmentComponent>()->GetEquipmentList(NHashedString("Secondary"));
	const auto worn = [&]()
	{ return std::string(secondary.Items.Count > 0 ? secondary.Items.Data[0].getString() : ""); };
	ASSERT_EQ(worn(), "Knife");

	Set("MoveRight", 1.0f);
	for (int i = 0; i < 64 && worn() != "Boomerang"; ++i)
		Step();
	Set("MoveRight", 0.0f);
	ASSERT_EQ(worn(), "Boomerang") << "taken by the touch";
	NEntity* dropped = Built("Pickup (Knife).ndd");
	ASSERT_NE(dropped, nullptr) << "the knife dropped as a pickup";
	const NVec3 from = At(dropped);
	float highest = from.y;
	for (int i = 0; i < 96; ++i)
	{
		Step();
		highest = std::fmin(highest, At(dropped).y);
	}
	const NVec3 landed = At(dropped);
	EXPECT_LT(highest, from.y - 16.0f) << "thrown up";
	EXPECT_LT(landed.x, from.x - 16.0f) << "behind the player, who faced right";
	EXPECT_NEAR(landed.y, At(player).y + 8.0f - 6.0f, 0.5f) << "it lies on the floor (its half height 6)";
	EXPECT_NEAR(dropped->GetComponent<NSpatialComponent>()->Game_Curr.Velocity.x, 0.0f, 0.01f) << "at rest";

	Set("MoveLeft", 1.0f);
	for (int i = 0; i < 128 && worn() != "Knife"; ++i)
		Step();
	Set("MoveLeft", 0.0f);
	EXPECT_EQ(worn(), "Knife") << "taken again where it lies";
}

// An SDL virtual game controller through the game's default bindings and the player's own controller:
// the stick pushed right walks, A jumps, the stick pushed mostly up looks up without walking.
// A chest of a treasure board, used (Interact) from beside it while the player faces it: it drops
// once every table its definitions give (its own and the one of the option the treasure list drew for
// it), each drop a definition the pack holds, shows its open picture and is not used again. The City
// is the session's first map, the Wilderness the second, entered as a finished level enters it.
TEST_F(PlayerScene, AChestOfEachMapsGeneratedLevelOpensOnceUsedAndDropsItsLoot)
{
	const NHashedString chests[] = {NHashedString("XK_Iron Chest.ndd", false),
	                                NHashedString("XK_Gilded Chest.ndd", false)};
	const auto isChest = [&](const NHashedString& def) { return def == chests[0] || def == chests[1]; };
	// The engine's verbs after the game's, as the program's start-up registers them ("frob", "anim").
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	Player* player = StartGeneratedLevel(0x6b1edbf5u);
	ASSERT_NE(player, nullptr);
	TavrinGame* game = Game();
	WorldComponent* wc = game->GetWorldComponent();
	for (const char* map : {"City", "Wilderness"})
	{
		SCOPED_TRACE(map);
		if (std::string(map) == "Wilderness")
		{
			++game->world.SessionMapIndex;
			LoadFlags flags;
			flags.bEarlyBuild = true;
			flags.bRoomChange = true;
			flags.bRegenerate = true;
			(void)wc->CommitPending(NString("LevelComplete"), flags);
			game->rooms.CreatePendingEntities(false);
			player->OnRoomLoad(game->rooms.debugStarts, gNullStr);
		}
		ASSERT_EQ(wc->CurLoc.Map, NHashedString(map, false));

		NEntity* chest = SpawnedOnBoard(isChest);
		ASSERT_NE(chest, nullptr) << "the treasure board spawned its chest";
		LootComponent* loot = chest->GetComponent<LootComponent>();
		ASSERT_NE(loot, nullptr) << "the chest holds loot";
		EXPECT_EQ(loot->Opportunities.Count, chest->DefFiles.Count)
		    << "the chest's own table and one table per option definition";
		(void)ExpectOpensOnceAndDropsItsLoot(player, chest);
	}
}

// The challenge room of seed 0x6b23632d behind the iron door of room (2, 0) (its rooms [-110, -108) x
// [30, 31), a Bramble Crawler and an Ironback Beetle in them), its reward used from beside it as a chest
// is: it opens once, drops its loot (coins, ammunition or hearts and one secondary weapon) and, used
// again, drops nothing.
TEST_F(PlayerScene, TheChallengeRoomsRewardOpensOnceUsedAndDropsItsLoot)
{
	const NHashedString reward("XK_Challenge Reward.ndd", false);
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	Player* player = StartGeneratedLevel(0x6b23632du);
	ASSERT_NE(player, nullptr);
	const NPoint room(-110, 30);
	const NUtilVector<ScrollRegion>& regions = Game()->world.GeneratedRegions;
	const ScrollRegion* challenge = nullptr;
	for (uint32_t r = 0; r < regions.Count; ++r)
		if (regions.Data[r].Contains(room.x, room.y))
			challenge = &regions.Data[r];
	ASSERT_NE(challenge, nullptr);
	ASSERT_EQ(challenge->kind, RoomIntent_Challenge);

	NEntity* chest = SpawnedOnBoard([&](const NHashedString& def) { return def == reward; }, &room);
	ASSERT_NE(chest, nullptr) << "the challenge room spawned its reward";
	const std::vector<std::string> drops = ExpectOpensOnceAndDropsItsLoot(player, chest);
	EXPECT_EQ(std::count_if(drops.begin(), drops.end(),
	                        [](const std::string& file) { return file.rfind("Pickup (", 0) == 0; }),
	          1)
	    << "one secondary weapon among the drops";
}

TEST_F(PlayerScene, AVirtualControllerWalksJumpsAndLooksUp)
{
	inputtest::ResetInput();
	inputtest::VirtualPad pad(0x045E, 0x028E, 6, 15, 1, "virtual pad", true);
	ASSERT_GE(pad.DeviceIndex(), 0) << SDL_GetError();
	TavrinGame* game = Game();
	game->CreateControls();
	// The input reset above removed the game's host: the configuration asks for the game's defaults here.
	inputtest::FakeInputHost host;
	host.Bindings = [game] { game->SetUpDefaultControlBindings(); };
	NControlConfig::GetInstance()->ResetToDefaults();
	NInputHandler* handler = NInputHandler::GetInstance();
	ASSERT_TRUE(handler->InitInputDevices(nullptr, nullptr, false, true));
	handler->SelectPreferredJoystick(nullptr);
	ASSERT_TRUE(handler->IsGameControllerSelected());

	Player* player = StartGeneratedLevel(0x6b1edbf5u, false);
	ASSERT_NE(player, nullptr);
	NPhysicsComponent* physics = player->GetComponent<NPhysicsComponent>();
	NAnimComponent* anim = player->GetComponent<NAnimComponent>();
	// A fixed step as the program runs one: SDL's queue and the poll, then the game's step.
	const auto step = [&](int steps)
	{
		for (int i = 0; i < steps; ++i)
		{
			SDL_PumpEvents();
			handler->poll(Dt, NControlConfig::GetInstance()->primaryDevice);
			handler->TryCachingRestingAxes();
			handler->ModifyInput();
			Step();
		}
	};
	step(16);
	ASSERT_TRUE(physics->bGrounded);
	const NVec3 start = At(player);

	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
	step(16);
	EXPECT_GT(At(player).x, start.x + 8.0f) << "the stick right walks";
	EXPECT_TRUE(anim->IsPlayingSequence(NHashedString("Walk"), false));
	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
	step(16);

	const float floor = At(player).y;
	pad.SetButton(SDL_CONTROLLER_BUTTON_A, 1);
	step(8);
	pad.SetButton(SDL_CONTROLLER_BUTTON_A, 0);
	EXPECT_LT(At(player).y, floor - 8.0f) << "A jumps";
	step(64);
	EXPECT_TRUE(physics->bGrounded) << "and lands";

	const float x = At(player).x;
	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<int16_t>(0.6f * 32767.0f));
	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<int16_t>(-0.7f * 32767.0f));
	step(16);
	EXPECT_TRUE(anim->IsPlayingSequence(NHashedString("LookUp"), false)) << "mostly up looks up";
	EXPECT_NEAR(At(player).x, x, 0.01f) << "without walking";
	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
	pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
	step(2);
	inputtest::ResetInput();
}

// A shipped toxic pit hurts: seed 0x6b2361d9's room (2, 0) has on its middle floor (top at y 80) a toxic
// pit a tile deep (columns 3 to 5) and a pool of plain water two tiles deep (columns 19 to 28, a ladder
// through its columns 23 and 24). Standing in the pit, dropped into it or walked into it, the player is
// hit at once and then every time its invulnerability after a hit runs out: 1 health each, type
// "Toxic", from the world entity. In the plain pool, reached the same ways, it swims unhurt.
TEST_F(PlayerScene, AShippedToxicPitHurtsThePlayerAtItsPaceAndPlainWaterDoesNot)
{
	Player* player = StartGeneratedLevel(0x6b2361d9u);
	ASSERT_NE(player, nullptr);
	EnterRoom(NPoint(2, 0));
	Step(4);
	ASSERT_EQ(Game()->GetWorldComponent()->CurLoc.Room, NPoint(2, 0));
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	NHealthComponent* health = player->GetComponent<NHealthComponent>();
	SwimComponent* swim = player->GetComponent<SwimComponent>();
	NCollisionComponent* collision = player->GetComponent<NCollisionComponent>();
	NCollisionInterface* box = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	ASSERT_TRUE(body != nullptr && health != nullptr && swim != nullptr && box != nullptr &&
	            box->IsA(NCollisionBox::StaticGetClassName()));
	const NVec3 half = static_cast<NCollisionBox*>(box)->HalfExtents;
	const NHandle world = Game()->GetWorldComponent()->Owner->GetHandle();
	const int pace = static_cast<int>(std::lround(health->MyInvDuration / Dt));
	ASSERT_GT(pace, 0) << "the player is invulnerable for a while after a hit";

	const struct
	{
		const char* Name;
		TavrinTileType Type;
		int Left, Right, Bottom; // columns of the water, its lowest row
		bool Hurts;
	} waters[] = {{"the toxic pit", TT_Toxic, 3, 5, 10, true}, {"the plain pool", TT_Water, 25, 28, 11, false}};
	enum Way
	{
		Standing,
		Dropped,
		Walked
	};
	const char* wayNames[] = {"standing in", "dropped into", "walked into"};
	constexpr int SurfaceRow = 10;
	const float surface = 8.0f * SurfaceRow;
	health->dOnDamaged.Functions.push(&RecordTakenHit);
	for (const auto& w : waters)
	{
		for (int column = w.Left; column <= w.Right; ++column)
			for (int row = SurfaceRow; row <= w.Bottom; ++row)
				ASSERT_EQ(Cell(column, row), w.Type) << w.Name << " at (" << column << ", " << row << ")";
		ASSERT_EQ(Cell(w.Right + 1, SurfaceRow), TT_Solid) << w.Name << ": the floor right of it";
		ASSERT_EQ(Cell(w.Right + 1, SurfaceRow - 1), TT_None) << w.Name << ": the air over that floor";
		const float centre = 4.0f * static_cast<float>(w.Left + w.Right + 1);
		const float floorX = 8.0f * static_cast<float>(w.Right + 1) + 2.0f * half.x;
		const float bottom = 8.0f * static_cast<float>(w.Bottom + 1);
		for (const Way way : {Standing, Dropped, Walked})
		{
			SCOPED_TRACE(testing::Message() << wayNames[way] << " " << w.Name);
			// Whole and dry on the floor beside the water first.
			player->PlaceAt(NVec3(floorX, surface - half.y, 0.0f));
			Step(16);
			ASSERT_FALSE(swim->bSwimming) << "dry beside the water";
			health->Health = health->MaxHealth;
			health->RemInvTime = 0.0f;
			TakenHits.clear();
			HitStep = 0;
			if (way == Standing)
				player->PlaceAt(NVec3(centre, bottom - half.y, 0.0f));
			else if (way == Dropped)
				player->PlaceAt(NVec3(centre, surface - 3.0f * half.y, 0.0f));
			// Two of the player's paces and a little more: the hit on entering and two more in toxic water.
			const int steps = 2 * pace + 32;
			for (HitStep = 1; HitStep <= steps; ++HitStep)
			{
				Set("MoveLeft", way == Walked && body->Game_Curr.Position.x > centre ? 1.0f : 0.0f);
				Step();
			}
			Set("MoveLeft", 0.0f);
			EXPECT_NEAR(body->Game_Curr.Position.x, centre, 2.0f) << "over the water's middle";
			EXPECT_NEAR(body->Game_Curr.Position.y, bottom - half.y, 0.5f) << "on the water's floor";
			EXPECT_TRUE(swim->bSwimming) << "in the water";
			EXPECT_EQ(swim->InToxicWater(), w.Hurts);
			if (!w.Hurts)
			{
				EXPECT_TRUE(TakenHits.empty()) << "plain water hurts nobody: " << TakenHits.size() << " hits";
				EXPECT_FLOAT_EQ(health->Health, health->MaxHealth);
				continue;
			}
			ASSERT_EQ(TakenHits.size(), 3u) << "a hit on entering, then one a pace";
			EXPECT_LE(TakenHits[0].Step, 32) << "hit on entering";
			for (size_t i = 0; i < TakenHits.size(); ++i)
			{
				EXPECT_EQ(TakenHits[i].Type, NHashedString("Toxic", false)) << "hit " << i;
				EXPECT_FLOAT_EQ(TakenHits[i].Amount, 1.0f) << "hit " << i;
				EXPECT_EQ(TakenHits[i].Causer, world) << "hit " << i << " by the world entity";
				if (i > 0)
				{
					EXPECT_GE(TakenHits[i].Step - TakenHits[i - 1].Step, pace) << "hit " << i << " not before the pace";
					EXPECT_LE(TakenHits[i].Step - TakenHits[i - 1].Step, pace + 1) << "hit " << i << " at the pace";
				}
			}
			EXPECT_FLOAT_EQ(health->Health, health->MaxHealth - 3.0f);
		}
	}
	health->dOnDamaged.Functions.eraseElement(&RecordTakenHit);
}

// Three runs of one seed in one process, each ended as a return to the title ends it and begun as the
// save screen begins one, its save store cleared. In each, a creature of an ordinary board, carried out of
// its room (destroyed on the room change) and built again on return, is reached through the handle the
// player's combat took before it left, as the HUD's bar of the enemy last struck finds it. In the third
// the run is saved through the console ("forcesave") in the creature's room and its save read again
// ("forceload") while the creature is away and the player lives: meanwhile the handle saves as the
// creature's GUID.
TEST_F(PlayerScene, EachRunsCarriedCreatureIsReachedThroughTheHandleTakenBeforeItLeft)
{
	// The console's test save goes to a data folder of the test's own.
	testsupport::TempDataHome home;
	TavrinGame* game = Game();
	game->RegisterConsoleCommands();
	const struct
	{
		const char* Name;
		bool bForceLoad;
	} runs[] = {
	    {"a first run", false},
	    {"a second run", false},
	    {"a run whose save is loaded through the console while the creature is away", true},
	};
	for (const auto& run : runs)
	{
		SCOPED_TRACE(run.Name);
		game->ResetGame(true);
		game->OnTitleScreenOpened(nullptr);
		game->ResetGame(false);
		NSerialResource::GetInstance()->ClearMemory();
		game->OnNewGameStart();
		Player* player = StartGeneratedLevel(0x6b22562eu, false);
		ASSERT_NE(player, nullptr);
		const ScrollRegion* region = RegionOf(RoomIntent_Ordinary);
		ASSERT_NE(region, nullptr) << "the level holds an ordinary board";
		const NPoint inside(region->x0, region->y0);
		const NPoint beside = BesideOf(*region);
		EnterRoom(inside);
		Step(4);
		NEntity* creature = nullptr;
		for (NEntity* entity : SpawnedOf(*region))
			if (creature == nullptr && entity->GetComponent<NHealthComponent>() != nullptr)
				creature = entity;
		ASSERT_NE(creature, nullptr) << "the board built a creature";
		const uint32_t guid = GUIDOf(creature);
		const NHandle held = creature->GetHandle();
		CombatComponent* combat = player->GetComponent<CombatComponent>();
		ASSERT_NE(combat, nullptr);
		combat->SetTargetEnemy(held);
		if (run.bForceLoad)
			game->consoleCommand("forcesave");

		EnterRoom(beside);
		Step(4);
		ASSERT_EQ(game->GetWorldComponent()->CurLoc.Room, beside);
		ASSERT_TRUE(LiveWithGUID(guid).empty()) << "gone while the player is away";
		if (run.bForceLoad)
		{
			game->consoleCommand("forceload");
			char text[16];
			std::snprintf(text, sizeof(text), "%08x", guid);
			EXPECT_EQ(std::string(NSerialComponent::HandleToString(held).getString()), text)
			    << "a save made now writes the handle as the creature's GUID";
		}
		EnterRoom(inside);
		const std::vector<NEntity*> back = AwaitLiveWithGUID(guid);
		ASSERT_EQ(back.size(), 1u) << "built again, once";
		EXPECT_EQ(combat->GetTargetEnemy().Get(), back[0]) << "the handle taken before it left reaches it";
	}
}

// The City's inn of seed 0x6b22562e, room (5, 0): the Innkeeper upstairs. The player stood over him, facing
// him and facing away, is prompted for him and the Interact press talks to him without a swing: a
// frobber already overlapping a frobbable entity finds it through the overlap test whichever way it
// faces. Just beyond his body, facing away, nothing is prompted and the press swings.
TEST_F(PlayerScene, StandingOverTheInnkeeperEitherWayPromptsForHimAndThePressTalks)
{
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	Player* player = StartGeneratedLevel(0x6b22562eu);
	ASSERT_NE(player, nullptr);
	EnterRoom(NPoint(5, 0));
	Step(4);
	NEntity* keeper = Built("XK_Innkeeper.ndd");
	ASSERT_NE(keeper, nullptr) << "the inn's keeper";
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	NFrobComponent* frob = player->GetComponent<NFrobComponent>();
	NFacingComponent* facing = player->GetComponent<NFacingComponent>();
	NDialogConsumerComponent* dialog = player->GetComponent<NDialogConsumerComponent>();
	CombatComponent* combat = player->GetComponent<CombatComponent>();
	ASSERT_TRUE(body != nullptr && frob != nullptr && facing != nullptr && dialog != nullptr && combat != nullptr);

	const struct
	{
		float Dx; // the player's x from the keeper's
		int Facing;
		bool Talks;
	} cases[] = {
	    {-4.0f, NFacingComponent::Facing_Right, true}, {-4.0f, NFacingComponent::Facing_Left, true},
	    {0.0f, NFacingComponent::Facing_Right, true},  {0.0f, NFacingComponent::Facing_Left, true},
	    {4.0f, NFacingComponent::Facing_Right, true},  {4.0f, NFacingComponent::Facing_Left, true},
	    {9.0f, NFacingComponent::Facing_Left, true},   {9.0f, NFacingComponent::Facing_Right, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(
		    testing::Message() << "dx " << c.Dx
		                       << (c.Facing == NFacingComponent::Facing_Right ? " facing right" : " facing left"));
		body->Game_Curr.Position = At(keeper) + NVec3(c.Dx, 0.0f, 0.0f);
		body->Game_Curr.Velocity = NVec3();
		body->Init();
		facing->Facing = c.Facing;
		Step(16);
		ASSERT_NEAR(At(player).x - At(keeper).x, c.Dx, 0.01f) << "the player stands where placed";
		const bool prompted = Resolve<NEntity>(frob->BestFrobbable.Get()) == keeper;
		EXPECT_EQ(prompted, c.Talks) << "the prompt over the keeper";
		Tap("Interact");
		EXPECT_EQ(dialog->MainText.GetLength() > 0, c.Talks) << "the press talks";
		EXPECT_EQ(combat->IsAttacking(), !c.Talks) << "the press swings";
		if (dialog->MainText.GetLength() > 0)
		{
			dialog->BeginCloseDialog();
			dialog->EndCloseDialog();
		}
		// The swing (last) bounces the player off the wall behind him; nothing follows it.
	}
}

// What a region of a generated level spawned is there again when the player comes back in the same
// run: the City of seed 0x6b22562e, its inn, its shop, its first narrator and an ordinary board's
// creatures, each left for a room beside the region and come back to. The keepers and the narrator
// stand where they stood and talk; the creature wounded keeps the health it had left, the one killed
// and the good bought stay gone; each comes back once, and once more after a restart.
TEST_F(PlayerScene, WhatARegionSpawnedIsThereAgainWhenThePlayerComesBack)
{
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	Player* player = StartGeneratedLevel(0x6b22562eu);
	ASSERT_NE(player, nullptr);
	TavrinGame* game = Game();
	NDialogConsumerComponent* dialog = player->GetComponent<NDialogConsumerComponent>();
	ASSERT_NE(dialog, nullptr);

	// Whether a press of Interact over entity opens a conversation.
	const auto talks = [&](NEntity* entity)
	{
		NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
		body->Game_Curr.Position = At(entity);
		body->Game_Curr.Velocity = NVec3();
		body->Init();
		Step(16);
		Tap("Interact");
		const bool opened = dialog->MainText.GetLength() > 0;
		if (opened)
		{
			dialog->BeginCloseDialog();
			dialog->EndCloseDialog();
		}
		return opened;
	};

	const struct
	{
		int32_t Intent;
		const char* Name;
		bool Talks;
	} boards[] = {
	    {RoomIntent_Inn, "the inn", true},
	    {RoomIntent_Shop, "the shop", true},
	    {RoomIntent_FirstNarrator, "the first narrator", true},
	    {RoomIntent_Ordinary, "an ordinary board", false},
	};
	for (const auto& board : boards)
	{
		SCOPED_TRACE(board.Name);
		const ScrollRegion* region = RegionOf(board.Intent);
		ASSERT_NE(region, nullptr) << "the level holds the board";
		const NPoint inside(region->x0, region->y0);
		const NPoint beside = BesideOf(*region);
		ASSERT_TRUE(game->world.HasRoom(beside, RoomSet_Primary)) << "a room beside the board";

		EnterRoom(inside);
		Step(4);
		std::vector<NEntity*> met = SpawnedOf(*region);
		ASSERT_FALSE(met.empty()) << "the board's opportunities built";
		struct Kept
		{
			uint32_t GUID;
			NVec3 Position;
			float Health;
		};
		std::vector<Kept> kept;
		uint32_t killed = NGUIDComponent::NoGUID;
		int32_t stockLeft = -2;
		for (NEntity* entity : met)
		{
			const uint32_t guid = GUIDOf(entity);
			ASSERT_NE(guid, NGUIDComponent::NoGUID) << "a spawned entity has a GUID of its own";
			NHealthComponent* health = entity->GetComponent<NHealthComponent>();
			if (health != nullptr && killed == NGUIDComponent::NoGUID && met.size() > 1)
			{
				// Deleted for good, as a death deletes it.
				killed = guid;
				entity->GetComponent<NDeleteComponent>()->TryDelete(true);
				continue;
			}
			if (health != nullptr)
				health->SetHealth(health->Health - 1.0f);
			if (VendorComponent* vendor = entity->GetComponent<VendorComponent>())
				for (uint32_t i = 0; i < vendor->Stock.Count; ++i)
					if (vendor->Stock.Data[i].Count > 0 && stockLeft == -2)
					{
						vendor->TryDecrement(vendor->Stock.Data[i].Name);
						stockLeft = vendor->Stock.Data[i].Count;
					}
			kept.push_back({guid, At(entity), health != nullptr ? health->Health : 0.0f});
		}
		if (board.Intent == RoomIntent_Shop)
		{
			EXPECT_EQ(stockLeft, 0) << "a good of the shop bought";
		}

		// Where each stood at the last step before the room change took it away.
		EnterRoom(beside);
		for (int i = 0; i < 4; ++i)
		{
			for (Kept& k : kept)
				if (const std::vector<NEntity*> live = LiveWithGUID(k.GUID); !live.empty())
					k.Position = At(live[0]);
			Step();
		}
		ASSERT_EQ(game->GetWorldComponent()->CurLoc.Room, beside);
		for (const Kept& k : kept)
			EXPECT_TRUE(LiveWithGUID(k.GUID).empty()) << "gone while the player is away";

		for (int visit = 0; visit < 2; ++visit)
		{
			SCOPED_TRACE(visit == 0 ? "come back" : "after a restart in the board");
			if (visit == 0)
				EnterRoom(inside);
			else
			{
				// The room reloaded as a restart without game over reloads it, and built when its card ends.
				LoadFlags flags;
				flags.bEarlyBuild = true;
				flags.bForceReload = true;
				game->rooms.PrimaryRoomLoad(NString(game->GetWorldComponent()->CurLoc.Map.getString()), inside,
				                            gNullStr, flags);
				game->rooms.CreatePendingEntities(false);
			}
			ASSERT_EQ(game->GetWorldComponent()->CurLoc.Room, inside);
			for (const Kept& k : kept)
			{
				// Built at the end of the transition, before anything moved it.
				const std::vector<NEntity*> back = visit == 0 ? AwaitLiveWithGUID(k.GUID) : LiveWithGUID(k.GUID);
				ASSERT_EQ(back.size(), 1u) << "built again, once";
				if (visit == 0)
				{
					EXPECT_NEAR(At(back[0]).x, k.Position.x, 2.0f) << "where it stood";
					EXPECT_NEAR(At(back[0]).y, k.Position.y, 2.0f) << "where it stood";
				}
				if (NHealthComponent* health = back[0]->GetComponent<NHealthComponent>())
				{
					EXPECT_EQ(health->Health, k.Health) << "the health it had left";
				}
				if (VendorComponent* vendor = back[0]->GetComponent<VendorComponent>();
				    vendor != nullptr && stockLeft == 0)
				{
					bool soldOut = false;
					for (uint32_t i = 0; i < vendor->Stock.Count; ++i)
						soldOut = soldOut || vendor->Stock.Data[i].Count == 0;
					EXPECT_TRUE(soldOut) << "the good bought stays gone";
				}
			}
			if (killed != NGUIDComponent::NoGUID)
			{
				EXPECT_TRUE(LiveWithGUID(killed).empty()) << "the creature killed stays gone";
			}
			Step(4);
			EXPECT_EQ(SpawnedOf(*region).size(), kept.size()) << "nothing of the board built twice";
			if (board.Talks && visit == 0)
			{
				for (const Kept& k : kept)
					EXPECT_TRUE(talks(LiveWithGUID(k.GUID).at(0))) << "it talks";
			}
		}
		EnterRoom(beside);
		Step(4);
	}
}

// A run saved and rebuilt through the console ("forcesave", then "forcerebuild") goes on in the level it
// saved: the same rooms and regions, the player in its room, every entity of the boards met once and as
// it was, nothing a board spawned spawned a second time, and not one "Dev Error: " line.
TEST_F(PlayerScene, AForcedSaveAndRebuildGoesOnInTheSavedLevelWithEachEntityOnce)
{
	// The saves and the log go to a data folder of the test's own; the log's "Dev Error: " lines are kept.
	testsupport::TempDataHome home;
	NLogger::DestroyInstance();
	static std::vector<std::string> devErrors;
	devErrors.clear();
	NLogger::GetInstance()->SetConsoleFilter(
	    [](const char* line)
	    {
		    if (std::strstr(line, "Dev Error: ") != nullptr)
			    devErrors.push_back(line);
		    return false;
	    });
	TavrinGame* game = Game();
	game->SetDoLogging(true);
	struct LogBack
	{
		TavrinGame* Game;
		~LogBack()
		{
			Game->SetDoLogging(false);
			NLogger::DestroyInstance();
		}
	} logBack{game};
	ASSERT_NE(StartGeneratedLevel(0x6b22562eu), nullptr);
	WorldComponent* wc = game->GetWorldComponent();
	const NUtilVector<ScrollRegion>& regions = game->world.GeneratedRegions;
	const auto guidOf = [](NEntity* entity) { return NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()); };
	const auto live = [&]()
	{
		std::map<uint32_t, std::vector<NEntity*>> byGUID;
		const NUtilVector<NEntity*>& built = game->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
		{
			NEntity* entity = built.Data[i];
			const NDeleteComponent* deletion = entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
			if (entity != nullptr && (deletion == nullptr || !deletion->Deleted))
				byGUID[guidOf(entity)].push_back(entity);
		}
		return byGUID;
	};
	// The level as its rooms, their edges and tiles, and its regions with their spawned flags.
	const auto layout = [&]() { return scenetest::LevelText(game->world); };
	// The GUIDs that entering room built, beside those already there.
	const auto meet = [&](NPoint room)
	{
		const std::map<uint32_t, std::vector<NEntity*>> before = live();
		EnterRoom(room);
		Step(4);
		std::vector<uint32_t> met;
		for (const auto& [guid, entities] : live())
			if (before.count(guid) == 0)
				met.push_back(guid);
		return met;
	};

	// The inn with its keeper, and an ordinary board with a creature, which is wounded there.
	const ScrollRegion* inn = nullptr;
	for (uint32_t i = 0; i < regions.Count && inn == nullptr; ++i)
		if (regions.Data[i].kind == RoomIntent_Inn && regions.Data[i].opportunities.Count > 0)
			inn = &regions.Data[i];
	ASSERT_NE(inn, nullptr) << "the level has an inn";
	const NPoint innRoom(inn->x0, inn->y0);
	const std::vector<uint32_t> innMet = meet(innRoom);
	ASSERT_FALSE(innMet.empty()) << "the inn's keeper is there";
	uint32_t wounded = NGUIDComponent::NoGUID;
	float woundedHealth = 0.0f;
	NPoint board;
	for (uint32_t i = 0; i < regions.Count && wounded == NGUIDComponent::NoGUID; ++i)
	{
		if (regions.Data[i].kind != RoomIntent_Ordinary || regions.Data[i].opportunities.Count == 0)
			continue;
		for (uint32_t guid : meet(NPoint(regions.Data[i].x0, regions.Data[i].y0)))
		{
			NHealthComponent* health = live()[guid].front()->GetComponent<NHealthComponent>();
			if (health == nullptr || wounded != NGUIDComponent::NoGUID)
				continue;
			health->SetHealth(health->Health - 1.0f);
			wounded = guid;
			woundedHealth = health->Health;
			board = NPoint(regions.Data[i].x0, regions.Data[i].y0);
		}
	}
	ASSERT_NE(wounded, NGUIDComponent::NoGUID) << "an ordinary board with a creature";
	ASSERT_EQ(wc->CurLoc.Room, board);

	const std::string savedLayout = layout();
	std::map<uint32_t, NVec3> savedAt;
	for (const auto& [guid, entities] : live())
		if (entities.front()->GetComponent<NSpatialComponent>() != nullptr)
			savedAt[guid] = At(entities.front());
	// The controller the test gave the player goes with it.
	Controls = nullptr;
	game->RegisterConsoleCommands();
	// The lines of the start (the test's data lacks some of the game's strings) are not the reload's.
	devErrors.clear();
	game->consoleCommand("forcesave");
	game->consoleCommand("forcerebuild");
	Step();

	EXPECT_EQ(layout(), savedLayout) << "the saved level, room for room";
	EXPECT_EQ(wc->CurLoc.Room, board) << "the room the run was saved in";
	ASSERT_NE(Cast<Player>(game->playerEntity), nullptr) << "the player is back";
	const std::map<uint32_t, std::vector<NEntity*>> back = live();
	for (const auto& [guid, entities] : back)
	{
		EXPECT_EQ(entities.size(), 1u) << std::hex << "entity 0x" << guid << " is there once";
		if (const NSpatialComponent* spatial = entities.front()->GetComponent<NSpatialComponent>())
		{
			EXPECT_FALSE(spatial->Game_Curr.Position.x == 0.0f && spatial->Game_Curr.Position.y == 0.0f)
			    << std::hex << "entity 0x" << guid << " stands at (0, 0)";
		}
	}
	for (const auto& [guid, at] : savedAt)
	{
		const auto found = back.find(guid);
		ASSERT_NE(found, back.end()) << std::hex << "entity 0x" << guid << " is back";
		EXPECT_NEAR(At(found->second.front()).x, at.x, 2.0f) << std::hex << "entity 0x" << guid << " where it stood";
		EXPECT_NEAR(At(found->second.front()).y, at.y, 2.0f) << std::hex << "entity 0x" << guid << " where it stood";
	}
	ASSERT_NE(back.find(wounded), back.end()) << "the wounded creature is back";
	EXPECT_EQ(back.at(wounded).front()->GetComponent<NHealthComponent>()->Health, woundedHealth)
	    << "with the health it had left";

	// The inn, visited before the save, keeps its keeper once and spawns nothing more.
	const std::vector<uint32_t> innAgain = meet(innRoom);
	EXPECT_EQ(wc->CurLoc.Room, innRoom);
	const std::map<uint32_t, std::vector<NEntity*>> atInn = live();
	for (uint32_t guid : innMet)
	{
		const auto found = atInn.find(guid);
		ASSERT_NE(found, atInn.end()) << std::hex << "the inn's entity 0x" << guid << " is back";
		EXPECT_EQ(found->second.size(), 1u) << std::hex << "the inn's entity 0x" << guid << " is there once";
	}
	std::vector<uint32_t> innBefore = innMet;
	std::sort(innBefore.begin(), innBefore.end());
	std::vector<uint32_t> innAfter = innAgain;
	std::sort(innAfter.begin(), innAfter.end());
	EXPECT_EQ(innAfter, innBefore) << "the inn's own entities, and nothing of it spawned a second time";
	std::string said;
	for (const std::string& line : devErrors)
		said += line + "\n";
	EXPECT_EQ(said, "") << "no Dev Error line";
}

// A rebuild through the console ("forcerebuild") while another room's entities wait to be built: the
// City of seed 0x6b22562e saved ("forcesave") in its board room (1, 0) after a visit to the inn, then a
// room change into the inn begun (its early pass commits the room and leaves the Innkeeper queued for
// the end of the change). The rebuilt room holds each entity it was saved with once, and nothing of the
// inn.
TEST_F(PlayerScene, ARebuildBuildsNothingAnotherRoomLeftQueued)
{
	testsupport::TempDataHome home;
	ASSERT_NE(StartGeneratedLevel(0x6b22562eu), nullptr);
	TavrinGame* game = Game();
	WorldComponent* wc = game->GetWorldComponent();
	const auto live = [&]()
	{
		std::map<uint32_t, int> counts;
		const NUtilVector<NEntity*>& built = game->DynamicEntities;
		for (uint32_t i = 0; i < built.Count; ++i)
		{
			NEntity* entity = built.Data[i];
			const NDeleteComponent* deletion = entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
			if (entity != nullptr && (deletion == nullptr || !deletion->Deleted))
				++counts[GUIDOf(entity)];
		}
		return counts;
	};

	const ScrollRegion* inn = RegionOf(RoomIntent_Inn);
	ASSERT_NE(inn, nullptr) << "the level has an inn";
	const NPoint innRoom(inn->x0, inn->y0);
	const NPoint board(1, 0);
	ASSERT_TRUE(game->world.HasRoom(board, RoomSet_Primary) && !inn->Contains(board.x, board.y))
	    << "a room of the level outside the inn";
	EnterRoom(innRoom);
	Step(4);
	const std::map<uint32_t, int> atInn = live();
	ASSERT_FALSE(atInn.empty()) << "the inn's keeper is there";
	EnterRoom(board);
	Step(4);
	ASSERT_EQ(wc->CurLoc.Room, board);
	const std::map<uint32_t, int> saved = live();

	// The controller the test gave the player goes with it.
	Controls = nullptr;
	game->RegisterConsoleCommands();
	game->consoleCommand("forcesave");
	wc->NextLoc.Room = innRoom;
	LoadFlags early;
	early.bEarlyBuild = true;
	wc->CommitPending(NString("Transition"), early);
	ASSERT_GT(game->rooms.pendingInstances.Count + game->rooms.pendingDynEntRecords.Count, 0u)
	    << "the inn's early pass leaves entities queued";
	game->consoleCommand("forcerebuild");
	Step();

	EXPECT_EQ(wc->CurLoc.Room, board) << "the room the run was saved in";
	const std::map<uint32_t, int> back = live();
	for (const auto& [guid, count] : back)
	{
		EXPECT_EQ(count, 1) << std::hex << "entity 0x" << guid << " is there once";
		EXPECT_TRUE(saved.count(guid) != 0) << std::hex << "entity 0x" << guid << " is one the room was saved with"
		                                    << (atInn.count(guid) != 0 ? ", not the inn's" : "");
	}
	for (const auto& [guid, count] : saved)
		EXPECT_TRUE(back.count(guid) != 0) << std::hex << "the saved room's entity 0x" << guid << " is back";
}

// The City's inn of seed 0x6b22562e, room (5, 0), has a ladder up to the Innkeeper's floor. A bomb
// pressed while climbing it is thrown there and then: the bomb appears and costs one bomb while the
// player still climbs, and stepping off the ladder afterwards spends nothing more.
TEST_F(PlayerScene, ABombPressedOnTheInnsLadderIsThrownThereAndSpentOnce)
{
	Player* player = StartGeneratedLevel(0x6b22562eu);
	ASSERT_NE(player, nullptr);
	EnterRoom(NPoint(5, 0));
	Step(4);
	// The lowest ladder cell of the room, scanned from the left.
	int column = -1;
	int row = -1;
	for (int cx = 0; cx < RoomColumns && column < 0; ++cx)
		for (int cy = RoomRows - 1; cy >= 0 && column < 0; --cy)
			if (Cell(cx, cy) == TT_Ladder)
			{
				column = cx;
				row = cy;
			}
	ASSERT_GE(column, 0) << "the inn has a ladder";
	ClimbComponent* climb = player->GetComponent<ClimbComponent>();
	NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
	ASSERT_TRUE(climb != nullptr && body != nullptr);

	// Onto the ladder's foot, then up it a little, held still on it.
	body->Game_Curr.Position = NVec3(column * 8.0f + 4.0f, row * 8.0f, 0.0f);
	body->Game_Curr.Velocity = NVec3();
	body->Init();
	Step(16);
	Set("Enter", 1.0f);
	Step(8);
	Set("Enter", 0.0f);
	Step(2);
	ASSERT_TRUE(climb->IsClimbing()) << "on the ladder";
	ASSERT_EQ(Built("XK_Bomb.ndd"), nullptr);
	const int32_t bombs = Counter(player, "Bombs");
	ASSERT_GT(bombs, 0);

	NEntity* bomb = TapBombAndAwaitIt();
	EXPECT_NE(bomb, nullptr) << "the throw's hand frame spawned the bomb on the ladder";
	EXPECT_TRUE(climb->IsClimbing()) << "still climbing";
	const int32_t onLadder = Counter(player, "Bombs");
	EXPECT_EQ(onLadder, bombs - 1) << "the bomb paid for as it appeared";

	// Down the ladder and off it onto the floor.
	Set("JumpDown", 1.0f);
	for (int i = 0; i < 128 && climb->IsClimbing(); ++i)
		Step();
	Set("JumpDown", 0.0f);
	ASSERT_FALSE(climb->IsClimbing()) << "stepped off the ladder";
	Step(32);
	EXPECT_EQ(Counter(player, "Bombs"), onLadder) << "nothing spent once off the ladder";
	EXPECT_EQ(Counter(player, "Bombs"), bombs - 1);
}

// The City's inn of seed 0x6b22562e, room (5, 0): its upper floor (rows 2 to 9) stands on a brick floor
// four cells thick (rows 10 to 13) that a ladder two cells wide (columns 23 and 24) passes through; the
// room's right wall begins at column 30 and a brick pillar fills columns 14 to 17 above the floor.
// Pressed against a wall and facing it, or on the ladder within the floor facing its side, the player's
// hand holds what it throws partly inside the brick. A bomb thrown, dropped or thrown from the ladder
// there stays out of the brick and in the room, is paid for once and blasts at the end of its fuse. Each
// secondary weapon, thrown or dropped there by the character who carries it, is paid for once and stays
// out of the brick and in the room while it lives: stopped at the wall's face, it comes back from there.
TEST_F(PlayerScene, AThrowAgainstAWallStaysOutOfTheBrick)
{
	enum class Stand
	{
		Floor,
		Crouched,
		Ladder
	};
	struct Case
	{
		const char* Name;
		Stand How;
		float X;
		bool Right;
		// The secondary weapon thrown with the character who carries it; the bomb when null.
		const char* Weapon;
		const char* Character;
	};
	std::vector<Case> cases = {
	    {"on the upper floor against the room's right wall", Stand::Floor, 228.0f, true, nullptr, "XK_Vireo.ndd"},
	    {"on the upper floor against the pillar, facing left", Stand::Floor, 152.0f, false, nullptr, "XK_Vireo.ndd"},
	    {"crouched against the room's right wall: a drop", Stand::Crouched, 228.0f, true, nullptr, "XK_Vireo.ndd"},
	    {"on the ladder where it passes the floor, facing the brick on the right", Stand::Ladder, 0.0f, true, nullptr,
	     "XK_Vireo.ndd"},
	    {"on the ladder where it passes the floor, facing the brick on the left", Stand::Ladder, 0.0f, false, nullptr,
	     "XK_Vireo.ndd"},
	};
	const struct
	{
		const char* Weapon;
		const char* Character;
	} carried[] = {{"Knife", "XK_Starling (Playable).ndd"},
	               {"Axe", "XK_Grackle (Playable).ndd"},
	               {"SpinDisc", "XK_Thrush (Playable).ndd"},
	               {"Boomerang", "XK_Vireo.ndd"}};
	for (const auto& c : carried)
	{
		cases.push_back({"a weapon thrown on the upper floor against the room's right wall", Stand::Floor, 228.0f, true,
		                 c.Weapon, c.Character});
		cases.push_back({"a weapon dropped crouched against the room's right wall", Stand::Crouched, 228.0f, true,
		                 c.Weapon, c.Character});
	}
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SCOPED_TRACE(c.Weapon != nullptr ? c.Weapon : "Bomb");
		Player* player = StartGeneratedLevel(0x6b22562eu, true, c.Character);
		ASSERT_NE(player, nullptr);
		EnterRoom(NPoint(5, 0));
		Step(4);
		ASSERT_EQ(Cell(30, 5), TT_Solid) << "the inn's layout";
		ASSERT_EQ(Cell(14, 5), TT_Solid);
		ASSERT_EQ(Cell(22, 11), TT_Solid);
		ASSERT_EQ(Cell(23, 11), TT_Ladder);
		ASSERT_EQ(Cell(25, 11), TT_Solid);
		NSpatialComponent* body = player->GetComponent<NSpatialComponent>();
		NFacingComponent* facing = player->GetComponent<NFacingComponent>();
		ClimbComponent* climb = player->GetComponent<ClimbComponent>();
		ASSERT_TRUE(body != nullptr && facing != nullptr && climb != nullptr);
		if (c.Weapon != nullptr && std::strcmp(c.Weapon, "Boomerang") == 0)
			player->GetComponent<EquipmentComponent>()->Equip(NString(c.Weapon));

		if (c.How == Stand::Ladder)
		{
			// Onto the ladder's foot, then up it until the body is within the floor, held still there.
			body->Game_Curr.Position = NVec3(23 * 8.0f + 4.0f, 21 * 8.0f, 0.0f);
			body->Game_Curr.Velocity = NVec3();
			body->Init();
			Step(16);
			Set("Enter", 1.0f);
			for (int i = 0; i < 256 && At(player).y > 100.0f; ++i)
				Step();
			Set("Enter", 0.0f);
			Step(2);
			ASSERT_TRUE(climb->IsClimbing()) << "on the ladder";
			facing->Facing = c.Right ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
		}
		else
		{
			// Onto the upper floor, then walked into the wall until it stops the player.
			body->Game_Curr.Position = NVec3(c.X, 72.0f, 0.0f);
			body->Game_Curr.Velocity = NVec3();
			body->Init();
			Step(16);
			const char* toward = c.Right ? "MoveRight" : "MoveLeft";
			Set(toward, 1.0f);
			float before = -1.0f;
			for (int i = 0; i < 128 && At(player).x != before; ++i)
			{
				before = At(player).x;
				Step(4);
			}
			Set(toward, 0.0f);
			if (c.How == Stand::Crouched)
				Set("JumpDown", 1.0f);
			Step(4);
		}
		// The thrown thing's box, and the hand of the throw ("Throw" and "AIR_Throw") or of the drop,
		// mirrored when facing left.
		const std::string fileName = std::string("XK_") + (c.Weapon != nullptr ? c.Weapon : "Bomb") + ".ndd";
		const char* file = fileName.c_str();
		const NVec3 half = c.Weapon != nullptr ? NVec3(5.0f, 5.0f, 0.0f) : NVec3(4.0f, 4.0f, 0.0f);
		const NVec3 hand = c.How == Stand::Crouched ? NVec3(6.0f, 4.0f, 0.0f) : NVec3(8.0f, -4.0f, 0.0f);
		// A dropped weapon's box reaches 1 unit into the floor it is dropped along (the drop's hand is 4
		// below the body's centre, the box's half height 5), on open ground too: the wall is looked for
		// above that unit.
		const float sunk = c.Weapon != nullptr && c.How == Stand::Crouched ? 1.0f : 0.0f;
		const auto brickUnder = [&](const NVec3& centre, const NVec3& extents)
		{ return BrickUnder(centre - NVec3(0.0f, sunk * 0.5f, 0.0f), extents - NVec3(0.0f, sunk * 0.5f, 0.0f)); };
		const NVec3 held = At(player) + NVec3(c.Right ? hand.x : -hand.x, hand.y, 0.0f);
		ASSERT_NE(brickUnder(held, half), NPoint(-1, -1)) << "the hand's throw would lie in the brick";
		ASSERT_EQ(Built(file), nullptr);
		const char* counter = c.Weapon != nullptr ? "Ammo" : "Bombs";
		const int32_t count = Counter(player, counter);
		ASSERT_GT(count, 0);

		NEntity* thrown = c.Weapon == nullptr ? TapBombAndAwaitIt() : TapAltWeaponAndAwait(file);
		Set("JumpDown", 0.0f);
		ASSERT_NE(thrown, nullptr) << "the throw's hand frame spawned it";
		EXPECT_EQ(Counter(player, counter), count - 1) << "paid for once";
		NCollisionInterface* box = thrown->GetComponent<NCollisionComponent>()->GetActivePrimitive();
		ASSERT_NE(box, nullptr);
		const NHandle handle = thrown->GetHandle();
		const NVec3 first = At(thrown);
		NVec3 last;
		float back = 0.0f;
		int steps = 0;
		bool clear = true;
		for (; steps < 256 && handle.Get() != nullptr && clear; ++steps)
		{
			// The box as the sweeps place it.
			const NVec3 p = box->GetStandardPosition();
			const NAABB area = box->GetStandardTraversalAABB(p, p, 0);
			const NPoint brick = brickUnder((area.Min + area.Max) * 0.5f, (area.Max - area.Min) * 0.5f);
			clear = brick == NPoint(-1, -1);
			EXPECT_TRUE(clear) << "step " << steps << ": at (" << p.x << ", " << p.y << ") it overlaps cell ("
			                   << brick.x << ", " << brick.y << ")";
			last = At(thrown);
			back = std::fmax(back, c.Right ? first.x - last.x : last.x - first.x);
			Step();
		}
		if (clear && c.Weapon == nullptr)
		{
			EXPECT_EQ(handle.Get(), nullptr) << "its fuse ended it";
			EXPECT_GT(steps, 64) << "it lived out its fuse of 1.25 s (80 steps) less the throw's wait";
			NEntity* blast = Built("XK_Bomb Blast.ndd");
			ASSERT_NE(blast, nullptr) << "it blasted";
			EXPECT_NEAR(At(blast).x, last.x, 4.0f) << "where it was last seen, give or take a step's fall";
			EXPECT_NEAR(At(blast).y, last.y, 4.0f);
		}
		else if (clear)
		{
			EXPECT_EQ(handle.Get(), nullptr) << "its lifetime ended it";
			EXPECT_GT(steps, 180) << "it lived out its lifetime of 3 s (192 steps) in the room";
			EXPECT_GT(back, 32.0f) << "it came back from the wall into the room";
		}
		NewGame();
	}
}

// A loose definition beside the program in place of the shipped one, its throw's speed or the player's
// hand given a number that is not finite: Vireo throws the bomb or the boomerang on the open floor at the
// start of a generated level, and the thrown thing is built, and stays at a finite place through its
// first second, its box too.
TEST_F(PlayerScene, AThrowFromALooseDefinitionWithANumberThatIsNotFiniteStaysAtAFinitePlace)
{
	const struct
	{
		const char* File;
		const char* Shipped; // the text of the shipped definition replaced, every time it appears
		const char* Loose;
		const char* Thrown;
	} cases[] = {
	    {"XK_Bomb", "<Normal><Vector X=\"96\" Y=\"-96\"/>", "<Normal><Vector X=\"inf\" Y=\"-96\"/>", "XK_Bomb.ndd"},
	    {"XK_Bomb", "Inherit=\"0.5\"", "Inherit=\"nan\"", "XK_Bomb.ndd"},
	    {"XK_Boomerang", "<Normal><Vector X=\"200\" Y=\"0\"/>", "<Normal><Vector X=\"-1e65\" Y=\"0\"/>",
	     "XK_Boomerang.ndd"},
	    {"XK_Vireo", "<Location><Vector X=\"8\" Y=\"-4\"/>", "<Location><Vector X=\"1e65\" Y=\"-4\"/>", "XK_Bomb.ndd"},
	    {"XK_Vireo", "<Location><Vector X=\"8\" Y=\"-4\"/>", "<Location><Vector X=\"8\" Y=\"-inf\"/>",
	     "XK_Boomerang.ndd"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.File) + ": " + c.Loose + ", " + c.Thrown);
		testsupport::TempDir folder;
		ASSERT_TRUE(PutLooseDefinition(folder, c.File, c.Shipped, c.Loose));

		Player* player = StartGeneratedLevel(0x6b1edbf5u);
		ASSERT_NE(player, nullptr);
		Step(10);
		const bool bomb = std::strcmp(c.Thrown, "XK_Bomb.ndd") == 0;
		if (!bomb)
		{
			player->GetComponent<EquipmentComponent>()->Equip(NString("Boomerang"));
			SetCounter(player, "Ammo", 1);
		}
		NEntity* thrown = bomb ? TapBombAndAwaitIt() : TapAltWeaponAndAwait(c.Thrown);
		ASSERT_NE(thrown, nullptr) << "thrown";
		ExpectAtAFinitePlaceWhileStepping(thrown, 64);
		// A new game reads the packs alone again.
		NewGame();
	}
}

// A loose definition beside the program in place of the shipped one, a number that places, moves or sizes
// what it builds given a text no step may take (not a number, an infinity, beyond the float range, or a
// finite one so large that a step's sums leave the range): a creature or a heart built beside Vireo at the
// start of a generated level stays at a finite place through three seconds of steps, its box too, and so
// does a boomerang Vireo throws, through its whole flight.
TEST_F(PlayerScene, ALooseDefinitionWithAMotionNumberNoStepMayTakeStaysAtAFinitePlace)
{
	const char* const RatSpatial = "<Spatial><Position><Vector X=\"0\" Y=\"0\" Z=\"0\"/></Position>";
	const struct
	{
		const char* File;
		const char* Shipped; // the text of the shipped definition replaced, every time it appears
		const char* Loose;
		bool Thrown; // thrown by Vireo as the secondary weapon; else built beside her
	} cases[] = {
	    {"XK_Gutter Rat", RatSpatial, "<Spatial><Position><Vector X=\"nan\" Y=\"0\" Z=\"0\"/></Position>", false},
	    {"XK_Gutter Rat", RatSpatial,
	     "<Spatial><Position><Vector X=\"0\" Y=\"0\" Z=\"0\"/></Position><Velocity><Vector X=\"nan\"/></Velocity>",
	     false},
	    {"XK_Gutter Rat", "<Extents><Vector X=\"6\" Y=\"5\"/>", "<Extents><Vector X=\"nan\" Y=\"5\"/>", false},
	    {"XK_Ironback Beetle", RatSpatial,
	     "<Spatial><Position><Vector X=\"0\" Y=\"0\" Z=\"0\"/></Position>"
	     "<Acceleration><Vector Y=\"1e39\"/></Acceleration>",
	     false},
	    {"XK_Ironback Beetle", RatSpatial, "<Spatial><Position><Vector X=\"-inf\" Y=\"0\" Z=\"0\"/></Position>", false},
	    {"Heart", "<Spatial/>", "<Spatial><Velocity><Vector Y=\"inf\"/></Velocity></Spatial>", false},
	    {"XK_Boomerang", "Acc=\"-440\"", "Acc=\"nan\"", true},
	    {"XK_Boomerang", "Acc=\"-440\"", "Acc=\"inf\"", true},
	    {"XK_Boomerang", "Acc=\"-440\"", "Acc=\"1e39\"", true},
	    {"XK_Boomerang", "Acc=\"-440\"", "Acc=\"-3e38\"", true},
	    {"XK_Boomerang", "Acc=\"-440\"", "Acc=\"-1.8e38\"", true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.File) + ": " + c.Loose);
		testsupport::TempDir folder;
		ASSERT_TRUE(PutLooseDefinition(folder, c.File, c.Shipped, c.Loose));

		Player* player = StartGeneratedLevel(0x6b1edbf5u);
		ASSERT_NE(player, nullptr);
		Step(10);
		const std::string file = std::string(c.File) + ".ndd";
		NEntity* built = nullptr;
		if (c.Thrown)
		{
			player->GetComponent<EquipmentComponent>()->Equip(NString("Boomerang"));
			SetCounter(player, "Ammo", 1);
			built = TapAltWeaponAndAwait(file.c_str());
		}
		else
		{
			NUtilVector<NHashedString> files;
			files.push(NHashedString(file.c_str()));
			built = NEntityFactory::BuildEntity<NEntity>(files, NHandle(), NGUIDComponent::NoGUID);
			ASSERT_NE(built, nullptr) << "built";
			Game()->DynamicEntities.push(built);
			// Placed as a room places what it builds: its definition's position moved by the room's offset.
			NSpatialComponent* body = built->GetComponent<NSpatialComponent>();
			body->Game_Curr.Position = body->Game_Curr.Position + At(player) + NVec3(48.0f, 0.0f, 0.0f);
			body->Init();
		}
		ASSERT_NE(built, nullptr) << "built";
		ExpectAtAFinitePlaceWhileStepping(built, 3 * 64);
		// A new game reads the packs alone again.
		NewGame();
	}
}

// Ironmaw's room of seed 0x6b1edbf5 entered and its intro run into its presentation (the game at a tenth of
// its speed, the camera on the boss, the banner shown), frames as the program runs them: the intro on the
// frame pass, the game's steps at the dilated time. Then the run is ended each way a run ends while the
// intro runs: the pause menu's quit to the title (the run abandoned, the game reset, the title's opening),
// the program's quit (Alt+F4, the window's close and a quit request: the run abandoned, then the quit)
// and a scene's end (the run ended, the game and the renderer torn down). Each ends the intro while the
// renderer stands, its banner destroyed and the game's time at full speed; after the title the next run
// plays with no intro, at full speed, its camera on the player.
TEST_F(PlayerScene, ARunEndedDuringTheBossIntroEndsTheIntroWithNothingOfItLeft)
{
	enum class Way
	{
		PauseMenuQuitToTitle,
		ProgramQuit,
		SceneEnd,
	};
	const struct
	{
		const char* Name;
		Way How;
	} ways[] = {
	    {"the pause menu's quit to the title", Way::PauseMenuQuitToTitle},
	    {"the program's quit (Alt+F4, the window's close, a quit request)", Way::ProgramQuit},
	    {"a scene's end: the run ended, the game and the renderer torn down", Way::SceneEnd},
	};
	// The abandoned runs' saves go to a data folder of the test's own.
	testsupport::TempDataHome home;
	const NHashedString introName(BossIntro::Name, false);
	for (const auto& way : ways)
	{
		SCOPED_TRACE(way.Name);
		NewGame();
		NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
		Player* player = StartGeneratedLevel(0x6b1edbf5u);
		ASSERT_NE(player, nullptr);
		const ScrollRegion* bossRoom = RegionOf(RoomIntent_Boss);
		ASSERT_NE(bossRoom, nullptr) << "the level has a boss board";
		EnterRoom(NPoint(bossRoom->x0, bossRoom->y0));
		for (int i = 0; i < 64 && !subroutines->IsSubroutineRunning(introName); ++i)
			Step();
		BossIntro* intro = static_cast<BossIntro*>(subroutines->GetSubroutine(introName));
		ASSERT_NE(intro, nullptr) << "the boss's first build started its intro";
		// 2.5 s of frames: the intro on the frame time, the game's steps on the dilated time.
		float owed = 0.0f;
		for (int frame = 0; frame < 160; ++frame)
		{
			subroutines->Update(0.0f, Dt, 1);
			for (owed += Game()->GetTimeDilation() * Dt; owed >= Dt; owed -= Dt)
				Step();
		}
		ASSERT_EQ(subroutines->GetSubroutine(introName), intro) << "the intro still runs";
		const NHandle banner = intro->IntroEntity;
		const NRenderableComponent* shown = Resolve<NRenderableComponent>(banner);
		ASSERT_NE(shown, nullptr) << "the banner was built from \"BossIntro.ndd\"";
		ASSERT_TRUE(shown->bPreservedVis) << "the banner shows";
		ASSERT_NEAR(Game()->GetTimeDilation(), 0.1f, 1e-6f) << "the game at a tenth of its speed";
		ASSERT_NE(player->GetComponent<Cam2DComponent>()->IdentifiedEntity.Get(), nullptr) << "the camera on the boss";

		TavrinGame* game = Game();
		switch (way.How)
		{
		case Way::PauseMenuQuitToTitle:
			game->TerminateGameInProgress();
			game->ResetGame(true);
			game->OnTitleScreenOpened(nullptr);
			break;
		case Way::ProgramQuit:
			game->TerminateGameInProgress();
			game->QuitGame();
			NCore::WantsToQuit = false;
			break;
		case Way::SceneEnd:
			Rig->EndRun();
			delete Rig;
			Rig = nullptr;
			break;
		}
		// A scene's end deletes the manager with the rig.
		subroutines = NSubroutineMgr::GetInstance();
		EXPECT_FALSE(subroutines->IsSubroutineRunning(introName)) << "the intro ended with the run";
		EXPECT_EQ(banner.Get(), nullptr) << "its banner destroyed";
		if (way.How == Way::SceneEnd)
			continue;
		EXPECT_EQ(game->GetTimeDilation(), 1.0f) << "the game's time at full speed";
		if (way.How != Way::PauseMenuQuitToTitle)
			continue;

		// The next run, begun as the save screen begins one.
		game->ResetGame(false);
		NSerialResource::GetInstance()->ClearMemory();
		game->OnNewGameStart();
		Player* next = StartGeneratedLevel(0x6b1edbf5u);
		ASSERT_NE(next, nullptr);
		for (int frame = 0; frame < 64; ++frame)
		{
			subroutines->Update(0.0f, Dt, 1);
			Step();
		}
		EXPECT_FALSE(subroutines->IsSubroutineRunning(introName)) << "no intro in the next run's first room";
		EXPECT_EQ(game->GetTimeDilation(), 1.0f) << "the next run at full speed";
		EXPECT_EQ(next->GetComponent<Cam2DComponent>()->IdentifiedEntity.Get(), nullptr) << "its camera on the player";
	}
}

} // namespace
