// The generator's inputs, damaged the ways that once stalled a new run, each in place of its shipped file
// (a folder in front of the build's packs, as loose files beside the program are): a whole session of
// mapgen's session command finishes within two seconds of CPU (or four times a session of the shipped files,
// where the build runs slower), and the log names the file, the entry and the value, or the session is
// refused with the generator's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "mapgen/MapGenTool.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "tilepack/TilePackTool.h"

namespace
{

// The shipped library's text (tilepack's dump) without its single cells (outside every region) of the
// given layout codes, packed again.
std::string LibraryWithout(const std::string& shipped, const std::set<uint32_t>& codes)
{
	std::string text;
	std::string error;
	EXPECT_TRUE(TilePackDump("map", shipped, text, error)) << error;
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	struct Rect
	{
		int x, y, w, h;
	};
	std::vector<Rect> regions;
	for (const std::string& line : lines)
	{
		Rect r{};
		if (std::sscanf(line.c_str(), "region %d %d %d %d", &r.x, &r.y, &r.w, &r.h) == 4)
			regions.push_back(r);
	}
	std::string out;
	for (size_t i = 0; i < lines.size();)
	{
		int x = 0;
		int y = 0;
		if (std::sscanf(lines[i].c_str(), "prefab %d %d", &x, &y) != 2)
		{
			out += lines[i++] + "\n";
			continue;
		}
		size_t end = i + 1;
		while (end < lines.size() && lines[end].rfind("prefab ", 0) != 0 && lines[end].rfind("region ", 0) != 0)
			++end;
		uint32_t code = 0;
		for (size_t l = i; l < end; ++l)
		{
			int f[9] = {};
			if (std::sscanf(lines[l].c_str(), "flags %d %d %d %d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3], &f[4],
			                &f[5], &f[6], &f[7], &f[8]) == 9)
				code = (f[0] ? 64u : 0u) | (f[1] ? 2u : 0u) | (f[2] ? 4u : 0u) | (f[3] ? 16u : 0u) | (f[5] ? 1u : 0u) |
				       (f[7] ? 32u : 0u) | (f[8] ? 8u : 0u);
		}
		bool inRegion = false;
		for (const Rect& r : regions)
			inRegion = inRegion || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
		if (inRegion || codes.count(code) == 0)
			for (size_t l = i; l < end; ++l)
				out += lines[l] + "\n";
		i = end;
	}
	std::string bytes;
	EXPECT_TRUE(TilePackText(out, "library", "", bytes, error)) << error;
	return bytes;
}

// A shipped library's bytes, as the build wrote it into the packs.
std::string Shipped(const char* name)
{
	return testsupport::ReadFile(testsupport::BuildPath(std::string("generated/prefabs/") + name));
}

// The shipped library with one more region line (tilepack's dump form: x y width height ...).
std::string LibraryWithRegion(const std::string& shipped, const std::string& region)
{
	std::string text;
	std::string error;
	EXPECT_TRUE(TilePackDump("map", shipped, text, error)) << error;
	const size_t last = text.rfind("\nregion ");
	EXPECT_NE(last, std::string::npos);
	const size_t end = text.find('\n', last + 1);
	text.insert(end + 1, region + "\n");
	std::string bytes;
	EXPECT_TRUE(TilePackText(text, "library", "", bytes, error)) << error;
	return bytes;
}

std::string Cooked(const std::string& fixture)
{
	NDefFile def;
	def.BuildFromXMLFile(testsupport::SourcePath("game/procgen/tests/fixtures/" + fixture).c_str(), true);
	testsupport::TempDir dir;
	EXPECT_TRUE(def.SaveCooked(dir.File("cooked.ndd").c_str()));
	return testsupport::ReadFile(dir.File("cooked.ndd"));
}

class GenerationBounds : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder((Front.Path() + "/").c_str());
		for (const char* pack : {"Engine.npk", "Tavrin.npk"})
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath(pack).c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Front;
};

struct Reproducer
{
	const char* name;
	const char* file;              // the shipped file it replaces
	std::string (*bytes)();        // the damaged file
	bool refused;                  // the session is refused with the generator's message
	std::vector<const char*> said; // in the log (or the refusal) as well
};

