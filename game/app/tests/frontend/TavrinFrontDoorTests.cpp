// The front door's choices and its watchdog: campaigns, maps and playable characters found in fixture
// files of a temporary source (with damaged copies), the paged campaign, map and character menus with
// their choices, and the demo idle watchdog's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TavrinGame.h"
#include "components/NAllegianceComponent.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "frontend/CampaignEnumeration.h"
#include "frontend/CampaignMenu.h"
#include "frontend/CharSelMenu.h"
#include "frontend/DemoIdleMenu.h"
#include "frontend/IdleComponent.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "ui/NDefaultPauseMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"

namespace
{

// Cooked definitions written into folders the stream manager reads, through a fresh definition cache.
class Sources : public ::testing::Test
{
protected:
	// All three singletons are dropped first, so no definition, folder or queued menu of an
	// earlier test can answer. First is then the one folder this fixture adds; a test that wants
	// Second adds it itself.
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NMenuMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(First.Path().c_str());
	}
	// Runs before the members are destroyed, so the stream manager is gone before the temporary
	// folders it reads from are removed.
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}
	// A failed assertion here ends this function and not the test that called it; the test is
	// still marked as failed.
	static void Cook(testsupport::TempDir& dir, const std::string& name, const std::string& xml)
	{
		NDefFile def;
		NDefFile::BuildFromXMLText(def, xml.data(), static_cast<int>(xml.size()));
		ASSERT_TRUE(def.SaveCooked(dir.File(name).c_str())) << name;
	}
	// A campaign of that display name with the maps' blocks given.
	static std::string Campaign(const std::string& name, const std::string& entry, const std::string& maps = "")
	{
		// The texts are joined without escaping, so names must not contain quotes or angle
		// brackets. The entry block stands before Maps, directly in the campaign.
		return "<Campaign Name=\"" + name + "\">" + entry + "<Maps>" + maps + "</Maps></Campaign>";
	}
	// The MapName attribute is what makes an entry count. A campaign whose Entry has another
	// attribute is listed as lacking its entry data.
	static const char* Entry() { return "<Metadata><Entry MapName=\"City\"/></Metadata>"; }

	testsupport::TempDir First;
	testsupport::TempDir Second;
};

// Folders are read in no fixed order, so the names are sorted before they are compared. A plus or
// minus after the name shows whether entry data was found.
std::vector<std::string> Names(const NUtilVector<EnumeratedCampaign>& list)
{
	std::vector<std::string> out;
	for (uint32_t i = 0; i < list.Count; ++i)
		out.push_back(std::string(list.Data[i].FileName.getString()) + (list.Data[i].HasMapEntryData ? "+" : "-"));
	std::sort(out.begin(), out.end());
	return out;
}

} // namespace

TEST_F(Sources, CampaignsAreXddFilesWithACampaignBlockAndTheirEntryDataIsNoted)
{
	NUtilVector<EnumeratedCampaign> none;
	CampaignEnumeration::EnumerateCampaigns(none);
	EXPECT_EQ(none.Count, 0u) << "no .xdd file in any source";

	Cook(First, "A.xdd", Campaign("Alpha", Entry()));
	Cook(First, "B.xdd", Campaign("Beta", "<Metadata><Entry Other=\"1\"/></Metadata>"));
	Cook(First, "C.xdd", Campaign("Gamma", ""));
	Cook(First, "D.xdd", "<Prefabs/>");
	Cook(First, "E.ndd", Campaign("Not a campaign file", Entry()));
	Cook(Second, "A.xdd", Campaign("Alpha again", Entry()));
	NStreamMgr::GetInstance()->AddSourceFolder(Second.Path().c_str());
	NUtilVector<EnumeratedCampaign> list;
	// An entry the list already holds, to show that the enumeration adds to it.
	list.push(EnumeratedCampaign{NString("kept.xdd"), true});
	CampaignEnumeration::EnumerateCampaigns(list);
	// A file in two sources is listed twice; one without a Campaign block and other extensions are not.
	const std::vector<std::string> expected = {"A.xdd+", "A.xdd+", "B.xdd-", "C.xdd-", "kept.xdd+"};
	// B has an Entry without MapName and C has none, so both get a minus. D has no Campaign block
	// and E has the wrong extension, so neither appears.
	EXPECT_EQ(Names(list), expected);
	// Checked on the list itself, because Names sorts its copy and would hide where the old entry
	// stands.
	EXPECT_STREQ(list.Data[0].FileName.getString(), "kept.xdd") << "appended, not replaced";
}

