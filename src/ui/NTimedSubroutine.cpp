/*
 * Ends a subroutine by clock or by player, and shows a confirmation prompt in between. Update is
 * the driver: it counts the prompt down, asks ReadSkipPress for a press, and either finishes or
 * calls OpenPrompt, then draws and advances the clock. OpenPrompt stores the pressed control in
 * LastSkipControl, which DrawPrompt reads to build the text.
 */
#include "ui/NTimedSubroutine.h"

#include <cmath>

#include "core/NColor.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputHost.h"
#include "render/NFont.h"
#include "ui/NSubroutineHost.h"

NHashedString NTimedSubroutine::LastSkipControl;

namespace
{

const char* const SkipControls[] = {"Accept", "Cancel", "Click"};
constexpr float SkipThreshold = 0.5f;
constexpr int LeftAltScancode = 226;
constexpr int RightAltScancode = 230;

// The first of Accept, Cancel and Click of the group that went down in this update; null when none.
const char* FirstSkipEdge(NHashedString group)
{
	const NControlConfig* controls = NControlConfig::GetInstance();
	for (const char* name : SkipControls)
	{
		// Array order is the priority: when Accept and Click go down together, Accept is returned.
		if (controls->IsDownEdge(group, NHashedString(name, false), SkipThreshold))
			return name;
	}
	return nullptr;
}

} // namespace

NTimedSubroutine::~NTimedSubroutine() = default;

void NTimedSubroutine::Init()
{
	elapsedTime = 0.0f;
}

void NTimedSubroutine::Deinit(bool) {}

float NTimedSubroutine::GetElapsedTime()
{
	return elapsedTime;
}

bool NTimedSubroutine::NeedsRecord()
{
	// The default limit of -1 also answers true, since its absolute value is 1.
	return std::fabs(timeLimit) > 0.0001f;
}

float NTimedSubroutine::GetTimeLimit()
{
	return timeLimit;
}

bool NTimedSubroutine::Update(float, float dt)
{
	// Counting down before the press is read means that a press in the update where the prompt
	// runs out opens a new prompt instead of confirming.
	if (skipPromptTime >= 0.0f)
		skipPromptTime -= dt;

	// A negative skipDelay disables skipping. elapsedTime does not yet include this update's dt.
	if (skipDelay >= 0.0f && elapsedTime >= skipDelay && !NInputHost::CallGamePaused() && ReadSkipPress())
	{
		// With skipConfirmTime 2, the first press opens the prompt and another within 2 seconds
		// finishes. With 0, the first press finishes.
		if (skipConfirmTime <= 0.0f || skipPromptTime > 0.0f)
			isFinished = true;
		else
			OpenPrompt();
	}

	if (skipPromptTime > 0.0f)
		DrawPrompt();

	// The limit is tested after adding dt: limit 1 with steps of 0.25 finishes in the fourth
	// update, and limit 0 in the first.
	elapsedTime += dt;
	if (timeLimit >= 0.0f && elapsedTime >= timeLimit)
	{
		isFinished = true;
		return false;
	}
	return !isFinished;
}

bool NTimedSubroutine::ReadSkipPress() const
{
	const NHashedString group((updateMask & 2) != 0 ? "GameTimeSubs" : "Menus", false);
	if (FirstSkipEdge(group) == nullptr)
		return false;
	// Alt belongs to the window shortcuts (Alt+Return, Alt+F4), never to a skip.
	const CompleteInputState& keys = NInputHandler::GetInstance()->CurrentState;
	return !keys.Keys[LeftAltScancode] && !keys.Keys[RightAltScancode];
}

void NTimedSubroutine::OpenPrompt()
{
	skipPromptTime = skipConfirmTime;
	// The prompt names the menu control, whichever group the press came from.
	if (const char* pressed = FirstSkipEdge(NHashedString("Menus", false)))
		LastSkipControl = NHashedString(pressed, false);
}

void NTimedSubroutine::DrawPrompt()
{
	skipPromptControl.group = NHashedString("Menus", false);
	skipPromptControl.control = LastSkipControl;
	bool changed = false;
	const NString* control = skipPromptControl.GetString(&changed);
	// The lookup and replacement run only when the control's string changed; otherwise the stored
	// text is drawn again.
	if (changed)
	{
		const NString format = NLocMgr::GetInstance()->GetString(NHashedString("General", false), gNullStr,
		                                                         NHashedString("Confirm", false));
		skipPromptText = format.Replace(NString("%s"), *control);
	}
	DrawSkipPrompt(NSubroutineHost::CallGetDefaultMenuFont(), skipPromptText);
}

float NTimedSubroutine::SkipPromptScale(int fontSize)
{
	// A size of 28 gives 56 / 28 x 0.65 = 1.3. The size must not be 0, which DrawSkipPrompt checks
	// beforehand.
	return 56.0f / (float)fontSize * 0.65f;
}

NSkipPromptPlacement NTimedSubroutine::PlaceSkipPrompt(int fontSize, float textWidth, float textHeight)
{
	NSkipPromptPlacement placement;
	placement.Scale = SkipPromptScale(fontSize);
	// A text measured at 200 by 30 lands at (792, 706).
	placement.X = 992.0f - textWidth;
	placement.Y = 736.0f - textHeight;
	return placement;
}

void NTimedSubroutine::DrawSkipPrompt(NFont* font, const NString& text)
{
	// The font's size is its line height; a font whose glyph file never loaded has none.
	if (font == nullptr || font->HeaderWords[0] <= 0 || text.getString() == nullptr)
		return;
	const int size = font->HeaderWords[0];
	const float scale = SkipPromptScale(size);
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(text.getString(), text.GetLength(), width, height, scale, scale, 0.0f, 0.0f, 1.0f, false);
	const NSkipPromptPlacement at = PlaceSkipPrompt(size, width, height);
	const NColor8 white(255, 255, 255, 255);
	font->DrawShadowedText_Legacy(text.getString(), text.GetLength(), at.X, at.Y, at.Scale, at.Scale, white, white,
	                              false, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f);
}
