// What a player meets in the generated levels of the shipped campaign, over sessions of many seeds: no
// kill surface where a player arrives before seeing it, and every shopkeeper within reach of the level's
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "mapgen/MapGenTool.h"
#include "procgen/RoomIntent.h"
#include "support/TestSupport.h"
#include "world/TavrinRoom.h"
#include "world/TavrinWorld.h"

namespace
{

// The sessions swept: the one whose City walled in its branch shop at room (7, 4), and a run of others.
std::vector<uint32_t> SweptSeeds()
{
	std::vector<uint32_t> seeds{0x6b21aaffu};
	for (uint32_t seed = 1; seed <= 40; ++seed)
		seeds.push_back(seed);
	return seeds;
}

// One cell of one room.
struct RoomCell
{
	NPoint Room;
	NPoint Cell;
	bool operator<(const RoomCell& other) const
	{
		return std::tie(Room.x, Room.y, Cell.x, Cell.y) <
		       std::tie(other.Room.x, other.Room.y, other.Cell.x, other.Cell.y);
	}
};

std::string Describe(uint32_t seed, const ProcGenDetails& plan, const RoomCell& at)
{
	char text[160];
	std::snprintf(text, sizeof(text), "seed 0x%08x, %s, room (%d, %d) column %d row %d", seed, plan.mapName.getString(),
	              at.Room.x, at.Room.y, at.Cell.x, at.Cell.y);
	return text;
}

// The type of the layer-1 tile at cell of room, the cell taken past the room's sides into the rooms beside
// it; a room that is not there is solid.
TavrinTileType TypeAt(TavrinWorld& world, NPoint room, NPoint cell)
{
	world.WrapCoords(room.x, room.y, cell.x, cell.y);
	if (!world.HasRoom(room, RoomSet_Primary))
		return TT_VoidSolid;
	return world.UnpackTile(world.Rooms[room.x](room.y)->Tiles[1][cell.x][cell.y], RoomExistence_Exists);
}

bool IsKill(TavrinTileType type)
{
	return type == TT_Deadly || type == TT_VKill || type == TT_HKill;
}

// A placed instance's template and its position in its room, in pixels (its definition's position is
// relative to its quarter cell, whose origin lies 128 right and 96 down in the right and lower halves).
struct PlacedInstance
{
	std::string Template;
	NPoint Room;
	float X = 0;
	float Y = 0;
};

PlacedInstance ReadInstance(NPoint room, const EntityInstance& instance)
{
	char file[64];
	std::snprintf(file, sizeof(file), "XP_EntInst_%08x.ndd", static_cast<uint32_t>(instance.InstanceID));
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(file));
	PlacedInstance placed;
	const NString& name = root.GetChildByName(NHashedString("EntInst")).GetKeyValue(NHashedString("Template"));
	placed.Template = name.getString() != nullptr ? name.getString() : "";
	const NDefFileNode& vector = root.GetChildByName(NHashedString("Spatial"))
	                                 .GetChildByName(NHashedString("Position"))
	                                 .GetChildByName(NHashedString("Vector"));
	placed.Room = room;
	placed.X = static_cast<float>(std::atof(vector.GetKeyValue(NHashedString("X")).getString())) +
	           static_cast<float>((instance.QuarterX & 1) * 128);
	placed.Y = static_cast<float>(std::atof(vector.GetKeyValue(NHashedString("Y")).getString())) +
	           static_cast<float>((instance.QuarterY & 1) * 96);
	return placed;
}

template <typename Visit> void ForEachRoom(TavrinWorld& world, Visit visit)
{
	for (NUtilMapIter<NUtilMap<TavrinRoom, int>, int> column(world.Rooms); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinRoom, int> room(column.GetValue()); room.IsValid(); room.next())
			visit(NPoint(column.GetKey(), room.GetKey()), room.GetValue());
}

std::vector<PlacedInstance> Doors(TavrinWorld& world)
{
	std::vector<PlacedInstance> doors;
	ForEachRoom(world,
	            [&](NPoint at, const TavrinRoom& room)
	            {
		            for (uint32_t i = 0; i < room.Entities.Count; ++i)
		            {
			            const PlacedInstance placed = ReadInstance(at, room.Entities.Data[i]);
			            if (placed.Template == "DoorProxy")
				            doors.push_back(placed);
		            }
	            });
	return doors;
}

// A door stands 32 pixels wide with its proxy 16 above the floor at its centre.
constexpr float DoorHalfWidth = 16.0f;
constexpr float DoorProxyAboveFloor = 16.0f;

