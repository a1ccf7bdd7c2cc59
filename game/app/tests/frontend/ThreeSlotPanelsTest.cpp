// The save screen's slot panels on the game's in-game font in the drawing tests' GL window, from the
// engine's and the game's packs: what each panel queues, where, in which colour, for empty, used,
// selected and to-be-deleted slots and for damaged summaries. And the paged campaign list on the game's
// menu font: wide entries drawn smaller, the missing-data marker left out of the measure, the info line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameFontTest.h"
#include "app/TavrinGame.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "frontend/CampaignMenu.h"
#include "frontend/ThreeSlot.h"
#include "render/NFont.h"
#include "support/TestSupport.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuMgr.h"

namespace
{

struct Queued
{
	std::string Text;
	float X;
	float Y;
	float Right;
	NColor8 Colour;
};

class Panels : public gametest::GameFontTest
{
protected:
	void SetUp() override
	{
		GameFontTest::SetUp();
		if (HasFatalFailure())
			return;
		NLocMgr::DestroyInstance();
		Game->AddLocStringFiles();
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		Font = Game->GetDefaultInGameFont();
		ASSERT_NE(Font, nullptr);
		// The glyph texts the screen resolves when it starts.
		const char* const glyphs[ThreeSlot::Glyph_Count] = {"<img>hud:heart_full<img>", "<img>hud:heart_half<img>",
		                                                    "<img>hud:heart_empty<img>", "<img>hud:shield_full<img>",
		                                                    "<img>hud:shield_half<img>"};
		for (int i = 0; i < ThreeSlot::Glyph_Count; ++i)
			Screen.GlyphTexts[i] = NString::ResolveMarkup(NString(glyphs[i]));
	}
	void TearDown() override
	{
		GameFontTest::TearDown();
		NLocMgr::DestroyInstance();
	}
	// The panel of slot at the screen's origin for it, at running time tau; what it queued.
	std::vector<Queued> Draw(int slot, float tau)
	{
		Game->EngineTime = tau;
		Font->QueuedStrings.clear();
		Font->FrameTextUsed = 0;
		Screen.DrawHUDAt(slot, NVec2(56.0f, 80.0f + 40.0f * static_cast<float>(slot)));
		std::vector<Queued> out;
		for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
		{
			const NFont::QueuedString& q = Font->QueuedStrings.Data[i];
			float width = 0.0f, height = 0.0f;
			Font->MeasureText_Legacy(q.Text, q.Length, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
			out.push_back({std::string(q.Text, static_cast<size_t>(q.Length)), q.X, q.Y, q.X + width, q.TopColor});
		}
		return out;
	}
	static const Queued* Find(const std::vector<Queued>& all, const std::string& text)
	{
		for (const Queued& q : all)
			if (q.Text == text)
				return &q;
		return nullptr;
	}
	// The heart and shield icons queued on the row at y (every row when y is below 0).
	int IconsAt(const std::vector<Queued>& all, float y) const
	{
		int n = 0;
		for (const Queued& q : all)
		{
			bool icon = false;
			for (const NString& glyph : Screen.GlyphTexts)
				icon = icon || q.Text == std::string(glyph.getString(), static_cast<size_t>(glyph.GetLength()));
			n += icon && (y < 0.0f || q.Y == y) ? 1 : 0;
		}
		return n;
	}
	static SnoopedData Used()
	{
		SnoopedData data;
		data.bValid = true;
		data.health = 5.0f;
		data.maxHealth = 6.0f;
		data.shield = 3.0f;
		data.secondary = NString("Knife");
		data.playTime = 3725.9f;
		data.actualLevel = 2;
		data.streak = -1;
		return data;
	}

	NFont* Font = nullptr;
	ThreeSlot Screen;
};

const NColor8 White(248, 248, 248, 255);

bool Same(NColor8 a, NColor8 b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST_F(Panels, AnEmptySlotShowsItsNameAndTheRightAlignedNote)
{
	Screen.SelectedSlot = 0;
	Screen.bConfirmDelete = true;
	const std::vector<Queued> panel = Draw(0, 0.0f);
	const Queued* name = Find(panel, "Slot 1");
	const Queued* note = Find(panel, "Empty");
	ASSERT_NE(name, nullptr);
	ASSERT_NE(note, nullptr);
	EXPECT_EQ(name->X, 64.0f);
	EXPECT_EQ(name->Y, 80.0f);
	EXPECT_FLOAT_EQ(note->Right, 232.0f) << "right-aligned to x 232";
	EXPECT_TRUE(Same(name->Colour, White) && Same(note->Colour, White)) << "white even while deleting";
	ASSERT_NE(Find(panel, "<"), nullptr) << "the selected slot's arrows";
	EXPECT_EQ(Find(panel, "<")->X, 4.0f);
	EXPECT_EQ(Find(panel, ">")->X, 36.0f);
	EXPECT_EQ(panel.size(), 4u) << "arrows, name and note only";
}

TEST_F(Panels, AUsedSlotShowsHeartsWeaponTimeAndStreakInPlace)
{
	Screen.SelectedSlot = 0;
	Screen.Summaries[1] = Used();
	const std::vector<Queued> panel = Draw(1, 0.0f);
	const Queued* name = Find(panel, "Slot 2");
	ASSERT_NE(name, nullptr);
	EXPECT_EQ(name->X, 64.0f);
	EXPECT_EQ(name->Y, 120.0f);
	EXPECT_EQ(Find(panel, "<"), nullptr) << "not the selected slot";
	const Queued* time = Find(panel, "1:02:05");
	ASSERT_NE(time, nullptr) << "3725.9 s: 1 hour, 2 minutes, 5 seconds";
	EXPECT_FLOAT_EQ(time->Right, 232.0f);
	EXPECT_EQ(time->Y, 120.0f);
	const Queued* streak = Find(panel, "Streak -1");
	ASSERT_NE(streak, nullptr) << "a negative streak keeps its sign";
	EXPECT_FLOAT_EQ(streak->Right, 232.0f);
	EXPECT_EQ(streak->Y, 128.0f);
	const Queued* plus = Find(panel, "+2");
	ASSERT_NE(plus, nullptr);
	EXPECT_EQ(plus->Y, 128.0f);
	// Three hearts (6 points) and two shield icons (3 points) after them on the first row at y 144.
	EXPECT_EQ(IconsAt(panel, 144.0f), 5);
	EXPECT_EQ(IconsAt(panel, -1.0f), 5);
	int weapons = 0;
	for (const Queued& q : panel)
		weapons += q.X == 216.0f && q.Y == 136.0f ? 1 : 0;
	EXPECT_EQ(weapons, 1) << "the secondary weapon's glyph at (216, 136)";

	Screen.Summaries[1].actualLevel = 0;
	EXPECT_EQ(Find(Draw(1, 0.0f), "+2"), nullptr) << "no +N at level 0";
}

TEST_F(Panels, TheSlotBeingDeletedFlashesButItsWeaponStaysWhite)
{
	Screen.SelectedSlot = 1;
	Screen.bConfirmDelete = true;
	Screen.Summaries[1] = Used();
	const NColor8 flashes[4] = {NColor8(252, 224, 168, 255), NColor8(252, 160, 68, 255), NColor8(228, 92, 16, 255),
	                            NColor8(252, 160, 68, 255)};
	for (int phase = 0; phase < 4; ++phase)
	{
		const std::vector<Queued> panel = Draw(1, 0.125f * static_cast<float>(phase) + 0.01f);
		for (const char* text : {"Slot 2", "1:02:05", "Streak -1", "+2"})
		{
			ASSERT_NE(Find(panel, text), nullptr) << text;
			EXPECT_TRUE(Same(Find(panel, text)->Colour, flashes[phase])) << text << " in phase " << phase;
		}
		for (const Queued& q : panel)
		{
			if (q.X == 216.0f && q.Y == 136.0f)
			{
				EXPECT_TRUE(Same(q.Colour, White)) << "the weapon in phase " << phase;
			}
		}
		// The arrows step apart by floor(8 tau) mod 3.
		EXPECT_EQ(Find(panel, "<")->X, 4.0f - static_cast<float>(phase % 3)) << phase;
	}
}

TEST_F(Panels, DamagedSummariesDrawBoundedPanels)
{
	struct Case
	{
		const char* Name;
		float MaxHealth;
		float Shield;
		int Hearts;
	};
	// Max health 40 gives 20 hearts on three rows; a huge or non-finite value stops once a row would lie
	// above the screen, and a huge shield after the sixteenth slot.
	const Case cases[] = {
	    {"forty", 40.0f, 0.0f, 20},  {"a billion", 1.0e9f, 0.0f, -1}, {"infinite", INFINITY, 0.0f, -1},
	    {"no number", NAN, 0.0f, 0}, {"negative", -8.0f, 1.0e9f, 16},
	};
	for (const Case& c : cases)
	{
		Screen.SelectedSlot = 0;
		Screen.Summaries[2] = Used();
		Screen.Summaries[2].maxHealth = c.MaxHealth;
		Screen.Summaries[2].health = c.MaxHealth;
		Screen.Summaries[2].shield = c.Shield;
		Screen.Summaries[2].secondary = NString(std::string(300, 'k').c_str());
		const std::vector<Queued> panel = Draw(2, 0.0f);
		const int icons = IconsAt(panel, -1.0f);
		if (c.Hearts >= 0)
		{
			EXPECT_EQ(icons, c.Hearts) << c.Name;
		}
		else
		{
			EXPECT_LT(icons, 200) << c.Name << ": the rows stop at the top of the screen";
		}
		if (c.MaxHealth == 40.0f)
		{
			EXPECT_EQ(IconsAt(panel, 184.0f), 8) << "first row at y 184";
			EXPECT_EQ(IconsAt(panel, 176.0f), 8);
			EXPECT_EQ(IconsAt(panel, 168.0f), 4) << "the third row";
		}
		for (const Queued& q : panel)
			EXPECT_FALSE(q.X == 216.0f && q.Y == 176.0f) << c.Name << ": a weapon name too long draws nothing";
	}
}

namespace
{

// The campaign list on the game's menu font (as the menus get it), with campaigns cooked into a
// temporary folder that is the only source: the packs' own campaigns stay out of the list.
class CampaignsOnTheMenuFont : public Panels
{
protected:
	void SetUp() override
	{
		Panels::SetUp();
		if (IsSkipped() || HasFatalFailure())
			return;
		Game->InstallMenuHooks();
		MenuFont = Game->GetDefaultMenuFont();
		ASSERT_NE(MenuFont, nullptr);
		NMenuMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Source.Path().c_str());
	}
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		if (Game != nullptr)
			Game->RemoveMenuHooks();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		// The packs again, for the tests after this one in the program.
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
		Panels::TearDown();
	}
	// A campaign file of that display name, with or without the entry data of its map.
	void Cook(const std::string& file, const std::string& name, bool entryData)
	{
		const std::string xml = "<Campaign Name=\"" + name + "\">" +
		                        (entryData ? "<Metadata><Entry MapName=\"City\"/></Metadata>" : "") +
		                        "<Maps/></Campaign>";
		NDefFile def;
		NDefFile::BuildFromXMLText(def, xml.data(), static_cast<int>(xml.size()));
		ASSERT_TRUE(def.SaveCooked(Source.File(file).c_str())) << file;
	}
	float Width(const std::string& text, float scale) const
	{
		float width = 0.0f, height = 0.0f;
		MenuFont->MeasureText_Legacy(text.data(), static_cast<int>(text.size()), width, height, scale, scale, 0.0f,
		                             0.0f, 1.0f, false);
		return width;
	}
	static std::string Label(const NGameMenu& menu, int index)
	{
		const NMenuButton* widget = menu.GetButton(index);
		return widget != nullptr && widget->Text.getString() != nullptr ? widget->Text.getString() : "";
	}

	testsupport::TempDir Source;
	NFont* MenuFont = nullptr;
};

} // namespace

// On the menu font at 0.8, "1. " is 44 units wide, "W" 24, "i" 16 and "." 12.
TEST_F(CampaignsOnTheMenuFont, WideEntriesAreDrawnSmallerAndTheMarkerIsNotMeasured)
{
	std::string limit(33, 'W');
	limit += "iiiii.";
	std::string wide(46, 'W');
	wide += ".";
	// A widget's scale is kept relative to the font's line height: the scale an entry asked for is its
	// scale over that of a widget asking for 1.
	NMenuButton unit;
	unit.SetFont(MenuFont);
	unit.SetScale(1.0f);
	struct Case
	{
		const char* Name;
		std::string Title;
		bool EntryData;
		float Width;
		float Scale;
	};
	const Case cases[] = {
	    {"at the limit", limit, true, 928.0f, 0.8f},
	    {"at the limit, marked", limit, false, 928.0f, 0.8f},
	    {"1160 wide", wide, true, 1160.0f, 0.64f},
	    {"1160 wide, marked", wide, false, 1160.0f, 0.64f},
	};
	for (const Case& c : cases)
	{
		NDefMgr::DestroyInstance();
		Cook("Wide.xdd", c.Title, c.EntryData);
		const std::string entry = "1. " + c.Title;
		ASSERT_FLOAT_EQ(Width(entry, 0.8f), c.Width) << c.Name << ": the fixture's premise";
		CampaignMenu menu;
		ASSERT_EQ(menu.Campaigns.Count, 1u) << c.Name;
		const NMenuButton* widget = menu.GetButton(PagedListMenu::FirstEntry);
		ASSERT_NE(widget, nullptr) << c.Name;
		EXPECT_EQ(widget->Font, MenuFont) << c.Name;
		EXPECT_FLOAT_EQ(widget->Scale / unit.Scale, c.Scale) << c.Name;
		const std::string marked = c.EntryData ? entry : entry + PagedListMenu::MissingEntryMarker;
		EXPECT_EQ(Label(menu, PagedListMenu::FirstEntry), marked) << c.Name;
		if (!c.EntryData)
		{
			EXPECT_GT(Width(marked, c.Scale), PagedListMenu::MaxEntryWidth) << c.Name << ": wider than the limit drawn";
		}
	}
}

TEST_F(CampaignsOnTheMenuFont, TheSeventhCampaignsInfoLineIsCentredOnTheSecondPage)
{
	for (int i = 1; i <= 7; ++i)
		Cook("C" + std::to_string(i) + ".xdd", "Campaign " + std::string(static_cast<size_t>(i), '*'), true);
	NMenuMgr::GetInstance();
	CampaignMenu menu;
	ASSERT_EQ(menu.Campaigns.Count, 7u);
	menu.Select(2);
	menu.Handle(EMenuMessage(MenuMsg_Accept), nullptr);
	ASSERT_EQ(menu.Page, 1);
	ASSERT_EQ(menu.Buttons.Count, static_cast<uint32_t>(PagedListMenu::FirstEntry + 1)) << "the seventh alone";
	const std::string seventh = menu.DisplayNames.Data[6].getString();
	EXPECT_EQ(Label(menu, PagedListMenu::FirstEntry), "7. " + seventh);

	// The page button selected: no info line; the entry selected: its name across the middle at 0.5.
	for (const bool entry : {false, true})
	{
		menu.Select(entry ? PagedListMenu::FirstEntry : 2);
		MenuFont->QueuedStrings.clear();
		MenuFont->FrameTextUsed = 0;
		menu.Handle(EMenuMessage(MenuMsg_Draw), nullptr);
		std::vector<const NFont::QueuedString*> lines;
		for (uint32_t i = 0; i < MenuFont->QueuedStrings.Count; ++i)
		{
			const NFont::QueuedString& q = MenuFont->QueuedStrings.Data[i];
			if (std::string(q.Text, static_cast<size_t>(q.Length)) == seventh)
				lines.push_back(&q);
		}
		if (!entry)
		{
			EXPECT_TRUE(lines.empty()) << "nothing drawn for a page button";
			continue;
		}
		ASSERT_FALSE(lines.empty()) << "the seventh campaign's name is drawn";
		const NFont::QueuedString& line = *lines.back();
		EXPECT_FLOAT_EQ(line.ScaleX, 0.5f);
		EXPECT_FLOAT_EQ(line.Y, 368.0f);
		EXPECT_FLOAT_EQ(line.X, 512.0f - 0.5f * Width(seventh, 0.5f) + NMenuMgr::GetInstance()->GetSlideOffset())
		    << "centred on x 512";
	}
}
