// String tables: registration, the two loading passes, lookups and their messages, and the
// registry of language-sensitive objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "data/NLangMgr.h"
#include "data/NLangSens.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"
#include "support/LogCapture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

// Lookups take hashed names, so the tests turn literals into them here. A null pointer may go in
// too: Get("Menus", nullptr, "Agree") stands for the part outside any section, which the messages
// print as NULL.
NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Gives each test a fresh manager and a temporary folder as stream source. The tables Startup and
// Input exist on disk from the start, but a test sees them only after registering them and running
// a loading pass. The lang/ copy of Input holds another text under the same key, so a wrong path
// shows up as "Eingabe".
class LocMgrTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The manager is a singleton, so an instance left by an earlier test would bring its
		// registered files and loaded tables along.
		NLocMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		Dir.Write("Startup.txt", "[Boot]\r\nTitle = Starting\r\n");
		Dir.Write("Input.txt", "[Keyboard]\r\nQesk_Key40 = Return\r\n");
		Dir.Write("lang/Input.txt", "[Keyboard]\r\nQesk_Key40 = Eingabe\r\n");
	}
	// Both singletons outlive a test body. The stream manager has to go as well, since its source
	// folder belongs to Dir, which is destroyed with the fixture right after TearDown.
	void TearDown() override
	{
		NLocMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Copies the text into a std::string, so that later passes or a destroyed manager cannot
	// change what a test compares.
	std::string Get(const char* file, const char* section, const char* key)
	{
		return NLocMgr::GetInstance()->GetString(N(file), N(section), N(key)).getString();
	}

	testsupport::TempDir Dir;
};

// Counts its notifications. Constructing one is enough to be registered and destroying it
// unregisters it, which is why the tests below create listeners without a Register call.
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
	loc->AddStringFile("ab");       // shorter than an extension: the whole name is the stem

	// The two messages tell two states apart. "[File ...]" means that no table of that name is
	// loaded, even if it is registered; "[String ...]" means that the table is loaded but lacks
	// the key.
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "[File Input for string Keyboard.Qesk_Key40 not found]")
	    << "nothing is loaded on registration";

	// The flag picks the pass: true loads Startup, false loads the other registered files.
	// Startup's texts stay available after the second pass, so both calls are needed for a full
	// set, as the last lookup of this test shows.
	loc->SetDefaultPath("", true);
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting");
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "[File Input for string Keyboard.Qesk_Key40 not found]")
	    << "the start-up pass loads only Startup";

	loc->SetDefaultPath("", false);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key99"), "[String Input.Keyboard.Qesk_Key99 not found]");
	EXPECT_EQ(Get("Gone", "Any", "Key"), "[String Gone.Any.Key not found]") << "a missing file is an empty table";
	EXPECT_EQ(Get("ab", "Any", "Key"), "[String ab.Any.Key not found]") << "loaded under its whole name";

	// The path is not put in front of the names: the same tables load again.
	loc->SetDefaultPath("lang/", false);
	// lang/Input.txt is on disk with "Eingabe", so getting "Return" proves that the path given to
	// SetDefaultPath was not used as a prefix.
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting");
}

TEST_F(LocMgrTest, EachMissingKeyIsLoggedOnceAsADevError)
{
	// Has to exist before the lookups, as it collects what they log.
	testsupport::NLogCapture log;
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Input.txt");
	loc->SetDefaultPath("", false);
	// A page drawn every frame asks for the same texts again and again.
	for (int frame = 0; frame < 3; ++frame)
	{
		EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
		EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key99"), "[String Input.Keyboard.Qesk_Key99 not found]");
		EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key98"), "[String Input.Keyboard.Qesk_Key98 not found]");
		// Over three frames the misses add up to nine lookups of three different texts. Each
		// lookup still returns its full message; just the logging is limited to the first time.
		EXPECT_EQ(Get("Absent", "Any", "Key"), "[File Absent for string Any.Key not found]");
	}
	const std::string text = log.Text();
	struct Case
	{
		const char* Line;
	} cases[] = {{"Dev Error: [String Input.Keyboard.Qesk_Key99 not found]"},
	             {"Dev Error: [String Input.Keyboard.Qesk_Key98 not found]"},
	             {"Dev Error: [File Absent for string Any.Key not found]"}};
	for (const Case& c : cases)
	{
		// The second search starts one byte after the first hit, so it finds a repeat if there is
		// one. When the line is missing altogether, npos + 1 wraps to 0 and the second search
		// fails as well, leaving a single failed expectation.
		const size_t first = text.find(c.Line);
		EXPECT_NE(first, std::string::npos) << c.Line << " in: " << text;
		EXPECT_EQ(text.find(c.Line, first + 1), std::string::npos) << c.Line << " once in: " << text;
	}
	EXPECT_EQ(text.find("Qesk_Key40"), std::string::npos) << "a found text logs nothing: " << text;
}

