// The menu base: selection moves, the colour of each widget state, placement by pins, the mouse,
// the accept sound and cancel, and the underlay that encloses a menu's widgets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "MenuTestSupport.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuTextEntry.h"
#include "ui/NMenuUnderlay.h"

using menutest::RecordingMenu;
using menutest::SizedButton;

namespace
{

class GameMenuTest : public testing::Test
{
protected:
	// Puts the menu on the manager (selection 0) and lets its fade-in end.
	void Show(NGameMenu* menu)
	{
		NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
		NMenuMgr::GetInstance()->Update(1.0f);
		NMenuMgr::GetInstance()->Update(2.0f);
	}

	// Before the environment, whose end closes the menus that write to it.
	std::vector<std::string> Messages;
	menutest::MenuEnvironment Env;
};

// Six widgets: 0 at the top left; 1 and 2 on one row (their anchors 0.5 apart) to its right; 3 a
// label; 4 at the bottom of the selectable ones, under 0; 5 disabled below it.
RecordingMenu* SixWidgetMenu(std::vector<std::string>& log)
{
	RecordingMenu* menu = new RecordingMenu(log, "M");
	menu->AddButton(SizedButton(200, 200, 100, 40, "Top"));
	menu->AddButton(SizedButton(400, 300, 100, 40, "RowLeft"));
	menu->AddButton(SizedButton(624, 300.5f, 100, 40, "RowRight"));
	menu->AddButton(menutest::Sized(new NMenuLabel(), 512, 400, 100, 40));
	menu->AddButton(SizedButton(200, 500, 100, 40, "Bottom"));
	NMenuButton* disabled = SizedButton(200, 600, 100, 40, "Disabled");
	disabled->bEnabled = false;
	menu->AddButton(disabled);
	return menu;
}

// A point of the unit quad placed by a matrix as the shaders apply it (the point as a row, the
// translation in the last row).
NVec2 Transformed(const NMat4& m, float x, float y)
{
	return NVec2(x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]);
}

} // namespace

TEST_F(GameMenuTest, SelectionMovesByNearestWidgetAndWraps)
{
	struct Case
	{
		int from;
		EMoveDirection direction;
		int to;
		bool sound;
	};
	const Case cases[] = {
	    {0, Move_Down, 1, true},   // the nearer of the row
	    {1, Move_Down, 4, true},   // the row's other widget and the label are passed over
	    {1, Move_Up, 0, true},     //
	    {1, Move_Right, 2, true},  // same row: left and right reach it
	    {2, Move_Left, 1, true},   //
	    {1, Move_Left, 0, true},   // only x counts: 0 and 4 tie at 200, the first found wins
	    {0, Move_Left, 2, true},   // past the left end: the farthest to the right
	    {4, Move_Down, 0, true},   // past the lowest: the farthest behind
	    {0, Move_Up, 4, true},     // above the highest: the lowest
	    {0, Move_Next, 1, true},   // next by index
	    {2, Move_Next, 4, true},   // the label is not selectable
	    {4, Move_Next, 0, true},   // after the last selectable one: the first
	    {3, Move_Down, 4, true},   // from a label (selected by a link) the search still runs
	    {-1, Move_Down, -1, false} // nothing selected: nothing moves
	};
	RecordingMenu* menu = SixWidgetMenu(Messages);
	Show(menu);
	for (const Case& c : cases)
	{
		menu->SelectedIndex = c.from;
		const int plays = Env.SoundPlays();
		menu->MoveSelection(c.direction);
		EXPECT_EQ(menu->SelectedIndex, c.to) << "from " << c.from << " direction " << c.direction;
		EXPECT_EQ(Env.SoundPlays() - plays, c.sound ? 1 : 0) << "from " << c.from << " direction " << c.direction;
	}

	// The row's widgets never reach each other with up or down.
	menu->SelectedIndex = 1;
	menu->MoveSelection(Move_Down);
	EXPECT_NE(menu->SelectedIndex, 2);
	menu->SelectedIndex = 2;
	menu->MoveSelection(Move_Up);
	EXPECT_EQ(menu->SelectedIndex, 0);

	// A link is followed even to a widget that cannot be selected.
	menu->Buttons.Data[0]->Links[Move_Down] = 3;
	menu->SelectedIndex = 0;
	menu->MoveSelection(Move_Down);
	EXPECT_EQ(menu->SelectedIndex, 3);

	// Left and right belong to a horizontal widget.
	menu->Buttons.Data[1]->ClickKind = Click_Horizontal;
	menu->SelectedIndex = 1;
	menu->MoveSelection(Move_Right);
	EXPECT_EQ(menu->SelectedIndex, 1);
}

