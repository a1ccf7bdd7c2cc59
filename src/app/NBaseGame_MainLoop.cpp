// The frame loop: window events, the three clocks (engine time, game time in fixed steps, scaled game
// time), the per-frame updates, the console and pause toggles, the developer keys, the overlay texts and
// the drawing.
#include "app/NBaseGame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "app/NFinalPassFold.h"
#include "app/NWindow.h"
#include "audio/NAudioMgr.h"
#include "core/NLog.h"
#include "core/NLogger.h"
#include "core/NSteamworks.h"
#include "core/NStringMgr.h"
#include "core/NTickableManager.h"
#include "core/NTimer.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NRenderer.h"
#include "ui/NDefaultFont.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// The SDL timestamp and text of the last text-input event accepted.
uint32_t STimestamp = 0;
char STimestampText[sizeof(SDL_TextInputEvent::text)] = {};
// Whether a key went down since the last text event: the text that follows it is a new key's.
bool SKeyDownSinceText = false;

bool RootBool(const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString(name));
}

bool RecorderActive()
{
	return NInputRecorder::Instance != nullptr && NInputRecorder::Instance->Mode != NInputRecorder::Mode_Idle;
}

// The string-table text of "General", root section, key; copied once into a caption buffer.
void FillCaption(char* buffer, int size, const char* key)
{
	const NString text = NLocMgr::GetInstance()->GetString(NHashedString("General"), gNullStr, NHashedString(key));
	std::snprintf(buffer, static_cast<size_t>(size), "%s", text.getString() != nullptr ? text.getString() : "");
}

bool KeyHeld(const NInputHandler* input, SDL_Scancode code)
{
	return input->CurrentState.Keys[code] != 0;
}

bool KeyPressed(const NInputHandler* input, SDL_Scancode code)
{
	return input->CurrentState.Keys[code] != 0 && input->PreviousState.Keys[code] == 0;
}

bool AltHeld(const NInputHandler* input)
{
	return KeyHeld(input, SDL_SCANCODE_LALT) || KeyHeld(input, SDL_SCANCODE_RALT);
}

bool CtrlHeld(const NInputHandler* input)
{
	return KeyHeld(input, SDL_SCANCODE_LCTRL) || KeyHeld(input, SDL_SCANCODE_RCTRL);
}

// Inverts a bool configuration variable, running its callback.
void InvertBool(const NHashedString& section, const char* name)
{
	if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(section, NHashedString(name)))
	{
		variable->Value.Bool = !variable->Value.Bool;
		variable->TryCallback();
	}
}

// Draws one overlay line with the default font at line k.
void DrawOverlay(NFont* font, const char* text, int length, int k, NColor8 top, NColor8 bottom)
{
	if (font == nullptr || length < 1)
		return;
	const float y = 8.0f + (float)(k * font->HeaderWords[0]);
	font->DrawShadowedText_Legacy(text, length, 8.0f, y, 1.0f, 1.0f, top, bottom, false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

// A quit request of the player or the session: the run in progress is abandoned, then the program quits,
// once. Closing the last window brings the window's close event and then SDL_QUIT, both in the same drain,
// and a quit key or command may come before either: a request while the program already quits is the
// one it is answering, and the run it ended (recorded as lost, its player gone) must not end again.
void AbandonRunAndQuit(NBaseGame& game)
{
	if (NCore::WantsToQuit)
		return;
	game.TerminateGameInProgress();
	game.QuitGame();
}

} // namespace

bool NBaseGame::isRunning()
{
	bool running = !NCore::WantsToQuit;
	SDL_Event event;
	while (SDL_PollEvent(&event) != 0)
	{
		switch (event.type)
		{
		case SDL_WINDOWEVENT:
		{
			bool resize = false;
			switch (event.window.event)
			{
			case SDL_WINDOWEVENT_MAXIMIZED:
				bMaximized = true;
				resize = true;
				break;
			case SDL_WINDOWEVENT_RESIZED:
				resize = true;
				break;
			case SDL_WINDOWEVENT_RESTORED:
				bMaximized = false;
				resize = true;
				break;
			case SDL_WINDOWEVENT_CLOSE:
				AbandonRunAndQuit(*this);
				running = false;
				break;
			default:
				break;
			}
			if (resize)
			{
				int width = 0;
				int height = 0;
				if (Window != nullptr && Window->Window != nullptr)
					SDL_GetWindowSize(Window->Window, &width, &height);
				if (!NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString("Video"),
				                                                       NHashedString("Fullscreen")))
					SetResolution(width, height);
				ResetRenderer();
			}
			break;
		}
		case SDL_QUIT:
			// A quit request of the session (or a signal) ends the run as closing the window does.
			AbandonRunAndQuit(*this);
			running = false;
			break;
		case SDL_TEXTEDITING:
			EditTextInterface(event.edit);
			break;
		case SDL_KEYDOWN:
			NoteKeyDownForText();
			break;
		case SDL_TEXTINPUT:
			CacheTextInput(event.text.timestamp, event.text.text);
			break;
		default:
			break;
		}
	}
	return running;
}

