/*
 * Sets up the application object, registers the configuration variables with their defaults, and
 * carries changed values over to the running game. The constructor publishes the object through
 * shared pointers, and the destructor withdraws it together with the host hooks that still point
 * at it. registerConfigVars ties variables to static callbacks, which read the stored value back
 * and pass it to the camera, audio, input or glyph manager, or keep it in a field of the game. A
 * callback can come before the object it serves exists, so those that need one test for it and
 * return quietly. bConfigPending covers the time before registration, when the logging setting
 * cannot be read yet.
 */
#include "app/NBaseGame.h"

#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "data/NConfigFile.h"
#include "app/NWindow.h"
#include "components/NComponentPresentationLinks.h"
#include "audio/NAudioMgr.h"
#include "audio/NSoundGroup.h"
#include "core/NAscii.h"
#include "core/NLog.h"
#include "data/NFileIO.h"
#include "data/NLocMgr.h"
#include "input/NInputHandler.h"
#include "render/NCamera.h"
#include "render/NGlyphSetMgr.h"
#include "ui/NDefaultSplashCinematic.h"

// Set by the constructor; the destructor clears it only while it still names the object being
// destroyed, so a newer instance is not lost.
NBaseGame* NBaseGame::GameInstance = nullptr;

namespace
{
const NHashedString& VideoSection()
{
	static const NHashedString name("Video");
	return name;
}
const NHashedString& AudioSection()
{
	static const NHashedString name("Audio");
	return name;
}
const NHashedString& InputSection()
{
	static const NHashedString name("Input");
	return name;
}
const NHashedString& AccessibilitySection()
{
	static const NHashedString name("Accessibility");
	return name;
}

// Returns the variable itself and not a copy of its value, so a caller can correct it and then run
// its callback. The callers below use the result without a null test, so pass only names that
// registerConfigVars registers.
ConfigVariable* Var(const NHashedString& section, const char* name)
{
	return NConfigFile::GetInstance()->Access(section, NHashedString(name));
}
} // namespace

NBaseGame::NBaseGame()
{
	// The application object is the settings object every layer asks.
	if (NCore::Instance != nullptr && NCore::Instance != this)
		NCore::DestroyInstance();
	// From here on other code can reach this object through the shared pointers, although the
	// constructor of a derived game has not run yet. A virtual call made during this time would
	// end in this class's version and not in the derived one.
	NCore::Instance = this;
	NCore::WantsToQuit = false;
	GameInstance = this;
	NGameView::Install(this);
	// Sprites, shadows and plain entities read the components above their layer through these.
	NComponentPresentationLinks::Install();
}

NBaseGame::~NBaseGame()
{
	// What deinit or QuitGame did not release (a game object that never ran or quit).
	delete[] FrameTimes;
	delete[] StepNums;
	// Entries still in the queue belong to this object. GetNextSplashCinematic takes an entry out
	// before handing it over, so a cinematic that was already fetched is not deleted here.
	for (uint32_t i = 0; i < IntroCinematics.Count; ++i)
		delete IntroCinematics.Data[i];
	delete Window;
	Window = nullptr;
	// The hooks that point at this game's own hosts, when deinit did not remove them.
	if (NInputHost::Installed() == &InputHost)
		NInputHost::Install(nullptr);
	// The hosts are members and end with this object, so a slot that kept pointing at one would
	// dangle. The comparison before each removal protects a host that some other object has
	// installed in the meantime.
	if (NDialogHost::Installed() == &DialogHost)
		NDialogHost::Install(nullptr);
	if (NMenuHost::Installed() == &MenuHost)
		NMenuHost::Install(nullptr);
	if (NDefaultMenuHost::Installed() == &DefaultMenuHost)
		NDefaultMenuHost::Install(nullptr);
	if (NSubroutineHost::Installed() == &SubroutineHost)
		NSubroutineHost::Install(nullptr);
	if (NDepthBackdropHost::Installed() == &DepthBackdropHost)
		NDepthBackdropHost::Install(nullptr);
	if (NSplashHost::Installed() == &SplashHost)
		NSplashHost::Install(nullptr);
	if (NActorHost::Installed() == &ActorHost)
		NActorHost::Install(nullptr);
	if (NComponentGameHost::Installed() == &ComponentHost)
		NComponentGameHost::Install(nullptr);
	if (NLogicHost::Installed() == &LogicHost)
		NLogicHost::Install(nullptr);
	if (NGlyphSetHost::Installed() == &GlyphSetHost)
		NGlyphSetHost::Install(nullptr);
	if (GameInstance == this)
		GameInstance = nullptr;
	if (NCore::Instance == this)
		NCore::Instance = nullptr;
}