TEST_F(GameMenuTest, OneSelectableWidgetNeitherMovesNorSounds)
{
	RecordingMenu* menu = new RecordingMenu(Messages, "M");
	menu->AddButton(SizedButton(512, 300, 100, 40));
	menu->AddButton(menutest::Sized(new NMenuLabel(), 512, 400, 100, 40));
	Show(menu);
	for (EMoveDirection d : {Move_Up, Move_Down, Move_Left, Move_Right, Move_Next})
	{
		menu->MoveSelection(d);
		EXPECT_EQ(menu->SelectedIndex, 0);
	}
	EXPECT_EQ(Env.SoundPlays(), 0);

	// A menu without widgets stores a selection and calls nothing.
	RecordingMenu empty(Messages, "E");
	empty.Select(0);
	EXPECT_EQ(empty.SelectedIndex, 0);
	empty.MoveSelection(Move_Down);
	EXPECT_EQ(empty.SelectedIndex, 0);
}

TEST_F(GameMenuTest, WidgetsTakeTheColourOfTheirState)
{
	RecordingMenu menu(Messages, "M");
	NMenuTextEntry* entry = menutest::Sized(new NMenuTextEntry(), 512, 100, 200, 40);
	NMenuTextEntry* otherEntry = menutest::Sized(new NMenuTextEntry(), 512, 200, 200, 40);
	NMenuButton* button = SizedButton(512, 300, 100, 40);
	NMenuLabel* label = menutest::Sized(new NMenuLabel(), 512, 400, 100, 40);
	NMenuButton* disabled = SizedButton(512, 500, 100, 40);
	disabled->bEnabled = false;
	for (NMenuButton* w : std::vector<NMenuButton*>{entry, otherEntry, button, label, disabled})
		menu.AddButton(w);
	struct Case
	{
		const char* name;
		int selected, editing;
		NMenuButton* widget;
		NColor8 expected;
	};
	const Case cases[] = {
	    {"another is edited: entry", 0, 1, entry, COLOR_Unavailable},
	    {"another is edited: button", 2, 0, button, COLOR_Unavailable},
	    {"edited and selected", 0, 0, entry, COLOR_Editable_Selected_Editing},
	    {"edited, not selected", 2, 0, entry, COLOR_Editable_Unselected_Editing},
	    {"selected, not edited", 0, -1, entry, COLOR_Editable_Selected_NotEditing},
	    {"neither", 2, -1, entry, COLOR_Editable_Unselected_NotEditing},
	    {"selected button", 2, -1, button, COLOR_Selectable_Selected},
	    {"unselected button", 0, -1, button, COLOR_Selectable_Unselected},
	    {"label", 3, -1, label, COLOR_Static},
	    {"label while another is edited", 3, 0, label, COLOR_Static},
	    {"disabled button", 4, -1, disabled, COLOR_Unavailable},
	    {"an invalid selection counts as none", 99, -1, button, COLOR_Selectable_Unselected},
	};
	for (const Case& c : cases)
	{
		menu.SelectedIndex = c.selected;
		menu.EditingIndex = c.editing;
		EXPECT_EQ(menu.GetDrawColorForButton(c.widget), c.expected) << c.name;
	}
	menu.EditingIndex = -1;
}

TEST_F(GameMenuTest, PinsPlaceTheRectangleAndRoundDown)
{
	struct Case
	{
		int pin;
		float left, top;
	};
	const Case cases[] = {{Pin_Center, 90, 45},      {Pin_TopLeft, 100, 50},
	                      {Pin_Top, 90, 50},         {Pin_TopRight, 80, 50},
	                      {Pin_Left, 100, 45},       {Pin_Right, 80, 45},
	                      {Pin_BottomLeft, 100, 40}, {Pin_Bottom, 90, 40},
	                      {Pin_BottomRight, 80, 40}, {42, 90, 45}};
	for (const Case& c : cases)
	{
		NMenuButton button;
		button.Width = 20;
		button.Height = 10;
		button.SetLocation((EPinLocation)c.pin, 100.7f, 50.2f);
		EXPECT_EQ(button.Left, c.left) << "pin " << c.pin;
		EXPECT_EQ(button.Top, c.top) << "pin " << c.pin;
	}

	// Without a font a widget keeps its scale, whatever it is asked.
	NMenuButton button;
	button.SetScale(2.0f);
	EXPECT_EQ(button.Scale, 1.0f);
}

