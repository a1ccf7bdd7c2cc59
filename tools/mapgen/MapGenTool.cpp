/*
 * Command line of the map generator, in two modes. MapGenMain either hands over to SessionMain or
 * reads the plan and door list files and calls MapGenLayout. Layout builds the boards from those
 * two texts and one seeded stream; session mounts the packs and runs MapGenSession once, or once
 * per seed with --count. Results reach standard output only after the whole run has succeeded,
 * while messages go to standard error. The exit code is 0 on success, 1 for unreadable input or a
 * failed generation and 2 for wrong usage.
 */
#include "MapGenTool.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "data/NStreamMgr.h"
#include "procgen/LayoutInputs.h"
#include "procgen/TavrinProcGen.h"

namespace
{

// Goes to standard output for --help and to standard error after a usage mistake.
const char HelpText[] = "usage: mapgen layout --seed <0xHEX or decimal> --plan <plan.txt> --doors <doors.xml>\n"
                        "       mapgen session --campaign <file> --seed <0xHEX or decimal> [--packs <folder>]\n"
                        "                      [--count N]\n"
                        "       mapgen --help\n"
                        "Prints the boards, door links, start and end rooms and every board's grid of layout\n"
                        "codes (hexadecimal) of one generated map, after its flow layout. The same arguments\n"
                        "print the same bytes. See tools/mapgen/README.md for the plan and door list texts.\n"
                        "session plans and generates both maps of the campaign in the packs \"Engine.npk\" and\n"
                        "\"Tavrin.npk\" of the folder (by default the current one) and prints the plans, the\n"
                        "regions, door links and exit of each map and a hash per room; with --count, N\n"
                        "consecutive seeds and only the boards' attempts summed up.\n";

// Declared early because SessionMain uses it ahead of its definition.
bool ParseSeed(const char* text, uint32_t& seed);

// mapgen session: the packs of the folder mounted, then the session printed.
int SessionMain(int argc, const char* const* argv)
{
	const char* campaign = nullptr;
	const char* seedText = nullptr;
	const char* countText = nullptr;
	std::string packs = ".";
	// Options come in pairs from argv[2] on, a name and then its value, hence the step of 2. A
	// repeated option keeps its last value.
	for (int i = 2; i < argc; i += 2)
	{
		if (i + 1 >= argc)
		{
			std::fprintf(stderr, "mapgen: %s needs a value\n", argv[i]);
			return 2;
		}
		if (std::strcmp(argv[i], "--seed") == 0)
			seedText = argv[i + 1];
		else if (std::strcmp(argv[i], "--campaign") == 0)
			campaign = argv[i + 1];
		else if (std::strcmp(argv[i], "--packs") == 0)
			packs = argv[i + 1];
		else if (std::strcmp(argv[i], "--count") == 0)
			countText = argv[i + 1];
		else
		{
			std::fprintf(stderr, "mapgen: unknown option \"%s\"\n%s", argv[i], HelpText);
			return 2;
		}
	}
	uint32_t seed = 0;
	if (campaign == nullptr || seedText == nullptr || !ParseSeed(seedText, seed))
	{
		std::fprintf(stderr,
		             "mapgen: session needs --campaign and --seed (0x and up to 8 hexadecimal digits, or a "
		             "decimal below 2^32)\n%s",
		             HelpText);
		return 2;
	}
	for (const char* pack : {"Engine.npk", "Tavrin.npk"})
	{
		const std::string path = packs + "/" + pack;
		// Opened only to test that the pack can be read, so a missing one is named here before the
		// manager is given the path.
		std::ifstream probe(path, std::ios::binary);
		if (!probe)
		{
			std::fprintf(stderr, "mapgen: %s: cannot be read\n", path.c_str());
			return 1;
		}
		NStreamMgr::GetInstance()->AddSourcePack(path.c_str());
	}
	// 0 stands for no --count, which is why an explicit --count 0 is refused. The seed parser is
	// reused, so a hexadecimal count such as 0x10, meaning 16, works too.
	uint32_t count = 0;
	if (countText != nullptr && (!ParseSeed(countText, count) || count == 0))
	{
		std::fprintf(stderr, "mapgen: --count \"%s\": expected a positive number\n", countText);
		return 2;
	}
	if (count == 0)
	{
		std::string out;
		std::string error;
		if (!MapGenSession(campaign, seed, out, error))
		{
			std::fprintf(stderr, "mapgen: %s\n", error.c_str());
			return 1;
		}
		std::fputs(out.c_str(), stdout);
		return 0;
	}
	// Consecutive seeds: the boards' attempts summed up (each seed named on standard error first, so the
	// "Dev Error: " lines that follow it are its own).
	uint64_t boards = 0;
	uint64_t attempts = 0;
	long largest = 0;
	for (uint32_t n = 0; n < count; ++n)
	{
		// Unsigned arithmetic wraps, so the seed after 0xffffffff is 0.
		const uint32_t at = seed + n;
		std::fprintf(stderr, "seed 0x%08x\n", at);
		std::string out;
		std::string error;
		if (!MapGenSession(campaign, at, out, error))
		{
			std::fprintf(stderr, "mapgen: %s\n", error.c_str());
			return 1;
		}
		// PrintMap writes one such line per map, so a session of two maps is found twice here. A
		// line "attempts: 3 1" adds 2 boards and 4 attempts and raises largest to at least 3.
		for (size_t line = out.find("attempts:"); line != std::string::npos; line = out.find("attempts:", line + 1))
		{
			// 9 is the length of the label just found.
			const char* p = out.c_str() + line + 9;
			// Goes on only at a space: strtol skips a newline as white space and would otherwise
			// run on into the following line.
			while (*p == ' ')
			{
				char* end = nullptr;
				const long value = std::strtol(p, &end, 10);
				// No number was read, so p would not move; leaving here keeps the loop from
				// running forever.
				if (end == p)
					break;
				++boards;
				attempts += static_cast<uint64_t>(value);
				largest = value > largest ? value : largest;
				p = end;
			}
		}
	}
	// With no boards counted the average prints as 0 instead of dividing by zero.
	std::printf("%u sessions from 0x%08x: %llu boards, %.4f attempts per board, %ld at most\n", count, seed,
	            static_cast<unsigned long long>(boards), boards > 0 ? double(attempts) / double(boards) : 0.0, largest);
	return 0;
}

const char* DirectionName(EDirection direction)
{
	switch (direction)
	{
	case Direction_Right:
		return "right";
	case Direction_Up:
		return "up";
	case Direction_Left:
		return "left";
	case Direction_Down:
		return "down";
	}
	// Reached by a value outside the four directions, so the caller still gets a text for %s.
	return "?";
}

const char* TextOf(const NHashedString& name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...)
{
	char line[1024];
	va_list args;
	va_start(args, format);
	std::vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	out += line;
}

bool ReadWholeFile(const char* path, std::string& text)
{
	// Binary mode keeps the bytes as stored, without the line-end translation of Windows.
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	std::ostringstream content;
	content << file.rdbuf();
	text = content.str();
	// An empty file counts as read: inserting nothing sets the fail bit of content, not of file,
	// and text becomes empty.
	return !file.bad();
}

// A seed: "0x" and up to eight hexadecimal digits, or a decimal number below 2^32.
bool ParseSeed(const char* text, uint32_t& seed)
{
	// strtoull would skip leading spaces and accept a sign, turning -1 into a huge value, so such
	// starts are refused first.
	if (text == nullptr || *text == '\0' || *text == '-' || *text == '+' || *text == ' ')
		return false;
	// strtoull sets errno only on failure, so an older error has to be cleared for the test below.
	errno = 0;
	char* end = nullptr;
	const unsigned long long value = std::strtoull(text, &end, 0);
	// The whole text must have been used: "0x1F" gives 31, but "12x" stops at the x and is
	// refused. 4294967296 is one above the limit. On a refusal seed keeps its old value.
	if (errno != 0 || end == text || *end != '\0' || value > 0xFFFFFFFFull)
		return false;
	seed = static_cast<uint32_t>(value);
	return true;
}

} // namespace

