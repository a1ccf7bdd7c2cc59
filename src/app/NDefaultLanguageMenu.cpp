/*
 * Lists the languages the string tables offer and switches the game to the one accepted. The
 * constructor gives each language button a "LANG_" name and records that name in LanguageByButton,
 * which ties a button to its language from then on. Draw looks up the selected button there to
 * show a sample text, and Accept passes its name to Choose. Choose stores the setting, changes the
 * table path and only then invalidates the language-sensitive objects, before it closes the menus.
 */
#include "app/NDefaultLanguageMenu.h"

#include "app/NBaseGame.h"
#include "app/NDefaultLanguageHelpMenu.h"
#include "core/NAscii.h"
#include "core/NStringMgr.h"
#include "data/NConfigFile.h"
#include "data/NLangMgr.h"
#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"

namespace
{

constexpr float RowStep = 36.4f;

NString LanguageString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("LanguageMenu"), NHashedString(key));
}

// A null name leaves the widget's Name alone; the sample label is added that way.
NMenuButton* AddRow(NGameMenu& menu, NMenuButton* widget, float y, const NString& text, const char* name)
{
	widget->SetFont(NMenuHost::CallGetDefaultMenuFont());
	widget->SetScale(0.65f);
	widget->SetLocation(Pin_Center, 512.0f, y);
	widget->SetText(text);
	if (name != nullptr)
		widget->Name = NHashedString(name);
	menu.AddButton(widget);
	return widget;
}

NLocKey StartupKey(const char* key)
{
	NLocKey request;
	request.File = NHashedString("Startup");
	request.Section = gNullStr;
	request.Key = NHashedString(key);
	return request;
}

// The result points into text and is good only while that string lives.
const char* Chars(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

} // namespace

NDefaultLanguageMenu::NDefaultLanguageMenu()
{
	LastHoveredIndex = -10000;
	NLocMgr* loc = NLocMgr::GetInstance();
	NUtilVector<NString> languages;
	loc->EnumerateAvailableLanguages(languages);
	const int32_t n = (int32_t)languages.Count;
	// Half the height of n + 5 rows and a further 64 above the centre. With three languages: 384 -
	// 8 * 36.4 / 2 - 64 = 174.4.
	float y = 384.0f - (float)(n + 5) * RowStep * 0.5f - 64.0f;

	const char* englishName = Text("LANG_%s", "English");
	AddRow(*this, new NMenuButton(), y, NString("English"), englishName);
	// English is stored as an empty string, which differs from a name missing in the map: the
	// lookup then answers null, as it does for Help and Back.
	LanguageByButton.insert(NString(""), NHashedString(englishName));
	y += RowStep;

	NUtilVector<NLocKey> keys;
	keys.push(StartupKey("Autoglottonym"));
	keys.push(StartupKey("SplashText"));
	// Language i becomes button i + 1, because English holds place 0.
	for (int32_t i = 0; i < n; ++i)
	{
		const NUtilVector<NString> answers = loc->RequestLocalizedStrings(languages.Data[i], keys);
		const char* name = Text("LANG_%s", Chars(languages.Data[i]));
		// Answers are read in the order of keys, so the first one is the language's name for
		// itself. Without an answer the row is still added, with an empty label, to keep the
		// indices in step.
		AddRow(*this, new NMenuButton(), y, answers.Count != 0 ? answers.Data[0] : NString(""), name);
		LanguageByButton.insert(languages.Data[i], NHashedString(name));
		y += RowStep;
	}

	y = y + RowStep + 64.0f;
	SplashLabel = static_cast<NMenuLabel*>(AddRow(*this, new NMenuLabel(), y, NString(""), nullptr));
	y = y + 64.0f + 2.0f * RowStep;
	AddRow(*this, new NMenuButton(), y, LanguageString("Help"), "Help");
	AddRow(*this, new NMenuButton(), y + RowStep, LanguageString("Back"), "Back");

	const NVec2 margin(60.0f, 48.0f);
	NUtilVector<NMenuButton*> list;
	// Runs up to and including n, since English adds one to the n languages.
	for (int32_t i = 0; i <= n; ++i)
		list.push(Buttons.Data[i]);
	AddEncompassingUnderlay(list, margin);
	list.clear();
	list.push(SplashLabel);
	SplashUnderlay = AddEncompassingUnderlay(list, margin);
	// The label is still empty here, so the fitted width says nothing about later samples; a fixed
	// 960 replaces it.
	if (SplashUnderlay != nullptr)
		SplashUnderlay->SetDimensions(960.0f, SplashUnderlay->Height);
	list.clear();
	// Index n + 1 is the sample label. With three languages the buttons are 0 to 3, the label 4,
	// Help 5 and Back 6.
	list.push(Buttons.Data[n + 2]);
	list.push(Buttons.Data[n + 3]);
	AddEncompassingUnderlay(list, margin);
	Select(0);
}