TEST_F(LocMgrTest, LongMessagesAreCutAndDestroyIsSafeTwice)
{
	// Hashed names keep up to 255 bytes; three long ones overflow the message.
	const std::string file(250, 'f');
	const std::string section(250, 's');
	const std::string key(250, 'k');
	// No file is registered here, so the "[File" form is used. Uncut it has 6 + 250 + 12 + 250 + 1
	// + 250 + 11 = 780 bytes. The first 511 hold the file name and 243 of the section's 250
	// letters, so the key and the closing words are lost.
	const std::string message = Get(file.c_str(), section.c_str(), key.c_str());
	const std::string full = "[File " + file + " for string " + section + "." + key + " not found]";
	EXPECT_EQ(message, full.substr(0, 511)) << "the message is cut at 511 bytes";

	NLocMgr::DestroyInstance();
	EXPECT_EQ(NLocMgr::Instance, nullptr);
	// The second call meets a null Instance and has to leave it null.
	NLocMgr::DestroyInstance();
	EXPECT_EQ(NLocMgr::Instance, nullptr);
}

TEST_F(LocMgrTest, DamagedTablesGiveTheValueOrAMessage)
{
	// The damaged bytes may change keys, sections or values, so the test does not say which text
	// comes back, just that the lookup ends with one of a sensible length.
	const std::string original = "; prompts\r\n[Keyboard]\r\nQesk_Key40 = Return\r\nQesk_Key44 = Space\r\n\r\n"
	                             "[Xbox]\r\nQesk_XB0 = <img>Xbox:A<img>\r\n";
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 1301))
	{
		Dir.Write("Input.txt", m.Bytes);
		// A new manager per mutation keeps texts of the previous round from answering. The stream
		// manager stays, and with it the source folder that the new manager reads from.
		NLocMgr::DestroyInstance();
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		for (const char* key : {"Qesk_Key40", "Qesk_Key44"})
		{
			const std::string text = Get("Input", "Keyboard", key);
			// A value cannot be longer than the file it came from. A message can, when the
			// mutation leaves little of the file: "[File Input for string Keyboard.Qesk_Key40 not
			// found]" has 53 bytes, which the allowance of 80 covers.
			EXPECT_LE(text.size(), m.Bytes.size() + 80) << m.What;
		}
		EXPECT_LE(Get("Input", "Xbox", "Qesk_XB0").size(), m.Bytes.size() + 80) << m.What;
	}
}

