#include "app/NDefaultBindingMenu.h"

#include "app/NBaseGame.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

constexpr uint8_t ScancodeEscape = 41;
constexpr uint8_t ScancodeBackspace = 42;

} // namespace

NDefaultBindingMenu::NDefaultBindingMenu(NHashedString group, NHashedString control)
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game != nullptr)
	{
		game->bConsoleToggleBlocked = true;
		game->InputDeinit();
		game->InputInit();
	}
	bCancelLocked = true;
	GroupName = group;
	ControlName = control;

	// An unregistered group has no engine flag to read: its texts come from "Controls" like any game group.
	const NControlGroup* found = NControlConfig::GetInstance()->GetGroup(group);
	const bool engine = found != nullptr && found->engineGroup;
	NLocMgr* loc = NLocMgr::GetInstance();
	const NString format =
	    loc->GetString(NHashedString("Menus"), NHashedString("BindingsMenu"), NHashedString("HowTo"));
	const NString name = loc->GetString(NHashedString(engine ? "EngineControls" : "Controls"), group, control);
	const char* formatText = format.getString() != nullptr ? format.getString() : "";
	const char* nameText = name.getString() != nullptr ? name.getString() : "";

	NMenuLabel* label = new NMenuLabel();
	label->SetFont(NMenuHost::CallGetDefaultMenuFont());
	// Four lines and a control's name of any length: at this scale, wrapped at the question width, the
	// prompt and its underlay stay inside the canvas.
	label->SetScale(0.75f);
	label->SetWrapWidth(NDefaultConfirmationMenu::QuestionWrapWidth);
	label->SetLocation(Pin_Top, 512.0f, 128.0f);
	// The table's text holds one "%s" for the name. It is filled by replacement, not printf, so that a
	// stray directive in a translated table cannot read arguments that were never passed.
	label->SetText(NString::ResolveEscapeChars(NString(formatText).Replace(NString("%s"), NString(nameText))));
	AddButton(label);
	bDone = false;
	bKnownGroup = found != nullptr;
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

NDefaultBindingMenu::~NDefaultBindingMenu()
{
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->bConsoleToggleBlocked = false;
}

void NDefaultBindingMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code == MenuMsg_Opened)
		Select(0);
	else if (message.Code == MenuMsg_Draw)
		Capture();
}

void NDefaultBindingMenu::Capture()
{
	NInputHandler* handler = NInputHandler::GetInstance();
	if (bDone || handler == nullptr)
		return;
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	if (handler->KeyPressed(ScancodeEscape))
	{
		bDone = true;
		mgr->CloseMenu(MenuNav_Back);
		return;
	}
	// A group that is not registered has nothing to bind or clear: only Escape leaves.
	if (!bKnownGroup)
		return;
	NControlConfig* config = NControlConfig::GetInstance();
	if (handler->KeyPressed(ScancodeBackspace))
	{
		bDone = true;
		config->RemoveAllInputsFromControlInGroup(GroupName, ControlName);
		mgr->CloseMenu(MenuNav_Back);
		return;
	}
	NDefinedInput input;
	if (!handler->GetAnyChangedInput(input))
		return;
	bDone = true;
	// Store the device-independent input: the translation maps it back to this device when applied.
	const NTranslatedDevice& device = NInputTranslator::GetInstance()->GetTranslationsForSelectedDevice();
	for (uint32_t i = 0; i < device.translations.Count; ++i)
	{
		if (device.translations.Data[i].newInput == input)
		{
			input = device.translations.Data[i].defInput;
			break;
		}
	}
	config->AddInputForControl(GroupName, ControlName, input);
	mgr->CloseMenu(MenuNav_Back);
}