NDefaultLanguageMenu::~NDefaultLanguageMenu()
{
	LanguageByButton.clear();
}

void NDefaultLanguageMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Revealed:
		// No real selection has this value, so the next Draw works the sample out again even if
		// the cursor is back on the same row.
		LastHoveredIndex = -10000;
		Select(0);
		break;
	case MenuMsg_Draw:
	{
		// Draw messages keep coming while the cursor rests; without this test the strings would be
		// requested again for each one.
		if (SelectedIndex == LastHoveredIndex)
			break;
		LastHoveredIndex = SelectedIndex;
		NMenuButton* selected = GetButton(SelectedIndex);
		const NString* language = selected != nullptr ? LanguageByButton(selected->Name) : nullptr;
		const char* name = language != nullptr ? Chars(*language) : "";
		// English, Help, Back and an empty selection all end in the other branch, which clears the
		// sample and hides its underlay.
		if (name[0] != '\0' && !NAsciiEqualNoCase(name, "English"))
		{
			NUtilVector<NLocKey> keys;
			keys.push(StartupKey("SplashText"));
			const NUtilVector<NString> answers = NLocMgr::GetInstance()->RequestLocalizedStrings(NString(name), keys);
			SplashLabel->SetText(NString::ResolveEscapeChars(answers.Count != 0 ? answers.Data[0] : NString("")));
			if (SplashUnderlay != nullptr)
				SplashUnderlay->SetVisible(true);
		}
		else
		{
			SplashLabel->SetText(NString(""));
			if (SplashUnderlay != nullptr)
				SplashUnderlay->SetVisible(false);
		}
		break;
	}
	case MenuMsg_Accept:
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		if (selected == nullptr)
			break;
		// Language buttons carry the "LANG_" prefix, so a language cannot be mistaken for Back or
		// Help.
		if (selected->Name == NHashedString("Back"))
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		else if (selected->Name == NHashedString("Help"))
			NMenuMgr::GetInstance()->OpenMenu(new NDefaultLanguageHelpMenu(), MenuNav_Forward);
		else
			Choose(selected->Name);
		break;
	}
	default:
		break;
	}
}

// A name that is not in the map changes no language, but the menus are closed all the same.
void NDefaultLanguageMenu::Choose(const NHashedString& name)
{
	const NString* found = LanguageByButton(name);
	if (found != nullptr)
	{
		// Points into this menu's own map, so it is used up before CloseAll below.
		const char* text = Chars(*found);
		const NHashedString language(text);
		if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(gNullStr, NHashedString("Language")))
		{
			// The change callback runs only for a different language.
			variable->AssignString(language);
		}
		NLocMgr* loc = NLocMgr::GetInstance();
		loc->SetLocalizedPath(text, false);
		loc->bXOut = false;
		// Comes after the path has changed, so that objects fetching their texts again find the
		// new language.
		NLangMgr::GetInstance()->InvalidateAll();
	}
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	// Asked before CloseAll, which would close the title screen and lose the answer.
	const bool title = mgr->IsTitleScreenOpen();
	mgr->CloseAll(MenuNav_Back);
	if (!title)
		return;
	NBaseGame* game = NBaseGame::GetInstance();
	// The title screen is requested anew after the switch, rather than keeping the one that was
	// open in the old language.
	NGameMenu* menu = game != nullptr ? game->GetTitleScreenMenu(true) : nullptr;
	if (menu == nullptr)
		return;
	mgr->OpenMenu(menu, MenuNav_Forward);
	mgr->FakeContinuity(true, true);
}
