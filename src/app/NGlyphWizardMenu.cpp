/*
 * Runs a step-by-step controller setup inside a menu. The constructor restarts input, picks the
 * list of expected inputs for the selected device and gives every step an empty answer; Mappings,
 * Answers and CurrentStep share one index from then on. Each Draw message runs Step, which looks
 * at the keys and the controller and passes an accepted input to Answer. Answer stores it, moves
 * on and calls Finalize after the last step, which turns the differences into translations.
 * bClosing ends the input handling once a close is queued.
 */
#include "app/NGlyphWizardMenu.h"

#include <string>

#include "app/NBaseGame.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"
#include "render/NFont.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

constexpr uint8_t ScancodeEscape = 41;
constexpr uint8_t ScancodeBackspace = 42;
constexpr float RepeatSeconds = 0.2f;

NString JoyString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("JoysticksMenu"),
	                                         NHashedString(key));
}

const char* Chars(const NString& text)
{
	// Callers build std::string from the result, which must not be given a null pointer.
	return text.getString() != nullptr ? text.getString() : "";
}

// One glyph with its expected input on both kinds of device; FillSteps keeps just the one that
// applies.
struct StepRow
{
	const char* Glyph;
	EInputType Kind;
	NDefinedInput Pad;
	NDefinedInput Joystick;
};

NDefinedInput PadButton(int index)
{
	return NDefinedInput::Button(EBD_Xbox, index);
}

NDefinedInput JoyButton(int index)
{
	return NDefinedInput::Button(EBD_Joystick, index);
}

NDefinedInput Axis(int code, float speed)
{
	return NDefinedInput::Axis((EInputAxis)code, speed);
}

void FillSteps(NUtilVector<GlyphMapping>& out, bool gameController)
{
	// The row order is the order in which the glyphs are asked for. Kind only chooses the word in
	// the prompt and need not equal the type of the expected input: "lt" asks for a button but is
	// an axis on a pad, and the "dp_" rows are axes on a joystick. The sign of the speed tells the
	// two directions of one axis apart, so each direction is a step of its own.
	const StepRow rows[24] = {
	    {"a", EIT_Button, PadButton(0), JoyButton(1)},
	    {"b", EIT_Button, PadButton(1), JoyButton(2)},
	    {"x", EIT_Button, PadButton(2), JoyButton(0)},
	    {"y", EIT_Button, PadButton(3), JoyButton(3)},
	    {"dp_up", EIT_Button, PadButton(11), Axis(33, -1.0f)},
	    {"dp_down", EIT_Button, PadButton(12), Axis(33, 1.0f)},
	    {"dp_left", EIT_Button, PadButton(13), Axis(32, -1.0f)},
	    {"dp_right", EIT_Button, PadButton(14), Axis(32, 1.0f)},
	    {"lb", EIT_Button, PadButton(9), JoyButton(4)},
	    {"rb", EIT_Button, PadButton(10), JoyButton(5)},
	    {"lt", EIT_Button, Axis(38, 1.0f), JoyButton(6)},
	    {"rt", EIT_Button, Axis(39, 1.0f), JoyButton(7)},
	    {"lsy-", EIT_Axis, Axis(35, -1.0f), Axis(5, -1.0f)},
	    {"lsy+", EIT_Axis, Axis(35, 1.0f), Axis(5, 1.0f)},
	    {"lsx-", EIT_Axis, Axis(34, -1.0f), Axis(4, -1.0f)},
	    {"lsx+", EIT_Axis, Axis(34, 1.0f), Axis(4, 1.0f)},
	    {"rsy-", EIT_Axis, Axis(37, -1.0f), Axis(9, -1.0f)},
	    {"rsy+", EIT_Axis, Axis(37, 1.0f), Axis(9, 1.0f)},
	    {"rsx-", EIT_Axis, Axis(36, -1.0f), Axis(6, -1.0f)},
	    {"rsx+", EIT_Axis, Axis(36, 1.0f), Axis(6, 1.0f)},
	    {"lsb", EIT_Button, PadButton(7), JoyButton(10)},
	    {"rsb", EIT_Button, PadButton(8), JoyButton(11)},
	    {"back", EIT_Button, PadButton(4), JoyButton(8)},
	    {"start", EIT_Button, PadButton(6), JoyButton(9)},
	};
	for (const StepRow& row : rows)
		out.push(GlyphMapping(NString(row.Glyph), row.Kind, gameController ? row.Pad : row.Joystick));
}