const char* NBaseGame::GetLocalAppDataPathName()
{
	return "Vorn Base Game";
}

const char* NBaseGame::GetPreferencesFileName()
{
	return "Config.ini";
}

NHashedString NBaseGame::GetAudioGroupSFX()
{
	return NHashedString("__Vorn_AudioGroup_SFX");
}

NHashedString NBaseGame::GetAudioGroupBGM()
{
	return NHashedString("__Vorn_AudioGroup_BGM");
}

// Picks the first listed size that is strictly smaller than the desktop in both directions, so the
// list has to stay ordered from large to small. A 1024 by 768 desktop gets 800 by 600, and a 640
// by 480 desktop matches nothing and gets the 320 by 240 fallback.
void NBaseGame::GetDefaultWindowedSize(int desktopWidth, int desktopHeight, int& width, int& height)
{
	static const int Sizes[3][2] = {{1024, 768}, {800, 600}, {640, 480}};
	for (const auto& size : Sizes)
	{
		if (size[0] < desktopWidth && size[1] < desktopHeight)
		{
			width = size[0];
			height = size[1];
			return;
		}
	}
	width = 320;
	height = 240;
}

// DesktopWidth and DesktopHeight must be known before this runs, since they serve as the
// fullscreen defaults and decide the windowed ones. A variable registered with a null callback has
// no immediate effect when it changes; it counts when code next reads it.
void NBaseGame::registerConfigVars()
{
	// DoLogging answers true here while bConfigPending is set, because its own variable is
	// registered only further down.
	if (DoLogging())
		NLog("NBaseGame::registerConfigVars");
	NConfigFile* config = NConfigFile::GetInstance();
	int windowedWidth = 0;
	int windowedHeight = 0;
	GetDefaultWindowedSize(DesktopWidth, DesktopHeight, windowedWidth, windowedHeight);

	const NHashedString root = gNullStr;
	const NHashedString video = VideoSection();
	const NHashedString audio = AudioSection();
	const NHashedString input = InputSection();
	const NHashedString access = AccessibilitySection();

	config->RegisterConfigVariable(root, NHashedString("Language"), gEmptyStr, &ConfigCallback_Language);
	config->RegisterConfigVariable(root, NHashedString("QuickStart"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("StartInConsole"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("ShowInitWarnings"), true, nullptr);
	config->RegisterConfigVariable(root, NHashedString("FixedEngineFPS"), GetDefaultFixedEngineFPS(),
	                               &ConfigCallback_FPS);
	config->RegisterConfigVariable(root, NHashedString("FixedGameFPS"), GetDefaultFixedGameFPS(), &ConfigCallback_FPS);
	config->RegisterConfigVariable(root, NHashedString("MinGameFPS"), GetDefaultMinGameFPS(), &ConfigCallback_FPS);
	config->RegisterConfigVariable(root, NHashedString("RecGameFPS"), GetDefaultRecGameFPS(), &ConfigCallback_FPS);
	config->RegisterConfigVariable(root, NHashedString("FOV"), GetDefaultCameraFOV(), &ConfigCallback_FOV);
	config->RegisterConfigVariable(root, NHashedString("ShowFPS"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("DemoMode"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("DemoModeHLD"), 2, nullptr);
	config->RegisterConfigVariable(root, NHashedString("DeadlockCheckTime"), 10.0f, nullptr);
	config->RegisterConfigVariable(root, NHashedString("DevMode"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("DoLogging"), true, &ConfigCallback_Logging);
	config->RegisterConfigVariable(root, NHashedString("OpaqueDialogBoxes"), false, nullptr);
	config->RegisterConfigVariable(root, NHashedString("HighPerfMode"), GetDefaultHighPerfMode(),
	                               &ConfigCallback_HighPerfMode);

	// Windowed and fullscreen sizes are separate variables, so a change of mode does not overwrite
	// the size of the other mode. None of the four has a callback, so storing a new size does not
	// by itself lead to ApplyAllVideoOptions.
	config->RegisterConfigVariable(video, NHashedString("WidthWindowed"), windowedWidth, nullptr);
	config->RegisterConfigVariable(video, NHashedString("HeightWindowed"), windowedHeight, nullptr);
	config->RegisterConfigVariable(video, NHashedString("WidthFullscreen"), DesktopWidth, nullptr);
	config->RegisterConfigVariable(video, NHashedString("HeightFullscreen"), DesktopHeight, nullptr);
	config->RegisterConfigVariable(video, NHashedString("Fullscreen"), true, &ConfigCallback_Video);
	config->RegisterConfigVariable(video, NHashedString("FXAA"), 0, &ConfigCallback_Video);
	config->RegisterConfigVariable(video, NHashedString("VSync"), true, &ConfigCallback_Video);
	config->RegisterConfigVariable(video, NHashedString("DelayPresentation"), false, nullptr);
	config->RegisterConfigVariable(video, NHashedString("Brightness"), 0.0f, &ConfigCallback_Brightness);
	config->RegisterConfigVariable(video, NHashedString("Tate"), 0, &ConfigCallback_Tate);
	config->RegisterConfigVariable(video, NHashedString("FixedAspectRatio"), GetDefaultFixedAspectRatio(),
	                               &ConfigCallback_FixedAspectRatio);
	config->RegisterConfigVariable(video, NHashedString("PixelSize"), GetDefaultPixelRatio(),
	                               &ConfigCallback_PixelRatio);
	config->RegisterConfigVariable(video, NHashedString("BackgroundColor"), GetDefaultBackgroundColor(),
	                               &ConfigCallback_BackgroundColor);

	config->RegisterConfigVariable(audio, NHashedString("Volume"), GetDefaultMainVolume(), &ConfigCallback_Audio);
	config->RegisterConfigVariable(audio, NHashedString("MusicVolume"), GetDefaultBGMVolume(), &ConfigCallback_Audio);
	config->RegisterConfigVariable(audio, NHashedString("SoundVolume"), GetDefaultSFXVolume(), &ConfigCallback_Audio);
	config->RegisterConfigVariable(audio, NHashedString("Mute"), false, &ConfigCallback_Audio);
	// StreamLength, StreamUpdatePercent and MuteWhenUnfocused have no callback. initSubSystems
	// copies them into the audio manager, and a later change does not pass through
	// ConfigCallback_Audio.
	config->RegisterConfigVariable(audio, NHashedString("StreamLength"), 0.5f, nullptr);
	config->RegisterConfigVariable(audio, NHashedString("StreamUpdatePercent"), 0.25f, nullptr);
	config->RegisterConfigVariable(audio, NHashedString("StreamWriteDelay"), 0.05f, &ConfigCallback_Audio);
	config->RegisterConfigVariable(audio, NHashedString("MuteWhenUnfocused"), false, nullptr);
	config->RegisterConfigVariable(audio, NHashedString("MultiSynthExclusiveChannels"), false, &ConfigCallback_Audio);

	config->RegisterConfigVariable(input, NHashedString("MouseScalar"), 0.0f, &ConfigCallback_MouseScalar);
	config->RegisterConfigVariable(input, NHashedString("LockCursor"), false, &ConfigCallback_LockCursor);
	config->RegisterConfigVariable(input, NHashedString("Controller"), gEmptyStr, nullptr);
	config->RegisterConfigVariable(input, NHashedString("UsePreferredController"), true, nullptr);
	config->RegisterConfigVariable(input, NHashedString("GlyphSet"), gEmptyStr, &ConfigCallback_GlyphOverride);
	config->RegisterConfigVariable(input, NHashedString("ShowDeviceGUIDs"), false, nullptr);

	config->RegisterConfigVariable(access, NHashedString("ColorBlindType"), 0, &ConfigCallback_ColorBlind);
	config->RegisterConfigVariable(access, NHashedString("ColorBlindCorrection"), 0.0f, nullptr);
	config->RegisterConfigVariable(access, NHashedString("ColorBlindSimulation"), 0.0f, nullptr);
	config->RegisterConfigVariable(access, NHashedString("ScreenShake"), 1.0f, nullptr);
	config->RegisterConfigVariable(access, NHashedString("Flashing"), 1.0f, nullptr);

	// The last two arguments are the ends of the slider's range. ConfigCallback_MouseScalar is
	// written with the range of MouseScalar in mind, so change the two together.
	config->InstrumentForSlider(video, NHashedString("Brightness"), 0.05f, -1.0f, 1.0f);
	config->InstrumentForSlider(audio, NHashedString("Volume"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(audio, NHashedString("MusicVolume"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(audio, NHashedString("SoundVolume"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(input, NHashedString("MouseScalar"), 0.25f, -5.0f, 5.0f);
	config->InstrumentForSlider(access, NHashedString("ColorBlindCorrection"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(access, NHashedString("ColorBlindSimulation"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(access, NHashedString("ScreenShake"), 0.05f, 0.0f, 1.0f);
	config->InstrumentForSlider(access, NHashedString("Flashing"), 0.05f, 0.0f, 1.0f);
	// From here on DoLogging reads the variable and SetDoLogging may change it. Cleared before the
	// variable was registered, the flag would send both to a setting that is not there yet.
	bConfigPending = false;
}

bool NBaseGame::DoLogging()
{
	if (bConfigPending)
		return true;
	return NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DoLogging"));
}

// A call made before registration is dropped and not remembered. Afterwards the value is written
// only when it differs, so the callback does not run for a setting that stays the same.
void NBaseGame::SetDoLogging(bool bDoLogging)
{
	if (bConfigPending)
		return;
	ConfigVariable* variable = Var(gNullStr, "DoLogging");
	if (variable->Value.Bool == bDoLogging)
		return;
	variable->Value.Bool = bDoLogging;
	variable->TryCallback();
}

void NBaseGame::ResaveConfig()
{
	char folder[4096];
	// Without a folder nothing is written, and the caller is not told.
	if (!GetLocalAppDataPath(folder, GetLocalAppDataPathName(), GetConfigFolderName(), true))
		return;
	NString path(folder);
	// The name is appended without a separator, so the folder text has to end with one.
	path += GetPreferencesFileName();
	NConfigFile::GetInstance()->SaveConfigFile(path.getString());
}

// False in high performance mode, because OnRenderPipelineChanged then hides the pre-HUD pass.
bool NBaseGame::HACK_CanAdjustPostEffects()
{
	return !NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
}

NString NBaseGame::GetJoystickNameOverride(NHashedString key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Input"), NHashedString("Devices"), key);
}

void NBaseGame::ConfigCallback_Language()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const char* text =
	    NConfigFile::GetInstance()->GetVariableValue_String(gNullStr, NHashedString("Language")).getString();
	// "xxx" is no folder but the string-table test mode.
	bool test = text != nullptr && text[0] != 0;
	if (test)
	{
		// Accepts exactly three letters in either case: "XXX" and "xXx" pass, "xx" fails at its
		// terminator and "xxxx" at the check after the loop. Once a letter differs, the && no
		// longer reads through the pointer, so a shorter text is not read past its end.
		const char* x = text;
		for (int i = 0; i < 3; ++i, ++x)
			test = test && NAsciiToLower(*x) == 'x';
		test = test && *x == 0;
	}
	game->bStringTableTestMode = test;
	// "xxx" X-es the default texts; any other name is a language over them (empty: none).
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->SetLocalizedPath(test ? "" : (text != nullptr ? text : ""), false);
	loc->bXOut = test;
}

void NBaseGame::ConfigCallback_FPS()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	// The table pairs each variable with the field it feeds, so one callback serves all four and
	// recomputes them together. MinGameFPS fills MaxGameStep because the lowest rate belongs to
	// the longest step: 20 frames per second give 0.05 seconds.
	struct
	{
		const char* Name;
		float NBaseGame::*Step;
	} const steps[] = {{"FixedEngineFPS", &NBaseGame::FixedEngineStep},
	                   {"FixedGameFPS", &NBaseGame::FixedGameStep},
	                   {"MinGameFPS", &NBaseGame::MaxGameStep},
	                   {"RecGameFPS", &NBaseGame::RecordingStep}};
	for (const auto& step : steps)
	{
		const float fps = config->GetVariableValue_Float(gNullStr, NHashedString(step.Name));
		// A rate of 60 gives about 0.0167 seconds. Zero or a negative rate gives a step of 0,
		// which avoids the division by zero.
		game->*step.Step = fps > 0.0f ? 1.0f / fps : 0.0f;
	}
}

void NBaseGame::ConfigCallback_FOV()
{
	// The camera arrives with the engine's start-up; without one there is nothing to set.
	NBaseGame* game = GetInstance();
	NCamera* camera = game != nullptr ? game->GetCamera() : nullptr;
	if (camera == nullptr)
		return;
	camera->setFOV(NConfigFile::GetInstance()->GetVariableValue_Float(gNullStr, NHashedString("FOV")));
	game->OnSetFOV();
}

void NBaseGame::ConfigCallback_Logging()
{
	// Logging reads the variable on every line.
}

void NBaseGame::ConfigCallback_HighPerfMode()
{
	if (NBaseGame* game = GetInstance())
		game->OnRenderPipelineChanged();
}

void NBaseGame::ConfigCallback_Video()
{
	if (NBaseGame* game = GetInstance())
		game->ApplyAllVideoOptions();
}

void NBaseGame::ConfigCallback_FixedAspectRatio()
{
	if (NBaseGame* game = GetInstance())
		game->ApplyAllVideoOptions();
}

void NBaseGame::ConfigCallback_Brightness()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const float brightness =
	    NConfigFile::GetInstance()->GetVariableValue_Float(VideoSection(), NHashedString("Brightness"));
	// The setting works as a negative exponent: 0 gives a factor of 1, a brightness of 1 gives 0.5
	// and -1 gives 2. A brighter setting therefore means a smaller factor, and the result is
	// always above zero over the slider's range.
	game->BrightnessFactor = std::pow(2.0f, -brightness);
}

void NBaseGame::ConfigCallback_Tate()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	ConfigVariable* tate = Var(VideoSection(), "Tate");
	if (tate->Value.Int < 0 || tate->Value.Int > 3)
	{
		// An invalid value is reset to 0 here, whereas GetTate clamps: a stored 5 reads as 3
		// through GetTate until this line makes it 0. The value is corrected before TryCallback,
		// so that a nested run of this function finds it in range and does not correct it again.
		tate->Value.Int = 0;
		tate->TryCallback();
	}
	game->ApplyAllVideoOptions();
}

void NBaseGame::ConfigCallback_PixelRatio()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	ConfigVariable* pixelSize = Var(VideoSection(), "PixelSize");
	if (pixelSize->Value.Float < 1.0f)
	{
		const float old = pixelSize->Value.Float;
		pixelSize->Value.Float = 1.0f;
		// The tolerance is relative, so a value such as 0.999995 is set to 1 without another
		// callback. For 0.5 the difference of 0.5 is far above 0.000005 and the callback runs; for
		// 0 the tolerance is 0 and it runs as well.
		if (std::fabs(old - 1.0f) > std::fmin(std::fabs(old), 1.0f) * 0.00001f)
			pixelSize->TryCallback();
	}
	game->ApplyAllVideoOptions();
}

// CreateSoundGroups also calls this directly, because new groups need the configured volumes and
// no variable has changed at that moment. A group that does not exist yet is skipped.
void NBaseGame::ConfigCallback_Audio()
{
	NAudioMgr* audio = NAudioMgr::Instance;
	NBaseGame* game = GetInstance();
	if (audio == nullptr || game == nullptr)
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString section = AudioSection();
	const float volume = config->GetVariableValue_Float(section, NHashedString("Volume"));
	const bool mute = config->GetVariableValue_Bool(section, NHashedString("Mute"));
	const float music = config->GetVariableValue_Float(section, NHashedString("MusicVolume"));
	const float sound = config->GetVariableValue_Float(section, NHashedString("SoundVolume"));
	// Muting multiplies by 0 and leaves the stored Volume alone, so unmuting brings back the
	// earlier level.
	audio->SetMainVolume(volume * (mute ? 0.0f : 1.0f));
	if (NSoundGroup* group = audio->GetSoundGroup(game->GetAudioGroupSFX()))
		group->SetVolume(sound);
	if (NSoundGroup* group = audio->GetSoundGroup(game->GetAudioGroupBGM()))
		group->SetVolume(music);
	audio->multiSynthExclusiveChannels =
	    config->GetVariableValue_Bool(section, NHashedString("MultiSynthExclusiveChannels"));
	audio->streamWriteDelay = config->GetVariableValue_Float(section, NHashedString("StreamWriteDelay"));
	audio->musicVolume = music;
	audio->soundVolume = sound;
}

void NBaseGame::ConfigCallback_MouseScalar()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// Symmetric around 0: the slider's -5..5 gives one sixth to six.
	const float s = NConfigFile::GetInstance()->GetVariableValue_Float(InputSection(), NHashedString("MouseScalar"));
	// Both branches meet at 1 for a setting of 0, and opposite settings give reciprocal scales: 2
	// gives 3 and -2 gives 1/3. The second branch sees only negative settings, so its divisor
	// stays above 1.
	game->MouseScale = s >= 0.0f ? s + 1.0f : 1.0f / (1.0f - s);
	// The game's own copy is set first, so the scale is kept even when there is no input handler
	// to receive it.
	if (NInputHandler::Instance != nullptr)
		NInputHandler::Instance->MouseScale = game->MouseScale;
}

void NBaseGame::ConfigCallback_LockCursor()
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	// Turning the option off releases SDL's window grab directly, which needs a window; without
	// one there is no grab to release.
	if (NConfigFile::GetInstance()->GetVariableValue_Bool(InputSection(), NHashedString("LockCursor")))
		game->LockCursor(false);
	else if (game->Window != nullptr)
		SDL_SetWindowGrab(game->Window->Window, SDL_FALSE);
}

void NBaseGame::ConfigCallback_GlyphOverride()
{
	NGlyphSetMgr* glyphs = NGlyphSetMgr::Instance;
	if (glyphs == nullptr)
		return;
	const NHashedString chosen =
	    NConfigFile::GetInstance()->GetVariableValue_String(InputSection(), NHashedString("GlyphSet"));
	// All three controller families are overridden with the same chosen set, so that set is used
	// whichever of them a text asks for. Without a choice the overrides are removed. The "ui"
	// family is not in the list, so the menus' own glyphs are unaffected.
	const char* sets[] = {"xbox", "gen", "ps"};
	for (const char* set : sets)
	{
		if (chosen != gNullStr && chosen != gEmptyStr)
			glyphs->SetOverride(NHashedString(set), chosen);
		else
			glyphs->ClearOverride(NHashedString(set));
	}
}

void NBaseGame::ConfigCallback_ColorBlind()
{
	if (GetInstance() == nullptr)
		return;
	// Wrapped into 0..4 in one step: a stored value far out of range must not recurse (or queue a
	// callback) once per step of five.
	ConfigVariable* type = Var(AccessibilitySection(), "ColorBlindType");
	// In C++ a remainder keeps the sign of the dividend, which is why 5 is added before the second
	// remainder: -1 stays -1, becomes 4 and remains 4, while 7 becomes 2, then 7, then 2 again.
	const int32_t wrapped = ((type->Value.Int % 5) + 5) % 5;
	// A value already in range ends here, which also stops the run that TryCallback below sets
	// off.
	if (wrapped == type->Value.Int)
		return;
	type->Value.Int = wrapped;
	type->TryCallback();
}