// Builds and prints the layout of one map from the two texts, with no file access of its own; the
// source names are handed to the readers beside the texts. out is replaced on success and left
// alone on failure, when error holds the reader's message.
bool MapGenLayout(const std::string& planText, const std::string& planSource, const std::string& doorText,
                  const std::string& doorSource, uint32_t seed, std::string& out, std::string& error)
{
	ProcGenDetails plan;
	NDefFileNode doorList;
	NString message;
	// The || stops at a failed plan, so message comes from the first text that was refused.
	if (!ReadLayoutPlan(planText.data(), static_cast<int32_t>(planText.size()), planSource.c_str(), plan, message) ||
	    !ReadDoorList(doorText.data(), static_cast<int32_t>(doorText.size()), doorSource.c_str(), doorList, message))
	{
		error = message.getString() != nullptr ? message.getString() : "";
		return false;
	}

	// The steps below share this one stream, down to SampleLayout while printing, so the order of
	// the calls is part of the result: a further draw or a reordered loop can change the output
	// for the same seed.
	NMersenne rng(seed);
	NUtilVector<GenBoard> boards;
	NUtilVector<DoorLink> doorLinks;
	NPoint endRoom;
	TavrinProcGen::BuildLevelLayout(plan, doorList, boards, doorLinks, rng, endRoom);
	// A pass of its own after the level is built, as each call takes the door links and boards of
	// the whole level.
	for (uint32_t i = 0; i < boards.Count; ++i)
		boards.Data[i].BuildFlowLayout(doorLinks, rng, boards);

	out.clear();
	Append(out, "mapgen layout: seed 0x%08x\n", seed);
	Append(out, "start room (%d, %d)\n", plan.startRoomX, plan.startRoomY);
	Append(out, "end room (%d, %d)\n", endRoom.x, endRoom.y);
	Append(out, "boards %u\n", boards.Count);
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		const GenBoard& board = boards.Data[i];
		Append(out, "board %u: rooms [%d, %d) x [%d, %d), intent %d, phase %d, flags %u, connections", i, board.x0,
		       board.x1, board.y0, board.y1, static_cast<int>(board.intent), board.phase, board.flags);
		if (board.connections.Count == 0)
			out += " none";
		for (uint32_t c = 0; c < board.connections.Count; ++c)
		{
			const BoardConnection& connection = board.connections.Data[c];
			Append(out, "%s (%d, %d) %s", c == 0 ? "" : ",", connection.x, connection.y,
			       DirectionName(connection.direction));
		}
		out += "\n";
	}
	Append(out, "door links %u\n", doorLinks.Count);
	for (uint32_t i = 0; i < doorLinks.Count; ++i)
	{
		const DoorLink& link = doorLinks.Data[i];
		Append(out, "door %u: from (%d, %d) to (%d, %d), sides \"%s\" \"%s\"\n", i, link.fromX, link.fromY, link.toX,
		       link.toY, TextOf(link.sideA), TextOf(link.sideB));
	}
	for (uint32_t i = 0; i < boards.Count; ++i)
	{
		const GenBoard& board = boards.Data[i];
		Append(out, "board %u layout: quarters [%d, %d) x [%d, %d)\n", i, 2 * board.x0, 2 * board.x1, 2 * board.y0,
		       2 * board.y1);
		// A room is two quarters wide and two high: a board with rooms [1, 3) in x covers quarters
		// [2, 6), so each of its rows prints four codes.
		for (int32_t qy = 2 * board.y0; qy < 2 * board.y1; ++qy)
		{
			out += " ";
			for (int32_t qx = 2 * board.x0; qx < 2 * board.x1; ++qx)
				Append(out, " %02x", TavrinProcGen::SampleLayout(NPoint(qx, qy), board, rng, boards));
			out += "\n";
		}
	}
	return true;
}

