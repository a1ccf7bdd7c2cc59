// Prompt texts from the shipped "Input" string table, rebuilt on a new best input or language.
#include <gtest/gtest.h>

#include <string>

#include "FakeInputHost.h"
#include "InputTestSupport.h"
#include "data/NLangMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NCachedControlString.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "support/TestSupport.h"

using namespace inputtest;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

class CachedControlStringTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		C = NControlConfig::GetInstance();
		NEngineControls::CreateControls();
		C->ResetToDefaults();
		C->primaryDevice = EHLD_KeyboardMouse;
		Prompt.group = N("Menus");
		Prompt.control = N("Accept");
	}
	void TearDown() override
	{
		ResetInput();
		NStreamMgr::DestroyInstance();
	}

	std::string Get(bool& changed) { return Prompt.GetString(&changed)->getString(); }

	NControlConfig* C = nullptr;
	NCachedControlString Prompt;
};

} // namespace

TEST_F(CachedControlStringTest, RebuildsOnlyWhenTheBestInputChanges)
{
	bool changed = false;
	EXPECT_EQ(Get(changed), "Return");
	EXPECT_TRUE(changed);
	EXPECT_EQ(Get(changed), "Return");
	EXPECT_FALSE(changed);

	// Using keypad Enter makes it the best keyboard input.
	C->GetControl(N("Menus"), N("Accept"))->translatedInputs.Data[1].changeTime = 2.0f;
	EXPECT_EQ(Get(changed), "Keypad Enter");
	EXPECT_TRUE(changed);

	// A controller prompt is glyph markup, resolved into an embedded image.
	C->primaryDevice = EHLD_Xbox;
	const std::string pad = Get(changed);
	EXPECT_TRUE(changed);
	EXPECT_EQ(pad, std::string(NString::ResolveMarkup(NString("<img>Xbox:A<img>")).getString()));
	ASSERT_FALSE(pad.empty());
	EXPECT_EQ(static_cast<unsigned char>(pad[0]), 127u);

	Prompt.brackets = true;
	C->primaryDevice = EHLD_KeyboardMouse;
	EXPECT_EQ(Get(changed), "[Keypad Enter]");
}

TEST_F(CachedControlStringTest, LanguageChangeRebuilds)
{
	bool changed = false;
	Get(changed);
	NLangMgr::GetInstance()->InvalidateAll();
	EXPECT_EQ(Get(changed), "Return");
	EXPECT_TRUE(changed);

	// A pseudo-language of the shipped table, listed under a prefix: the cached prompt keeps its text
	// until the language-sensitive objects are told.
	testsupport::TempDir pseudo;
	pseudo.Write("pseudo/Input.txt", testsupport::PseudoLocalize(testsupport::ReadFile(
	                                     testsupport::SourcePath("content/engine/Input.txt").c_str())));
	NStreamMgr::GetInstance()->AddSourceFolder(pseudo.Path().c_str());
	NLocMgr::GetInstance()->AddKnownLanguage("Pseudo", "pseudo/");
	NLocMgr::GetInstance()->SetLocalizedPath("Pseudo", false);
	EXPECT_EQ(Get(changed), "Return");
	EXPECT_FALSE(changed);
	NLangMgr::GetInstance()->InvalidateAll();
	EXPECT_EQ(Get(changed), "[\xC5\x94\xC3\xA9\xC5\xA3\xC3\xBB\xC5\x95\xC3\xB1]") << "[Ŕéţûŕñ]";
	EXPECT_TRUE(changed);
	NLocMgr::GetInstance()->SetLocalizedPath("", false);
}

TEST_F(CachedControlStringTest, DemoModeForcesTheControllerPrompt)
{
	FakeInputHost host;
	host.DemoDevice = static_cast<int>(EHLD_Xbox);
	bool isPad = false;
	const NString text = C->GetStringForControl(isPad, N("VisOnly"), N("PressStart"));
	EXPECT_TRUE(isPad);
	EXPECT_STREQ(text.getString(), "<img>Xbox:A<img>");
}

TEST_F(CachedControlStringTest, MissingControlsAndNames)
{
	NCachedControlString missing;
	missing.group = N("Nowhere");
	missing.control = N("Accept");
	bool changed = true;
	EXPECT_STREQ(missing.GetString(&changed)->getString(), "");
	EXPECT_FALSE(changed);
	EXPECT_STREQ(missing.GetString(&changed)->getString(), "");
	EXPECT_FALSE(changed);

	C->AddInputForControl(N("Menus"), N("NavNext"), NDefinedInput::Button(EBD_Keyboard, 200));
	C->primaryDevice = EHLD_KeyboardMouse;
	C->GetControl(N("Menus"), N("NavNext"))->translatedInputs.Data[1].changeTime = 1.0f;
	bool isPad = false;
	const std::string text = C->GetStringForControl(isPad, N("Menus"), N("NavNext")).getString();
	EXPECT_EQ(text.rfind("[String Input.", 0), 0u) << text;
	EXPECT_NE(text.find("Qesk_Key200 not found]"), std::string::npos) << text;
}

TEST_F(CachedControlStringTest, NotFoundMessageEndingInACutImageCodeStaysInsideItsBuffer)
{
	// A key read from damaged data may end in 0x7F. With long names (a hashed text keeps up to 255 bytes)
	// the message is cut at 511 bytes with that byte last; the returned text is measured within the
	// message's buffer, whose zeros after the 0x7F end it there.
	const std::string section(255, 's');
	const std::string front = "[String Input." + section + ".";
	const std::string keyFront(510 - front.size(), 'k');
	const NString key = NString(keyFront.c_str()) + NString("\x7F", 1);
	const NString text = NLocMgr::GetInstance()->GetString(N("Input"), N(section.c_str()), N(key.getString()));
	const std::string kept = front + keyFront + "\x7F";
	ASSERT_EQ(kept.size(), 511u) << "the fixture fills the message up to its cut";
	ASSERT_EQ(text.GetLength(), 511);
	EXPECT_EQ(std::string(text.getString(), size_t(text.GetLength())), kept);
}
