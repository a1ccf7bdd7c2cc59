// The engine's front end and settings pages in the HUD tests' GL window with the built "Engine.npk"
// and the engine's menu font: real widget sizes and the underlays around them, the sliders (which
// need a measured bar to stand for a value), and the title and calibration pictures, shown exactly
// while their menu is on top.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "HUDTestSupport.h"
#include "SettingsMenusTestSupport.h"
#include "data/NConfigFile.h"
#include "render/NGlyphSetMgr.h"
#include "render/NMesh.h"
#include "render/NRenderer.h"
#include "ui/NDefaultAccessibilityMenu.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMessageBoxMenu.h"
#include "ui/NDefaultAudioMenu.h"
#include "ui/NDefaultBrightnessMenu.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultGlyphSets.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDefaultOptionsMenu.h"
#include "ui/NDefaultTitleScreenMaterial.h"
#include "ui/NDefaultTitleScreenMenu.h"
#include "ui/NDefaultVideoMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuUnderlay.h"

namespace
{

// SetUp creates these render groups and TearDown destroys them from the same list, so a group
// added here is both made and released.
const char* const Groups[] = {"__Vorn_Menu_Backdrop_Group", "__Vorn_Menu_Underlay_Group",
                              "__Vorn_Default_Title_Screen_Group"};

// Holds the font and the "ui" glyph set that give menu widgets their real sizes. Both are raw
// pointers allocated in SetUp and freed in TearDown.
class SettingsMenusGLTest : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		for (const char* name : Groups)
			hudtest::Renderer()->CreateRenderGroup(NHashedString(name));
		Font = new NDefaultFont(EEnforcement_None);
		Font->Material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>();
		// The font reaches the game before a test builds its first page, since the tests read
		// widget sizes straight after a page is made.
		F.Game().MenuFont = Font;
		// The sliders' bars are images of the "ui" glyph set, measured through the font.
		UIGlyphs = new NUIGlyphs(EEnforcement_None);
		UIGlyphs->Material = NHUDMaterialFactory::BuildHUDMaterial<NUIGlyphsMaterial_Menu>();
		// The set is registered under the same two names that the font's variant table gets on the
		// next line, so the names must be changed together.
		NGlyphSetMgr::GetInstance()->AddGlyphSet(UIGlyphs, NHashedString("ui"), NHashedString("ui_menu"));
		Font->GlyphSetVariants.insert(NHashedString("ui_menu"), NHashedString("ui"));
	}
	void TearDown() override
	{
		// The order matters: the menus go while the font and glyph set still exist, then the game
		// and the glyph manager drop their pointers, and the objects are deleted after that, so
		// neither keeps a pointer to freed memory.
		NMenuMgr::DestroyInstance();
		F.Game().MenuFont = nullptr;
		NGlyphSetMgr::GetInstance()->Clear();
		if (UIGlyphs != nullptr)
		{
			// The material is reached through its owner, so it has to be deleted before the owner
			// is.
			delete UIGlyphs->Material;
			delete UIGlyphs;
		}
		if (Font != nullptr)
		{
			delete Font->Material;
			delete Font;
		}
		// GoogleTest runs TearDown even when SetUp ended early, hence the null checks here and on
		// the font and glyph set.
		if (hudtest::Renderer() != nullptr)
			for (const char* name : Groups)
				hudtest::Renderer()->DestroyRenderGroup(NHashedString(name));
	}
	NMenuMgr* Mgr() { return NMenuMgr::GetInstance(); }
	// Needs an open menu and a valid index. On the slider pages a row takes three indices, name,
	// value and slider, so the value text of slider n is at n - 1.
	std::string TopText(int index) { return Mgr()->TopMenu()->GetButton(index)->Text.getString(); }
	// Reads the stored setting, not the widget, so a test can tell a value that is merely
	// displayed from one that was written.
	float Float(const char* section, const char* name)
	{
		return NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString(section), NHashedString(name));
	}

	// A member outlives the body of TearDown, which is why TearDown can still use F.Game().
	settingstest::MenusFixture F{true};
	NDefaultFont* Font = nullptr;
	NUIGlyphs* UIGlyphs = nullptr;
};

} // namespace

