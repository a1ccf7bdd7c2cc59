/*
 * Builds a column of buttons that lead to the CRT tuner pages and to the save menu, and opens the
 * chosen one. The constructor reads the settings once to place the buttons and decide which are
 * enabled. Handle then finds the target by the selected button's name, so the names given in the
 * constructor and those compared in Handle must stay the same. Each opened page goes on top of
 * this menu through the menu manager.
 */
#include "frontend/TavrinCRTMenu.h"

#include "crt/CRTTunerMenu.h"
#include "crt/MenuTrace.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "frontend/CRTMenuLayout.h"
#include "frontend/TavrinCRTSaveMenu.h"
#include "frontend/TavrinCRTTopMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"

namespace
{

NMenuButton* NewButton(const NString& text, float y, const char* name)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(CRTMenuLayout::TextScale);
	button->SetLocation(Pin_Center, CRTMenuLayout::ColumnX, y);
	button->SetText(text);
	// Back is built without a name, as Handle knows it by its index.
	if (name != nullptr)
		button->Name = NHashedString(name);
	return button;
}

NString GameOptionsString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString("GameOptions"),
	                                         NHashedString(key));
}

// Builds the page, then hands it to the manager.
void OpenPage(CRTTunerMenu* page)
{
	page->SetUpButtons();
	NMenuMgr::GetInstance()->OpenMenu(page, MenuNav_Forward);
}

} // namespace

TavrinCRTMenu::TavrinCRTMenu()
{
	NConfigFile* config = NConfigFile::GetInstance();
	const bool devMode = config->GetVariableValue_Bool(gNullStr, NHashedString("DevMode"));
	// The rows are 64 apart. Normally Shape to Lighting stand at 192 to 384 and Save at 448;
	// developer mode starts 32 higher at 160, which puts Camera at 416 and Save at 480.
	const float offset = devMode ? -96.0f : -64.0f;
	NMenuButton* back = NewButton(NLocMgr::GetInstance()->GetString(
	                                  NHashedString("Menus"), NHashedString("GameOptionsMenu"), NHashedString("Back")),
	                              devMode ? 672.0f : 640.0f, nullptr);
	// Back has to be added first: Handle treats widget 0 as Back, and the settings box below is
	// gathered from widget 1 onwards.
	AddButton(back);
	// Handle closes the menu on Cancel itself.
	bCancelLocked = true;
	DisplayMode = TavrinCRTTopMenu::CurrentDisplayMode();

	ShapeButton = NewButton(GameOptionsString("CRTTuner_Shape"), offset + 256.0f, "TunerButton_Shape");
	AddButton(ShapeButton);
	ColorButton = NewButton(GameOptionsString("CRTTuner_Color"), offset + 320.0f, "TunerButton_Color");
	AddButton(ColorButton);
	PostButton = NewButton(GameOptionsString("CRTTuner_Post"), offset + 384.0f, "TunerButton_Post");
	AddButton(PostButton);
	LightingButton = NewButton(GameOptionsString("CRTTuner_Lighting"), offset + 448.0f, "TunerButton_Lighting");
	AddButton(LightingButton);
	if (devMode)
	{
		CameraButton = NewButton(GameOptionsString("CRTTuner_Camera"), offset + 512.0f, "TunerButton_Camera");
		AddButton(CameraButton);
	}
	SaveButton = NewButton(GameOptionsString("Save"), offset + (devMode ? 576.0f : 512.0f), "SaveButton");
	AddButton(SaveButton);
	SaveButton->bEnabled = config->GetVariableValue_Bool(NHashedString("CRT"), NHashedString("Sim"));

	NUtilVector<NMenuButton*> settings;
	// Going through the widget list instead of the members takes Camera in just when it was added.
	for (uint32_t i = 1; i < Buttons.Count; ++i)
		settings.push(Buttons.Data[i]);
	NMenuUnderlay* underlay = AddEncompassingUnderlay(settings, NVec2(80.0f, 64.0f));
	// The box is widened to the minimum when its texts are short; the height that encloses the
	// buttons is kept.
	underlay->SetDimensions(underlay->Width > CRTMenuLayout::MinBoxWidth ? underlay->Width : CRTMenuLayout::MinBoxWidth,
	                        underlay->Height);
	NUtilVector<NMenuButton*> backOnly;
	backOnly.push(back);
	AddEncompassingUnderlay(backOnly, NVec2(80.0f, 64.0f));

	ShapeButton->bEnabled = true;
	// CameraButton is null outside developer mode, hence the test inside the loop.
	for (NMenuButton* page : {ColorButton, LightingButton, PostButton, CameraButton})
		if (page != nullptr)
			page->bEnabled = DisplayMode == 0;
}

void TavrinCRTMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	TraceMenuMessage(*this, "CRT edit menu", message);
	// Cancel closes the menu whichever button is selected, so it is handled before the selection
	// is looked at.
	if (message.Code == MenuMsg_Cancel)
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	if (message.Code != MenuMsg_Accept)
		return;
	if (SelectedIndex == 0)
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	const NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	// Names are compared because positions shift: Save is widget 5 normally and widget 6 when
	// Camera is present. A name that matches none of these does nothing.
	const NHashedString name = selected->Name;
	if (name == NHashedString("TunerButton_Shape"))
		OpenPage(new CRTTunerMenu_Shape());
	else if (name == NHashedString("TunerButton_Color"))
		OpenPage(new CRTTunerMenu_Color());
	else if (name == NHashedString("TunerButton_Lighting"))
		OpenPage(new CRTTunerMenu_Lighting());
	else if (name == NHashedString("TunerButton_Post"))
		OpenPage(new CRTTunerMenu_Post());
	else if (name == NHashedString("TunerButton_Camera"))
		OpenPage(new CRTTunerMenu_Camera());
	else if (name == NHashedString("SaveButton"))
		NMenuMgr::GetInstance()->OpenMenu(new TavrinCRTSaveMenu(), MenuNav_Forward);
}