int MapGenMain(int argc, const char* const* argv)
{
	if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
	{
		std::fputs(HelpText, stdout);
		return 0;
	}
	// Branches off before the loop below because session has its own set of options.
	if (argc >= 2 && std::strcmp(argv[1], "session") == 0)
		return SessionMain(argc, argv);
	if (argc < 2 || std::strcmp(argv[1], "layout") != 0)
	{
		std::fputs(HelpText, stderr);
		return 2;
	}
	const char* seedText = nullptr;
	const char* planPath = nullptr;
	const char* doorsPath = nullptr;
	for (int i = 2; i < argc; i += 2)
	{
		if (i + 1 >= argc)
		{
			std::fprintf(stderr, "mapgen: %s needs a value\n", argv[i]);
			return 2;
		}
		if (std::strcmp(argv[i], "--seed") == 0)
			seedText = argv[i + 1];
		else if (std::strcmp(argv[i], "--plan") == 0)
			planPath = argv[i + 1];
		else if (std::strcmp(argv[i], "--doors") == 0)
			doorsPath = argv[i + 1];
		else
		{
			std::fprintf(stderr, "mapgen: unknown option \"%s\"\n%s", argv[i], HelpText);
			return 2;
		}
	}
	// All three are required; unlike --packs in session, none has a default.
	if (seedText == nullptr || planPath == nullptr || doorsPath == nullptr)
	{
		std::fprintf(stderr, "mapgen: layout needs --seed, --plan and --doors\n%s", HelpText);
		return 2;
	}
	uint32_t seed = 0;
	// Checked before the files are opened, so a bad seed ends with 2 even when a path is wrong as
	// well.
	if (!ParseSeed(seedText, seed))
	{
		std::fprintf(stderr,
		             "mapgen: --seed \"%s\": expected 0x and up to 8 hexadecimal digits, or a decimal below 2^32\n",
		             seedText);
		return 2;
	}
	std::string planText;
	std::string doorText;
	if (!ReadWholeFile(planPath, planText))
	{
		std::fprintf(stderr, "mapgen: %s: cannot be read\n", planPath);
		return 1;
	}
	if (!ReadWholeFile(doorsPath, doorText))
	{
		std::fprintf(stderr, "mapgen: %s: cannot be read\n", doorsPath);
		return 1;
	}
	std::string out;
	std::string error;
	if (!MapGenLayout(planText, planPath, doorText, doorsPath, seed, out, error))
	{
		std::fprintf(stderr, "mapgen: %s\n", error.c_str());
		return 1;
	}
	std::fputs(out.c_str(), stdout);
	return 0;
}