TEST(LangMgrTest, LiveObjectsHearLanguageChangesUntilTheyGo)
{
	// Begins without a manager, so that the counts below include just the objects of this test.
	NLangMgr::DestroyInstance();
	{
		// Hears both passes, while the object in the inner scope hears one. After that scope ends,
		// the second pass must not reach the destroyed object.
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
	// Stands in for the user's data folder, where languages that are not on the list are looked
	// up, so nothing on the machine running the test can influence the result.
	testsupport::TempDataHome home;
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Input.txt");
	loc->SetDefaultPath("", true);
	loc->SetDefaultPath("", false);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f) << "nothing to measure";

	// A listed language reads its copies through the stream sources, by prefix.
	Dir.Write("lang/Startup.txt", "[Boot]\r\nOther = x\r\n");
	// Registers the name with a prefix. The files are then read as "lang/" plus the registered
	// name, here lang/Input.txt from the fixture and the lang/Startup.txt written above.
	loc->AddKnownLanguage("Deutsch", "lang/");
	loc->SetLocalizedPath("deutsch", true);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return") << "the start-up pass loads only Startup";
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f) << "Startup's one key is not translated";
	loc->SetLocalizedPath("Deutsch", false);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Eingabe");
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting") << "a key the language lacks falls back";
	// The default tables hold two keys, Title and Qesk_Key40. German has the second one, so 1 / 2
	// = 0.5. Its extra key "Other" does not count, since coverage is measured over the default
	// keys.
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.5f);
	EXPECT_TRUE(loc->bHasLocalizedPath);

	// An empty name goes back to the default language: the flag clears, the translated texts are
	// dropped and the coverage returns to zero.
	loc->SetLocalizedPath("", false);
	EXPECT_FALSE(loc->bHasLocalizedPath);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key40"), "Return");
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f);

	NUtilVector<NString> files;
	// The old element must be gone afterwards: the count of 2 shows that the vector is emptied
	// before the names are added in the order of their registration.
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
	// Set after loading and still effective, so the replacement happens during the lookup and the
	// loaded table keeps its real text.
	loc->bXOut = true;
	// Replacement goes byte by byte. "Caf" and the two bytes of the accented letter make five X,
	// and the image tag with its contents makes 5 + 6 + 5 = 16. Spaces and the bytes 0x7F and 0x81
	// stay as they are.
	EXPECT_EQ(Get("General", "Menu", "Title"), "XXXXX XXXXXXXXXXXXXXXX\x7F\x81 XXX");
	EXPECT_EQ(Get("General", "Menu", "Nope"), "[String General.Menu.Nope not found]")
	    << "miss texts keep their letters";
}

