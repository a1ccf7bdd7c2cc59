// The character list, the demo idle prompt with its key, and the intro's pages, read from cooked
// definitions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <SDL.h>

#include "FactoryTestSupport.h"
#include "app/NBaseGame.h"
#include "app/TavrinGame.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "frontend/CharSelMenu.h"
#include "frontend/DemoIdleMenu.h"
#include "input/NInputHandler.h"
#include "render/NImage.h"
#include "sequences/TavrinIntroSequence.h"
#include "support/LogCapture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"
#include "support/TestSupport.h"

namespace
{

// The text of an authored content file of the game.
std::string GameContent(const std::string& name)
{
	// Reads in binary mode, so the text arrives with its bytes unchanged. A path that does not
	// open gives an empty string here rather than an error, so the failure shows up later in the
	// test that uses the text.
	const std::string path = testsupport::SourcePath("content/game/" + name);
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// Pastes the blocks unchanged and in the order given inside one root element, so each block must
// be complete XML on its own. No blocks gives an empty Characters element.
std::string Characters(std::initializer_list<const char*> blocks)
{
	std::string xml = "<Characters>";
	for (const char* block : blocks)
		xml += block;
	return xml + "</Characters>";
}

} // namespace

TEST(TavrinCharacters, TheListKeepsFileOrderAndSkipsBlocksWithoutNameOrDefinition)
{
	entitytest::CookedDefs defs;
	// Five blocks go in and two should come out: the second has no Definition, the third has no
	// Name and the fourth is not a Character block. A.B.One and A.B.Two remain, in file order.
	defs.Add("_Tuning_Characters.ndd",
	         Characters({"<Character Name=\"A.B.One\" Definition=\"One.ndd\" MapDef=\"OneMap.ndd\"/>",
	                     "<Character Name=\"A.B.NoDef\"/>", "<Character Definition=\"NoName.ndd\"/>",
	                     "<Other Name=\"A.B.Other\" Definition=\"Other.ndd\"/>",
	                     "<Character Name=\"A.B.Two\" Definition=\"Two.ndd\"/>"}));
	NUtilVector<CharacterInfo> list;
	CharSelMenu::EnumerateCharacters(list);
	// The second call gets a list that is already filled. If it appended instead of starting over,
	// the count below would be 4.
	CharSelMenu::EnumerateCharacters(list);
	ASSERT_EQ(list.Count, 2u) << "twice on one list still lists each character once";
	EXPECT_STREQ(list.Data[0].Name.getString(), "A.B.One");
	EXPECT_STREQ(list.Data[0].Definition.getString(), "One.ndd");
	EXPECT_STREQ(list.Data[0].MapDef.getString(), "OneMap.ndd");
	EXPECT_STREQ(list.Data[1].Definition.getString(), "Two.ndd");
	EXPECT_TRUE(list.Data[1].MapDef.IsEmpty()) << "no MapDef reads empty";
}

TEST(TavrinCharacters, TheShippedListStartsARunAsVireo)
{
	entitytest::CookedDefs defs;
	defs.Add("_Tuning_Characters.ndd", GameContent("defs/_Tuning_Characters.xml"));
	TavrinGame game;
	// Preset to a name the shipped list should replace, so the check below cannot pass on a value
	// that was there before the call.
	game.playerKernelFile = "Other.ndd";
	game.SelectFirstCharacter();
	EXPECT_STREQ(game.playerKernelFile.getString(), "XK_Vireo.ndd");
	EXPECT_STREQ(game.mapPlayerKernelFile.getString(), "XK_Mapfarer.ndd");

	// Here the first entry is deliberately not Vireo, and Vireo comes second. A selection that
	// looked for Vireo by name, instead of taking the first entry, would fail below.
	defs.Add("_Tuning_Characters.ndd", Characters({"<Character Name=\"A.B.C\" Definition=\"Other.ndd\"/>",
	                                               "<Character Name=\"A.B.D\" Definition=\"XK_Vireo.ndd\"/>"}));
	// Drops the definition manager so the next selection goes through a new one and sees the
	// replaced list, not a definition held from the first selection.
	NDefMgr::DestroyInstance();
	game.SelectFirstCharacter();
	EXPECT_STREQ(game.playerKernelFile.getString(), "Other.ndd") << "the list's first, whatever it is";
	// The first selection left XK_Mapfarer.ndd in this field, so an empty value proves that the
	// field is cleared and not merely left alone.
	EXPECT_TRUE(game.mapPlayerKernelFile.IsEmpty()) << "its MapDef, empty when it names none";
}

// A list that gives no character: a clear "Dev Error: " line and the built-in character; no crash.
TEST(TavrinCharacters, ADamagedOrMissingListFallsBackToTheBuiltInCharacter)
{
	// A row sets Xml, Raw or neither. Xml goes through the cooking helper, while Raw bypasses it,
	// so that bytes which are no cooked definition can reach the reader.
	struct Case
	{
		const char* Name;
		const char* Xml; // null: no file at all
		const char* Raw; // bytes written in place of a cooked file
	};
	const Case cases[] = {
	    {"missing file", nullptr, nullptr},
	    {"no Characters block", "<Heroes><Character Name=\"A.B.C\" Definition=\"X.ndd\"/></Heroes>", nullptr},
	    {"empty Characters block", "<Characters/>", nullptr},
	    {"no usable block", "<Characters><Character Name=\"A.B.C\"/></Characters>", nullptr},
	    {"not a cooked file", nullptr, "<Characters>"},
	    {"truncated cooked file", nullptr, "\x01\x00\x00"},
	};
	for (const Case& c : cases)
	{
		// Built anew for each row, so no row finds a definition file left by the one before it.
		entitytest::CookedDefs defs;
		testsupport::TempDir raw;
		if (c.Xml != nullptr)
			defs.Add("_Tuning_Characters.ndd", c.Xml);
		if (c.Raw != nullptr)
		{
			raw.Write("_Tuning_Characters.ndd", c.Raw);
			// The raw file is found by name through this added folder, just as a cooked one would
			// be.
			NStreamMgr::GetInstance()->AddSourceFolder(raw.Path().c_str());
		}
		TavrinGame game;
		// After the game, which makes itself the core the log goes through.
		testsupport::NLogCapture log;
		// Both names start out stale, so the fallback has to write both of them. Leaving either
		// one untouched fails the row.
		game.playerKernelFile = "Stale.ndd";
		game.mapPlayerKernelFile = "Stale.ndd";
		game.SelectFirstCharacter();
		EXPECT_STREQ(game.playerKernelFile.getString(), "XK_Vireo.ndd") << c.Name;
		EXPECT_STREQ(game.mapPlayerKernelFile.getString(), "XK_Mapfarer.ndd") << c.Name;
		EXPECT_NE(log.Text().find("Dev Error: \"_Tuning_Characters.ndd\" lists no character"), std::string::npos)
		    << c.Name << ": " << log.Text();
	}
}

namespace
{

// A game that counts its resets and hands out a plain title menu.
class IdleGame : public NBaseGame
{
public:
	// One number records both the kind and the count of resets: a full one adds 1, any other adds
	// 100. One full and one partial reset would read 101, so a check for exactly 1 means a single
	// full reset and nothing else.
	void ResetGame(bool full) override { Resets += full ? 1 : 100; }
	NGameMenu* GetTitleScreenMenu(bool) override
	{
		// Each call makes a new menu. Title keeps the address of the latest one so a test can
		// compare it with the queued menu; this class does not delete it.
		Title = new NGameMenu();
		return Title;
	}
	int Resets = 0;
	NGameMenu* Title = nullptr;
};

// The menu manager is one shared instance, and its request queue is what these tests inspect.
// Dropping it before and after each test makes every queue start empty and keeps requests from
// reaching other tests.
class DemoIdle : public ::testing::Test
{
protected:
	void SetUp() override { NMenuMgr::DestroyInstance(); }
	void TearDown() override { NMenuMgr::DestroyInstance(); }
};

} // namespace

TEST_F(DemoIdle, TheCountdownShowsWholeSecondsTruncated)
{
	DemoIdleMenu menu(true, 5.99f);
	EXPECT_FLOAT_EQ(menu.RemainingTime, 5.99f);
	struct Case
	{
		const char* Format;
		float Seconds;
		const char* Shown;
	};
	// Seconds are cut toward zero: 5.99 shows 5, and -0.5 shows 0 where rounding down would show
	// -1. The number goes in when the format holds a single %d, and %% then prints one percent
	// sign. A format with no %d, with two, or with another conversion such as %s comes back as it
	// was.
	const Case cases[] = {
	    {"Back in %d", 5.99f, "Back in 5"}, {"Back in %d", 0.5f, "Back in 0"}, {"Back in %d", -0.5f, "Back in 0"},
	    {"%d%% left", 15.99f, "15% left"},  {"No number", 3.0f, "No number"},  {"Bad %s here", 3.0f, "Bad %s here"},
	    {"Two %d %d", 3.0f, "Two %d %d"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(DemoIdleMenu::CountdownText(NString(c.Format), c.Seconds).getString(), c.Shown)
		    << c.Format << " at " << c.Seconds;
	// A time of zero or below is not taken as a countdown that has already run out; it selects the
	// default length. Both -1 and 0 are checked, to hold the boundary.
	DemoIdleMenu watchdog(false, -1.0f);
	EXPECT_FLOAT_EQ(watchdog.RemainingTime, 15.99f) << "no time of its own: 15.99 s";
	DemoIdleMenu zero(false, 0.0f);
	EXPECT_FLOAT_EQ(zero.RemainingTime, 15.99f);
}

TEST_F(DemoIdle, WithoutResumeCancelIsBlockedAndOnlyTheCountdownIsShown)
{
	DemoIdleMenu plain(true, 5.99f);
	EXPECT_TRUE(plain.bCancelLocked);
	ASSERT_EQ(plain.Buttons.Count, 1u) << "the countdown label only";
	// Without Resume the countdown label is button 0. With Resume it moves to index 1, which the
	// selections further down rely on.
	EXPECT_EQ(plain.Buttons.Data[0], plain.CountdownLabel);
	EXPECT_EQ(plain.Underlays.Count, 1u) << "an underlay around the widgets";
	plain.Handle(MenuMsg_Cancel, nullptr);
	EXPECT_EQ(NMenuMgr::GetInstance()->Queue.Count, 0u) << "cancel is blocked";

	DemoIdleMenu resumable(false, -1.0f);
	EXPECT_FALSE(resumable.bCancelLocked);
	ASSERT_EQ(resumable.Buttons.Count, 2u);
	EXPECT_EQ(resumable.Buttons.Data[0]->Name, NHashedString("Resume"));
	// Accept acts on the selected button, so the selection has to be made before the message is
	// sent.
	resumable.Select(1);
	resumable.Handle(MenuMsg_Accept, nullptr);
	EXPECT_EQ(NMenuMgr::GetInstance()->Queue.Count, 0u) << "accept on the countdown label does nothing";
	resumable.Select(0);
	resumable.Handle(MenuMsg_Accept, nullptr);
	ASSERT_EQ(NMenuMgr::GetInstance()->Queue.Count, 1u) << "accept on Resume closes every menu";
	EXPECT_EQ(NMenuMgr::GetInstance()->Queue.Data[0].Kind, NMenuMgr::Request_CloseAll);
	// The queue still holds the request made by Resume, so cancel has to add another one. That is
	// why the checks below ask for more than one entry and look at the last.
	resumable.Handle(MenuMsg_Cancel, nullptr);
	const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;
	ASSERT_GT(queue.Count, 1u);
	EXPECT_EQ(queue.Data[queue.Count - 1].Kind, NMenuMgr::Request_CloseAll) << "cancel closes every menu when allowed";
}

TEST_F(DemoIdle, RunningOutResetsTheGameOnceAndOpensTheTitle)
{
	IdleGame game;
	// The countdown goes 1.0, then 0.4 after the first engine tick, then 0 after the last one. Had
	// the render tick of 0.6 counted too, the time would be -0.2 and the reset would come too
	// early.
	DemoIdleMenu menu(true, 1.0f);
	menu.Tick_CalcUpdate(0.6f, ETickGroup_Engine);
	menu.Tick_CommitUpdate(0.6f, ETickGroup_Engine);
	menu.Tick_CalcUpdate(0.6f, ETickGroup_Render);
	menu.Tick_CommitUpdate(0.6f, ETickGroup_Render);
	EXPECT_EQ(game.Resets, 0) << "0.4 s left; other groups do not count";
	menu.Tick_CalcUpdate(0.4f, ETickGroup_Engine);
	menu.Tick_CommitUpdate(0.4f, ETickGroup_Engine);
	EXPECT_EQ(game.Resets, 1) << "a full reset at 0";
	// One more engine tick with the time already used up. The menu is still being ticked because
	// its close request is merely queued, so it must remember that it has fired.
	menu.Tick_CalcUpdate(0.1f, ETickGroup_Engine);
	menu.Tick_CommitUpdate(0.1f, ETickGroup_Engine);
	EXPECT_EQ(game.Resets, 1) << "once, however long the close takes";
	const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;
	ASSERT_EQ(queue.Count, 2u);
	// The close request has to stand ahead of the open request, so that closing everything applies
	// to the menus before the title.
	EXPECT_EQ(queue.Data[0].Kind, NMenuMgr::Request_CloseAll);
	EXPECT_EQ(queue.Data[1].Kind, NMenuMgr::Request_Open);
	EXPECT_EQ(queue.Data[1].Menu, game.Title);
	// The queued menus go while the game that made them still stands.
	NMenuMgr::DestroyInstance();
}

TEST(TavrinIntro, PagesTimeTheIntroFromTheLeadIn)
{
	entitytest::CookedDefs defs;
	const std::string sixtyFour(64, 'x');
	// The first block has two scenes and the second has one, so reading every Intro block would
	// give 3 pages. The picture a.bmp is not supplied, and its page must still be kept.
	defs.Add("Pages.ndd", "<Intro><Scene Image=\"a.bmp\"/><Scene Text=\"\"/></Intro><Intro><Scene/></Intro>");
	NUtilVector<IntroScene> pages;
	IntroScene::ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Pages.ndd")), pages);
	ASSERT_EQ(pages.Count, 2u) << "the first Intro block only";
	EXPECT_EQ(pages.Data[0].Picture.getWidth(), 0) << "a picture no source holds leaves the page without one";

	EXPECT_FLOAT_EQ(IntroScene::PageDuration(NString("")), 4.125f);
	// Sixty-four characters add 2 seconds to the 4.125 of an empty text, which comes to 1/32 of a
	// second per character if the growth is even.
	EXPECT_FLOAT_EQ(IntroScene::PageDuration(NString(sixtyFour.c_str())), 6.125f);

	defs.Add("Intro.ndd", GameContent("defs/Intro.xml"));
	TavrinIntroSequence shipped(true);
	EXPECT_EQ(shipped.Pages.Count, 3u) << "the shipped intro's pages";
	// Rebuilds the expected limit from the pages themselves, so editing the shipped texts does not
	// break the check. With a lead-in of 1.5, two pages without text would give 1.5 + 4.125 +
	// 4.125 = 9.75.
	float limit = TavrinIntroSequence::LeadInSeconds;
	for (uint32_t i = 0; i < shipped.Pages.Count; ++i)
		limit += shipped.Pages.Data[i].Duration;
	EXPECT_FLOAT_EQ(shipped.timeLimit, limit) << "its lead-in and its pages";
}

TEST(TavrinIntro, AMissingOrBlocklessFileIsTheLeadInOnly)
{
	entitytest::CookedDefs defs;
	// Built before any Intro.ndd has been added. The literal 1.5 below also pins the lead-in,
	// which the other intro tests read from the constant.
	TavrinIntroSequence missing(true);
	EXPECT_EQ(missing.Pages.Count, 0u);
	EXPECT_FLOAT_EQ(missing.timeLimit, 1.5f);
	// The Scene sits in a block with another name, so it must not be picked up as a page.
	defs.Add("Intro.ndd", "<Outro><Scene/></Outro>");
	TavrinIntroSequence blockless(false);
	EXPECT_EQ(blockless.Pages.Count, 0u);
	EXPECT_FLOAT_EQ(blockless.timeLimit, 1.5f);
}

// Damaged copies of a cooked page list, read by name by the intro itself as the game builds it: each is
// read or refused without a read past its bytes; every page's picture is one of the pictures beside the
// file (or none) and every page lasts at least its frame time.
TEST(TavrinIntro, DamagedPageFilesFromTheSources)
{
	testsupport::TempDir dir;
	// Both managers start afresh, so the definitions and pictures are looked up through the folder
	// added next and not through what an earlier test set up.
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	// The doubled backslash puts a backslash and an n into the XML, not a line break; the intro
	// turns the pair into one, as checked below. The picture other.bmp belongs to the second Intro
	// block, so an undamaged file must not show it.
	const std::string xml = "<Intro><Scene Image=\"page1.bmp\" Text=\"Long ago\\nfar away\"/>"
	                        "<Scene Image=\"page2.bmp\"/></Intro><Intro><Scene Image=\"other.bmp\"/></Intro>";
	NDefFile pages;
	NDefFile::BuildFromXMLText(pages, xml.data(), static_cast<int>(xml.size()));
	ASSERT_TRUE(pages.SaveCooked(dir.File("Intro.ndd").c_str()));
	// Kept in memory because the loop overwrites the file; each damaged copy starts from these
	// bytes.
	const std::string original = testsupport::ReadFile(dir.File("Intro.ndd"));
	// Pictures told apart by their widths: 4, 6 and 8 pixels.
	const char* const pictures[] = {"page1.bmp", "page2.bmp", "other.bmp"};
	for (int i = 0; i < 3; ++i)
	{
		NImage picture;
		(void)picture.init(4 + 2 * i, 2, 3, 0);
		ASSERT_TRUE(picture.saveBMP(dir.File(pictures[i]).c_str())) << pictures[i];
	}
	{
		// The inner scope ends this intro before the loop drops the definition manager it was read
		// through.
		const TavrinIntroSequence intro(true);
		ASSERT_EQ(intro.Pages.Count, 2u) << "the undamaged file";
		EXPECT_EQ(intro.Pages.Data[0].Picture.getWidth(), 4) << "page1.bmp";
		EXPECT_EQ(intro.Pages.Data[1].Picture.getWidth(), 6) << "page2.bmp";
		// A text address no table holds reads as the look-up's note, its escaped line break made one.
		EXPECT_NE(std::string(intro.Pages.Data[0].Text.getString()).find("Long ago\nfar away"), std::string::npos);
	}
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 51))
	{
		dir.Write("Intro.ndd", m.Bytes);
		// The file changes under the same name, so the manager must be dropped for each copy.
		// Otherwise the new intro could be given the definition read earlier.
		NDefMgr::DestroyInstance();
		const TavrinIntroSequence intro(true);
		float total = TavrinIntroSequence::LeadInSeconds;
		for (uint32_t i = 0; i < intro.Pages.Count; ++i)
		{
			const IntroScene& page = intro.Pages.Data[i];
			const int width = page.Picture.getWidth();
			// Width 0 is a page without a picture. Width 8 is other.bmp, which is accepted here
			// because damage may lead the reader to the second block.
			EXPECT_TRUE(width == 0 || width == 4 || width == 6 || width == 8) << m.What << ", page " << i;
			// An empty text gives the shortest page, 4.125 seconds, so this is the lower bound
			// whatever the damage does to the text. A duration that is not a number fails the
			// comparison too.
			EXPECT_GE(page.Duration, IntroScene::PageDuration(NString(""))) << m.What << ", page " << i;
			total += page.Duration;
		}
		EXPECT_FLOAT_EQ(intro.timeLimit, total) << m.What;
	}
	// Leaves later tests without the temporary folder as a source and without the last damaged
	// definition.
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

namespace
{

// Access gives null for a name not yet registered, so the variable is registered before its value
// is written. Later calls find it and just change the value.
void SetRootFlag(const char* name, bool value)
{
	NConfigFile* config = NConfigFile::GetInstance();
	if (config->Access(gNullStr, NHashedString(name)) == nullptr)
		config->RegisterConfigVariable(gNullStr, NHashedString(name), false, nullptr);
	config->Access(gNullStr, NHashedString(name))->Value.Bool = value;
}

} // namespace

TEST_F(DemoIdle, CtrlRInDemoModeClosesTheMenusAndOpensTheShortPromptOnce)
{
	TavrinGame game;
	NInputHandler* input = NInputHandler::GetInstance();
	// The key combination needs Ctrl down and a fresh press of R, meaning down in the current
	// state and up in the previous one. It is set up before the first draw, so that demo mode is
	// the one thing missing there.
	input->CurrentState.Keys[SDL_SCANCODE_RCTRL] = 1;
	input->CurrentState.Keys[SDL_SCANCODE_R] = 1;
	input->PreviousState.Keys[SDL_SCANCODE_R] = 0;
	// A reference into the menu manager, so it follows each new request without being fetched
	// again. It must not be used after the manager is destroyed at the end.
	const NUtilVector<NMenuMgr::APIMessage>& queue = NMenuMgr::GetInstance()->Queue;

	SetRootFlag("DemoMode", false);
	game.overlays.DrawDemoOverlay();
	EXPECT_EQ(queue.Count, 0u) << "only in demo mode";

	SetRootFlag("DemoMode", true);
	game.overlays.DrawDemoOverlay();
	ASSERT_EQ(queue.Count, 2u);
	EXPECT_EQ(queue.Data[0].Kind, NMenuMgr::Request_CloseAll);
	EXPECT_EQ(queue.Data[1].Kind, NMenuMgr::Request_Open);
	// The cast gives null if the queued menu is of another type, which the next check turns into a
	// clean stop before the fields are read.
	const DemoIdleMenu* prompt = dynamic_cast<const DemoIdleMenu*>(queue.Data[1].Menu);
	ASSERT_NE(prompt, nullptr);
	EXPECT_FLOAT_EQ(prompt->RemainingTime, 5.99f);
	EXPECT_TRUE(prompt->bCancelLocked) << "no resume";

	// R is now down in both states, which means held and not newly pressed.
	input->PreviousState.Keys[SDL_SCANCODE_R] = 1;
	game.overlays.DrawDemoOverlay();
	EXPECT_EQ(queue.Count, 2u) << "a held R opens nothing more";
	input->CurrentState.Keys[SDL_SCANCODE_RCTRL] = 0;
	// R counts as newly pressed again, so the released Ctrl is the sole reason left for nothing to
	// open.
	input->PreviousState.Keys[SDL_SCANCODE_R] = 0;
	game.overlays.DrawDemoOverlay();
	EXPECT_EQ(queue.Count, 2u) << "R without Ctrl";

	// The flag and the pressed keys live in shared instances that outlast this test, so the flag
	// is switched off and the input handler dropped. The queued menus go here as well, while the
	// game still exists.
	SetRootFlag("DemoMode", false);
	NMenuMgr::DestroyInstance();
	NInputHandler::DestroyInstance();
}