void NBaseGame::CacheTextInput(uint32_t timestamp, const char* text)
{
	// A repeated event (same time, same text, no key down between) is delivered once. SDL stamps the
	// events of one pump with the same millisecond, so different texts at one time, or the same text
	// after another key down (a doubled letter, a held key's repeat), are separate key presses typed
	// between two frames: all of them count.
	char current[sizeof(STimestampText)];
	std::snprintf(current, sizeof(current), "%s", text != nullptr ? text : "");
	const bool keyDown = SKeyDownSinceText;
	SKeyDownSinceText = false;
	if (timestamp == STimestamp && std::strcmp(current, STimestampText) == 0 && !keyDown)
		return;
	STimestamp = timestamp;
	std::memcpy(STimestampText, current, sizeof(current));
	CachedTextEvents.push(NString(current));
}

void NBaseGame::NoteKeyDownForText()
{
	SKeyDownSinceText = true;
}

void NBaseGame::DispatchCachedSDLEvents()
{
	for (uint32_t i = 0; i < CachedTextEvents.Count; ++i)
	{
		if (TextInputReceivers.Count == 0)
			continue;
		SDL_TextInputEvent event = {};
		event.type = SDL_TEXTINPUT;
		const char* text = CachedTextEvents.Data[i].getString();
		std::snprintf(event.text, sizeof(event.text), "%s", text != nullptr ? text : "");
		InputTextInterface(event);
	}
	CachedTextEvents.clear();
}

bool NBaseGame::StartupThrottlingThresholdMet(float trueDelta, float trueAbsolute, float averageFPS)
{
	return (trueDelta < 0.1f && averageFPS > 10.0f) || trueAbsolute > 5.0f;
}

void NBaseGame::DoStartupThrottling(float& delta)
{
	if (bStartupThrottlingDone)
		return;
	const float average = GetAverageFPS();
	if (!StartupThrottlingThresholdMet(TrueDelta, TrueAbsoluteTime, average))
	{
		delta = 0.0f;
		return;
	}
	const char* met = "MET";
	const char* notMet = "not met";
	char text[512];
	std::snprintf(text, sizeof(text),
	              "#### Startup throttling threshold reached.\r\n####     True delta: %f (%s)\r\n####     True "
	              "absolute: %f (%s)\r\n####     Average FPS: %f (%s)",
	              TrueDelta, TrueDelta < 0.1f ? met : notMet, TrueAbsoluteTime, TrueAbsoluteTime > 5.0f ? met : notMet,
	              average, average > 10.0f ? met : notMet);
	if (DoLogging() && NLogger::Instance != nullptr)
	{
		NLogger::Instance->SafeWrite(text);
		NLogger::Instance->OutWrite(text);
	}
	bStartupThrottlingDone = true;
	OnStartupThrottlingDisabled();
}

bool NBaseGame::GamePaused()
{
	if ((NMenuMgr::Instance != nullptr && !NMenuMgr::Instance->Empty()) || Console.bOpen)
		return true;
	NSteamworks::GetInstance();
	return false;
}