TEST_F(Sources, MapsAreNamedMapBlocksInFileOrder)
{
	Cook(First, "A.xdd",
	     Campaign("Alpha", Entry(),
	              "<Map Name=\"City\"><Metadata><Entry MapX=\"1\" MapY=\"2\"/></Metadata></Map>"
	              "<Map Name=\"Wilds\"><Metadata><Entry MapX=\"1\"/></Metadata></Map>"
	              "<Map><Metadata><Entry MapX=\"1\" MapY=\"2\"/></Metadata></Map>"
	              "<Room Name=\"NotAMap\"/><Map Name=\"Keep\"/>"));
	Cook(First, "D.xdd", "<Prefabs/>");
	NUtilVector<EnumeratedMap> maps;
	CampaignEnumeration::EnumerateMaps(NString("A.xdd"), maps);
	// City has both coordinates. Wilds lacks MapY and Keep has no metadata, so they are listed
	// without entry data. The Map without a name and the Room are left out.
	ASSERT_EQ(maps.Count, 3u);
	const char* names[] = {"City", "Wilds", "Keep"};
	const bool entries[] = {true, false, false};
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_STREQ(maps.Data[i].Name.getString(), names[i]);
		EXPECT_EQ(maps.Data[i].HasMapEntryData, entries[i]) << names[i];
	}
	// The same list is passed on, still holding three maps, so a call that cleared it would show
	// as well as one that added to it.
	CampaignEnumeration::EnumerateMaps(NString("D.xdd"), maps);
	CampaignEnumeration::EnumerateMaps(NString("Missing.xdd"), maps);
	EXPECT_EQ(maps.Count, 3u) << "no campaign: the list unchanged";
}

TEST_F(Sources, PlayableCharactersAreTheFilesWithAPlayerController)
{
	Cook(First, "One.ndd", "<PlayerController/>");
	Cook(First, "Two.ndd", "<Spatial/>");
	Cook(First, "Three.ndd", "<Spatial/><PlayerController/>");
	NUtilVector<NString> out;
	// The list starts with one file that has a player controller and one that has not. The second
	// is filtered out, and the folder then adds One and Three, so Three appears twice: entries are
	// not checked for duplicates.
	out.push(NString("Three.ndd"));
	out.push(NString("Two.ndd"));
	CampaignEnumeration::EnumeratePlayableCharacters(out);
	std::vector<std::string> names;
	for (uint32_t i = 0; i < out.Count; ++i)
		names.emplace_back(out.Data[i].getString());
	ASSERT_EQ(names.size(), 3u);
	EXPECT_EQ(names[0], "Three.ndd") << "the entries held before are filtered too, in order";
	// The kept entry has a fixed place at the front. The found files come in the folder's order,
	// so only they are sorted.
	std::sort(names.begin() + 1, names.end());
	EXPECT_EQ(names[1], "One.ndd");
	EXPECT_EQ(names[2], "Three.ndd");
}

