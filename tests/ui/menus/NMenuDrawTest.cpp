// The menu framework in the HUD tests' GL window with the built "Engine.npk": the shared quad
// templates, the backdrop the manager owns, the widgets' sizes with the menu font, and the
// text-entry menu drawn in a 1024 x 768 frame, where its underlay and its buttons' backgrounds show.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "MenuTestSupport.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuQuad.h"
#include "ui/NMenuTextEntry.h"
#include "ui/NMenuUnderlay.h"

using hudtest::Picture;

namespace
{

// Checks the menu widgets against a real renderer and font, by their measured sizes, by pixels
// read back from a drawn frame, and by the strings queued on the font. The fixture makes these
// render groups and the font first and the menu environment last, and takes the environment down
// first, because the manager and its menus use both. Draw updates the manager, which queues the
// top menu's text, then renders the groups in the order listed here, with the text last.
const char* const Groups[] = {"__Vorn_Menu_Backdrop_Group", "__Vorn_Menu_Underlay_Group",
                              "__Vorn_Default_Title_Screen_Group", "__MenuTestText"};

// Owned by the fixture, which makes it in SetUp and deletes it in TearDown. Being global, it can
// be used by a lambda without a capture.
NDefaultFont* gFont = nullptr;

class MenuDrawTest : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		// A 1024 x 768 render whose menu frame is the whole screen: one menu unit per pixel.
		View.Width = 1024;
		View.Height = 768;
		// The reciprocals of half the render size, 1024 / 2 = 512 and 768 / 2 = 384; they must
		// change together with Width and Height.
		View.InvHalfWidth = 1.0f / 512.0f;
		View.InvHalfHeight = 1.0f / 384.0f;
		View.XOffset = 0.0f;
		View.YOffset = 0.0f;
		for (const char* name : Groups)
			hudtest::Renderer()->CreateRenderGroup(NHashedString(name));
		gFont = new NDefaultFont(EEnforcement_None);
		gFont->Material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>();
		hudtest::Renderer()->GetRenderGroup(NHashedString("__MenuTestText"))->AddRenderable(gFont);
		NLocMgr::GetInstance()->AddStringFile("Menus.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		NConfigFile::GetInstance()->RegisterConfigVariable(gNullStr, NHashedString("FOV"), 70.0f, nullptr);
		Env = std::make_unique<menutest::MenuEnvironment>();
		// Set before any test builds a menu, since widgets are sized with the font the host
		// answers.
		Env->Host.Font = gFont;
	}
	void TearDown() override
	{
		// Goes first, while the groups and the font still exist for the menus that close with it.
		Env.reset();
		// Without a renderer gFont can still be null, and reading its Material below would crash.
		if (hudtest::Renderer() == nullptr)
			return;
		for (const char* name : Groups)
			hudtest::Renderer()->DestroyRenderGroup(NHashedString(name));
		// The material is reached through the font, so it has to go before the font does.
		delete gFont->Material;
		delete gFont;
		gFont = nullptr;
		NLocMgr::DestroyInstance();
		NConfigFile::DestroyInstance();
	}
	// The time is passed by reference so that the caller carries on from it: starting at 1, the
	// updates run at 1, 2 and 3 and leave 4 for a following Draw.
	void Settle(float& t)
	{
		for (int i = 0; i < 3; ++i, t += 1.0f)
			NMenuMgr::GetInstance()->Update(t);
	}
	// Queues the top menu's text, then draws every menu group.
	Picture Draw(float t)
	{
		NMenuMgr::GetInstance()->Update(t);
		std::vector<NRenderGroup*> groups;
		for (const char* name : Groups)
			groups.push_back(hudtest::Renderer()->GetRenderGroup(NHashedString(name)));
		Picture picture = hudtest::DrawGroups(groups, 1024, 768, NColor8(40, 90, 40, 255));
		// Emptied by hand, or the next picture would start with this frame's strings still queued.
		gFont->QueuedStrings.clear();
		gFont->FrameTextUsed = 0;
		return picture;
	}

	hudtest::TestView View;
	std::unique_ptr<menutest::MenuEnvironment> Env;
};

