// mapgen session: a whole session of the shipped campaign, planned and generated without the game, on a
// headless stand-in of the game's seam.
#include "MapGenTool.h"

#include "HeadlessGame.h"

#include <cstdarg>
#include <cstdio>

#include "core/NMersenne.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinWorld.h"

namespace
{

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
	// One call adds at most 1023 characters, as vsnprintf cuts what is longer, so long lists are
	// built from several calls.
	char buffer[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	out += buffer;
}

// Turns a null text into an empty one, since %s must not be given a null pointer.
const char* TextOf(const NHashedString& name)
{
	return name.getString() != nullptr ? name.getString() : "";
}

const char* TextOf(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// FNV-1a over 32-bit little-endian words.
struct Hash
{
	uint32_t value = 2166136261u;
	void Add(int32_t word)
	{
		const uint32_t w = static_cast<uint32_t>(word);
		// Takes the lowest byte first by shifting, so the result does not depend on the machine's
		// byte order: 0x00000102 feeds 02, 01, 00, 00.
		for (int shift = 0; shift < 32; shift += 8)
		{
			value ^= (w >> shift) & 0xFFu;
			value *= 16777619u;
		}
	}
};

void PrintPlan(const ProcGenDetails& plan, uint32_t index, std::string& out)
{
	Append(out, "plan %u: map \"%s\", other \"%s\", second %d, narrators %d %d %d\n", index, TextOf(plan.mapName),
	       TextOf(plan.otherMapName), plan.isSecondMap ? 1 : 0, plan.hasFirstNarrator ? 1 : 0,
	       plan.hasMiddleNarrator ? 1 : 0, plan.hasLastNarrator ? 1 : 0);
	static const char* const pairs[6] = {"main", "shop", "inn", "vanguard", "seeker", "challenge"};
	out += "  palettes:";
	// Each name owns two neighbouring entries: i = 1, the shop, prints palettes[2] and
	// palettes[3].
	for (int i = 0; i < 6; ++i)
		Append(out, " %s (%d, %d)", pairs[i], plan.palettes[2 * i], plan.palettes[2 * i + 1]);
	out += "\n  music:";
	for (const NString& tune : plan.music)
		Append(out, " \"%s\"", TextOf(tune));
	out += "\n";
	static const char* const phases[3] = {"intro", "middle", "outro"};
	for (int i = 0; i < 3; ++i)
		Append(out, "  %s narrator: region %d, \"%s\", half (%d, %d)\n", phases[i], plan.narratorRegion[i],
		       TextOf(plan.narratorFile[i]), plan.narratorHalfSize[2 * i], plan.narratorHalfSize[2 * i + 1]);
	Append(out, "  boss: region %d, \"%s\", half (%d, %d)\n", plan.bossRegion, TextOf(plan.bossFile),
	       plan.bossHalfWidth, plan.bossHalfHeight);
	Append(out, "  miniboss: region %d, \"%s\", half (%d, %d)\n", plan.minibossRegion, TextOf(plan.minibossFile),
	       plan.minibossHalfWidth, plan.minibossHalfHeight);
}

// Prints the world as the last generation left it. plan supplies only the map name and the start
// room, so it must be the plan the world was generated from.
void PrintMap(const TavrinWorld& world, const ProcGenDetails& plan, const TavrinProcGen& generator, std::string& out)
{
	Append(out, "map \"%s\": start room (%d, %d)\n", TextOf(plan.mapName), plan.startRoomX, plan.startRoomY);
	Append(out, "regions %u\n", world.GeneratedRegions.Count);
	for (uint32_t i = 0; i < world.GeneratedRegions.Count; ++i)
	{
		const ScrollRegion& r = world.GeneratedRegions.Data[i];
		Append(out,
		       "region %u: rooms [%d, %d) x [%d, %d), kind %d, phase %d, flag %u, seed 0x%08x, revive %.3f, "
		       "clear %u #%02x%02x%02x%02x\n",
		       i, r.x0, r.x1, r.y0, r.y1, r.kind, r.phase, r.regionFlag, r.seed, static_cast<double>(r.reviveTime),
		       r.hasClearColor, r.clearColor.r, r.clearColor.g, r.clearColor.b, r.clearColor.a);
		out += "  slots:";
		for (NUtilMapIter<int, int> slot(r.paletteSlots); slot.IsValid(); slot.next())
			Append(out, " %d=%d", slot.GetKey(), slot.GetValue());
		Append(out, "\n  metadata: \"%s\"", TextOf(r.metadataText));
		for (uint32_t c = 0; c < r.metadata.Children.Count; ++c)
			Append(out, " <%s Name=\"%s\">", TextOf(r.metadata.Children.Data[c].Name),
			       TextOf(r.metadata.Children.Data[c].GetKeyValue(NHashedString("Name"))));
		out += "\n";
		for (uint32_t o = 0; o < r.opportunities.Count; ++o)
		{
			const AssignedOpportunity& opp = r.opportunities.Data[o];
			Append(out, "  opportunity %u: point 0x%08x, defs", o, opp.spawnPoint);
			for (uint32_t d = 0; d < opp.defs.Count; ++d)
				Append(out, " \"%s\"", TextOf(opp.defs.Data[d]));
			out += ", tags";
			for (uint32_t t = 0; t < opp.spawnTags.Count; ++t)
				Append(out, " \"%s\"", TextOf(opp.spawnTags.Data[t]));
			out += "\n";
		}
	}
	// SessionMain searches the output for this label and reads the numbers after it up to the
	// line's end, so the label and the space-separated form must stay in step with it.
	const NUtilVector<int32_t>& attempts = generator.LastBoardAttempts();
	out += "attempts:";
	for (uint32_t i = 0; i < attempts.Count; ++i)
		Append(out, " %d", attempts.Data[i]);
	out += "\n";
	Append(out, "links %u\n", world.DoorLinks.Count);
	for (uint32_t i = 0; i < world.DoorLinks.Count; ++i)
	{
		const DoorLink& link = world.DoorLinks.Data[i];
		Append(out, "link %u: from (%d, %d) to (%d, %d), sides \"%s\" \"%s\"\n", i, link.fromX, link.fromY, link.toX,
		       link.toY, TextOf(link.sideA), TextOf(link.sideB));
	}
	// The room count is printed ahead of the room lines but is known only after the walk, so those
	// lines gather in roomLines. Exit lines go straight to out and therefore come before the
	// count.
	uint32_t rooms = 0;
	std::string roomLines;
	for (NUtilMapIter<NUtilMap<TavrinRoom, int>, int> column(world.Rooms); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinRoom, int> room(column.GetValue()); room.IsValid(); room.next())
		{
			++rooms;
			const TavrinRoom& r = room.GetValue();
			for (int side = 0; side < 4; ++side)
			{
				const EdgeTransition& e = r.Edges[side];
				if (e.bLoadMap)
					Append(out,
					       "exit: room (%d, %d) side %d to map \"%s\", room (%d, %d), entrance \"%s\", level exit %d, "
					       "final exit %d\n",
					       column.GetKey(), room.GetKey(), side, TextOf(e.Map), e.Room.x, e.Room.y, TextOf(e.Entrance),
					       e.bLevelExit ? 1 : 0, e.bFinalExit ? 1 : 0);
			}
			// A tile's position is not hashed itself; it counts through the fixed order of layer,
			// x and y, so another loop order would change the printed hashes.
			Hash tiles;
			for (int layer = 0; layer < TileLayerCount; ++layer)
				for (int x = 0; x < RoomColumns; ++x)
					for (int y = 0; y < RoomRows; ++y)
					{
						const TavrinTile& t = r.Tiles[layer][x][y];
						tiles.Add(t.CellU);
						tiles.Add(t.CellV);
						tiles.Add(t.Source);
						tiles.Add(t.Palette);
						tiles.Add(t.SubPalette);
					}
			// The edges' transition types go into the same hash, so a room with unchanged tiles
			// can still print a new value.
			for (const EdgeTransition& e : r.Edges)
				tiles.Add(e.TransType);
			// Order counts here too: the same instances listed differently give another hash. A
			// room without instances prints the start value, 811c9dc5.
			Hash instances;
			for (uint32_t i = 0; i < r.Entities.Count; ++i)
			{
				instances.Add(r.Entities.Data[i].InstanceID);
				instances.Add(r.Entities.Data[i].GUID);
				instances.Add(r.Entities.Data[i].QuarterX);
				instances.Add(r.Entities.Data[i].QuarterY);
			}
			Append(roomLines, "room (%d, %d): tiles %08x, %u instances %08x\n", column.GetKey(), room.GetKey(),
			       tiles.value, r.Entities.Count, instances.value);
		}
	Append(out, "rooms %u\n", rooms);
	out += roomLines;
}

} // namespace

MapGenSessionRun::MapGenSessionRun() : Game(std::make_unique<HeadlessGame>()) {}

// Defaulted here, where HeadlessGame is a complete type, because deleting the owned game needs its
// definition.
MapGenSessionRun::~MapGenSessionRun() = default;

// Plans the session and appends the plans to out without clearing it. It must succeed before
// GenerateMap, which takes its plans from World.SessionDetails. On failure error holds the reason
// and out is unchanged.
bool MapGenSessionRun::Begin(const std::string& campaign, uint32_t seed, std::string& out, std::string& error)
{
	HeadlessGame& game = *Game;
	game.MakeCurrent();
	// Seeded before planning and not again in GenerateMap: the maps go on with the same stream, so
	// the order in which they are generated is part of the result.
	game.Stream.Seed(seed);
	game.SelectCampaign(NString(campaign.c_str()));
	if (game.Loader.Maps.Count == 0)
	{
		error = "the campaign \"" + campaign + "\" has no maps (is it beside the packs?)";
		return false;
	}
	NUtilVector<ProcGenDetails>& session = game.World.SessionDetails;
	game.Generator.ProcGenSession(session, nullptr, nullptr);
	// An empty session means that planning was refused; the reason is left in the world.
	if (session.Count == 0)
	{
		error = TextOf(game.World.GenerationRefusal);
		return false;
	}
	Append(out, "#### Generation seed is 0x%08x.\n", game.Stream.SeedValue);
	for (uint32_t i = 0; i < session.Count; ++i)
		PrintPlan(session.Data[i], i, out);
	return true;
}

uint32_t MapGenSessionRun::MapCount() const
{
	return Game->World.SessionDetails.Count;
}

// Replaces the world's content with the map of plan index. The world holds one generated map at a
// time, so a caller must print or read it before generating the next.
bool MapGenSessionRun::GenerateMap(uint32_t index, std::string& error)
{
	HeadlessGame& game = *Game;
	if (index >= game.World.SessionDetails.Count)
	{
		error = "no plan " + std::to_string(index);
		return false;
	}
	game.MakeCurrent();
	ProcGenDetails& plan = game.World.SessionDetails.Data[index];
	// plan still refers into World.SessionDetails during the calls below, so Reset has to leave
	// the plans in place.
	game.World.Reset();
	game.LoadMap(NString(TextOf(plan.mapName)));
	game.World.ResetForNewProcGen();
	game.Generator.ProcGenMap(plan, nullptr, nullptr);
	// ProcGenMap's result is not a return value; a non-empty refusal text is what marks a failure.
	if (!game.World.GenerationRefusal.IsEmpty())
	{
		error = TextOf(game.World.GenerationRefusal);
		return false;
	}
	return true;
}

void MapGenSessionRun::PrintMap(uint32_t index, std::string& out) const
{
	// An index past the plans prints nothing. The leading :: reaches the free function, since the
	// plain name would find this member.
	if (index < Game->World.SessionDetails.Count)
		::PrintMap(Game->World, Game->World.SessionDetails.Data[index], Game->Generator, out);
}

TavrinWorld& MapGenSessionRun::World()
{
	return Game->World;
}

// Each call builds its own run, so neither world nor stream carries over from one seed to the
// next. It stops at the first error, and out then still holds the plans and maps printed before
// it.
bool MapGenSession(const std::string& campaign, uint32_t seed, std::string& out, std::string& error)
{
	MapGenSessionRun run;
	if (!run.Begin(campaign, seed, out, error))
		return false;
	for (uint32_t i = 0; i < run.MapCount(); ++i)
	{
		if (!run.GenerateMap(i, error))
			return false;
		run.PrintMap(i, out);
	}
	return true;
}