// The save screen's characters are whole players of their own: each must carry every part the first
// one has, in its order (a part added to one and not the others left them unable to ride lifts or
// collect coins); a part of a character's own (Grackle's damage rules) may stand among them.
TEST(ShippedCharacters, EveryPlayableCharacterHasThePartsOfTheFirst)
{
	// The top-level parts of a definition in order: its unindented elements, comments left out.
	auto parts = [](const std::string& text)
	{
		std::vector<std::string> names;
		size_t at = 0;
		while (at < text.size())
		{
			const size_t end = text.find('\n', at);
			const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
			// A last line without a line end moves the position to the end of the text, which ends
			// the loop.
			at = end == std::string::npos ? text.size() : end + 1;
			// A letter right after the bracket in the first column leaves out closing tags,
			// comments and indented children. The name ends at the first space, slash or bracket:
			// \"<Spatial/>\" gives Spatial.
			if (line.size() > 1 && line[0] == '<' && std::isalpha(static_cast<unsigned char>(line[1])))
				names.push_back(line.substr(1, line.find_first_of(" />", 1) - 1));
		}
		return names;
	};
	const std::vector<std::string> first =
	    parts(testsupport::ReadFile(testsupport::SourcePath("content/game/defs/XK_Vireo.xml")));
	// If the first character's file were missing or hardly read, the list would be nearly empty
	// and the comparisons below would pass without testing anything.
	ASSERT_GT(first.size(), 20u);
	for (const char* name : {"XK_Starling (Playable).xml", "XK_Grackle (Playable).xml", "XK_Thrush (Playable).xml"})
	{
		const std::vector<std::string> own =
		    parts(testsupport::ReadFile(testsupport::SourcePath(std::string("content/game/defs/") + name)));
		auto at = own.begin();
		for (const std::string& part : first)
		{
			// The search goes on from the last part found, so the order counts and extra parts are
			// stepped over: A, X, B contains A, B, but B, A does not.
			at = std::find(at, own.end(), part);
			EXPECT_TRUE(at != own.end()) << name << " lacks the part <" << part << "> (or has it out of order)";
			// Nothing can be found after the end, and the iterator must not move past it. Stopping
			// here also gives one message per file instead of one for each remaining part.
			if (at == own.end())
				break;
			++at;
		}
	}
}

// Health takes damage only from the other side: a shipped creature with health and no side could
// neither be hurt by the player's blade nor hurt the player (every enemy and boss was so once).
TEST(ShippedCreatures, EveryCreatureWithHealthFightsThePlayer)
{
	NAllegianceComponent player(EEnforcement_None);
	player.SetAllegiance(NHashedString("Player"));
	int creatures = 0;
	for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourcePath("content/game/defs")))
	{
		const std::string text = testsupport::ReadFile(entry.path().string());
		const std::string name = entry.path().filename().string();
		// The line end before the tag restricts the match to unindented elements, so health inside
		// a child block does not count. Files with a player controller are the characters and not
		// the creatures.
		if (text.find("\n<Health") == std::string::npos || text.find("<PlayerController") != std::string::npos)
			continue;
		++creatures;
		const size_t at = text.find("\n<Allegiance Name=\"");
		ASSERT_NE(at, std::string::npos) << name << " has health and no side";
		const size_t begin = at + 20;
		NAllegianceComponent side(EEnforcement_None);
		side.SetAllegiance(NHashedString(text.substr(begin, text.find('"', begin) - begin).c_str()));
		// Asked in both directions, since the answer for one side as the attacker says nothing
		// about the other.
		EXPECT_TRUE(NAllegianceComponent::IsEnemy(&side, &player)) << name << ": the player's blade cannot hurt it";
		EXPECT_TRUE(NAllegianceComponent::IsEnemy(&player, &side)) << name << ": it cannot hurt the player";
	}
	EXPECT_GT(creatures, 10) << "the shipped enemies and bosses were found";
}

// Damaged copies of a campaign file: every enumeration and the display name read what the bytes hold
// without reading past them, and a name they report is text of the damaged file.
TEST_F(Sources, DamagedCampaignFiles)
{
	Cook(First, "A.xdd",
	     Campaign("Alpha", Entry(),
	              "<Map Name=\"City\"><Metadata><Entry MapX=\"1\" MapY=\"2\"/></Metadata></Map><Map Name=\"Wilds\"/>"));
	const std::string original = testsupport::ReadFile(First.File("A.xdd"));
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 23))
	{
		First.Write("A.xdd", m.Bytes);
		// The definition cached from the previous copy has to go, or the new bytes would not be
		// read.
		NDefMgr::DestroyInstance();
		NUtilVector<EnumeratedCampaign> campaigns;
		CampaignEnumeration::EnumerateCampaigns(campaigns);
		// One file lies in the one source, so damage can hide the campaign but not add another.
		EXPECT_LE(campaigns.Count, 1u) << m.What;
		NUtilVector<EnumeratedMap> maps;
		CampaignEnumeration::EnumerateMaps(NString("A.xdd"), maps);
		for (uint32_t i = 0; i < maps.Count; ++i)
		{
			// Each name must occur in the damaged bytes; one put together from memory outside the
			// file would almost surely not. An empty name passes, as it is found in any text.
			EXPECT_NE(m.Bytes.find(maps.Data[i].Name.getString()), std::string::npos) << m.What;
		}
		const NString name = CampaignMenu::ReadDisplayName(NString("A.xdd"));
		EXPECT_NE(m.Bytes.find(name.getString()), std::string::npos) << m.What;
	}
}