// The floor cells a player stands on when arriving: before a door, and beside a ladder's top (the ladder
// cell with no ladder above it), columns [Left, Right] of row Row.
struct Landing
{
	NPoint Room;
	int Left = 0;
	int Right = 0;
	int Row = 0;
	const char* What = "";
};

std::vector<Landing> Landings(TavrinWorld& world)
{
	std::vector<Landing> landings;
	for (const PlacedInstance& door : Doors(world))
		landings.push_back(Landing{door.Room, static_cast<int>((door.X - DoorHalfWidth) / 8.0f),
		                           static_cast<int>((door.X + DoorHalfWidth) / 8.0f) - 1,
		                           static_cast<int>((door.Y + DoorProxyAboveFloor) / 8.0f), "a door"});
	ForEachRoom(world,
	            [&](NPoint at, const TavrinRoom&)
	            {
		            for (int c = 0; c < RoomColumns; ++c)
			            for (int r = 0; r < RoomRows; ++r)
				            if (TypeAt(world, at, NPoint(c, r)) == TT_Ladder &&
				                TypeAt(world, at, NPoint(c, r - 1)) != TT_Ladder)
					            landings.push_back(Landing{at, c, c, r, "a ladder's top"});
	            });
	return landings;
}

// A player walks at FootSpeed (80 pixels a second); crossing into another region the view scrolls for
// half a second (256 pixels at 2 ms each) while the player walks on, and the deaths seen were about 80
// pixels past the edge. Twelve columns (96 pixels, 3/8 of the 32-column screen) past a side edge give the
// scroll and about as long again to see and react, and leave a room's middle 8 columns for kill surfaces.
// Four columns (a door's width) beside a door or a ladder's top give a player who steps out of a door's
// wipe or off a climb half a second before the first kill tile.
constexpr int EdgeColumns = 12;
constexpr int LandingColumns = 4;

// Cells a player can pass, bombs and swords aside from nothing: everything but the solid kinds that no
// weapon breaks. Gravity is left out, so this reaches more than a player does; a room it cannot reach is
// sealed.
bool Passable(TavrinTileType type)
{
	return type != TT_Solid && type != TT_Ice && type != TT_VoidSolid && type != TT_HintWall;
}

// The cells reachable from the level's start room over passable cells, through room edges and through
// the door links (a door leads to every door of its linked room and back).
class Reach
{
public:
	Reach(TavrinWorld& world, const ProcGenDetails& plan)
	{
		const std::vector<PlacedInstance> doors = Doors(world);
		const auto doorsOf = [&](NPoint room)
		{
			std::vector<RoomCell> cells;
			for (const PlacedInstance& door : doors)
				if (door.Room == room)
					cells.push_back(
					    RoomCell{room, NPoint(static_cast<int>(door.X / 8.0f), static_cast<int>(door.Y / 8.0f))});
			return cells;
		};
		std::deque<RoomCell> open;
		const NPoint start(plan.startRoomX, plan.startRoomY);
		if (world.HasRoom(start, RoomSet_Primary))
			for (int c = 0; c < RoomColumns; ++c)
				for (int r = 0; r < RoomRows; ++r)
					if (Passable(TypeAt(world, start, NPoint(c, r))) &&
					    Seen.insert(RoomCell{start, NPoint(c, r)}).second)
						open.push_back(RoomCell{start, NPoint(c, r)});
		while (!open.empty())
		{
			const RoomCell at = open.front();
			open.pop_front();
			std::vector<RoomCell> next;
			for (const NPoint step : {NPoint(1, 0), NPoint(-1, 0), NPoint(0, 1), NPoint(0, -1)})
			{
				RoomCell n{at.Room, NPoint(at.Cell.x + step.x, at.Cell.y + step.y)};
				world.WrapCoords(n.Room.x, n.Room.y, n.Cell.x, n.Cell.y);
				if (world.HasRoom(n.Room, RoomSet_Primary) && Passable(TypeAt(world, n.Room, n.Cell)))
					next.push_back(n);
			}
			for (const RoomCell& door : doorsOf(at.Room))
				if (door.Cell == at.Cell)
					for (uint32_t l = 0; l < world.DoorLinks.Count; ++l)
					{
						const DoorLink& link = world.DoorLinks.Data[l];
						const NPoint from(link.fromX, link.fromY);
						const NPoint to(link.toX, link.toY);
						if (at.Room == from || at.Room == to)
							for (const RoomCell& other : doorsOf(at.Room == from ? to : from))
								next.push_back(other);
					}
			for (const RoomCell& n : next)
				if (Seen.insert(n).second)
					open.push_back(n);
		}
	}
	bool Reaches(const RoomCell& cell) const { return Seen.count(cell) != 0; }

private:
	std::set<RoomCell> Seen;
};