const Reproducer Reproducers[] = {
    {"an enemies template asking for 200,000,000",
     "OpList_Enemies.ndd",
     [] { return Cooked("enemies_hugecount.xml"); },
     false,
     {"Dev Error: \"OpList_Enemies.ndd\", template 1 (\"Gutter Rat.ndd\"): Count 200000000 is more than the",
      "spawn points this level can hold"}},
    {"an enemies template on a tag no spawn point carries",
     "OpList_Enemies.ndd",
     [] { return Cooked("enemies_notag.xml"); },
     false,
     {"Dev Error: \"OpList_Enemies.ndd\", template 1 (\"Gutter Rat.ndd\"): no spawn point of the map's prefab "
      "library carries its Spawn Tag \"Nobody\""}},
    {"the Wilderness without its rooms of code 35",
     "XP_Wilderness.map",
     [] { return LibraryWithout(Shipped("XP_Wilderness.map"), {35}); },
     true,
     {"Dev Error: Map \"Wilderness\": its prefab library has no single room of the layout code 35,",
      "the prefab library of the map \"Wilderness\" has no room of the layout code 35."}},
    {"the Wilderness without its rooms of codes 34, 35 and 51",
     "XP_Wilderness.map",
     [] {
	     return LibraryWithout(Shipped("XP_Wilderness.map"), {34, 35, 51});
     },
     true,
     {"has no room of the layout codes 34, 35, 51."}},
    {"a region two thousand million cells tall across the City's library",
     "XP_City.map",
     []
     { return LibraryWithRegion(Shipped("XP_City.map"), "region 3 4 1 2000000000 byte 0 color 0xff000000 meta \"\""); },
     false,
     {}},
    {"a boss set piece 30000 cells wide",
     "XP_City.map",
     []
     {
	     return LibraryWithRegion(Shipped("XP_City.map"), "region 100 100 30000 2 byte 0 color 0xff000000 meta "
	                                                      "\"<BossRoom><Boss Name=\\\"Colossus\\\"/></BossRoom>\"");
     },
     false,
     {"Dev Error: Map \"City\": set piece", "has the half sizes 15000 x 1, more than the 32 rooms"}},
    {"the City's library offered as the Wilderness's",
     "XP_Wilderness.map",
     [] { return Shipped("XP_City.map"); },
     true,
     {"Dev Error: Session planning: no choice of bosses and minibosses fits",
      "offer no boss and miniboss for each map without repeats"}},
};

// The CPU seconds of one session of the shipped files, as the reproducers time theirs.
double ShippedSessionSeconds()
{
	NDefMgr::DestroyInstance();
	std::string out;
	std::string error;
	const std::clock_t start = std::clock();
	EXPECT_TRUE(MapGenSession("XP_Tavrin Prefabs.xdd", 7, out, error)) << error;
	return double(std::clock() - start) / CLOCKS_PER_SEC;
}

TEST_F(GenerationBounds, EachStallingInputEndsWithinTwoSecondsWithItsMessage)
{
	// Two seconds, or four sessions of the shipped files where those alone take more than half a second
	// (the 32-bit build under its emulator, a sanitizer, a loaded machine): a stall runs for minutes.
	const double bound = std::max(2.0, 4.0 * ShippedSessionSeconds());
	for (const Reproducer& r : Reproducers)
	{
		SCOPED_TRACE(r.name);
		const std::string bytes = r.bytes();
		ASSERT_FALSE(bytes.empty());
		Front.Write(r.file, bytes);
		NDefMgr::DestroyInstance();
		std::string out;
		std::string error;
		std::string said;
		bool generated = false;
		const std::clock_t start = std::clock();
		{
			testsupport::NLogCapture log;
			generated = MapGenSession("XP_Tavrin Prefabs.xdd", 7, out, error);
			said = log.Text();
		}
		const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
		EXPECT_LT(seconds, bound) << "CPU seconds for the whole session";
		EXPECT_EQ(generated, !r.refused) << error;
		for (const char* part : r.said)
			EXPECT_TRUE(said.find(part) != std::string::npos || error.find(part) != std::string::npos)
			    << part << "\nlog:\n"
			    << said.substr(0, 4000) << "\nerror: " << error;
		if (std::string(r.file).rfind("OpList_", 0) == 0)
		{
			// Every board took one attempt: nothing retried for the damaged list.
			for (size_t at = out.find("attempts:"); at != std::string::npos; at = out.find("attempts:", at + 1))
			{
				const std::string line = out.substr(at, out.find('\n', at) - at);
				EXPECT_EQ(line.find_first_of("023456789"), std::string::npos) << line;
			}
		}
		std::remove(Front.File(r.file).c_str());
	}
	// The shipped files again: the session generates.
	NDefMgr::DestroyInstance();
	std::string out;
	std::string error;
	EXPECT_TRUE(MapGenSession("XP_Tavrin Prefabs.xdd", 7, out, error)) << error;
}

} // namespace