namespace
{

// The game with the front end's calls recorded in order.
class ChoosingGame : public TavrinGame
{
public:
	// Recorded and not passed on to TavrinGame, so a choice leaves the game as it was and the
	// tests read just the order of the calls.
	void ResetGame(bool full) override { Calls.push_back(full ? "ResetGame(true)" : "ResetGame(false)"); }
	bool OnNewGameStart() override
	{
		Calls.push_back("OnNewGameStart");
		return true;
	}
	// Installed in the constructor's body, when the base class and the members, Choices among
	// them, are complete. The destructor's body removes it while Choices still exists.
	ChoosingGame() { FrontEndHost::Install(&Choices); }
	~ChoosingGame() override { FrontEndHost::Remove(&Choices); }

	// Stands before Choices, which keeps a reference to it: members are built in this order and
	// destroyed in reverse, so the list outlives the host that writes to it.
	std::vector<std::string> Calls;

private:
	// The front end's choices, recorded in Calls before the game keeps them (the campaign) or not.
	class ChoicesHost : public TavrinFrontEndHost
	{
	public:
		explicit ChoicesHost(ChoosingGame& game) : TavrinFrontEndHost(game), Calls(game.Calls) {}
		void SetCampaignFile(const NString& file) override
		{
			Calls.push_back(std::string("SetCampaignFile ") + file.getString());
			TavrinFrontEndHost::SetCampaignFile(file);
		}
		void SetSelectedMap(const NString& map) override
		{
			Calls.push_back(std::string("SetSelectedMap ") + map.getString());
		}
		void SetPlayerDefinitions(const NString& definition, const NString& mapDefinition) override
		{
			Calls.push_back(std::string("SetPlayerDefinitions ") + definition.getString() + " " +
			                mapDefinition.getString());
		}

	private:
		std::vector<std::string>& Calls;
	};
	ChoicesHost Choices{*this};
};

class Menus : public Sources
{
protected:
	// Sends a message to the menu as the manager does.
	static void Send(NGameMenu& menu, EMenuMessageCode code) { menu.Handle(EMenuMessage(code), nullptr); }
	// Accept acts on the selected widget, so the index is selected first.
	static void Accept(NGameMenu& menu, int index)
	{
		menu.Select(index);
		Send(menu, MenuMsg_Accept);
	}
	static std::string Label(const NGameMenu& menu, int index)
	{
		// A missing widget and a widget without text both give an empty string, so a wrong index
		// fails a comparison instead of reading through null.
		const NMenuButton* widget = menu.GetButton(index);
		return widget != nullptr && widget->Text.getString() != nullptr ? widget->Text.getString() : "";
	}
	// Writes C1 to Ccount. A second call with a larger count rewrites the earlier files and adds
	// the new ones.
	void Campaigns(int count)
	{
		for (int i = 1; i <= count; ++i)
			Cook(First, "C" + std::to_string(i) + ".xdd", Campaign("Campaign " + std::to_string(i), Entry()));
	}

	// Built with the fixture object, before SetUp replaces the managers, and destroyed after
	// TearDown, so the game is there for as long as the menus are used.
	ChoosingGame Game;
};

} // namespace