class GeneratedLevelSafety : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		for (const char* pack : {"Engine.npk", "Tavrin.npk"})
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath(pack).c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Generates the maps of seed's session in turn and hands each, just made, to check.
	template <typename Check> void ForEachMap(uint32_t seed, Check check)
	{
		MapGenSessionRun run;
		std::string out;
		std::string error;
		ASSERT_TRUE(run.Begin("XP_Tavrin Prefabs.xdd", seed, out, error)) << error;
		for (uint32_t map = 0; map < run.MapCount(); ++map)
		{
			ASSERT_TRUE(run.GenerateMap(map, error)) << "seed " << seed << ": " << error;
			check(run.World(), run.World().SessionDetails.Data[map]);
		}
	}
};

TEST_F(GeneratedLevelSafety, NoKillSurfaceLiesPastARoomEdgeOrBesideADoorOrALadderTop)
{
	int reported = 0;
	int levels = 0;
	int levelsWithKills = 0;
	const auto report = [&](const std::string& message)
	{
		if (++reported <= 20)
			ADD_FAILURE() << message;
	};
	for (const uint32_t seed : SweptSeeds())
		ForEachMap(
		    seed,
		    [&](TavrinWorld& world, const ProcGenDetails& plan)
		    {
			    const std::vector<Landing> landings = Landings(world);
			    int kills = 0;
			    ForEachRoom(
			        world,
			        [&](NPoint at, const TavrinRoom&)
			        {
				        for (int c = 0; c < RoomColumns; ++c)
					        for (int r = 0; r < RoomRows; ++r)
					        {
						        if (!IsKill(TypeAt(world, at, NPoint(c, r))))
							        continue;
						        ++kills;
						        const std::string where = Describe(seed, plan, RoomCell{at, NPoint(c, r)});
						        const int fromEdge = c < RoomColumns / 2 ? c : RoomColumns - 1 - c;
						        if (fromEdge < EdgeColumns)
							        report(where + ": a kill surface " + std::to_string(fromEdge) +
							               " columns inside the room's edge");
						        for (const Landing& landing : landings)
							        if (landing.Room == at && r >= landing.Row - 1 && r <= landing.Row + 1 &&
							            c >= landing.Left - LandingColumns && c <= landing.Right + LandingColumns)
								        report(where + ": a kill surface beside " + landing.What + " (columns " +
								               std::to_string(landing.Left) + " to " + std::to_string(landing.Right) +
								               ", row " + std::to_string(landing.Row) + ")");
					        }
			        });
			    ++levels;
			    levelsWithKills += kills > 0 ? 1 : 0;
		    });
	EXPECT_EQ(reported, 0) << "(the first 20 are listed)";
	// Kill surfaces stay in the levels, in the middles of rooms: most levels hold one.
	EXPECT_GT(levelsWithKills * 2, levels) << levelsWithKills << " of " << levels << " levels hold a kill surface";
}

// The player as the game makes it: its box 12 by 16 pixels (the playable kernels' half extents 6 and
// 8), walking at FootSpeed 80 pixels a second. A scroll into another region ends with its middle its
// reach (half its width and the collision skin: 6.0 pixels measured, as the commit scene's walk out of
// a room pins) inside the side it crossed, still walking; out of a door it stands at the door's middle,
// off a ladder at the ladder's middle. The view shows the whole room a scroll ends on and follows the
// player within a region 16 pixels behind it at most, 112 pixels of the 256-pixel view ahead of its
// middle: more than the 102 that a walk of 1.2 s takes the front of its box, so whatever that walk
// meets is on screen from the moment the player can move.
constexpr int PlayerHalfWidth = 6;
constexpr int PlayerHeight = 16;
constexpr int ScrollReach = 6;
// 1.2 s at 80 pixels a second.
constexpr int SafeWalk = 96;

int FloorDiv(int value, int size)
{
	return value >= 0 ? value / size : -((-value + size - 1) / size);
}