float NBaseGame::GetTimeDilation()
{
	float product = 1.0f;
	for (NUtilMapIter<float, NHashedString> it(TimeDilationFactors); it.IsValid(); it.next())
		product *= it.GetValue();
	return product;
}

void NBaseGame::GetEffFixedGameDeltaTime(bool& valid, float& delta)
{
	delta = FixedGameStep;
	valid = FixedGameStep > 0.0f;
	if (RecorderActive())
	{
		delta = NInputRecorder::Instance->GetFixedDeltaTime();
		valid = true;
	}
}

void NBaseGame::AdvanceClocks()
{
	FrameDelta = FixedEngineStep > 0.0f ? FixedEngineStep : TrueDelta;
	DoStartupThrottling(FrameDelta);
	EngineTime += FrameDelta;
	if (FixedEngineStep > 0.0f && FrameDelta > 0.0f)
		FrameDelta = FixedEngineStep;

	if (GamePaused())
	{
		ScaledGameDelta = 0.0f;
		FixedStep = 0.0f;
		StepCount = 1;
		GameDelta = 0.0f;
		return;
	}

	GameDelta = FrameDelta;
	if (MaxGameStep > 0.0f && MaxGameStep < GameDelta)
		GameDelta = MaxGameStep;
	GameDelta = GetTimeDilation() * GameDelta * GameSpeed;
	ScaledGameDelta = GameDelta;
	ScaledGameTime += GameDelta;

	// Whole steps of u out of the accumulator. A step below the accumulator's resolution leaves it
	// unchanged and would never end, and a huge backlog would stall the frame: both end the stepping,
	// keeping only the fraction of a step.
	auto stepWith = [this](float u)
	{
		int32_t count = 0;
		while (Accumulator >= u)
		{
			const float before = Accumulator;
			Accumulator -= u;
			if (Accumulator == before || count + 1 >= MaxStepsPerFrame)
			{
				++count;
				Accumulator = std::fmod(Accumulator, u);
				break;
			}
			++count;
		}
		StepCount = count;
		InterpolationFraction = Accumulator / u;
		if (count == 0 && GameDelta <= 0.0f)
		{
			StepCount = 1;
			FixedStep = 0.0f;
		}
	};

	if (RecorderActive())
	{
		const float u = NInputRecorder::Instance->GetFixedDeltaTime();
		StepCount = 0;
		FixedStep = u;
		Accumulator += GameDelta;
		if (u > 0.0f)
			stepWith(u);
		else
		{
			FixedStep = 0.0f;
			StepCount = 1;
			Accumulator = Accumulator - GameDelta > 0.0f ? Accumulator - GameDelta : 0.0f;
			InterpolationFraction = 0.0f;
		}
	}
	else if (FixedGameStep > 0.0f)
	{
		FixedStep = FixedGameStep;
		Accumulator += GameDelta;
		stepWith(FixedGameStep);
	}
	else
	{
		Accumulator = 0.0f;
		InterpolationFraction = 1.0f;
		StepCount = 1;
		FixedStep = GameDelta;
	}
}

void NBaseGame::upkeep()
{
	gTimer->update();
	TrueAbsoluteTime = gTimer->getAbsoluteTime();
	TrueDelta = static_cast<float>(gTimer->DeltaSeconds);
	AdvanceClocks();

	NInputHandler* input = NInputHandler::GetInstance();
	NControlConfig* controls = NControlConfig::GetInstance();
	input->poll(FrameDelta, controls->primaryDevice);
	input->TryCachingRestingAxes();
	input->ModifyInput();
	controls->Tick(FrameDelta, EngineTime, 1);
	NStringMgr::GetInstance()->update();
	if (NAudioMgr::Instance != nullptr)
		NAudioMgr::Instance->Update();
	NTickableManager::GetInstance()->Tick(FrameDelta, 1);
	NSubroutineMgr::GetInstance()->Update(EngineTime, FrameDelta, 1);
	NMenuMgr::GetInstance()->Update(EngineTime);
	NSteamworks::GetInstance()->Tick();
}