TEST_F(Menus, SixCampaignsFillOnePageAndASeventhOpensASecond)
{
	Campaigns(6);
	{
		CampaignMenu menu;
		// The fixed widgets are Back at 0, previous and next page at 1 and 2, the page label at 3
		// and the heading at 4. The entries start at 5.
		ASSERT_EQ(menu.Buttons.Count, 11u) << "five fixed widgets and six entries";
		EXPECT_EQ(menu.GetNumPages(), 1);
		for (int index : {1, 2, 3})
		{
			// With one page the row moves 10000 units down from its usual 640, out of view, while
			// the widgets keep their indices.
			EXPECT_FLOAT_EQ(menu.GetButton(index)->AnchorY, 10640.0f) << "the page row far below";
		}
		EXPECT_FALSE(menu.GetButton(1)->Selectable()) << "single page: the page buttons are labels";
		EXPECT_FALSE(menu.GetButton(2)->Selectable());
		EXPECT_EQ(Label(menu, 3), "1 / 1");
	}
	Campaigns(7);
	CampaignMenu menu;
	ASSERT_EQ(menu.Campaigns.Count, 7u);
	EXPECT_EQ(menu.GetNumPages(), 2);
	EXPECT_TRUE(menu.GetButton(1)->Selectable());
	EXPECT_FLOAT_EQ(menu.GetButton(1)->AnchorY, 640.0f);
	EXPECT_EQ(Label(menu, 3), "1 / 2");
	Accept(menu, 2);
	// Page counts from 0 and the label from 1, so page 1 reads \"2 / 2\".
	EXPECT_EQ(menu.Page, 1);
	ASSERT_EQ(menu.Buttons.Count, 6u) << "one entry on the second page";
	EXPECT_EQ(Label(menu, 3), "2 / 2");
	// The second page starts after the six entries of the first, so its first entry is number 6 +
	// 1.
	EXPECT_EQ(Label(menu, 5).substr(0, 3), "7. ") << "numbered through the whole list";
	EXPECT_EQ(menu.SelectedIndex, 2) << "the page button stays selected";
	Send(menu, MenuMsg_NavNext);
	Accept(menu, 2);
	EXPECT_EQ(menu.Page, 0) << "next on the last page wraps";
	Accept(menu, 1);
	EXPECT_EQ(menu.Page, 1) << "previous on the first page wraps";
}

TEST_F(Menus, EntriesWithoutEntryDataAreMarkedAndStillChosen)
{
	Cook(First, "A.xdd",
	     Campaign("Alpha", "",
	              "<Map Name=\"City\"><Metadata><Entry MapX=\"1\" MapY=\"2\"/></Metadata></Map>"
	              "<Map Name=\"Wilds\"><Metadata><Entry MapX=\"1\"/></Metadata></Map>"));
	CampaignMenu campaigns;
	ASSERT_EQ(campaigns.Campaigns.Count, 1u);
	EXPECT_EQ(Label(campaigns, 5), "1. Alpha [MISSING MAP ENTRY DATA]");
	Send(campaigns, MenuMsg_Opened);
	EXPECT_EQ(campaigns.SelectedIndex, 5) << "opening selects the first entry";
	Send(campaigns, MenuMsg_Accept);
	// The new game is announced before the campaign's file is set. The order is part of what is
	// compared.
	const std::vector<std::string> chosen = {"OnNewGameStart", "SetCampaignFile A.xdd"};
	EXPECT_EQ(Game.Calls, chosen);
	// The manager is not updated in this test, so requests stay in the queue and can be read with
	// the menus they carry.
	const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;
	ASSERT_EQ(queue.Count, 1u);
	MapSelectMenu* maps = dynamic_cast<MapSelectMenu*>(queue.Data[0].Menu);
	ASSERT_NE(maps, nullptr) << "the campaign's maps open";
	EXPECT_EQ(Label(*maps, 5), "1. City");
	EXPECT_EQ(Label(*maps, 6), "2. Wilds [MISSING MAP ENTRY DATA]");

	// Cleared so that the second comparison covers the choice of the map alone.
	Game.Calls.clear();
	// Entry 6 is Wilds, the second map. The mark is a warning in the label; the map can be chosen
	// all the same.
	Accept(*maps, 6);
	const std::vector<std::string> mapChosen = {"OnNewGameStart", "SetSelectedMap Wilds"};
	EXPECT_EQ(Game.Calls, mapChosen);
	ASSERT_EQ(queue.Count, 2u);
	EXPECT_NE(dynamic_cast<CharSelMenu*>(queue.Data[1].Menu), nullptr) << "the characters open";
}