// Cells that stop a walker (walls, and blocks it would have to break first) and cells it stands on.
bool Stops(TavrinTileType type)
{
	return type == TT_Solid || type == TT_Ice || type == TT_Soft || type == TT_Hard || type == TT_Crumbling ||
	       type == TT_VoidSolid || type == TT_HintWall;
}
bool Bears(TavrinTileType type)
{
	return Stops(type) || type == TT_Ledge || type == TT_Ladder || IsKill(type);
}

// A place where a player first moves after arriving, in pixels of its region (x its middle, y the
// bottom of its box), and the ways it may walk from there.
struct Arrival
{
	int X = 0;
	int Y = 0;
	bool Right = true;
	bool Left = true;
	std::string What;
};

// A kill surface a walk reached: the cell, in the rooms' terms, and how far the player had walked.
struct KillMet
{
	RoomCell At;
	int Walked = 0;
};

// One scroll region of a generated level walked pixel by pixel.
class RegionWalk
{
public:
	RegionWalk(TavrinWorld& world, const ScrollRegion& region) : World(world), Region(region) {}

	int Width() const { return (Region.x1 - Region.x0) * RoomWidth; }
	int Height() const { return (Region.y1 - Region.y0) * RoomHeight; }
	TavrinTileType At(int x, int y) const
	{
		return TypeAt(World, NPoint(Region.x0, Region.y0), NPoint(FloorDiv(x, 8), FloorDiv(y, 8)));
	}
	RoomCell CellAt(int x, int y) const
	{
		NPoint room(Region.x0, Region.y0);
		NPoint cell(FloorDiv(x, 8), FloorDiv(y, 8));
		World.WrapCoords(room.x, room.y, cell.x, cell.y);
		return RoomCell{room, cell};
	}
	// Whether the box with its middle at x and its bottom at y stands on something.
	bool Stands(int x, int y) const
	{
		for (int px = x - PlayerHalfWidth; px < x + PlayerHalfWidth; px += 2)
			if (Bears(At(px, y)))
				return true;
		return Bears(At(x + PlayerHalfWidth - 1, y));
	}
	// Whether the box fits there: no cell it covers stops a walker.
	bool Fits(int x, int y) const
	{
		// Cells are 8 pixels a side: every fourth pixel and the box's last ones find each cell it covers.
		for (int px = x - PlayerHalfWidth;; px = px + 4 < x + PlayerHalfWidth - 1 ? px + 4 : x + PlayerHalfWidth - 1)
		{
			for (int py = y - PlayerHeight;; py = py + 4 < y - 1 ? py + 4 : y - 1)
			{
				if (Stops(At(px, py)))
					return false;
				if (py == y - 1)
					break;
			}
			if (px == x + PlayerHalfWidth - 1)
				return true;
		}
	}
	// The bottom of the box fallen from y onto what stands under it; -1 when it falls out of the region.
	int Drop(int x, int y) const
	{
		for (; y < Height(); ++y)
			if (Stands(x, y))
				return y;
		return -1;
	}
	// The first kill surface the box touches (its cells and the row under its bottom), if any.
	bool Touches(int x, int y, RoomCell& out) const
	{
		for (int px = x - PlayerHalfWidth; px < x + PlayerHalfWidth; px += px + 4 < x + PlayerHalfWidth - 1 ? 4 : 1)
			for (int py = y - PlayerHeight; py <= y; py += 4)
				if (IsKill(At(px, py)))
				{
					out = CellAt(px, py);
					return true;
				}
		return false;
	}
	// Walks from (x, y) in direction for SafeWalk pixels at most, falling where nothing holds it up
	// (the fall's time counted as none), stopping at a wall or a step, or where it leaves the region.
	// Sets met to the first kill surface touched.
	bool Walk(int x, int y, int direction, KillMet& met) const
	{
		for (int walked = 0; walked <= SafeWalk && y >= 0; ++walked)
		{
			if (Touches(x, y, met.At))
			{
				met.Walked = walked;
				return true;
			}
			if (!Stands(x, y))
			{
				const int landed = Drop(x, y);
				for (int py = y; landed >= 0 && py <= landed; py += 4)
					if (Touches(x, py, met.At))
					{
						met.Walked = walked;
						return true;
					}
				y = landed;
				continue;
			}
			const int next = x + direction;
			if (next - PlayerHalfWidth < 0 || next + PlayerHalfWidth > Width() || !Fits(next, y))
				return false;
			x = next;
		}
		return false;
	}