TEST_F(LocMgrTest, TranslatorsSheetListsEachTextOnceMostUsedFirst)
{
	testsupport::TempDataHome home;
	// Texts are grouped without regard to case and punctuation, so "Yes" (three keys) and "yes!"
	// (one key) form one group of four uses. That group comes first, but both spellings keep a row
	// of their own because a translator may need to treat them differently.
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

namespace
{
// Begins with a slash so that it can follow home.Path() directly. home.Write takes a path relative
// to the home, so those calls drop the slash with substr(1).
const std::string LocFolder = "/Drellwick Games/Vorn Core/Localization/";

// Counts its notifications; the first one can register another listener.
struct Spawner : NLangSens
{
	void OnLanguageChanged() override
	{
		++Calls;
		// The null check limits this to a single child, however many passes follow. bSpawn keeps
		// the object passive until a test asks for it.
		if (Child == nullptr && bSpawn)
			Child = new Listener();
	}
	// The child is owned here, and deleting it also takes it off the manager's list.
	~Spawner() override { delete Child; }
	int Calls = 0;
	bool bSpawn = false;
	Listener* Child = nullptr;
};
} // namespace

TEST_F(LocMgrTest, LookupsByNamesAndByOneText)
{
	// Keys above the first section header belong to the null section. "Autoglottonym" here and
	// "Yes" in Menus.txt are such keys.
	Dir.Write("Startup.txt", "Autoglottonym = English\r\n[Boot]\r\nTitle = Starting\r\n");
	Dir.Write("Menus.txt", "Yes = Yes\r\n[ConfirmationMenu]\r\nOK = OK\r\n[b]\r\nd = Four parts\r\n");
	Dir.Write("fr/Menus.txt", "[ConfirmationMenu]\r\nOther = x\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	EXPECT_EQ(Get("Menus", nullptr, "Agree"), "[File Menus for string NULL.Agree not found]");
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", true);
	loc->SetDefaultPath("", false);

	EXPECT_EQ(Get("Menus", "ConfirmationMenu", "Maybe"), "[String Menus.ConfirmationMenu.Maybe not found]");
	struct Case
	{
		const char* Text;
		const char* Expected;
	};
	// The text is split at its dots: the first part names the file, the last the key, and with
	// three or more parts the second names the section. "Menus.b.c.d" therefore asks for key d in
	// section b. The lower-case spelling shows that names match without case, and "NULL" written
	// out means the null section.
	const Case cases[] = {
	    {"Startup.Autoglottonym", "English"}, // two parts: the null section
	    {"startup.NULL.autoglottonym", "English"},
	    {"Menus.ConfirmationMenu.OK", "OK"},
	    {"Menus.b.c.d", "Four parts"},                    // parts between the second and the last are ignored
	    {"Menus", "[String Menus.NULL.Menus not found]"}, // one part names file and key
	    {"Nope.x.y", "[File Nope for string x.y not found]"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(NLocMgr::GetString(NString(c.Text)).getString(), c.Expected) << c.Text;
	EXPECT_STREQ(NLocMgr::GetString(NString("Startup.Autoglottonym")).getString(),
	             loc->GetString(N("Startup"), gNullStr, N("Autoglottonym")).getString());

	loc->AddKnownLanguage("Francais", "fr/");
	loc->SetLocalizedPath("Francais", false);
	// Starts as true so that the false expected after the next call proves that HasString wrote
	// it.
	bool localized = true;
	EXPECT_TRUE(loc->HasString(N("Menus"), N("ConfirmationMenu"), N("OK"), localized));
	EXPECT_FALSE(localized) << "only the default table has it";
	EXPECT_EQ(Get("Menus", "ConfirmationMenu", "OK"), "OK");
	// The default table lacks "Other", yet the key counts as present: a key held by the selected
	// language alone is enough, and the flag then says where it was found.
	EXPECT_TRUE(loc->HasString(N("Menus"), N("ConfirmationMenu"), N("Other"), localized));
	EXPECT_TRUE(localized);
	EXPECT_FALSE(loc->HasString(N("Menus"), N("ConfirmationMenu"), N("Maybe"), localized));
	// No table of this name is loaded. After the two misses the flag, still true from the hit
	// above, has to be false.
	EXPECT_FALSE(loc->HasString(N("Nope"), N("x"), N("y"), localized));
	EXPECT_FALSE(localized);
}

TEST_F(LocMgrTest, TheCriticalPassLoadsOnlyTheExactStartupStem)
{
	testsupport::TempDataHome home;
	// Needs a file system that tells case apart, because the fixture has already written
	// Startup.txt. The two files have to exist side by side.
	Dir.Write("startup.txt", "Lower = lower case\r\n");
	Dir.Write("Menus.txt", "Accept = Accept\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("startup.txt"); // same name, other stem: the non-critical pass
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", true);
	EXPECT_EQ(Get("Startup", "Boot", "Title"), "Starting");
	EXPECT_EQ(Get("Menus", nullptr, "Accept"), "[File Menus for string NULL.Accept not found]");
	// The "[String" form shows that a Startup table is loaded at this point, but from Startup.txt
	// alone.
	EXPECT_EQ(Get("Startup", nullptr, "Lower"), "[String Startup.NULL.Lower not found]");

	// Running the start-up pass with no language selected must leave the manager in the plain
	// default state.
	loc->SetLocalizedPath("", true);
	EXPECT_FALSE(loc->bHasLocalizedPath);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f);

	loc->SetDefaultPath("", false);
	EXPECT_EQ(Get("Menus", nullptr, "Accept"), "Accept");
	// Names compare without case, so startup.txt lands in the same table entry as Startup.txt
	// although the two went through different passes.
	EXPECT_EQ(Get("Startup", nullptr, "Lower"), "lower case") << "loaded under the same name, replacing";
}

TEST_F(LocMgrTest, XOutKeepsSpacesAndUndrawnBytes)
{
	struct Case
	{
		const char* Text;
		const char* Expected;
	};
	// Space and tab survive and keep the layout, while the comma is replaced like a letter. A
	// character of two bytes gives two X. An image tag is not treated specially:
	// "<img>ui:s_b:no<img>" has 5 + 9 + 5 = 19 bytes and gives 19 X.
	const Case cases[] = {
	    {"Yes, no", "XXXX XX"},
	    {"\xC3\xA9", "XX"},
	    {"a\tb", "X\tX"},
	    {"\x7F\x81\x8D\x8F\x90\x9D\x80\x8E", "\x7F\x81\x8D\x8F\x90\x9D"
	                                         "XX"},
	    {"<img>ui:s_b:no<img>", "XXXXXXXXXXXXXXXXXXX"},
	};
	// Builds one table with the keys k0 to k4, so each case can be looked up by its index after a
	// single load.
	std::string table = "[T]\r\n";
	for (size_t i = 0; i < std::size(cases); ++i)
		table += "k" + std::to_string(i) + " = " + cases[i].Text + "\r\n";
	Dir.Write("General.txt", table);
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
	loc->bXOut = true;
	for (size_t i = 0; i < std::size(cases); ++i)
		EXPECT_EQ(Get("General", "T", ("k" + std::to_string(i)).c_str()), cases[i].Expected) << cases[i].Text;
	// Checked with bXOut still on: a message about a missing file has to stay readable.
	EXPECT_EQ(Get("Other", "T", "k"), "[File Other for string T.k not found]");
}

TEST_F(LocMgrTest, FolderLanguagesAreReadFromDiskAndCounted)
{
	testsupport::TempDataHome home;
	// Four default keys in two sections are the base of the coverage below. Pirate first supplies
	// S.a and S.b, giving 2 / 4, and after the rewrite also S.c, giving 3 / 4.
	Dir.Write("Menus.txt", "[S]\r\na = A\r\nb = B\r\nc = C\r\n[T]\r\nd = D\r\n");
	// "d" stands in another section: it does not count.
	home.Write(LocFolder.substr(1) + "Pirate/Menus.txt", "[S]\r\na = Arr\r\nb = Bee\r\n[U]\r\nd = Dee\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", false);
	loc->SetLocalizedPath("Pirate", false);
	EXPECT_EQ(Get("Menus", "S", "a"), "Arr");
	EXPECT_EQ(Get("Menus", "S", "c"), "C");
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.5f);
	home.Write(LocFolder.substr(1) + "Pirate/Menus.txt", "[S]\r\na = Arr\r\nb = Bee\r\nc = Sea\r\n");
	// Selecting the language that is already selected reads its files again, which is how the
	// changed text on disk gets noticed.
	loc->SetLocalizedPath("Pirate", false);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.75f);

	// A language of the list is not looked for on disk.
	loc->AddKnownLanguage("Pirate", "nowhere/");
	loc->SetLocalizedPath("Pirate", false);
	// The list wins over the folder of the same name. Nothing lies under "nowhere/", so the texts
	// fall back to the default and "Arr" is gone.
	EXPECT_EQ(Get("Menus", "S", "a"), "A");
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f);
}

TEST_F(LocMgrTest, AUserFolderTooLongForTheLookupGivesEmptyTables)
{
	testsupport::TempDataHome home;
	// One name of 240 bytes is short enough for common Linux file systems, so the folder can be
	// created. The localization path adds another 40 bytes on top of it and the home's own path.
	const std::string deep = home.Path() + "/" + std::string(240, 'd');
	ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
	ASSERT_EQ(setenv("XDG_DATA_HOME", deep.c_str(), 1), 0);
	Dir.Write("Menus.txt", "[S]\r\na = A\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", false);
	loc->SetLocalizedPath("Pirate", false);
	// The flag tells that a language is selected, not that any of its texts could be read.
	EXPECT_TRUE(loc->bHasLocalizedPath);
	EXPECT_EQ(Get("Menus", "S", "a"), "A");
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 0.0f);
	NUtilVector<NString> languages;
	loc->EnumerateAvailableLanguages(languages);
	EXPECT_EQ(languages.Count, 0u);
	// Has no expectation of its own: the call just has to return when no path for the sheet can be
	// built.
	loc->ExportCSV(); // nothing to write into
}