// One step in red, green or blue is enough to differ; alpha is not compared.
bool Differs(NColor8 a, NColor8 b)
{
	return a.r != b.r || a.g != b.g || a.b != b.b;
}

} // namespace

TEST_F(MenuDrawTest, TemplatesLiveWithTheirLastOwner)
{
	// The exact counts below hold only if no widget is alive at the start, so one left over from
	// elsewhere fails here first.
	ASSERT_EQ(NMenuButton::BackgroundMeshTemplate, nullptr);
	NMenuButton* first = new NMenuButton();
	NMenuQuad* quad = NMenuButton::BackgroundMeshTemplate;
	ASSERT_NE(quad, nullptr);
	EXPECT_NE(quad->Material, nullptr);
	ASSERT_NE(first->Background, nullptr);
	EXPECT_FALSE(first->Background->bVisible) << "hidden until its menu shows it";
	NMenuButton* second = new NMenuButton();
	EXPECT_EQ(NMenuButton::BackgroundMeshTemplate, quad) << "one quad for every widget";
	EXPECT_EQ(quad->InstanceCount, 2);
	delete first;
	delete second;
	EXPECT_EQ(NMenuButton::BackgroundMeshTemplate, nullptr) << "the last widget released the quad";
	EXPECT_EQ(NMenuButton::BackgroundMeshRefCt, 0);
	NMenuButton again;
	EXPECT_NE(NMenuButton::BackgroundMeshTemplate, nullptr) << "a new widget builds a new one";

	{
		// The block ends the underlay before the last check. The button above is still alive then,
		// so the check also shows that the two templates have separate owners.
		NMenuUnderlay underlay;
		EXPECT_NE(NMenuUnderlay::MeshTemplate, nullptr);
		EXPECT_NE(underlay.Instance, nullptr);
	}
	EXPECT_EQ(NMenuUnderlay::MeshTemplate, nullptr);
}