TEST_F(SettingsMenusGLTest, MeasuredWidgetsSitInTheirUnderlays)
{
	// A page that is never opened stays with the test, which deletes it; a page passed to F.Open
	// is left to the menu manager.
	NGameMenu* options = F.Game().GetOptionsMenu();
	for (uint32_t i = 0; i < options->Buttons.Count; ++i)
	{
		const NMenuButton* b = options->Buttons.Data[i];
		EXPECT_GT(b->Width, 0.0f) << i;
		EXPECT_NEAR(b->Height, 56.0f, 8.0f) << i << ": scale 1 is 56-unit text";
		// 512 is the middle of the 1024-unit canvas; the measured rectangle must be centred on the
		// anchor in both directions.
		EXPECT_NEAR(b->Left + b->Width / 2.0f, 512.0f, 1.0f) << i;
		EXPECT_NEAR(b->Top + b->Height / 2.0f, b->AnchorY, 1.0f) << i;
	}
	const NMenuUnderlay* frame = options->Underlays.Data[0];
	// The frame reaches 64 units past the first and the last of the seven buttons. With rows at
	// 216 and 552 and text 56 high, it runs from 188 - 64 = 124 to 580 + 64 = 644.
	EXPECT_NEAR(frame->Top, options->Buttons.Data[0]->Top - 64.0f, 1.0f);
	EXPECT_NEAR(frame->Top + frame->Height, options->Buttons.Data[6]->Top + options->Buttons.Data[6]->Height + 64.0f,
	            1.0f);
	delete options;

	// With no display mode listed, the video page falls back to the configured size as its single
	// entry.
	F.Game().ScreenResolutions.clear();
	NGameMenu* video = F.Game().GetVideoMenu();
	EXPECT_GE(video->Underlays.Data[0]->Width, 960.0f);
	delete video;

	// The audio panel is centred on the screen, at least 960 wide, and holds its rows' labels.
	NGameMenu* audio = F.Game().GetAudioMenu();
	const NMenuUnderlay* panel = audio->Underlays.Data[0];
	EXPECT_EQ(panel->AnchorX, 512.0f);
	EXPECT_GE(panel->Width, 960.0f);
	for (uint32_t i = 0; i < audio->Buttons.Count; ++i)
	{
		const NMenuButton* b = audio->Buttons.Data[i];
		EXPECT_GE(b->Left, panel->Left) << i;
		EXPECT_LE(b->Left + b->Width, panel->Left + panel->Width) << i;
	}
	delete audio;

	// The calibration panel frames the picture: 0.4 x 768 x ratio + 160 wide.
	NDefaultAccessibilityMenu* access = static_cast<NDefaultAccessibilityMenu*>(F.Game().GetAccessibilityMenu());
	ASSERT_NE(access->Calibration.Mesh, nullptr);
	const float ratio = access->Calibration.GetImageRatio();
	EXPECT_GT(ratio, 0.0f) << "the calibration picture loaded";
	const NMenuUnderlay* calibration = access->Underlays.Data[1];
	// 307.2 is 0.4 x 768, the picture's height, and the ratio turns it into a width. A ratio of 2
	// would give 614.4 + 160 = 774.4, and a ratio of 0 leaves the bare 160 that the windowless
	// test expects.
	EXPECT_NEAR(calibration->Width, 307.2f * ratio + 160.0f, 1e-3f);
	EXPECT_NEAR(calibration->Height, 435.2f, 1e-3f);
	// Centred at 249.6 with a height of 435.2, the panel spans y 32 to 467.2, which ends above the
	// first settings row at 498.8.
	EXPECT_NEAR(calibration->AnchorY, 249.6f, 1e-3f);
	delete access;
}

TEST_F(SettingsMenusGLTest, QuestionsAndMessagesWrapInsideTheCanvas)
{
	// A question longer than the screen is broken at blanks into lines no wider than the wrap width,
	// and its box stays inside the 1024-unit canvas; a short one stays on one line as given.
	const std::string longText = "Return to the title screen? Every record of the run in progress since the last "
	                             "save is lost, and the run counts as abandoned in the records of this save.";
	struct Case
	{
		const char* Name;
		std::string Text;
		bool bWrapped;
	} cases[] = {{"short", "Leave the game?", false}, {"long", longText, true}};
	for (const Case& c : cases)
	{
		// These menus can live on the stack because they are never handed to the menu manager.
		NDefaultConfirmationMenu question(true);
		question.SetConfirmationText(NString(c.Text.c_str()));
		const NMenuButton* label = question.QuestionLabel;
		const std::string shown = label->Text.getString();
		EXPECT_EQ(shown.find('\n') != std::string::npos, c.bWrapped) << c.Name << ": " << shown;
		// Turning the breaks back into blanks must give the original text, so a lost character, a
		// doubled break or a split word would show as a difference.
		std::string joined = shown;
		for (char& ch : joined)
			ch = ch == '\n' ? ' ' : ch;
		EXPECT_EQ(joined, c.Text) << c.Name << ": only blanks become line breaks";
		EXPECT_LE(label->Width, NDefaultConfirmationMenu::QuestionWrapWidth) << c.Name;
		// The label's limit alone is not enough, since the box around it is wider; its own edges
		// are checked against the canvas.
		const NMenuUnderlay* box = question.Underlays.Data[0];
		EXPECT_GE(box->Left, 0.0f) << c.Name;
		EXPECT_LE(box->Left + box->Width, 1024.0f) << c.Name;
		EXPECT_GE(box->Top, 0.0f) << c.Name;

		// The message box is held to the question's wrap width, so the two menus have to keep
		// sharing that limit.
		NDefaultMessageBoxMenu message;
		message.SetConfirmationText(NString(c.Text.c_str()));
		EXPECT_LE(message.MessageLabel->Width, NDefaultConfirmationMenu::QuestionWrapWidth) << c.Name;
		EXPECT_LE(message.Underlays.Data[0]->Left + message.Underlays.Data[0]->Width, 1024.0f) << c.Name;
	}
}