TEST_F(LocMgrTest, LanguagesListKnownOnesByIdThenFoldersWithoutEnglish)
{
	testsupport::TempDataHome home;
	const std::string root = home.Path() + LocFolder;
	// Empty files suffice, since the folders make the languages. "english" is left out whatever
	// its case, and "Klingon" is also registered below, so it must be listed once. Following the
	// link placed in Zz would lead back to the root and list the same folders without end.
	for (const char* folder : {"english", "Pirate", "Pirate/Dialect", "Klingon", "Zz"})
		home.Write(LocFolder.substr(1) + folder + "/Menus.txt", "");
	// A link back up the tree is listed but not entered.
	ASSERT_EQ(symlink(root.c_str(), (root + "Zz/Loop").c_str()), 0);
	NLocMgr* loc = NLocMgr::GetInstance();
	std::vector<std::string> known = {"Klingon", "Esperanto", "Latina"};
	for (const std::string& name : known)
		loc->AddKnownLanguage(name.c_str(), "x/");
	// Known languages come in the order of their hash ids, not in alphabetical or registration
	// order. Sorting by the same ids here avoids writing down an order that depends on the hash
	// function.
	std::sort(known.begin(), known.end(),
	          [](const std::string& a, const std::string& b)
	          { return NHashedString(a.c_str(), false).getID() < NHashedString(b.c_str(), false).getID(); });
	NUtilVector<NString> languages;
	loc->EnumerateAvailableLanguages(languages);
	std::vector<std::string> got;
	for (uint32_t i = 0; i < languages.Count; ++i)
		got.push_back(languages.Data[i].getString());
	std::vector<std::string> expected = known;
	// Folders follow the known names, each parent before its subfolder, which is given as a path
	// relative to the localization folder.
	for (const char* folder : {"Pirate", "Pirate/Dialect", "Zz", "Zz/Loop"})
		expected.push_back(folder);
	EXPECT_EQ(got, expected);
}