void NBaseGame::update_render()
{
	NTickableManager::GetInstance()->Tick(ScaledGameDelta, 4);
	NSubroutineMgr::GetInstance()->Update(ScaledGameTime, ScaledGameDelta, 4);
}

void NBaseGame::TickFrameTimes()
{
	if (FrameTimes == nullptr || TrueDelta <= 0.0f)
		return;
	FrameTimeSum -= FrameTimes[FrameTimeIndex];
	FrameTimes[FrameTimeIndex] = 1.0f / TrueDelta;
	FrameTimeSum += FrameTimes[FrameTimeIndex];
	FrameTimeIndex = (FrameTimeIndex + 1) % GetNumFrameTimes();
}

void NBaseGame::TickStepNums()
{
	if (StepNums == nullptr)
		return;
	StepNumSum -= StepNums[StepNumIndex];
	StepNums[StepNumIndex] = (float)StepCount;
	StepNumSum += StepNums[StepNumIndex];
	StepNumIndex = (StepNumIndex + 1) % GetNumStepNums();
}

float NBaseGame::GetAverageFPS()
{
	return FrameTimeSum / (float)GetNumFrameTimes();
}

float NBaseGame::GetAverageGameSteps()
{
	return StepNumSum / (float)GetNumStepNums();
}

void NBaseGame::update_engine()
{
	TickFrameTimes();
	TickStepNums();

	NControlConfig* controls = NControlConfig::GetInstance();
	const NHashedString general("General");
	const NHashedString pause("Pause");
	const bool pausePressed = controls->IsDownEdge(general, pause, 0.5f);
	const bool toggle = (controls->IsDownEdge(NHashedString("Utility"), NHashedString("OpenConsole"), 0.5f) &&
	                     !bConsoleToggleBlocked) ||
	                    (pausePressed && Console.bOpen);
	if (toggle)
	{
		if (!RootBool("DemoMode") || AllowConsoleInDemoMode())
			Console.Toggle();
	}
	// Whether play was paused before the menus read this frame's input: a menu closed by it still
	// counts, so the same press does not reopen the pause menu.
	const bool pausedBefore = GamePaused();
	// Requests the menus make here are run by the next frame's upkeep. While the console is open its
	// keys are its own.
	if (!Console.bOpen)
		NMenuMgr::GetInstance()->DoInput();
	if (!toggle && !pausedBefore && pausePressed && !bSuppressPauseMenu)
		NMenuMgr::GetInstance()->OpenMenu(GetPauseMenu(), MenuNav_Forward);
	bSuppressPauseMenu = false;

	NInputHandler* input = NInputHandler::GetInstance();
	if (AltHeld(input) && KeyPressed(input, SDL_SCANCODE_F4))
		AbandonRunAndQuit(*this);

	const bool devMode = RootBool("DevMode");
	const bool ctrl = CtrlHeld(input);
	const bool alt = AltHeld(input);
	if (devMode)
	{
		if (ctrl && KeyPressed(input, SDL_SCANCODE_M))
		{
			InvertBool(NHashedString("Audio"), "Mute");
			ConfigCallback_Audio();
			ResaveConfig();
		}
		if (ctrl && KeyPressed(input, SDL_SCANCODE_F))
		{
			InvertBool(gNullStr, "ShowFPS");
			ResaveConfig();
		}
		if (ctrl && KeyPressed(input, SDL_SCANCODE_R))
		{
			NInputRecorder::GetInstance()->FixedStep = RecordingStep;
			NInputRecorder::GetInstance()->ToggleRecording();
		}
		if (ctrl && KeyPressed(input, SDL_SCANCODE_P))
			NInputRecorder::GetInstance()->TogglePlayback();
	}
	if (alt && (KeyPressed(input, SDL_SCANCODE_RETURN) || KeyPressed(input, SDL_SCANCODE_KP_ENTER)))
	{
		if (DoLogging() && NLogger::Instance != nullptr)
			NLogger::Instance->SafeWrite("************************** Alt + Enter **************************");
		ToggleFullscreen();
	}
	if (KeyPressed(input, SDL_SCANCODE_LGUI) || KeyPressed(input, SDL_SCANCODE_RGUI))
	{
		if (DoLogging() && NLogger::Instance != nullptr)
			NLogger::Instance->SafeWrite("************************** Windows key **************************");
	}
	if (alt && KeyPressed(input, SDL_SCANCODE_R))
	{
		for (NUtilMapIter<NUtilSet<NHashedString>, NHashedString> it(NGLObjectTechniquePass::DEBUG_RSM); it.IsValid();
		     it.next())
		{
			std::printf("%s\r\n", it.GetKey().getString());
			for (NUtilSetIter<NHashedString> inner(it.GetValue()); inner.IsValid(); inner.next())
				std::printf("\t%s\r\n", inner.GetKey().getString());
		}
	}

	// Overlay texts. The captions come from the string tables once.
	static char fpscaptiontext[32];
	static char fpstext[40];
	static char mutetext[40];
	static char vcrtext[2][40];
	static char StopwatchText[256];
	static char LapText[256];
	static char StopwatchBuffer[1024];
	static bool bDoFPSCaptionInit = true;
	static bool bDoMuteCaptionInit = true;
	static bool bDoRecCaptionInit[2] = {true, true};
	static bool bDoLocTextInit = true;
	const NColor8 white(255, 255, 255, 255);
	NFont* font = GetDefaultFont();
	if (RootBool("ShowFPS"))
	{
		if (bDoFPSCaptionInit)
		{
			FillCaption(fpscaptiontext, sizeof(fpscaptiontext), "FPS");
			bDoFPSCaptionInit = false;
		}
		const int length = std::snprintf(fpstext, sizeof(fpstext), "%s: %d\n", fpscaptiontext, (int)GetAverageFPS());
		DrawOverlay(font, fpstext, length < (int)sizeof(fpstext) ? length : (int)sizeof(fpstext) - 1, 0, white, white);
	}
	if (NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString("Audio"), NHashedString("Mute")))
	{
		if (bDoMuteCaptionInit)
		{
			FillCaption(mutetext, sizeof(mutetext), "Mute");
			bDoMuteCaptionInit = false;
		}
		DrawOverlay(font, mutetext, (int)std::strlen(mutetext), 1, white, white);
	}
	if (devMode && NInputRecorder::Instance != nullptr && NInputRecorder::Instance->Mode != NInputRecorder::Mode_Idle)
	{
		const int which = NInputRecorder::Instance->Mode == NInputRecorder::Mode_Recording ? 0 : 1;
		if (bDoRecCaptionInit[which])
		{
			FillCaption(vcrtext[which], sizeof(vcrtext[which]), which == 0 ? "RM_Rec" : "RM_Play");
			bDoRecCaptionInit[which] = false;
		}
		DrawOverlay(font, vcrtext[which], (int)std::strlen(vcrtext[which]), 2, white, white);
	}

	if (devMode)
	{
		if (alt && KeyPressed(input, SDL_SCANCODE_T))
			ToggleTimer();
		if (alt && KeyPressed(input, SDL_SCANCODE_P))
			PauseTimer();
		if (alt && KeyPressed(input, SDL_SCANCODE_L))
			LapTimer();
		if (alt && KeyPressed(input, SDL_SCANCODE_R))
			ResetTimer();
		if (bStopwatchOn)
		{
			if (!bStopwatchPaused)
				StopwatchElapsed += FrameDelta;
			if (bDoLocTextInit)
			{
				FillCaption(StopwatchText, sizeof(StopwatchText), "Stopwatch");
				FillCaption(LapText, sizeof(LapText), "Lap");
				bDoLocTextInit = false;
			}
			const int length = BuildStopwatchText(StopwatchBuffer, sizeof(StopwatchBuffer), StopwatchText, LapText,
			                                      StopwatchElapsed, StopwatchLaps);
			DrawOverlay(font, StopwatchBuffer, length, 3, NColor8(0, 128, 255, 255), white);
		}
	}

	if (Console.bOpen)
		Console.Draw();
}

