// String tables: registration, the two loading passes, lookups and their messages, and the
// registry of language-sensitive objects.
#include <gtest/gtest.h>

#include <string>

#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

class LocMgrTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Dir.Write("Startup.txt", "[Boot]\r\nTitle = Starting\r\n");
		Dir.Write("Input.txt", "[Keyboard]\r\nQesk_Key40 = Return\r\n");
		Dir.Write("lang/Input.txt", "[Keyboard]\r\nQesk_Key40 = Eingabe\r\n");
	}
	void TearDown() override
	{
		NLocMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	std::string Get(const char* file, const char* section, const char* key)
	{
		return NLocMgr::GetInstance()->GetString(N(file), N(section), N(key)).getString();
	}

	testsupport::TempDir Dir;
};

struct Listener : NLangSens
{
	void OnLanguageChanged() override { ++Calls; }
	int Calls = 0;
};

} // namespace

TEST_F(LocMgrTest, EachPassLoadsItsOwnFilesAndLookupsNameWhatIsMissing)
{
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Input.txt");
	loc->AddStringFile("Gone.txt"); // registered, not on disk: an empty table
	loc->AddStringFile("ab");       // no extension to strip: never loaded

	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "[File Input for string Keyboard.Qesk_Key40 not found]")
	    << "nothing is loaded on registration";

	loc->SetDefaultPath("", true);
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting");
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "[File Input for string Keyboard.Qesk_Key40 not found]")
	    << "the start-up pass loads only Startup";

	loc->SetDefaultPath("", false);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key99"), "[String Input.Keyboard.Qesk_Key99 not found]");
	EXPECT_EQ(Get("Gone", "Any", "Key"), "[String Gone.Any.Key not found]") << "a missing file is an empty table";
	EXPECT_EQ(Get("ab", "Any", "Key"), "[File ab for string Any.Key not found]");

	// Loading again with a path in front replaces the table of the same name.
	loc->SetDefaultPath("lang/", false);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Eingabe");
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting");
}

TEST_F(LocMgrTest, LongMessagesAreCutAndDestroyIsSafeTwice)
{
	// Hashed names keep up to 255 bytes; three long ones overflow the message.
	const std::string file(250, 'f');
	const std::string section(250, 's');
	const std::string key(250, 'k');
	const std::string message = Get(file.c_str(), section.c_str(), key.c_str());
	const std::string full = "[File " + file + " for string " + section + "." + key + " not found]";
	EXPECT_EQ(message, full.substr(0, 511)) << "the message is cut at 511 bytes";

	NLocMgr::DestroyInstance();
	EXPECT_EQ(NLocMgr::Instance, nullptr);
	NLocMgr::DestroyInstance();
	EXPECT_EQ(NLocMgr::Instance, nullptr);
}

TEST_F(LocMgrTest, DamagedTablesGiveTheValueOrAMessage)
{
	const std::string original = "; prompts\r\n[Keyboard]\r\nQesk_Key40 = Return\r\nQesk_Key44 = Space\r\n\r\n"
	                             "[Xbox]\r\nQesk_XB0 = <img>Xbox:A<img>\r\n";
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 1301))
	{
		Dir.Write("Input.txt", m.Bytes);
		NLocMgr::DestroyInstance();
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		for (const char* key : {"Qesk_Key40", "Qesk_Key44"})
		{
			const std::string text = Get("Input", "Keyboard", key);
			EXPECT_LE(text.size(), m.Bytes.size() + 80) << m.What;
		}
		EXPECT_LE(Get("Input", "Xbox", "Qesk_XB0").size(), m.Bytes.size() + 80) << m.What;
	}
}

TEST(LangMgrTest, LiveObjectsHearLanguageChangesUntilTheyGo)
{
	NLangMgr::DestroyInstance();
	{
		Listener first;
		{
			Listener second;
			NLangMgr::GetInstance()->InvalidateAll();
			EXPECT_EQ(second.Calls, 1);
		}
		NLangMgr::GetInstance()->InvalidateAll();
		EXPECT_EQ(first.Calls, 2);
		EXPECT_EQ(NLangMgr::GetInstance()->Objects.Count, 1u) << "the gone object unregistered";
	}
	EXPECT_EQ(NLangMgr::GetInstance()->Objects.Count, 0u);
	NLangMgr::DestroyInstance();
	EXPECT_EQ(NLangMgr::Instance, nullptr);
	NLangMgr::DestroyInstance();
	EXPECT_EQ(NLangMgr::Instance, nullptr);
}

TEST_F(LocMgrTest, ALanguageReplacesTextsItHasAndCountsWhatItTranslates)
{
	testsupport::TempDataHome home;
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Input.txt");
	loc->SetDefaultPath("", true);
	loc->SetDefaultPath("", false);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f) << "nothing to measure";

	// A listed language reads its copies through the stream sources, by prefix.
	Dir.Write("lang/Startup.txt", "[Boot]\r\nOther = x\r\n");
	loc->AddKnownLanguage("Deutsch", "lang/");
	loc->SetLocalizedPath("deutsch", true);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return") << "the start-up pass loads only Startup";
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f) << "Startup's one key is not translated";
	loc->SetLocalizedPath("Deutsch", false);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Eingabe");
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting") << "a key the language lacks falls back";
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.5f);
	EXPECT_TRUE(loc->bHasLocalizedPath);

	loc->SetLocalizedPath("", false);
	EXPECT_FALSE(loc->bHasLocalizedPath);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f);

	NUtilVector<NString> files;
	files.push(NString("stale"));
	loc->GetTableOfContents(files);
	ASSERT_EQ(files.Count, 2u);
	EXPECT_STREQ(files.Data[0].getString(), "Startup.txt");
	EXPECT_STREQ(files.Data[1].getString(), "Input.txt");
}

TEST_F(LocMgrTest, XOutReplacesVisibleBytesOfFoundTextsOnly)
{
	Dir.Write("General.txt", "[Menu]\r\nTitle = Caf\xC3\xA9 <img>Xbox:A<img>\x7F\x81 end\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
	loc->bXOut = true;
	EXPECT_EQ(Get("General", "Menu", "Title"), "XXXXX XXXXXXXXXXXXXXXX\x7F\x81 XXX");
	EXPECT_EQ(Get("General", "Menu", "Nope"), "[String General.Menu.Nope not found]")
	    << "miss texts keep their letters";
}

TEST_F(LocMgrTest, TranslatorsSheetListsEachTextOnceMostUsedFirst)
{
	testsupport::TempDataHome home;
	Dir.Write("General.txt", "[A]\r\nk1 = Yes\r\nk2 = Yes\r\nk3 = yes!\r\nk4 = Say \"hi\"\r\nk5 = a, b\r\n"
	                         "[B]\r\nk1 = Yes\r\nk2 = Longer text\r\nk3 = Short\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
	loc->ExportCSV();
	const std::string sheet =
	    testsupport::ReadFile(home.Path() + "/Drellwick Games/Vorn Core/Localization/English/table.csv");
	// "yes" is used by four keys; the single-use groups follow, longer normalized texts first.
	EXPECT_EQ(sheet, "Entry,English,Translated\r\n"
	                 "1,Yes,\r\n"
	                 "2,yes!,\r\n"
	                 "3,Longer text,\r\n"
	                 "4,\"Say \"\"hi\"\"\",\r\n"
	                 "5,Short,\r\n"
	                 "6,\"a, b\",\r\n");
}