TEST_F(Menus, FourCharactersFitAPageAndAChoiceStartsTheRunInOrder)
{
	std::string list = "<Characters>";
	for (int i = 1; i <= 5; ++i)
		list += "<Character Name=\"Strings.Characters.C" + std::to_string(i) + "\" Definition=\"C" + std::to_string(i) +
		        ".ndd\" MapDef=\"M" + std::to_string(i) + ".ndd\"/>";
	Cook(First, "_Tuning_Characters.ndd", list + "</Characters>");
	NUtilVector<CharacterInfo> characters;
	CharSelMenu::EnumerateCharacters(characters);
	ASSERT_EQ(characters.Count, 5u);
	CharSelMenu five(characters);
	EXPECT_EQ(five.GetNumPages(), 2) << "a fifth character makes a second page";
	EXPECT_EQ(five.Buttons.Count, 9u) << "four entries on the first";
	// Removes one element at index 4, the fifth character, which leaves exactly one full page.
	characters.erase(4, 1);
	CharSelMenu four(characters);
	EXPECT_EQ(four.GetNumPages(), 1);

	// The entries start at widget 5, so widget 6 is the second character, with C2.ndd and M2.ndd.
	Accept(four, 6);
	const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;
	ASSERT_GE(queue.Count, 1u);
	EXPECT_EQ(queue.Data[0].Kind, NMenuMgr::Request_CloseAll) << "every menu closes first";
	const std::vector<std::string> started = {"ResetGame(false)", "OnNewGameStart",
	                                          "SetPlayerDefinitions C2.ndd M2.ndd"};
	EXPECT_EQ(Game.Calls, started);

	// Back from any of the three closes the menu; accept on the page label or heading does nothing.
	Accept(four, 3);
	Accept(four, 4);
	// Still the one request to close everything: neither the page label nor the heading has queued
	// another.
	EXPECT_EQ(queue.Count, 1u);
	Accept(four, 0);
	ASSERT_EQ(queue.Count, 2u);
	EXPECT_EQ(queue.Data[1].Kind, NMenuMgr::Request_Close);
}

TEST_F(Menus, AnEmptyListOffersNothingToChoose)
{
	Cook(First, "A.xdd", Campaign("Alpha", Entry()));
	MapSelectMenu maps(NString("A.xdd"));
	// An empty list has no page at all, not one empty page, and the menu is left with its five
	// fixed widgets.
	EXPECT_EQ(maps.GetNumPages(), 0);
	EXPECT_EQ(maps.Buttons.Count, 5u);
	// There is no entry 5 to select, so opening, accepting and drawing must all cope without one,
	// and accepting must neither choose nor queue anything.
	Send(maps, MenuMsg_Opened);
	Send(maps, MenuMsg_Accept);
	Send(maps, MenuMsg_Draw);
	EXPECT_TRUE(Game.Calls.empty());
	EXPECT_EQ(NMenuMgr::GetInstance()->Queue.Count, 0u);
}

namespace
{

void SetRootFlag(const char* name, bool value)
{
	NConfigFile* config = NConfigFile::GetInstance();
	// No fixture registers the variables here, and Access answers null for an unknown one, so the
	// flag is registered on first use. The value is then written into the record directly, without
	// AssignBool.
	if (config->Access(gNullStr, NHashedString(name)) == nullptr)
		config->RegisterConfigVariable(gNullStr, NHashedString(name), false, nullptr);
	config->Access(gNullStr, NHashedString(name))->Value.Bool = value;
}

class Watchdog : public ::testing::Test
{
protected:
	void SetUp() override { NMenuMgr::DestroyInstance(); }
	void TearDown() override
	{
		// The configuration is not destroyed between tests, so the flag is put back or demo mode
		// would stay on for the tests that follow.
		SetRootFlag("DemoMode", false);
		NMenuMgr::DestroyInstance();
	}
	// Frames of dt seconds without input: the watchdog counts and judges.
	void Frames(IdleComponent& idle, int count, float dt)
	{
		// Both ticks run in each frame, the calculating one first, in the same order for each
		// call.
		for (int i = 0; i < count; ++i)
		{
			idle.Tick_CalcUpdate(dt, ETickGroup_Engine);
			idle.Tick_CommitUpdate(dt, ETickGroup_Engine);
		}
	}
	static int PromptsQueued()
	{
		int prompts = 0;
		const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;
		// A request without a menu, such as one to close, gives null from the cast and is not
		// counted.
		for (uint32_t i = 0; i < queue.Count; ++i)
			prompts += dynamic_cast<DemoIdleMenu*>(queue.Data[i].Menu) != nullptr ? 1 : 0;
		return prompts;
	}