bool NBaseGame::FormatHasConversions(const char* format, const char* conversions)
{
	if (format == nullptr || conversions == nullptr)
		return false;
	const char* expected = conversions;
	for (const char* c = format; *c != '\0'; ++c)
	{
		if (*c != '%')
			continue;
		++c;
		if (*c == '%')
			continue;
		while (*c != '\0' && std::strchr("-+ #0", *c) != nullptr)
			++c;
		while (*c >= '0' && *c <= '9')
			++c;
		if (*c == '.')
		{
			++c;
			while (*c >= '0' && *c <= '9')
				++c;
		}
		while (*expected == ' ')
			++expected;
		if (*c == '\0' || *expected == '\0' || *c != *expected)
			return false;
		++expected;
	}
	while (*expected == ' ')
		++expected;
	return *expected == '\0';
}

int NBaseGame::BuildStopwatchText(char* out, int size, const char* stopwatchFormat, const char* lapFormat,
                                  float elapsed, const NUtilVector<float>& laps)
{
	if (out == nullptr || size < 1)
		return 0;
	out[0] = '\0';
	// Table texts become formats only when they ask for exactly the values passed.
	const char* stopwatch = FormatHasConversions(stopwatchFormat, "f") ? stopwatchFormat : "Stopwatch: %f";
	const char* lap = FormatHasConversions(lapFormat, "d f f") ? lapFormat : "Lap %d: %f (%f)";
	int length = std::snprintf(out, static_cast<size_t>(size), stopwatch, (double)elapsed);
	if (length < 0)
	{
		out[0] = '\0';
		return 0;
	}
	if (length >= size)
		return size - 1;
	float previous = 0.0f;
	for (uint32_t i = 0; i < laps.Count; ++i)
	{
		char body[512];
		const int bodyLength = std::snprintf(body, sizeof(body), lap, (int)(i + 1), (double)laps.Data[i],
		                                     (double)(laps.Data[i] - previous));
		if (bodyLength < 0 || bodyLength >= (int)sizeof(body))
			break;
		// A lap that would not fit whole is left out, with every later one.
		if (length + 1 + bodyLength >= size)
			break;
		out[length] = '\n';
		std::memcpy(out + length + 1, body, static_cast<size_t>(bodyLength) + 1);
		length += 1 + bodyLength;
		previous = laps.Data[i];
	}
	return length;
}