	// The places a player arrives at: the region's sides and top where a room beyond opens onto them,
	// its door proxies, and its ladders' tops and feet.
	std::vector<Arrival> Arrivals(const std::vector<PlacedInstance>& doors) const
	{
		std::vector<Arrival> arrivals;
		const auto opensOut = [&](int x, int y, int beyondX, int beyondY)
		{
			const RoomCell beyond = CellAt(beyondX, beyondY);
			return !Stops(At(x, y)) && World.HasRoom(beyond.Room, RoomSet_Primary) && !Stops(At(beyondX, beyondY));
		};
		for (int row = 0; row * 8 < Height(); ++row)
		{
			const int y = row * 8 + 7;
			for (const bool left : {true, false})
			{
				const int edge = left ? 0 : Width() - 1;
				const int x = left ? ScrollReach : Width() - ScrollReach;
				if (!opensOut(edge, y, left ? -1 : Width(), y) || !Fits(x, y + 1))
					continue;
				const int landed = Drop(x, y + 1);
				if (landed >= 0)
					arrivals.push_back(Arrival{x, landed, left, !left, left ? "the left side" : "the right side"});
			}
		}
		for (int x = PlayerHalfWidth; x + PlayerHalfWidth <= Width(); x += 8)
			if (opensOut(x - PlayerHalfWidth, 0, x - PlayerHalfWidth, -1) &&
			    opensOut(x + PlayerHalfWidth - 1, 0, x + PlayerHalfWidth - 1, -1) && Fits(x, PlayerHeight))
			{
				const int landed = Drop(x, PlayerHeight);
				if (landed >= 0)
					arrivals.push_back(Arrival{x, landed, true, true, "a drop from the room above"});
			}
		for (int column = 0; column * 8 < Width(); ++column)
			for (int row = 0; row * 8 < Height(); ++row)
			{
				const int x = column * 8;
				const int y = row * 8;
				// The middle of a ladder two columns wide, or of one column.
				if (At(x, y) != TT_Ladder || At(x - 8, y) == TT_Ladder)
					continue;
				const int middle = At(x + 8, y) == TT_Ladder ? x + 8 : x + 4;
				if (At(x, y - 8) != TT_Ladder)
					arrivals.push_back(Arrival{middle, y, true, true, "a ladder's top"});
				if (At(x, y + 8) != TT_Ladder)
				{
					const int landed = Drop(middle, y + 8);
					if (landed >= 0)
						arrivals.push_back(Arrival{middle, landed, true, true, "a ladder's foot"});
				}
			}
		for (const PlacedInstance& door : doors)
			if (Region.Contains(door.Room.x, door.Room.y))
			{
				const int x = (door.Room.x - Region.x0) * RoomWidth + static_cast<int>(door.X);
				const int y = (door.Room.y - Region.y0) * RoomHeight + static_cast<int>(door.Y + DoorProxyAboveFloor);
				const int landed = Drop(x, y);
				if (landed >= 0)
					arrivals.push_back(Arrival{x, landed, true, true, "a door"});
			}
		// Rows of a side above one floor arrive on it alike: each place once.
		std::sort(arrivals.begin(), arrivals.end(),
		          [](const Arrival& a, const Arrival& b)
		          { return std::tie(a.X, a.Y, a.Right, a.What) < std::tie(b.X, b.Y, b.Right, b.What); });
		arrivals.erase(
		    std::unique(arrivals.begin(), arrivals.end(),
		                [](const Arrival& a, const Arrival& b)
		                { return std::tie(a.X, a.Y, a.Right, a.What) == std::tie(b.X, b.Y, b.Right, b.What); }),
		    arrivals.end());
		return arrivals;
	}

private:
	TavrinWorld& World;
	const ScrollRegion& Region;
};