TEST_F(MenuDrawTest, BackdropShowsWhileMenusAreOpen)
{
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	ASSERT_NE(mgr->Backdrop, nullptr) << "made with the manager, as a renderer exists";
	EXPECT_FALSE(mgr->Backdrop->bVisible);
	// The menu writes to this log even from its destructor, so it is closed within the test and
	// not left to TearDown, when the log would be gone.
	std::vector<std::string> log;
	float t = 1.0f;
	mgr->OpenMenu(new menutest::RecordingMenu(log, "A"), MenuNav_Forward);
	Settle(t);
	EXPECT_TRUE(mgr->Backdrop->bVisible);
	mgr->CloseMenu(MenuNav_Back);
	Settle(t);
	EXPECT_FALSE(mgr->Backdrop->bVisible);
	EXPECT_EQ(menutest::MenuEnvironment::PauseCalls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(MenuDrawTest, WidgetsMeasureWithTheMenuFont)
{
	// Never opened on the manager: the sizes come from building the menu and setting its text
	// alone.
	NDefaultConfirmationMenu menu(true);
	menu.SetConfirmationText(NString("Sure?"));
	// The font's line is 8 pixels: scale 1 gives 56-unit text, 0.75 gives 42.
	EXPECT_FLOAT_EQ(menu.Buttons.Data[0]->Scale, 7.0f);
	EXPECT_FLOAT_EQ(menu.Buttons.Data[0]->Height, 56.0f);
	// 0.75 x 7 = 5.25 glyph scale, and 5.25 x 8 pixels of line = 42 units.
	EXPECT_FLOAT_EQ(menu.QuestionLabel->Scale, 5.25f);
	EXPECT_FLOAT_EQ(menu.QuestionLabel->Height, 42.0f);
	EXPECT_EQ(std::string(menu.Buttons.Data[0]->Text.getString()), "Yes");
	EXPECT_EQ(std::string(menu.Buttons.Data[2]->Text.getString()), "Cancel");
	EXPECT_EQ(menu.QuestionLabel->Top + menu.QuestionLabel->Height, 356.0f) << "the question stands on its bottom";
	EXPECT_GT(menu.Buttons.Data[0]->Width, 0.0f);

	// A font whose glyph file gave no line height leaves the scale as it was.
	const int32_t lineHeight = gFont->HeaderWords[0];
	// Zero only around the one SetScale call, because the entry menu below measures with the same
	// font. With the line height in place a scale of 2 would have given 14.
	gFont->HeaderWords[0] = 0;
	menu.QuestionLabel->SetScale(2.0f);
	gFont->HeaderWords[0] = lineHeight;
	EXPECT_FLOAT_EQ(menu.QuestionLabel->Scale, 5.25f);

	// A text wider than the frame shrinks the entry's scale, and a shorter text keeps the smaller scale.
	NDefaultTextEntryMenu entryMenu(false);
	NMenuTextEntry* entry = entryMenu.EntryField;
	// The sample text has 70 characters; a buffer of 200 keeps it from being cut before it is
	// measured.
	entry->Backend.SetBufferSize(200);
	const float scale = entry->Scale;
	entry->SetText(NString("a text long enough to be wider than the whole menu frame at this scale"));
	EXPECT_LT(entry->Scale, scale);
	// The hundredth of a unit allows for rounding in the scaled width.
	EXPECT_LE(entry->Width, 1024.0f + 0.01f);
	const float shrunk = entry->Scale;
	entry->SetText(NString("short"));
	EXPECT_EQ(entry->Scale, shrunk);
}

TEST_F(MenuDrawTest, TextEntryMenuShowsItsUnderlayAndButtonBackgrounds)
{
	NDefaultTextEntryMenu* menu = new NDefaultTextEntryMenu(false);
	menu->SetHeaderText(NString("Test Menu"));
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	float t = 1.0f;
	mgr->OpenMenu(menu, MenuNav_Forward);
	Settle(t);
	ASSERT_EQ(menu->Underlays.Count, 1u);
	NMenuUnderlay* underlay = menu->Underlays.Data[0];
	ASSERT_NE(underlay->Instance, nullptr);
	EXPECT_TRUE(underlay->Instance->bVisible);
	const Picture picture = Draw(t);

	// Four pixels inside each edge of the underlay against four outside.
	const int left = (int)underlay->Left, top = (int)underlay->Top;
	const int right = (int)(underlay->Left + underlay->Width), bottom = (int)(underlay->Top + underlay->Height);
	const int midX = (left + right) / 2, midY = (top + bottom) / 2;
	ASSERT_GE(left - 4, 0) << "the panel lies inside the frame";
	ASSERT_GE(top - 4, 0);
	ASSERT_LT(right + 4, 1024);
	ASSERT_LT(bottom + 4, 768);
	struct Edge
	{
		const char* name;
		int insideX, insideY, outsideX, outsideY;
	};
	// Right and bottom are one past the last pixel, so the inside samples there use 5 where left
	// and top use 4. With right = 600 the last pixel is 599, and 595 lies four further in.
	for (const Edge& e :
	     {Edge{"left", left + 4, midY, left - 4, midY}, Edge{"right", right - 5, midY, right + 4, midY},
	      Edge{"top", midX, top + 4, midX, top - 4}, Edge{"bottom", midX, bottom - 5, midX, bottom + 4}})
	{
		const NColor8 in = picture.At(e.insideX, e.insideY), out = picture.At(e.outsideX, e.outsideY);
		EXPECT_TRUE(Differs(in, out)) << e.name << " edge: inside (" << (int)in.r << "," << (int)in.g << ","
		                              << (int)in.b << ") outside (" << (int)out.r << "," << (int)out.g << ","
		                              << (int)out.b << ")";
	}
	EXPECT_EQ(picture.At(4, 4), NColor8(40, 90, 40, 255)) << "nothing outside the menu: no backdrop under it";

	// The Accept button's background reaches a quarter of its size beyond it on each side, sideways at
	// most the band's largest overhang.
	NMenuButton* accept = menu->Buttons.Data[0];
	ASSERT_NE(accept->Background, nullptr);
	EXPECT_TRUE(accept->Background->bVisible);
	// A button 100 units wide asks for 25 on each side; a wide one is held to the limit, and
	// without the same limit here the samples would miss the band's edge.
	const float sideways = std::min(0.25f * accept->Width, NMenuButton::MaxBackgroundOverhang);
	const int bgLeft = (int)(accept->Left - sideways);
	const int bgY = (int)(accept->Top + accept->Height * 0.5f);
	// Keeps the outer sample inside the picture before it is read.
	ASSERT_GE(bgLeft - 4, 0);
	const NColor8 in = picture.At(bgLeft + 4, bgY), out = picture.At(bgLeft - 4, bgY);
	EXPECT_TRUE(Differs(in, out)) << "inside (" << (int)in.r << "," << (int)in.g << "," << (int)in.b << ") outside ("
	                              << (int)out.r << "," << (int)out.g << "," << (int)out.b << ")";

	// The slider row's hint replaces the header once the row is selected.
	EXPECT_EQ(std::string(menu->HeaderLabel->Text.getString()), "Test Menu");
	// Without a Cancel button the slider row is widget 5. The words expected come from the
	// "Menus.txt" loaded in SetUp.
	menu->Select(5);
	EXPECT_EQ(std::string(menu->HeaderLabel->Text.getString()),
	          "How loud the game's sound effects play,\nfrom silent to full.");
}

TEST_F(MenuDrawTest, TextEntryDrawsBracketsTextAndABlinkingCursor)
{
	NMenuTextEntry entry;
	entry.SetFont(gFont);
	entry.SetScale(1.0f);
	entry.SetText(NString("ab"));
	entry.SetLocation(Pin_Center, 512, 300);
	entry.SetEditing(true);
	const auto width = [](const char* text)
	{
		float w = 0.0f, h = 0.0f;
		// Scale 1 on a line of 8 pixels is a glyph scale of 56 / 8 = 7, so these widths match the
		// ones the entry works out for itself.
		gFont->MeasureText_Legacy(text, (int)std::string(text).size(), w, h, 7.0f, 7.0f, 0.0f, 0.0f, 1.0f, false);
		return w;
	};
	// The cursor's width is counted in full whether or not it is showing, so blinking does not
	// resize the entry.
	EXPECT_FLOAT_EQ(entry.Width, width("[ ") + width(" ]") + width("_") + width("ab"));
	struct Case
	{
		float sinceChange;
		const char* cursor;
	};
	// cos(8 t) > 0: shown for the first 0.196 s, hidden to 0.589 s, the period 0.785 s.
	for (const Case& c :
	     {Case{0.1f, "_"}, Case{0.19f, "_"}, Case{0.2f, " "}, Case{0.4f, " "}, Case{0.6f, "_"}, Case{0.885f, "_"}})
	{
		// Moves the start of the blink back instead of waiting. For 0.1 s, cos(0.8) is about 0.70
		// and the cursor shows; for 0.2 s, cos(1.6) is just below 0 and it is hidden; 0.885 s is
		// 0.1 s one period later.
		entry.Backend.BlinkOffset = entry.Backend.GetCursorBlinkBase() - c.sinceChange;
		entry.Draw(COLOR_Static, NColor8(255, 255, 255, 255), false);
		std::vector<std::string> pieces;
		// Each piece is queued as a pair, its shadow and then the text itself, so the odd entries
		// 1, 3, 5 and 7 are the four texts.
		for (uint32_t i = 1; i < gFont->QueuedStrings.Count; i += 2)
		{
			const NFont::QueuedString& q = gFont->QueuedStrings.Data[i];
			pieces.emplace_back(q.Text, (size_t)q.Length);
		}
		EXPECT_EQ(pieces, (std::vector<std::string>{"[ ", "ab", c.cursor, " ]"})) << "at " << c.sinceChange << " s";
		ASSERT_EQ(gFont->QueuedStrings.Count, 8u) << "each piece with its shadow";
		// The closing bracket is placed after the width of "_" even in the cases that draw a
		// space, so it stays still while the cursor blinks.
		EXPECT_FLOAT_EQ(gFont->QueuedStrings.Data[7].X, entry.Left + width("[ ") + width("_") + width("ab"));
		EXPECT_FLOAT_EQ(gFont->QueuedStrings.Data[5].X, entry.Left + width("[ ") + width("ab")) << "after the text";
		// Starts the next case from an empty queue, as it again expects exactly eight strings.
		gFont->QueuedStrings.clear();
		gFont->FrameTextUsed = 0;
	}
	entry.SetEditing(false);
}