	TavrinGame Game;
};

} // namespace

TEST_F(Watchdog, PlayingItWaitsStrictlyPast45SecondsThenPromptsAndStartsAgain)
{
	SetRootFlag("DemoMode", true);
	IdleComponent idle(EEnforcement_None);
	// Steps of 1.0 add up without rounding, so the time is exactly 45 and tests the limit itself.
	// The half second after it makes 45.5.
	Frames(idle, 45, 1.0f);
	EXPECT_FLOAT_EQ(idle.IdleTime, 45.0f);
	EXPECT_EQ(PromptsQueued(), 0) << "exactly 45 s does not trigger";
	Frames(idle, 1, 0.5f);
	EXPECT_EQ(PromptsQueued(), 1);
	// The time starts again from 0 with the prompt, so the next frame does not ask for a second
	// one.
	EXPECT_FLOAT_EQ(idle.IdleTime, 0.0f);
	const DemoIdleMenu* prompt = dynamic_cast<DemoIdleMenu*>(NMenuMgr::GetInstance()->Queue.Data[0].Menu);
	EXPECT_EQ(static_cast<int>(prompt->RemainingTime), 15) << "it shows 15 at once";
	EXPECT_FALSE(prompt->bCancelLocked) << "the watchdog's prompt has its resume button";
}

TEST_F(Watchdog, PausedItWaits15SecondsAndUnderARefusingMenuItStands)
{
	SetRootFlag("DemoMode", true);
	IdleComponent idle(EEnforcement_None);
	// The pause menu allows a demo reset, and the game counts as paused while it is open.
	NMenuMgr* menus = NMenuMgr::GetInstance();
	menus->OpenMenu(new NDefaultPauseMenu(), MenuNav_Forward);
	// The open request waits in the queue until an update takes it. The two assertions that follow
	// make sure the menu is up and the game paused, or the limit of 45 seconds would be the one
	// under test.
	menus->Update(0.0f);
	menus->Ready();
	ASSERT_NE(menus->TopMenu(), nullptr);
	ASSERT_TRUE(Game.GamePaused());
	Frames(idle, 15, 1.0f);
	EXPECT_EQ(PromptsQueued(), 0);
	Frames(idle, 1, 0.1f);
	EXPECT_EQ(PromptsQueued(), 1) << "strictly past 15 s while paused";
	// The pause menu fades out, then the prompt opens over it.
	for (int pass = 1; pass <= 4 && dynamic_cast<DemoIdleMenu*>(menus->TopMenu()) == nullptr; ++pass)
		menus->Update(10.0f * static_cast<float>(pass));
	menus->Ready();
	ASSERT_NE(dynamic_cast<DemoIdleMenu*>(menus->TopMenu()), nullptr);

	// The prompt refuses a demo reset: the time stands still under it.
	Frames(idle, 30, 1.0f);
	EXPECT_FLOAT_EQ(idle.IdleTime, 0.0f);
	EXPECT_EQ(PromptsQueued(), 0);
}

TEST_F(Watchdog, OutsideDemoModeItCountsButNeverPrompts)
{
	SetRootFlag("DemoMode", false);
	IdleComponent idle(EEnforcement_None);
	// Well past both the 45 and the 15 seconds, so neither limit works without demo mode.
	Frames(idle, 100, 1.0f);
	EXPECT_FLOAT_EQ(idle.IdleTime, 100.0f);
	EXPECT_EQ(PromptsQueued(), 0);
	NDefFileNode saved;
	NUtilVector<NString> strings;
	idle.CollateSerialData(saved, strings);
	// Key values and children are added together, so one check shows that the component wrote
	// nothing of either kind.
	EXPECT_EQ(saved.KeyValues.Count + saved.Children.Count, 0u) << "the idle time is never saved";
}
