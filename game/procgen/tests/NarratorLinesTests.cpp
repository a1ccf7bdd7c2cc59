// What the narrators of the shipped campaign say of the fights of their map, against where generated
// levels put them: a narrator speaks of a boss or miniboss as won only when the player has passed it on
// the way to the narrator, and as still to come only when it lies further on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "mapgen/MapGenTool.h"
#include "procgen/RoomIntent.h"
#include "world/TavrinWorld.h"
#include "support/TestSupport.h"

namespace
{

// A fight a narrator's line speaks of: the boss or miniboss it names, words of the line that speak of
// that fight, and whether they speak of it as won (Behind) or as still to come.
struct SpokenFight
{
	const char* Narrator;
	const char* Fight;
	const char* Words;
	bool Behind;
};

const SpokenFight SpokenFights[] = {
    {"Hedge-Witch Ama", "Thornmother", "the Thornmother's roots run under every road", false},
    {"Tessaly the Clerk", "Lanternjack", "Lanternjack's stolen lantern is out", true},
    {"Old Ferrant", "Ironmaw", "now it lies broken behind you", true},
    {"Pilgrim Rusk", "Gloamstag", "until Gloamstag fell", true},
    {"The Last Warden", "Thornmother", "The Thornmother's court lies behind you", true},
};

// The sessions generated: those of the campaigns where the narrators were heard speaking of won fights
// as ahead, and a run of others.
const uint32_t Seeds[] = {0x6b2205d4u, 0x6b2206c2u, 0x6b2208d9u, 0x6b220920u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};

// A figure's name from the definition file an opportunity spawns ("XP_Ironmaw.ndd" gives "Ironmaw").
std::string FigureName(const NHashedString& def)
{
	std::string name = def.getString() != nullptr ? def.getString() : "";
	if (name.rfind("XP_", 0) == 0)
		name.erase(0, 3);
	if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ndd") == 0)
		name.erase(name.size() - 4);
	return name;
}

class NarratorLines : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NLocMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		for (const char* pack : {"Engine.npk", "Tavrin.npk"})
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath(pack).c_str());
		NLocMgr::GetInstance()->AddStringFile("XP_Strings.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
	}
	void TearDown() override
	{
		NLocMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Every page the narrator's definition gives it to say, joined by spaces.
	static std::string LineOf(const std::string& narrator)
	{
		const NDefFileNode& tree = NDefMgr::GetInstance()
		                               ->GetDefMapRef(NHashedString(("XP_" + narrator + ".ndd").c_str()))
		                               .GetChildByName(NHashedString("DialogProvider"))
		                               .GetChildByName(NHashedString("Tree"));
		std::string line;
		for (NDefFileNodeIterator it = tree.IterBegin(NHashedString("Dialog")); it; it.Advance())
		{
			const NDefFileNode& page = it.Get();
			const NString text =
			    NLocMgr::GetInstance()->GetString(NHashedString(page.GetKeyValue(NHashedString("File")).getString()),
			                                      NHashedString(page.GetKeyValue(NHashedString("Section")).getString()),
			                                      NHashedString(page.GetKeyValue(NHashedString("Text")).getString()));
			line += (line.empty() ? "" : " ") + std::string(text.getString() != nullptr ? text.getString() : "");
		}
		return line;
	}
};

// Per generated map, the region of the narrator boards that holds each narrator and that of the miniboss
// and boss boards that holds each fight. The path's boards are listed in the order it lays them from the start room to
// the exit (the miniboss board, then the second start board, the boss board, then the end board), so a region listed
// earlier is one the player passes first.
TEST_F(NarratorLines, EachFightANarratorNamesIsBehindOrAheadOfItAsTheLevelPlacesIt)
{
	std::set<std::string> narrators;
	std::set<std::string> fights;
	std::map<const SpokenFight*, int> placed;
	for (const uint32_t seed : Seeds)
	{
		MapGenSessionRun run;
		std::string out;
		std::string error;
		ASSERT_TRUE(run.Begin("XP_Tavrin Prefabs.xdd", seed, out, error)) << error;
		for (uint32_t map = 0; map < run.MapCount(); ++map)
		{
			ASSERT_TRUE(run.GenerateMap(map, error)) << "seed " << seed << ": " << error;
			const TavrinWorld& world = run.World();
			const std::string mapName = world.SessionDetails.Data[map].mapName.getString();
			std::map<std::string, uint32_t> regionOf;
			for (uint32_t g = 0; g < world.GeneratedRegions.Count; ++g)
			{
				const ScrollRegion& region = world.GeneratedRegions.Data[g];
				const bool narratorBoard = region.kind == RoomIntent_FirstNarrator ||
				                           region.kind == RoomIntent_MiddleNarrator ||
				                           region.kind == RoomIntent_LastNarrator;
				const bool fightBoard = region.kind == RoomIntent_Miniboss || region.kind == RoomIntent_Boss;
				if (!narratorBoard && !fightBoard)
					continue;
				for (uint32_t o = 0; o < region.opportunities.Count; ++o)
				{
					const AssignedOpportunity& op = region.opportunities.Data[o];
					if (op.defs.Count == 0)
						continue;
					const std::string name = FigureName(op.defs.Data[0]);
					(narratorBoard ? narrators : fights).insert(name);
					regionOf.emplace(name, g);
				}
			}
			for (const SpokenFight& spoken : SpokenFights)
			{
				const auto narrator = regionOf.find(spoken.Narrator);
				const auto fight = regionOf.find(spoken.Fight);
				if (narrator == regionOf.end() || fight == regionOf.end())
					continue;
				++placed[&spoken];
				if (spoken.Behind)
				{
					EXPECT_LT(fight->second, narrator->second)
					    << "seed " << seed << ", " << mapName << ": " << spoken.Narrator << " (region "
					    << narrator->second << ") speaks of " << spoken.Fight << " (region " << fight->second
					    << ") as won before the player has reached it";
				}
				else
				{
					EXPECT_GT(fight->second, narrator->second)
					    << "seed " << seed << ", " << mapName << ": " << spoken.Narrator << " (region "
					    << narrator->second << ") speaks of " << spoken.Fight << " (region " << fight->second
					    << ") as ahead, but the player has passed it";
				}
			}
		}
	}
	for (const SpokenFight& spoken : SpokenFights)
		EXPECT_GT(placed[&spoken], 0) << spoken.Narrator << " and " << spoken.Fight
		                              << " never stand in one generated map";
	ASSERT_FALSE(narrators.empty());
	ASSERT_FALSE(fights.empty());

	// Every line that names a fight is one of the table's, and says of it what the table says.
	for (const std::string& narrator : narrators)
	{
		SCOPED_TRACE(narrator);
		const std::string line = LineOf(narrator);
		ASSERT_FALSE(line.empty() || line[0] == '[') << "a line that does not resolve: " << line;
		for (const std::string& fight : fights)
		{
			if (line.find(fight) == std::string::npos)
				continue;
			const SpokenFight* row = nullptr;
			for (const SpokenFight& spoken : SpokenFights)
				if (narrator == spoken.Narrator && fight == spoken.Fight)
					row = &spoken;
			ASSERT_NE(row, nullptr) << "names " << fight
			                        << " and the table does not say where that fight lies: " << line;
		}
		for (const SpokenFight& spoken : SpokenFights)
			if (narrator == spoken.Narrator)
			{
				EXPECT_NE(line.find(spoken.Words), std::string::npos)
				    << "does not speak of " << spoken.Fight << " as " << (spoken.Behind ? "won" : "still to come")
				    << " (\"" << spoken.Words << "\"): " << line;
			}
	}
}

} // namespace