NMenuLabel* AddLabel(NGameMenu& menu, float y, float scale, const NString& text)
{
	NMenuLabel* label = new NMenuLabel();
	label->SetFont(NMenuHost::CallGetDefaultMenuFont());
	label->SetScale(scale);
	label->SetLocation(Pin_Top, 512.0f, y);
	label->SetText(text);
	menu.AddButton(label);
	return label;
}

// Keyboard and mouse inputs never answer a step.
bool IsControllerInput(const NDefinedInput& input)
{
	// The input field is read according to the type: for a button it names the device, for an axis
	// the axis itself. Inputs of other types are refused.
	if (input.type == EIT_Button)
		return input.input != EBD_Keyboard && input.input != EBD_Mouse;
	if (input.type == EIT_Axis)
		return input.input != EIA_MouseX && input.input != EIA_MouseY && input.input != EIA_MouseZ;
	return false;
}

} // namespace

NGlyphWizardMenu::NGlyphWizardMenu()
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game != nullptr)
	{
		game->bConsoleToggleBlocked = true;
		// Input is restarted before the controller kind is queried below, so the step list fits
		// the device selected after the restart.
		game->InputDeinit();
		game->InputInit();
	}
	bCancelLocked = true;
	GuideLabel = AddLabel(*this, 128.0f, 1.0f, NString("[guide]"));
	AddLabel(*this, 320.0f, 0.65f, NString::ResolveEscapeChars(JoyString("WizardGuide3")));
	GlyphLabel = AddLabel(*this, 224.0f, 1.0f, NString("[glyph]"));
	FooterText = NString::ResolveEscapeChars(JoyString("WizardGuide4"));
	FillSteps(Mappings, NInputHandler::GetInstance()->IsGameControllerSelected());
	// Answer writes by index, so each step needs its slot beforehand.
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		Answers.push(NDefinedInput());
	CurrentStep = 0;
	bClosing = false;
	// The guard starts running at once, so an input reported in the first 0.2 seconds, perhaps the
	// press that opened the menu, does not answer step 0.
	RepeatGuard = RepeatSeconds;
	UpdateGlyphLabel();
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

NGlyphWizardMenu::~NGlyphWizardMenu()
{
	// The game instance is fetched again and may be null here, as in the constructor.
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->bConsoleToggleBlocked = false;
}

void NGlyphWizardMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code == MenuMsg_Opened)
		Select(0);
	else if (message.Code == MenuMsg_Draw)
		Step();
}

void NGlyphWizardMenu::UpdateGlyphLabel()
{
	// After the last answer CurrentStep equals the number of steps, which must not be used as an
	// index.
	if (CurrentStep < 0 || (uint32_t)CurrentStep >= Mappings.Count)
	{
		GuideLabel->SetText(NString(""));
		GlyphLabel->SetText(NString(""));
		return;
	}
	const GlyphMapping& step = Mappings.Data[CurrentStep];
	const NString kind = step.promptKind == EIT_Button ? JoyString("WizardGuide1_Button")
	                     : step.promptKind == EIT_Axis ? JoyString("WizardGuide1_Axis")
	                                                   : NString("");
	GuideLabel->SetText(JoyString("WizardGuide1").Replace(NString("%s"), kind));
	const std::string glyph = Chars(step.name);
	// For the glyph "lb" this gives "<img>xbox:lb:no<img>", the joining text, then
	// "<img>ps:lb:no<img>", so both pictures of the same control appear.
	const std::string pictures =
	    "<img>xbox:" + glyph + ":no<img> " + Chars(JoyString("WizardGuide2")) + " <img>ps:" + glyph + ":no<img>";
	GlyphLabel->SetText(NString::ResolveMarkup(NString(pictures.c_str())));
}

