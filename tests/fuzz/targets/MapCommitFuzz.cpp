// A map file committed as a new session commits it: the input is the map "City.map" of a one-map
// campaign; the world component's commit plans the session, loads the map through the world's reader,
// lays its prefabs out into rooms and regions with the copy generator, replays the destruction records and
// compiles the start room (as the region being played), whose every cell's collision type is then
// asked.
//
// The game's stand-in, the stream source and the campaign list are made once per process; per input a
// new world and world component are made and dropped at the end, so an input leaves nothing allocated
// behind (the fuzzer's leak check runs only after an input that did).
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "core/NStringMgr.h"
#include "data/NDefMgr.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

NUtilVector<NDefFileNode> gMaps;

// The game as the commit sees it: the map step reads the fuzzed file, a room compilation takes the room
// as the region being played; the generator's steps run the level generator.
class FuzzGame : public FakeWorldHost
{
public:
	bool LoadMap(const NString&) override
	{
		char name[] = "City.map";
		World->OpenMapFile(name);
		return true;
	}
	bool CompileRoom(NPoint room, bool) override
	{
		Compiled = room;
		// The region being played is the compiled room; a room at the integer's edge has no room after it.
		const int32_t right = room.x < INT32_MAX ? room.x + 1 : room.x;
		const int32_t bottom = room.y < INT32_MAX ? room.y + 1 : room.y;
		World->CurrentRect = RECT{room.x, room.y, right, bottom};
		return true;
	}
	NPoint Compiled;
};

struct Setup
{
	Setup()
	{
		fuzzsupport::UseFolderAsStreamSource();
		NDefFileNode map;
		map.Name = NHashedString("Map");
		map.SetKeyValue(NHashedString("Name"), "City");
		gMaps.push(map);
		Game.CampaignMaps = &gMaps;
	}

	FuzzGame Game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Setup setup;
	fuzzsupport::WriteInput(data, size, "City.map");
	std::unique_ptr<TavrinWorld> world(new TavrinWorld);
	std::unique_ptr<WorldComponent> component(new WorldComponent(EEnforcement_None));
	setup.Game.World = world.get();
	setup.Game.Component = component.get();
	component->NextLoc.Campaign = NHashedString("XP_Tavrin Prefabs.xdd", false);
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bRoomChange = true;
	flags.bNewSession = true;
	(void)component->CommitPending(NString("QuickStart"), flags);
	for (int c = -1; c <= RoomColumns; ++c)
		for (int r = -1; r <= RoomRows; ++r)
			(void)world->GetCellType(setup.Game.Compiled.x, setup.Game.Compiled.y, c, r, RoomSet_Primary,
			                         &world->CurrentRect);
	component.reset();
	world.reset();
	setup.Game.World = nullptr;
	setup.Game.Component = nullptr;
	NDefMgr::DestroyInstance();
	// The frame's texts, freed as the frame upkeep frees them.
	NStringMgr::GetInstance()->update();
	setup.Game.Calls.clear();
	return 0;
}
