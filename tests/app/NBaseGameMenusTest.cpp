// The base game's side of the menu framework: its hooks pause the game while a menu is open, and the
// console's "uitest" opens the text-entry menu, whose slider row shows its hint in the header, which
// ignores Cancel and closes on Accept, with no backdrop meanwhile.
#include <string>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultTextEntryMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NTextEntryBackend.h"
#include "support/TestSupport.h"

namespace
{

class BaseGameMenusTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
		NLocMgr::GetInstance()->AddStringFile("Menus.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		Fixture.Game->InstallMenuHooks();
	}
	void TearDown() override
	{
		NMenuMgr::DestroyInstance();
		Fixture.Game->RemoveMenuHooks();
		NLocMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}
	// Updates a second apart, so every fade ends.
	void Settle()
	{
		for (int i = 0; i < 3; ++i, T += 1.0f)
			NMenuMgr::GetInstance()->Update(T);
	}
	std::string Header(NDefaultTextEntryMenu* menu) { return menu->HeaderLabel->Text.getString(); }

	apptest::GameFixture Fixture{1280, 720};
	float T = 1.0f;
};

} // namespace

TEST_F(BaseGameMenusTest, UITestOpensTheTextEntryMenu)
{
	NBaseGame* game = Fixture.Game;
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	ASSERT_FALSE(game->GamePaused());
	NUtilVector<char*> words;
	NBaseGame::CC_UITest(words, nullptr);
	EXPECT_TRUE(game->GamePaused()) << "a queued menu pauses the game already";
	Settle();
	NDefaultTextEntryMenu* menu = dynamic_cast<NDefaultTextEntryMenu*>(mgr->TopMenu());
	ASSERT_NE(menu, nullptr);
	EXPECT_FALSE(menu->bHasCancel);
	EXPECT_EQ(game->PauseCount, 1) << "the first open paused the game";
	EXPECT_EQ(Header(menu), "Test Menu");
	EXPECT_EQ(mgr->GetOpacityForBackdrop(false), 0.0f);

	// Up from Accept reaches the slider row, whose hint replaces the header.
	EXPECT_EQ(menu->SelectedIndex, 0);
	mgr->ProcessInput(0, -1, false, false, false);
	EXPECT_EQ(mgr->TopMenu()->GetButton(menu->SelectedIndex), (NMenuButton*)menu->ConfigSliderRow);
	EXPECT_EQ(Header(menu), "How loud the game's sound effects play,\nfrom silent to full.");
	// Its variable has no slider range: stepping leaves it.
	const ConfigVariable* fov = Fixture.Config->Access(gNullStr, NHashedString("FOV"));
	const float before = fov->Value.Float;
	mgr->ProcessInput(1, 0, false, false, false);
	mgr->ProcessInput(-1, 0, false, false, false);
	EXPECT_EQ(fov->Value.Float, before);

	// Cancel is ignored; down again to Accept, whose Accept closes the menu and the game runs again.
	mgr->ProcessInput(0, 0, false, true, false);
	Settle();
	EXPECT_EQ(mgr->TopMenu(), menu);
	mgr->ProcessInput(0, 1, false, false, false);
	EXPECT_EQ(menu->SelectedIndex, 0);
	mgr->ProcessInput(0, 0, true, false, false);
	Settle();
	EXPECT_TRUE(mgr->Empty());
	EXPECT_EQ(game->PauseCount, 0);
	EXPECT_FALSE(game->GamePaused());
}

TEST_F(BaseGameMenusTest, FactoriesGiveTheEngineMenus)
{
	NDefaultConfirmationMenu* question = Fixture.Game->GetConfirmationMenu(true);
	ASSERT_NE(question, nullptr);
	EXPECT_TRUE(question->bHasCancel);
	EXPECT_EQ(std::string(question->Buttons.Data[2]->Text.getString()), "Cancel");
	delete question;
	NDefaultTextEntryMenu* entry = Fixture.Game->GetTextEntryMenu(true);
	ASSERT_NE(entry, nullptr);
	EXPECT_TRUE(entry->bHasCancel);
	delete entry;
}

// While its menu hooks are in, the framework asks the game: its engine time, counted pause, console,
// menu space and stack of text receivers; once they are out, the framework's own answers.
TEST_F(BaseGameMenusTest, TheFrameworkAsksTheGameWhileItsHostIsInstalled)
{
	NBaseGame* game = Fixture.Game;
	game->EngineTime = 7.5f;
	game->SafeOffsetX = 3.0f;
	game->SafeOffsetY = 4.0f;
	game->CanvasUnitsPerPixelX = 0.5f;
	game->CanvasUnitsPerPixelY = 0.25f;
	EXPECT_EQ(NMenuHost::CallGetEngineTime(), 7.5f);
	NVec2 offset, scale;
	NMenuHost::CallGetMenuTransform(offset, scale);
	EXPECT_EQ(offset.x, 3.0f);
	EXPECT_EQ(offset.y, 4.0f);
	EXPECT_EQ(scale.x, 0.5f);
	EXPECT_EQ(scale.y, 0.25f);
	game->Console.bOpen = true;
	EXPECT_TRUE(NMenuHost::CallIsConsoleOpen());
	EXPECT_TRUE(NMenuHost::CallGamePaused()) << "the open console pauses the game";
	game->Console.bOpen = false;
	NMenuHost::CallPauseGame(true);
	EXPECT_EQ(game->PauseCount, 1);
	NMenuHost::CallPauseGame(false);
	EXPECT_EQ(game->PauseCount, 0);
	NTextEntryBackend field;
	const uint32_t receivers = game->TextInputReceivers.Count;
	NMenuHost::CallAddTextInput(&field);
	EXPECT_EQ(game->TextInputReceivers.Count, receivers + 1);
	NMenuHost::CallRemoveTextInput(&field);
	EXPECT_EQ(game->TextInputReceivers.Count, receivers);

	game->RemoveMenuHooks();
	EXPECT_EQ(NMenuHost::Installed(), nullptr);
	EXPECT_EQ(NMenuHost::CallGetEngineTime(), 0.0f) << "without a host";
	NMenuHost::CallGetMenuTransform(offset, scale);
	EXPECT_EQ(offset.x, 0.0f);
	EXPECT_EQ(scale.x, 1.0f);
	game->InstallMenuHooks();
}