// From every place a player arrives at in a level, walking at full pace either way it can go: no kill
// surface within 1.2 s of walking. Over the sweep's sessions and the three whose players, holding Right
// from a region's side or stepping off a ladder, died on a spike pit 96 to 112 pixels into the room.
TEST_F(GeneratedLevelSafety, NoKillSurfaceLiesWithinAWalkOfOnePointTwoSecondsFromWhereAPlayerArrives)
{
	int reported = 0;
	int levels = 0;
	int levelsWithKills = 0;
	// How many arrivals of each kind were walked from: a finder that found none of a kind would leave
	// that kind untried.
	std::map<std::string, int> walkedFrom{
	    {"the left side", 0}, {"the right side", 0}, {"a drop from the room above", 0},
	    {"a door", 0},        {"a ladder's top", 0}, {"a ladder's foot", 0}};
	std::vector<uint32_t> seeds = SweptSeeds();
	for (const uint32_t seed : {0x6b2208d9u, 0x6b2205d4u, 0x6b220920u})
		seeds.push_back(seed);
	for (const uint32_t seed : seeds)
		ForEachMap(seed,
		           [&](TavrinWorld& world, const ProcGenDetails& plan)
		           {
			           const std::vector<PlacedInstance> doors = Doors(world);
			           for (uint32_t g = 0; g < world.GeneratedRegions.Count; ++g)
			           {
				           const RegionWalk region(world, world.GeneratedRegions.Data[g]);
				           for (const Arrival& arrival : region.Arrivals(doors))
				           {
					           ++walkedFrom[arrival.What];
					           for (const int direction : {1, -1})
					           {
						           KillMet met;
						           if ((direction > 0 ? !arrival.Right : !arrival.Left) ||
						               !region.Walk(arrival.X, arrival.Y, direction, met))
							           continue;
						           if (++reported <= 20)
							           ADD_FAILURE()
							               << Describe(seed, plan, met.At) << ": a kill surface " << met.Walked
							               << " pixels' walk (" << met.Walked / 80.0f << " s) "
							               << (direction > 0 ? "right" : "left") << " of " << arrival.What << " at ("
							               << arrival.X << ", " << arrival.Y << ") of region " << g;
					           }
				           }
			           }
			           int kills = 0;
			           ForEachRoom(world,
			                       [&](NPoint at, const TavrinRoom&)
			                       {
				                       for (int c = 0; c < RoomColumns; ++c)
					                       for (int r = 0; r < RoomRows; ++r)
						                       kills += IsKill(TypeAt(world, at, NPoint(c, r))) ? 1 : 0;
			                       });
			           ++levels;
			           levelsWithKills += kills > 0 ? 1 : 0;
		           });
	EXPECT_EQ(reported, 0) << "(the first 20 are listed)";
	std::printf("Walked from, over %d levels:", levels);
	for (const auto& [what, count] : walkedFrom)
	{
		std::printf(" %s %d;", what.c_str(), count);
		EXPECT_GT(count, 0) << "no arrival at " << what << " was found to walk from";
	}
	std::printf("\n");
	// Kill surfaces stay in the levels, away from where players arrive: most levels hold one.
	EXPECT_GT(levelsWithKills * 2, levels) << levelsWithKills << " of " << levels << " levels hold a kill surface";
}

TEST_F(GeneratedLevelSafety, EveryShopkeeperIsWithinReachOfTheLevelsStart)
{
	int shopkeepers = 0;
	for (const uint32_t seed : SweptSeeds())
		ForEachMap(seed,
		           [&](TavrinWorld& world, const ProcGenDetails& plan)
		           {
			           const Reach reach(world, plan);
			           for (uint32_t g = 0; g < world.GeneratedRegions.Count; ++g)
			           {
				           const ScrollRegion& region = world.GeneratedRegions.Data[g];
				           if (region.kind != RoomIntent_Shop)
					           continue;
				           for (uint32_t o = 0; o < region.opportunities.Count; ++o)
					           for (int x = region.x0; x < region.x1; ++x)
						           for (int y = region.y0; y < region.y1; ++y)
						           {
							           const TavrinRoom* room = world.Rooms[x](y);
							           for (uint32_t i = 0; room != nullptr && i < room->Entities.Count; ++i)
							           {
								           const EntityInstance& instance = room->Entities.Data[i];
								           if (static_cast<uint32_t>(instance.GUID) !=
								               region.opportunities.Data[o].spawnPoint)
									           continue;
								           const PlacedInstance keeper = ReadInstance(NPoint(x, y), instance);
								           RoomCell cell{NPoint(x, y), NPoint(static_cast<int>(keeper.X / 8.0f),
								                                              static_cast<int>(keeper.Y / 8.0f))};
								           // A figure spawned into a block (a quantum block settled solid) is
								           // lifted onto it.
								           for (int lift = 0;
								                lift < 4 && !Passable(TypeAt(world, cell.Room, cell.Cell)); ++lift)
									           --cell.Cell.y;
								           ++shopkeepers;
								           EXPECT_TRUE(reach.Reaches(cell))
								               << Describe(seed, plan, cell) << ": the shopkeeper of region " << g
								               << " cannot be reached from the start room";
							           }
						           }
			           }
		           });
	EXPECT_GT(shopkeepers, 0) << "the sessions hold shops";
}

} // namespace