TEST_F(LocMgrTest, RequestedStringsComeOnePerKeyInKeyOrder)
{
	testsupport::TempDataHome home;
	Dir.Write("Startup.txt", "Autoglottonym = English\r\nSplashText = Press a key\r\n");
	Dir.Write("Menus.txt", "[Main]\r\nPlay = Play\r\n");
	Dir.Write("fr/Startup.txt", "Autoglottonym = Francais\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", true);
	loc->SetDefaultPath("", false);
	loc->AddKnownLanguage("Francais", "fr/");
	// The result has one text per key at the same index, so the four keys cover four outcomes:
	// found in French, missing because French has no Menus file, missing from its Startup file,
	// and no such file at all.
	NUtilVector<NLocKey> keys;
	keys.push({N("Startup"), gNullStr, N("Autoglottonym")});
	keys.push({N("Menus"), N("Main"), N("Play")});
	keys.push({N("Startup"), gNullStr, N("SplashText")});
	keys.push({N("Gone"), gNullStr, N("Nothing")});
	const NUtilVector<NString> texts = loc->RequestLocalizedStrings(NString("Francais"), keys);
	ASSERT_EQ(texts.Count, 4u);
	EXPECT_STREQ(texts.Data[0].getString(), "Francais");
	EXPECT_STREQ(texts.Data[1].getString(), "Play");
	EXPECT_STREQ(texts.Data[2].getString(), "Press a key");
	// Unlike GetString, a request answers a key found nowhere with an empty text instead of a
	// message.
	EXPECT_STREQ(texts.Data[3].getString(), "");
	EXPECT_EQ(Get("Gone", nullptr, "Nothing"), "[File Gone for string NULL.Nothing not found]")
	    << "no default table is added while looking";
	// Asking for the texts of a language does not select it.
	EXPECT_FALSE(loc->bHasLocalizedPath);
	// The coverage entry of each default file read is the requested language's: 1 of 3 keys.
	EXPECT_NEAR(loc->GetLocPercent(), 1.0f / 3.0f, 1e-6f);
}