void NGlyphWizardMenu::Answer(const NDefinedInput& input)
{
	// CurrentStep must be a valid index here; Step checks that before both of its calls. The
	// answer to the 24th glyph raises it from 23 to 24, which empties the labels and starts
	// Finalize.
	Answers.Data[CurrentStep] = input;
	++CurrentStep;
	UpdateGlyphLabel();
	if ((uint32_t)CurrentStep >= Mappings.Count)
		Finalize();
}

void NGlyphWizardMenu::Step()
{
	// The footer is drawn before the bClosing test, so it stays visible while the menu is closing.
	if (NFont* font = NMenuHost::CallGetDefaultMenuFont())
	{
		NFontParams params;
		params.Text = FooterText;
		params.X = 128.0f;
		params.Y = 576.0f;
		params.ScaleX = 0.5f;
		params.ScaleY = 0.5f;
		params.WrapWidth = 768.0f;
		params.WrapHeight = 2000.0f;
		params.LineSpacing = 1.0f;
		font->DrawText(params);
	}
	NBaseGame* game = NBaseGame::GetInstance();
	// The guard runs down by the frame time and may go below zero; only its being positive
	// matters.
	RepeatGuard -= game != nullptr ? game->FrameDelta : 0.0f;
	if (bClosing)
		return;
	NInputHandler* handler = NInputHandler::GetInstance();
	// Escape is tested before any answer is taken, so it wins over a Backspace or controller input
	// of the same frame.
	if (handler->KeyPressed(ScancodeEscape))
	{
		bClosing = true;
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	const bool asking = (uint32_t)CurrentStep < Answers.Count;
	if (asking && handler->KeyPressed(ScancodeBackspace))
	{
		// A skipped glyph keeps its usual input, which Finalize then leaves untranslated.
		Answer(Mappings.Data[CurrentStep].input);
		// Skipping the last glyph has already run Finalize and queued the close.
		if (bClosing)
			return;
	}
	NDefinedInput input;
	if ((uint32_t)CurrentStep >= Answers.Count || !handler->GetAnyChangedInput(input) || !IsControllerInput(input))
		return;
	// After button 1 answers a step, button 1 again 0.1 seconds later is dropped, but at 0.25
	// seconds it counts, so two glyphs may share one input. A different input is taken at once,
	// except on step 0, which has no previous answer to compare with.
	if (RepeatGuard > 0.0f && (CurrentStep == 0 || input == Answers.Data[CurrentStep - 1]))
		return;
	RepeatGuard = RepeatSeconds;
	Answer(input);
}

void NGlyphWizardMenu::Finalize()
{
	NInputTranslator* translator = NInputTranslator::GetInstance();
	// The old translations go first, so a run in which every answer matches leaves the device with
	// none. The bindings are re-applied last, when the new set is complete.
	translator->ClearTranslationsForSelectedDevice();
	translator->AddNameForSelectedDevice();
	// On a joystick "a" expects button 1: answering with button 0 stores a translation from 1 to
	// 0, answering with button 1 stores nothing.
	for (uint32_t i = 0; i < Mappings.Count; ++i)
		if (Answers.Data[i] != Mappings.Data[i].input)
			translator->AddTranslationForSelectedDevice(Mappings.Data[i].input, Answers.Data[i]);
	NControlConfig::GetInstance()->ApplyTranslations();
	// The close is queued: from here every frame does nothing, so an Escape during the fade cannot
	// queue a second close that would take the joystick page with it.
	bClosing = true;
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