TEST_F(GameMenuTest, UnderlayPlacementAndShaderValues)
{
	NMenuUnderlay underlay;
	underlay.SetDimensions(200, 100);
	underlay.SetLocation(Pin_TopLeft, 100.5f, 40.9f);
	EXPECT_EQ(underlay.Left, 100.0f);
	EXPECT_EQ(underlay.Top, 40.0f);
	EXPECT_TRUE(underlay.IsInRegion(NVec2(300, 140))) << "edges included";
	EXPECT_FALSE(underlay.IsInRegion(NVec2(300.5f, 140)));
	hudtest::RecordingMapping aspect("AspectRatio"), corner("CornerScale"), texture("elemTex"), place("wvpMat");
	for (hudtest::RecordingMapping* m : {&aspect, &corner, &texture, &place})
		EXPECT_TRUE(underlay.SetParam(m, NHashedString("HUD"), nullptr)) << m->Name.getString();
	EXPECT_FLOAT_EQ(aspect.FloatValue, 2.0f);
	EXPECT_FLOAT_EQ(corner.FloatValue, 0.32f);
	EXPECT_EQ(texture.StringValue, NHashedString("MENU_UNDERLAY_TEXTURE"));
	// The unit quad's far corner lands on the panel's far corner.
	const NVec2 far = Transformed(place.MatrixValue, 1, 1);
	EXPECT_FLOAT_EQ(far.x, 300.0f);
	EXPECT_FLOAT_EQ(far.y, 140.0f);

	// A widget's background reaches a quarter of its size beyond each edge.
	NMenuButton button;
	button.Width = 100;
	button.Height = 40;
	button.SetLocation(Pin_TopLeft, 200, 100);
	hudtest::RecordingMapping background("wvpMat");
	EXPECT_TRUE(button.SetParam(&background, NHashedString("HUD"), nullptr));
	const NVec2 near = Transformed(background.MatrixValue, 0, 0);
	const NVec2 opposite = Transformed(background.MatrixValue, 1, 1);
	EXPECT_FLOAT_EQ(near.x, 175.0f);
	EXPECT_FLOAT_EQ(near.y, 90.0f);
	EXPECT_FLOAT_EQ(opposite.x, 325.0f);
	EXPECT_FLOAT_EQ(opposite.y, 150.0f);
}

TEST_F(GameMenuTest, EncompassingUnderlayCoversTheWidgetsWithMargins)
{
	RecordingMenu menu(Messages, "M");
	menu.AddButton(SizedButton(300, 200, 100, 40)); // 250..350, 180..220
	menu.AddButton(SizedButton(600, 400, 200, 60)); // 500..700, 370..430
	NMenuUnderlay* underlay = menu.AddEncompassingUnderlay(NVec2(80, 64));
	ASSERT_EQ(menu.Underlays.Count, 1u);
	EXPECT_EQ(underlay->Width, 450.0f + 160.0f);
	EXPECT_EQ(underlay->Height, 250.0f + 128.0f);
	EXPECT_EQ(underlay->Left, 250.0f - 80.0f);
	EXPECT_EQ(underlay->Top, 180.0f - 64.0f);

	// Over no widget: centred at 0 with the negative size the bounds' start values give.
	NMenuUnderlay* none = menu.AddEncompassingUnderlay(NUtilVector<NMenuButton*>(), NVec2(80, 64));
	EXPECT_EQ(none->AnchorX, 0.0f);
	EXPECT_EQ(none->Width, 160.0f - 20000.0f);
	EXPECT_EQ(none->Height, 128.0f - 20000.0f);
	menu.ClearUnderlays();
	EXPECT_EQ(menu.Underlays.Count, 0u);
}

TEST_F(GameMenuTest, MouseHoverSelectsAndClicksActByKind)
{
	RecordingMenu* menu = SixWidgetMenu(Messages);
	Show(menu);
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	Messages.clear();
	struct Case
	{
		const char* name;
		NVec2 at;
		bool clicked;
		int selected;
		std::vector<std::string> messages;
	};
	menu->Buttons.Data[4]->ClickKind = Click_Horizontal;
	menu->Buttons.Data[2]->ClickKind = Click_Vertical;
	const Case cases[] = {
	    {"hover over a button", NVec2(200, 200), false, 0, {"M:Mouse"}},
	    {"hover over the label changes nothing", NVec2(512, 400), false, 0, {"M:Mouse"}},
	    {"hover over a disabled button", NVec2(200, 600), false, 0, {"M:Mouse"}},
	    {"click on an accepting button", NVec2(400, 300), true, 1, {"M:Mouse", "M:Accept"}},
	    {"click on a horizontal widget's left half", NVec2(170, 500), true, 4, {"M:Mouse", "M:NavLeft"}},
	    {"and on its right half", NVec2(200, 500), true, 4, {"M:Mouse", "M:NavRight"}},
	    // A vertical widget's halves step up and down (here the selection, from the widget clicked).
	    {"upper half of a vertical widget", NVec2(624, 285), true, 0, {"M:Mouse", "M:NavUp"}},
	    {"lower half", NVec2(624, 301), true, 4, {"M:Mouse", "M:NavDown"}},
	};
	for (const Case& c : cases)
	{
		Messages.clear();
		mgr->ProcessMouseInput(c.at, NVec2(1, 0), c.clicked, false, false);
		EXPECT_EQ(menu->SelectedIndex, c.selected) << c.name;
		EXPECT_EQ(Messages, c.messages) << c.name;
	}
}