// Coverage is kept per file and is whatever language read that file last: asking for another
// language's texts (as the language menu does for each language it lists) replaces the coverage of the
// files it reads, keeps that of the others, and leaves the selected language's texts alone.
TEST_F(LocMgrTest, CoverageFollowsTheLanguageEachFileWasLastReadIn)
{
	testsupport::TempDataHome home;
	// Replaces the fixture's one-key Input files, so that Input has two keys and, with Startup's
	// Title, the coverage is measured over three.
	Dir.Write("Input.txt", "[Keyboard]\r\nQesk_Key40 = Return\r\nQesk_Key44 = Space\r\n");
	Dir.Write("lang/Input.txt", "[Keyboard]\r\nQesk_Key40 = Eingabe\r\nQesk_Key44 = Leertaste\r\n");
	Dir.Write("fr/Input.txt", "[Keyboard]\r\nQesk_Key40 = Entree\r\n[Other]\r\nQesk_Key44 = Espace\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->AddStringFile("Input.txt");
	loc->SetDefaultPath("", true);
	loc->SetDefaultPath("", false);
	loc->AddKnownLanguage("Deutsch", "lang/");
	loc->AddKnownLanguage("Francais", "fr/");
	loc->SetLocalizedPath("Deutsch", false);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 2.0f / 3.0f) << "Input's two keys of three in all";

	NUtilVector<NLocKey> keys;
	keys.push({N("Input"), N("Keyboard"), N("Qesk_Key40")});
	const NUtilVector<NString> texts = loc->RequestLocalizedStrings(NString("Francais"), keys);
	ASSERT_EQ(texts.Count, 1u);
	EXPECT_STREQ(texts.Data[0].getString(), "Entree");
	// Input now counts as French: one key of its two in the same section (the other sits in another
	// section and does not count); Startup keeps its German coverage of none.
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 1.0f / 3.0f);
	EXPECT_EQ(Get("Input", "Keyboard", "Qesk_Key44"), "Leertaste") << "the selected language's texts stay";

	// Reads the German Input again, which puts its two keys back into the coverage: 2 / 3 instead
	// of the 1 / 3 left by the French request.
	loc->SetLocalizedPath("Deutsch", false);
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 2.0f / 3.0f) << "selecting the language again measures it again";
}

TEST_F(LocMgrTest, SheetMatchesGoldenOrderAndQuoting)
{
	testsupport::TempDataHome home;
	// The spellings of "go" make one group of five uses and the sentence with "hi" one of two; the
	// four remaining texts are used once each.
	Dir.Write("Menus.txt", "[A]\r\nk1 = Go\r\nk2 = Go\r\nk3 = go.\r\nk4 = GO\r\nk5 = Go\r\n"
	                       "[B]\r\nk1 = Say \"hi\", please\r\nk2 = Say \"hi\", please\r\n"
	                       "k3 = bb\r\nk4 = aa\r\nk5 = Bc\r\nk6 = ccc\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", false);
	loc->ExportCSV();
	const std::string sheet = testsupport::ReadFile(home.Path() + LocFolder + "English/table.csv");
	// Within a group the spellings follow byte order, not use: "GO" with one key stands before
	// "Go" with three. Groups of equal use go by length, which puts "ccc" ahead of the two-letter
	// texts, and then by the text without case. That is why "Bc" comes after "bb"; by raw bytes it
	// would stand before "aa".
	EXPECT_EQ(sheet, "Entry,English,Translated\r\n"
	                 "1,GO,\r\n"
	                 "2,Go,\r\n"
	                 "3,go.,\r\n"
	                 "4,\"Say \"\"hi\"\", please\",\r\n"
	                 "5,ccc,\r\n"
	                 "6,aa,\r\n"
	                 "7,bb,\r\n"
	                 "8,Bc,\r\n");
}

