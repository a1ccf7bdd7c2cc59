// Titles on the game object: the title component's keys and lookups through the game's string tables (the
// kernel's, then the campaign's), and the "pname" literal the game answers with the player's title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTablesFixture.h"
#include "combat/TitleComponent.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/GenericData.h"
#include "support/TestSupport.h"

namespace
{

class Titles : public GameTablesFixture
{
protected:
	void SetUp() override
	{
		GameTablesFixture::SetUp();
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Strings.Path().c_str());
		Strings.Write("XK_Strings.txt", "Wanderer = Rootless wanderer\r\n[Characters]\r\nVireo = Vireo\r\n"
		                                "VireoArchetype = Wanderer\r\n");
		Strings.Write("XP_Strings.txt", "[Bosses]\r\nIronmaw = Ironmaw\r\nIronmawArchetype = Devourer of Gates\r\n");
		NLocMgr* loc = NLocMgr::GetInstance();
		loc->AddStringFile("XK_Strings.txt");
		loc->AddStringFile("XP_Strings.txt");
		loc->SetDefaultPath("", false);
		Game.kernelPrefix = NString("XK_");
		Game.campaignPrefix = NString("XP_");
	}
	void TearDown() override
	{
		Game.playerEntity = nullptr;
		GameTablesFixture::TearDown();
		NLocMgr::DestroyInstance();
	}

	// The title component of an entity built from the definition text.
	TitleComponent* Titled(const std::string& name, const std::string& definition)
	{
		Defs.Add(name + ".ndd", definition);
		NEntity* entity = Build(name + ".ndd");
		Built.push_back(entity);
		return entity != nullptr ? entity->GetComponent<TitleComponent>() : nullptr;
	}

	testsupport::TempDir Strings;
	std::vector<NEntity*> Built;
};

} // namespace

TEST_F(Titles, KeysComeFromTheBlockAndItsArchetypeAndResolveThroughTheGamesTables)
{
	struct Case
	{
		const char* name;
		const char* definition;
		const char* title;
		const char* archetype;
	};
	const Case cases[] = {
	    {"Boss", "<Title Text=\"Ironmaw\" Section=\"Bosses\"><Archetype Text=\"IronmawArchetype\"/></Title>", "Ironmaw",
	     "Devourer of Gates"},
	    // The kernel's table comes first; the campaign's answers what it lacks.
	    {"Hero", "<Title Text=\"Vireo\" Section=\"Characters\"><Archetype Text=\"VireoArchetype\"/></Title>", "Vireo",
	     "Wanderer"},
	    // No "Section": the null section, the keys before any section header.
	    {"Rootless", "<Title Text=\"Wanderer\"/>", "Rootless wanderer",
	     "[Unable to resolve string Strings.NULL.NULL.]"},
	    // An "Archetype" without "Text" leaves its key null while the title resolves.
	    {"Plain", "<Title Text=\"Ironmaw\" Section=\"Bosses\"><Archetype/></Title>", "Ironmaw",
	     "[Unable to resolve string Strings.Bosses.NULL.]"},
	    {"Unknown", "<Title Text=\"Nobody\" Section=\"Bosses\"/>", "[Unable to resolve string Strings.Bosses.Nobody.]",
	     "[Unable to resolve string Strings.Bosses.NULL.]"},
	};
	for (const Case& c : cases)
	{
		TitleComponent* title = Titled(c.name, c.definition);
		ASSERT_NE(title, nullptr) << c.name;
		EXPECT_EQ(title->GetTitle(), c.title) << c.name;
		EXPECT_EQ(std::string(title->GetArchetype().getString()), c.archetype) << c.name;
	}
	EXPECT_EQ(Titled("Bare", "<Title><Archetype/></Title>")->ArchetypeKey, gNullStr);
	for (NEntity* entity : Built)
		NEntityFactory::DestroyEntity(entity);
}

TEST_F(Titles, ALaterBlockKeepsTheKeysItDoesNotNameAndNothingIsSaved)
{
	TitleComponent* title = Titled("Boss", "<Title Text=\"Ironmaw\"/><Title Section=\"Bosses\"/>");
	ASSERT_NE(title, nullptr);
	EXPECT_EQ(title->TitleKey, NHashedString("Ironmaw")) << "the second block has no \"Text\"";
	EXPECT_EQ(title->TitleSection, NHashedString("Bosses"));
	EXPECT_EQ(title->GetTitle(), "Ironmaw");
	NDefFileNode saved;
	NUtilVector<NString> strings;
	title->CollateSerialData(saved, strings);
	EXPECT_EQ(saved.KeyValues.Count + saved.Children.Count, 0u);

	// One table asked directly: the kernel's own file, whatever the game's prefixes.
	TitleComponent* hero = Titled("Hero", "<Title Text=\"Vireo\" Section=\"Characters\"/>");
	EXPECT_EQ(hero->GetTitleInSource(NHashedString("XK_Strings")), "Vireo");
	EXPECT_NE(hero->GetTitleInSource(NHashedString("XP_Strings")), "Vireo");
	for (NEntity* entity : Built)
		NEntityFactory::DestroyEntity(entity);
}

TEST_F(Titles, PnameAnswersThePlayersTitleAndNothingWithoutOne)
{
	GenericData value;
	EXPECT_FALSE(Game.VirtualLiteralHandler(NHandle(), NHandle(), NString("pname"), value)) << "no player";
	Titled("Faceless", "<Spatial/>");
	Game.playerEntity = Built.back();
	EXPECT_FALSE(Game.VirtualLiteralHandler(NHandle(), NHandle(), NString("pname"), value)) << "no title";
	Titled("Hero", "<Title Text=\"Vireo\" Section=\"Characters\"/>");
	Game.playerEntity = Built.back();
	ASSERT_TRUE(Game.VirtualLiteralHandler(NHandle(), NHandle(), NString("pname"), value));
	EXPECT_EQ(value.Type, GenDataType_String);
	EXPECT_EQ(value.Data.String, "Vireo");
	Game.playerEntity = nullptr;
	for (NEntity* entity : Built)
		NEntityFactory::DestroyEntity(entity);
}