TEST_F(SettingsMenusGLTest, AccessibilityWidgetsDoNotOverlap)
{
	NDefaultAccessibilityMenu* access = static_cast<NDefaultAccessibilityMenu*>(F.Game().GetAccessibilityMenu());
	// Starting j at i + 1 compares each pair once and never a widget with itself.
	for (uint32_t i = 0; i < access->Buttons.Count; ++i)
		for (uint32_t j = i + 1; j < access->Buttons.Count; ++j)
		{
			const NMenuButton* a = access->Buttons.Data[i];
			const NMenuButton* b = access->Buttons.Data[j];
			// Two rectangles are apart when one ends before the other begins on at least one axis.
			// Touching edges count as apart because of the <=.
			const bool apart = a->Left + a->Width <= b->Left || b->Left + b->Width <= a->Left ||
			                   a->Top + a->Height <= b->Top || b->Top + b->Height <= a->Top;
			EXPECT_TRUE(apart) << "widgets " << i << " ('" << a->Text.getString() << "') and " << j << " ('"
			                   << b->Text.getString() << "') overlap";
		}
	delete access;
}

TEST_F(SettingsMenusGLTest, BrightnessSliderStepsByFiveHundredths)
{
	// The start value is stored before the page is built, so the result does not depend on what
	// the configuration held.
	NConfigFile::GetInstance()->SetVariableValue(NHashedString("Video"), NHashedString("Brightness"), "0");
	NDefaultBrightnessMenu* brightness = new NDefaultBrightnessMenu();
	F.Open(brightness);
	EXPECT_EQ(TopText(2), "+0.00") << "the sign is always written";
	EXPECT_EQ(Float("Video", "Brightness"), 0.0f) << "opening changes nothing";
	brightness->Select(3);
	F.Right();
	EXPECT_NEAR(Float("Video", "Brightness"), 0.05f, 1e-6f);
	EXPECT_EQ(TopText(2), "+0.05");
	// The factor is 2 to the power of minus the brightness: 0.05 gives about 0.966, -1 gives 2 and
	// +1 gives 0.5.
	EXPECT_NEAR(F.Game().BrightnessFactor, std::pow(2.0f, -0.05f), 1e-5f) << "the callback applied it";
	// Sixty steps of 0.05 cover 3 units, more than the whole range of 2. From +0.05 the lower
	// limit is reached after 21 steps, and the other 39 must leave the value at -1.
	for (int i = 0; i < 60; ++i)
		F.Left();
	EXPECT_NEAR(Float("Video", "Brightness"), -1.0f, 1e-6f);
	EXPECT_EQ(TopText(2), "-1.00");
	EXPECT_NEAR(F.Game().BrightnessFactor, 2.0f, 1e-5f);
	for (int i = 0; i < 60; ++i)
		F.Right();
	EXPECT_EQ(TopText(2), "+1.00");
	EXPECT_NEAR(F.Game().BrightnessFactor, 0.5f, 1e-5f);
	// Cancel leaves the page without undoing anything, because each step was stored when it was
	// made.
	F.Cancel();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
	EXPECT_NEAR(Float("Video", "Brightness"), 1.0f, 1e-6f) << "kept after closing";
}

TEST_F(SettingsMenusGLTest, AudioMusicStepChangesOnlyTheMusic)
{
	// Taken before the page exists, so the later comparisons also catch a constructor or an
	// opening that writes settings.
	const float master = Float("Audio", "Volume"), music = Float("Audio", "MusicVolume"),
	            effects = Float("Audio", "SoundVolume");
	NDefaultAudioMenu* audio = new NDefaultAudioMenu();
	F.Open(audio);
	EXPECT_EQ(Float("Audio", "Volume"), master) << "opening changes nothing";
	EXPECT_EQ(Float("Audio", "MusicVolume"), music);
	EXPECT_EQ(TopText(5), "0.30");
	// Slider 6 is the second row, the music volume, and its value text is at 5.
	audio->Select(6);
	F.Right();
	EXPECT_NEAR(Float("Audio", "MusicVolume"), music + 0.05f, 1e-6f) << "stored at once";
	EXPECT_EQ(TopText(5), "0.35");
	EXPECT_EQ(Float("Audio", "Volume"), master);
	EXPECT_EQ(Float("Audio", "SoundVolume"), effects);
	audio->Select(0);
	F.Accept();
	F.Settle();
	EXPECT_TRUE(Mgr()->Empty());
	EXPECT_NEAR(Float("Audio", "MusicVolume"), music + 0.05f, 1e-6f);
}

