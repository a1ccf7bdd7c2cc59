#pragma once

#include <cstdint>
#include <memory>
#include <string>

class HeadlessGame;
class TavrinWorld;

// The level generator's developer tool: prints the layout of one map for a seed, a plan and a door list.
// The text forms of its inputs are described in tools/mapgen/README.md.

// Lays out the map of plan text planText (named planSource in messages) with the door list doorText
// (doorSource) from a generation stream seeded with seed, builds every board's flow layout in board
// order, and prints the boards, the door links, the start and end rooms and each board's grid of layout
// codes into out. The same inputs give the same bytes. False with error "source:line: field "name":
// reason" when an input is refused.
[[nodiscard]] bool MapGenLayout(const std::string& planText, const std::string& planSource, const std::string& doorText,
                                const std::string& doorSource, uint32_t seed, std::string& out, std::string& error);

// Plans a session of the campaign file (read through the stream manager, which must hold the packs)
// from a generation stream seeded with seed, generates both maps in order on the same stream, and prints
// the seed, the plans and, per map, its regions with every field, door links, exit and a hash per room of
// its tiles and of its instances. The same packs and seed give the same bytes. False with error when the
// campaign has no maps, or with the generator's message when it refuses the session or a map.
[[nodiscard]] bool MapGenSession(const std::string& campaign, uint32_t seed, std::string& out, std::string& error);

// MapGenSession a step at a time, on a headless game and a generator of its own. Each step first makes
// its game the one the generator asks, so that runs may take turns in one process.
class MapGenSessionRun
{
public:
	MapGenSessionRun();
	~MapGenSessionRun();
	MapGenSessionRun(const MapGenSessionRun&) = delete;
	MapGenSessionRun& operator=(const MapGenSessionRun&) = delete;

	// Plans the session and prints the seed and the plans into out; false with error as MapGenSession.
	[[nodiscard]] bool Begin(const std::string& campaign, uint32_t seed, std::string& out, std::string& error);
	// The number of plans of the session (0 before Begin).
	uint32_t MapCount() const;
	// Generates plan index's map into the run's world; false with the generator's refusal (or for a plan
	// the session does not have).
	[[nodiscard]] bool GenerateMap(uint32_t index, std::string& error);
	// Prints plan index's map, which the run's last GenerateMap made, into out.
	void PrintMap(uint32_t index, std::string& out) const;
	// The run's world: the rooms, regions and links of the last GenerateMap, its map's tile sets loaded.
	TavrinWorld& World();

private:
	std::unique_ptr<HeadlessGame> Game;
};

// The command line (argv[0] is the program's name):
//   mapgen layout --seed <0x… or decimal> --plan <file> --doors <file>
//   mapgen session --campaign <file> --seed <0x… or decimal> [--packs <folder>]
//   mapgen --help
// Returns 0 on success, 1 when a file cannot be read or is refused (reported on standard error), 2 on a
// usage error.
int MapGenMain(int argc, const char* const* argv);