TEST_F(GameMenuTest, AcceptSoundSkipsAndCancelLock)
{
	RecordingMenu* menu = SixWidgetMenu(Messages);
	Show(menu);
	menu->SoundsToSkip = 2;
	for (int i = 0; i < 3; ++i)
		menu->Handle(MenuMsg_Accept, nullptr);
	EXPECT_EQ(Env.SoundPlays(), 1) << "two Accepts skipped their sound, the third played";

	NMenuMgr* mgr = NMenuMgr::GetInstance();
	menu->bCancelLocked = true;
	menu->Handle(MenuMsg_Cancel, nullptr);
	EXPECT_EQ(mgr->Queue.Count, 0u) << "a locked menu stays open";
	menu->bCancelLocked = false;
	menu->Handle(MenuMsg_Cancel, nullptr);
	ASSERT_EQ(mgr->Queue.Count, 1u);
	EXPECT_EQ(mgr->Queue.Data[0].Kind, (int32_t)NMenuMgr::Request_Close);
	EXPECT_EQ(mgr->Navigation, MenuNav_Back);
}

TEST_F(GameMenuTest, TextEntryTakesTheMessagesWhileEdited)
{
	RecordingMenu* menu = new RecordingMenu(Messages, "M");
	NMenuTextEntry* entry = menutest::Sized(new NMenuTextEntry(), 512, 300, 200, 40);
	entry->SetText(NString("abc"));
	menu->AddButton(entry);
	menu->AddButton(SizedButton(512, 400, 100, 40));
	Show(menu);
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	Messages.clear();
	mgr->ProcessInput(0, 0, true, false, false);
	EXPECT_EQ(menu->EditingIndex, 0);
	EXPECT_TRUE(entry->bEditing);
	EXPECT_EQ(menu->GetCurrentInputHandler(), entry);
	EXPECT_EQ(menu->GetDrawColorForButton(menu->Buttons.Data[1]), COLOR_Unavailable);
	EXPECT_EQ(Env.SoundPlays(), 1);

	// Navigation goes to the field, which ignores it; the draw goes on to the menu.
	Messages.clear();
	mgr->ProcessInput(0, 1, false, false, false);
	EXPECT_EQ(menu->SelectedIndex, 0);
	EXPECT_TRUE(Messages.empty()) << "the menu heard nothing of the navigation";
	mgr->Update(3.0f);
	EXPECT_EQ(menu->Draws > 0, true);

	// Cancel restores the committed text and ends the edit with the sound.
	entry->Text = NString("abcdef");
	mgr->ProcessInput(0, 0, false, true, false);
	EXPECT_EQ(std::string(entry->Text.getString()), "abc");
	EXPECT_EQ(menu->EditingIndex, -1);
	EXPECT_FALSE(entry->bEditing);
	EXPECT_EQ(Messages.back(), "M:EndEdit");
	EXPECT_EQ(Env.SoundPlays(), 2);
	EXPECT_EQ(mgr->Queue.Count, 0u) << "the Cancel ended the edit, not the menu";

	// Accept commits.
	mgr->ProcessInput(0, 0, true, false, false);
	entry->Text = NString("xyz");
	mgr->ProcessInput(0, 0, true, false, false);
	EXPECT_EQ(std::string(entry->CommittedText.getString()), "xyz");
	EXPECT_EQ(std::string(entry->Backend.GetText().getString()), "xyz");

	// An empty entry shows its hint unless edited.
	entry->SetText(NString(""));
	entry->SetHintText(NString("hint"));
	EXPECT_EQ(std::string(entry->GetDisplayText().getString()), "hint");
	entry->SetEditing(true);
	EXPECT_EQ(entry->GetDisplayText().GetLength(), 0);
	entry->SetEditing(false);
}

TEST_F(GameMenuTest, OmniButtonAnswersAClickAnywhere)
{
	RecordingMenu* menu = new RecordingMenu(Messages, "M");
	menu->AddButton(new NOmniButton());
	Show(menu);
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	for (NVec2 at : {NVec2(0, 0), NVec2(1023, 767), NVec2(-200, 900)})
	{
		Messages.clear();
		mgr->ProcessMouseInput(at, NVec2(0, 0), true, false, false);
		EXPECT_EQ(Messages, (std::vector<std::string>{"M:Mouse", "M:Accept"})) << at.x << ", " << at.y;
	}
	NOmniButton omni;
	EXPECT_FALSE(omni.WantsBackground());
	EXPECT_EQ(omni.Width, 10000.0f);
}