TEST_F(SettingsMenusGLTest, AccessibilityValuesAndPictureWhileOnTop)
{
	NDefaultAccessibilityMenu* access = new NDefaultAccessibilityMenu();
	ASSERT_NE(access->Calibration.Mesh, nullptr);
	EXPECT_FALSE(access->Calibration.IsVisible()) << "hidden until opened";
	F.Open(access);
	EXPECT_TRUE(access->Calibration.IsVisible());
	EXPECT_EQ(TopText(2), "+0.00");
	EXPECT_EQ(TopText(5), "+0.00");
	EXPECT_EQ(TopText(8), "+1.00");
	EXPECT_EQ(TopText(11), "+1.00");
	// Slider 9 is the screen shake; one step left takes 1.00 to 0.95, in the text and in the
	// stored value alike.
	access->Select(9);
	F.Left();
	EXPECT_EQ(TopText(8), "+0.95");
	EXPECT_NEAR(Float("Accessibility", "ScreenShake"), 0.95f, 1e-6f);

	// Covered by the brightness page the picture hides (that page shows its own), then returns.
	NDefaultBrightnessMenu* brightness = new NDefaultBrightnessMenu();
	F.Open(brightness);
	EXPECT_FALSE(access->Calibration.IsVisible());
	EXPECT_TRUE(brightness->Calibration.IsVisible());
	Mgr()->CloseMenu(MenuNav_Back);
	F.Settle();
	EXPECT_TRUE(access->Calibration.IsVisible());
}

TEST_F(SettingsMenusGLTest, TitlePictureShowsWhileTheTitleIsOnTop)
{
	NDefaultTitleScreenMenu* title = new NDefaultTitleScreenMenu(false);
	ASSERT_NE(title->TitleMesh, nullptr);
	EXPECT_NE(dynamic_cast<NDefaultTitleScreenMaterial*>(title->TitleMesh->Material), nullptr);
	EXPECT_FALSE(title->TitleMesh->bVisible);
	F.Open(title);
	EXPECT_TRUE(title->TitleMesh->bVisible);
	F.SelectNamed("Options");
	F.Accept();
	F.Settle();
	EXPECT_FALSE(title->TitleMesh->bVisible) << "covered by the options hub";
	F.Cancel();
	F.Settle();
	EXPECT_TRUE(title->TitleMesh->bVisible);
}

TEST_F(SettingsMenusGLTest, TextualTitleSpansItsWidth)
{
	F.Host.TextualTitle = true;
	NDefaultTitleScreenMenu title(false);
	// Emptied first so that the count below covers this one draw.
	Font->QueuedStrings.clear();
	title.Handle(MenuMsg_Draw, nullptr);
	// The buttons first (each with its shadow), then the name's shadow and the name.
	const uint32_t count = Font->QueuedStrings.Count;
	// Each text is queued twice, shadow and face. Three buttons and the name make 2 x 4 = 8
	// entries, so the name's shadow is entry 6 and the name itself entry 7.
	ASSERT_EQ(count, 2u * (title.Buttons.Count + 1));
	const NFont::QueuedString shadow = Font->QueuedStrings.Data[count - 2];
	const NFont::QueuedString text = Font->QueuedStrings.Data[count - 1];
	// The string is built from pointer and length, so the check does not rely on a terminating
	// zero.
	EXPECT_EQ(std::string(text.Text, (size_t)text.Length), "Vorn Base Game");
	EXPECT_FLOAT_EQ(text.X, 128.0f);
	EXPECT_FLOAT_EQ(shadow.X, 132.0f) << "shadow 4 units right";
	float width = 0.0f, height = 0.0f;
	// Measuring with the scales that were queued gives the width as drawn, 896 - 128 = 768,
	// whatever the font's own proportions are.
	Font->MeasureText_Legacy(text.Text, text.Length, width, height, text.ScaleX, text.ScaleY, 0.0f, 0.0f, 1.0f, false);
	EXPECT_NEAR(width, 768.0f, 0.5f) << "stretched from x 128 to 896";
	// No frame is rendered here to use up the queue, so it is emptied by hand once the texts have
	// been read.
	Font->QueuedStrings.clear();
	Font->FrameTextUsed = 0;
}
