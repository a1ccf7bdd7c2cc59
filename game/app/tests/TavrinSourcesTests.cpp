// Source resolution through the kernel and campaign prefixes, and the tile rules the game answers.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"
#include "world/WorldHost.h"

namespace
{

// Checks how the game turns a plain name into a source file or a localized string by way of its
// kernel and campaign prefixes, and that world and tile queries are answered through the game.
// Each test starts with fresh stream and string managers and a temporary folder as source, writes
// the small files it needs there, and then asks Game.
class SourceResolution : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Both managers are singletons, so folders and string tables added by an earlier test
		// would otherwise still be found.
		NStreamMgr::DestroyInstance();
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Game.kernelPrefix = NString("XK_");
		Game.campaignPrefix = NString("CA_");
	}
	void TearDown() override
	{
		NLocMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Declared before Game and therefore destroyed after it, so the folder outlives the game that
	// reads from it.
	testsupport::TempDir Dir;
	TavrinGame Game;
};

TEST_F(SourceResolution, PlainThenKernelThenCampaign)
{
	// Each name lacks one more of the preferred files: Both has all three, Kernel has no plain
	// file, Campaign has only the campaign one. Nowhere has none and resolves to an empty name.
	Dir.Write("Both.ndd", "x");
	Dir.Write("XK_Both.ndd", "x");
	Dir.Write("CA_Both.ndd", "x");
	Dir.Write("XK_Kernel.ndd", "x");
	Dir.Write("CA_Kernel.ndd", "x");
	Dir.Write("CA_Campaign.ndd", "x");
	struct Case
	{
		const char* name;
		const char* expected;
	};
	const Case cases[] = {{"Both.ndd", "Both.ndd"},
	                      {"Kernel.ndd", "XK_Kernel.ndd"},
	                      {"Campaign.ndd", "CA_Campaign.ndd"},
	                      {"Nowhere.ndd", ""}};
	for (const Case& c : cases)
		EXPECT_EQ(Game.ResolveSource(NString(c.name)), c.expected) << c.name;
}

TEST_F(SourceResolution, GuessFilenameKeepsTheFixedKernelPrefix)
{
	// The changed prefix has no effect on the guess, and no Chest file is written, so the name is
	// built without needing the file to exist.
	Game.kernelPrefix = NString("OTHER_");
	EXPECT_EQ(Game.GuessFilename(NString("Chest")), "XK_Chest.ndd");
}

TEST_F(SourceResolution, LocalizedStringsPreferTheKernelTable)
{
	Dir.Write("XK_Strings.txt", "[Cave]\r\nName = Kernel cave\r\n");
	// Name stands in both tables and shows the preference; Depth stands only here and shows the
	// fallback for a single key.
	Dir.Write("CA_Strings.txt", "[Cave]\r\nName = Campaign cave\r\nDepth = Deep\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("XK_Strings.txt");
	loc->AddStringFile("CA_Strings.txt");
	loc->SetDefaultPath("", false);
	EXPECT_EQ(Game.ResolveLocSource("Strings", NHashedString("Cave"), NHashedString("Name")), "Kernel cave");
	EXPECT_EQ(Game.ResolveLocSource("Strings", NHashedString("Cave"), NHashedString("Depth")), "Deep");
	EXPECT_EQ(Game.ResolveLocSource("Strings", NHashedString("Cave"), NHashedString("Width")),
	          "[Unable to resolve string Strings.Cave.Width.]");
	EXPECT_EQ(Game.ResolveLocSource("Strings", NHashedString("Cave"), NHashedString("Name")), "Kernel cave");
	// The string tables go with the manager, so a key that resolved a moment ago now gives the
	// error text.
	NLocMgr::DestroyInstance();
	EXPECT_EQ(Game.ResolveLocSource("Strings", NHashedString("Cave"), NHashedString("Name")),
	          "[Unable to resolve string Strings.Cave.Name.]");
}

TEST_F(SourceResolution, TheWorldReadsTheCampaignPrefixThroughTheGame)
{
	WorldHost* game = WorldHost::Installed();
	ASSERT_EQ(game, &Game.worldHost);
	EXPECT_EQ(game->GetCampaignPrefix(), "CA_");
	// Changed after the first read, to show that the prefix is fetched at each call.
	Game.campaignPrefix = NString("NEW_");
	EXPECT_EQ(game->GetCampaignPrefix(), "NEW_");
}

TEST_F(SourceResolution, TileRulesAnswerThroughTheGame)
{
	EXPECT_EQ(Game.GetLineDefTypeForEdge(TT_None, TT_Water), TT_Water_Exit);
	EXPECT_TRUE(Game.NeedsLineDef(TT_Water, TT_None, TileOrientation_Horizontal));
	CustomTile tile;
	// The only state, so it must be the one chosen; its last two values, 4 and 5, come back as the
	// point.
	tile.States.push(CustomTileState{NString("a"), NString(), NDefFileNode(), 4, 5});
	EXPECT_EQ(Game.ChooseCustomTileState(tile, CustomTileSwitch_Visual), NPoint(4, 5));
}

} // namespace