void NBaseGame::ToggleTimer()
{
	bStopwatchOn = !bStopwatchOn;
	bStopwatchPaused = true;
	StopwatchLaps.clear();
	StopwatchElapsed = 0.0f;
}

void NBaseGame::PauseTimer()
{
	if (bStopwatchOn)
		bStopwatchPaused = !bStopwatchPaused;
}

void NBaseGame::LapTimer()
{
	if (!bStopwatchOn)
		return;
	if (StopwatchLaps.Count == 0 || StopwatchElapsed > StopwatchLaps.Data[StopwatchLaps.Count - 1])
		StopwatchLaps.push(StopwatchElapsed);
}

void NBaseGame::ResetTimer()
{
	if (!bStopwatchOn)
		return;
	StopwatchLaps.clear();
	StopwatchElapsed = 0.0f;
}

void NBaseGame::render()
{
	if (NCore::WantsToQuit)
		return;
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || !renderer->IsInitialised())
		return;
	if (renderer->bDeviceLost)
	{
		if (DoLogging() && NLogger::Instance != nullptr)
			NLogger::Instance->SafeWrite("### Resetting due to inability to render due to lost device");
		ResetRenderer();
		return;
	}
	NFinalPassFold::Update();
	if (NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString("Video"), NHashedString("DelayPresentation")))
	{
		renderer->Present();
		renderer->Begin();
		renderer->RenderAll();
		renderer->End();
	}
	else
	{
		renderer->Begin();
		renderer->RenderAll();
		renderer->End();
		renderer->Present();
	}
}