TEST_F(LocMgrTest, ASheetThatCannotBeCreatedWritesNothingAndSaysSo)
{
	testsupport::NLogCapture log;
	Dir.Write("Menus.txt", "[A]\r\nk = Go\r\n");
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", false);
	// The folder "English" is taken by a file.
	char folder[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(GetLocalAppDataPath(folder, NCore::GetInstance()->GetLocalAppDataPathName(),
	                                NCore::GetInstance()->GetLocalizationFolderName(), true));
	const std::string english = std::string(folder) + "English";
	// An ordinary file of that name makes it impossible to create the folder that should hold
	// table.csv.
	FILE* blocker = std::fopen(english.c_str(), "wb");
	ASSERT_NE(blocker, nullptr);
	std::fclose(blocker);
	loc->ExportCSV();
	const std::string text = log.Text();
	size_t count = 0;
	// Counts the error lines by searching on from one byte after each hit. One failed export has
	// to give exactly one line, and that line has to name the sheet.
	for (size_t at = text.find("Dev Error: "); at != std::string::npos; at = text.find("Dev Error: ", at + 1))
		++count;
	EXPECT_EQ(count, 1u) << text;
	EXPECT_NE(text.find("table.csv"), std::string::npos);
}

TEST(LangMgrTest, DuplicatesAndObjectsRegisteredDuringAPassAreNotified)
{
	NLangMgr::DestroyInstance();
	{
		Listener twice;
		// The constructor has registered the object already, so it is now on the list twice.
		// Duplicates are kept, and each entry brings its own call.
		NLangMgr::GetInstance()->Register(&twice);
		Spawner spawner;
		spawner.bSpawn = true;
		// The list grows from three entries to four while it is being walked: twice, twice,
		// spawner and the new child. The walk therefore has to notice entries appended behind the
		// current one.
		NLangMgr::GetInstance()->InvalidateAll();
		EXPECT_EQ(twice.Calls, 2);
		EXPECT_EQ(spawner.Calls, 1);
		ASSERT_NE(spawner.Child, nullptr);
		EXPECT_EQ(spawner.Child->Calls, 1) << "registered during the pass, notified in it";
		NLangMgr::GetInstance()->Unregister(&twice);
		// One Unregister removes one entry, so four become three. Leaving the scope destroys the
		// spawner first, and its child with it, then the listener, which takes its remaining entry
		// along.
		EXPECT_EQ(NLangMgr::GetInstance()->Objects.Count, 3u);
		EXPECT_EQ(NLangMgr::GetInstance()->Objects.Data[0], &twice) << "the first occurrence went";
	}
	EXPECT_EQ(NLangMgr::GetInstance()->Objects.Count, 0u);
	NLangMgr::DestroyInstance();
}

// A pseudo-language made from the English table, packed under a prefix named by a language list.
TEST_F(LocMgrTest, AListedPseudoLanguageReadsItsCopiesUnderItsPrefix)
{
	// An empty data home also keeps folder languages of the machine out of the list, which is
	// expected to hold one name at the end.
	testsupport::TempDataHome home;
	const std::string english = "; menus\r\nAffirmative = Yes\r\n[ConfirmationMenu]\r\nTitle = Are you sure?\r\n";
	Dir.Write("Menus.txt", english);
	Dir.Write("pseudo/Menus.txt", testsupport::PseudoLocalize(english));
	Dir.Write("Language List.ini", "[Prefixes]\r\nPseudo = pseudo/\r\n");
	NINIFile list;
	list.LoadINIFile("Language List.ini", false, false, false);
	const NUtilMap<NString, NHashedString>* prefixes = list.Sections(N("Prefixes"));
	ASSERT_NE(prefixes, nullptr);
	NLocMgr* loc = NLocMgr::GetInstance();
	// Each entry of the section maps a language name to its prefix, which are the two arguments of
	// AddKnownLanguage.
	for (NUtilMapIter<NString, NHashedString> it(*prefixes); it.IsValid(); it.next())
		loc->AddKnownLanguage(it.GetKey().getString(), it.GetValue().getString());
	loc->AddStringFile("Menus.txt");
	loc->SetDefaultPath("", false);
	loc->SetLocalizedPath("Pseudo", false);
	EXPECT_EQ(Get("Menus", nullptr, "Affirmative"), "[\xC5\xB6\xC3\xA9\xC5\xA1]") << "[Ŷéš]";
	EXPECT_EQ(Get("Menus", "ConfirmationMenu", "Title"), "[\xC3\x81\xC5\x95\xC3\xA9 y\xC3\xB3\xC3\xBB "
	                                                     "\xC5\xA1\xC3\xBB\xC5\x95\xC3\xA9?]");
	// Both default keys, one in the null section and one in ConfirmationMenu, have a translated
	// copy: 2 / 2.
	EXPECT_FLOAT_EQ(loc->GetLocPercent(), 1.0f);
	NUtilVector<NString> languages;
	loc->EnumerateAvailableLanguages(languages);
	ASSERT_EQ(languages.Count, 1u);
	EXPECT_STREQ(languages.Data[0].getString(), "Pseudo");
}
