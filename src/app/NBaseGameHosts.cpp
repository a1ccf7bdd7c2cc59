/*
 * Passes requests from the input, dialog, menu, splash, actor, component and logic layers on to
 * the running game. The hosts that serve the game hold a plain reference to it and keep no copy of
 * its state, so an answer reflects the game at the moment of the call, and the game has to outlive
 * its hosts. Where forwarding is not enough, methods read the config file, search or copy the
 * game's lists, or ask the renderer. The glyph set host holds no game and goes straight to the
 * input handler.
 */
#include "app/NBaseGameHosts.h"

#include "app/NBaseGame.h"
#include "app/QeskTextInput.h"
#include "data/NConfigFile.h"
#include "input/NInputHandler.h"
#include "render/NFont.h"
#include "render/NRenderer.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultFont.h"
#include "ui/NTextEntryBackend.h"

void NBaseGameInputHost::SetUpDefaultControlBindings()
{
	// The game's override adds its own bindings to the engine's.
	Game.SetUpDefaultControlBindings();
}

void NBaseGameInputHost::OnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current)
{
	Game.OnPrimaryDeviceChanged(previous, current);
}

bool NBaseGameInputHost::GamePaused()
{
	return Game.GamePaused();
}

// Both variables are looked up without a section, as CC_SetConfig does when no section is typed. A
// result of 0 can mean that demo mode is off or that no positive device is configured, and the
// caller cannot tell which.
int NBaseGameInputHost::DemoModeDevice()
{
	NConfigFile* config = NConfigFile::GetInstance();
	if (!config->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode")))
		return 0;
	const int device = config->GetVariableValue_Int(gNullStr, NHashedString("DemoModeHLD"));
	// With demo mode on, a stored 2 gives 2, while a stored -1 gives 0, so callers never see a
	// negative device.
	return device > 0 ? device : 0;
}

NFont* NBaseGameDialogHost::GetDefaultInGameFont()
{
	return Game.GetDefaultInGameFont();
}

NFont* NBaseGameDialogHost::GetDefaultFont()
{
	return Game.GetDefaultFont();
}

NString NBaseGameDialogHost::ResolveLocSource(const char* name, NHashedString section, NHashedString key)
{
	return Game.ResolveLocSource(name, section, key);
}

void NBaseGameDialogHost::PlayDialogAudio(int32_t cue)
{
	Game.PlayDialogAudio(cue);
}

// Indexing creates the entry when the name is new and overwrites it otherwise, so factors under
// different names stand side by side and the last call for one name wins. Setting 1.0 does not
// remove an entry; it stays in the map with that value.
void NBaseGameDialogHost::SetTimeDilationFactor(NHashedString name, float factor)
{
	Game.TimeDilationFactors[name] = factor;
}

// The existence check comes first because indexing with an unknown name would insert an entry.
// NBaseGameActorHost::FindNamedEntity searches the same map with a single lookup.
NEntity* NBaseGameDialogHost::GetNamedEntity(NHashedString name)
{
	return Game.PersistentEntities.exists(name) ? Game.PersistentEntities[name] : nullptr;
}

float NBaseGameDialogHost::GetEngineFrameTime()
{
	return Game.FrameDelta;
}

// These are the game's own sizes; NBaseGameComponentHost::GetRenderSurface takes its sizes from
// the renderer instead and adds the viewport.
void NBaseGameDialogHost::GetScreenSize(int32_t& width, int32_t& height)
{
	width = Game.RenderWidth;
	height = Game.RenderHeight;
}

float NBaseGameMenuHost::GetEngineTime()
{
	return Game.EngineTime;
}

void NBaseGameMenuHost::PauseGame(bool paused)
{
	Game.PauseGame(paused);
}

bool NBaseGameMenuHost::GamePaused()
{
	return Game.GamePaused();
}

bool NBaseGameMenuHost::IsConsoleOpen()
{
	return Game.Console.bOpen;
}

NVec2 NBaseGameMenuHost::GetGameMousePos()
{
	return Game.GetGameMousePos(false);
}

void NBaseGameMenuHost::GetMenuTransform(NVec2& offset, NVec2& scale)
{
	offset = NVec2(Game.SafeOffsetX, Game.SafeOffsetY);
	scale = NVec2(Game.CanvasUnitsPerPixelX, Game.CanvasUnitsPerPixelY);
}

NFont* NBaseGameMenuHost::GetDefaultMenuFont()
{
	return Game.GetDefaultMenuFont();
}

bool NBaseGameMenuHost::GameWantsMenuUnderlays()
{
	return Game.GameWantsMenuUnderlays();
}

NMaterialInterface* NBaseGameMenuHost::GetMeshUnderlayMaterial()
{
	return Game.GetMeshUnderlayMaterial();
}

NHashedString NBaseGameMenuHost::GetMenuBackdropGroupName()
{
	return Game.GetMenuBackdropGroupName();
}

NHashedString NBaseGameMenuHost::GetMenuUnderlayGroupName()
{
	return Game.GetMenuUnderlayGroupName();
}

void NBaseGameMenuHost::AddTextInput(NTextEntryBackend* backend)
{
	Game.AddQeskTextInterface(backend);
}

void NBaseGameMenuHost::RemoveTextInput(NTextEntryBackend* backend)
{
	Game.RemoveQeskTextInterface(backend);
}

NGameMenu* NBaseGameDefaultMenuHost::GetTitleScreenMenu(bool flag)
{
	return Game.GetTitleScreenMenu(flag);
}

NGameMenu* NBaseGameDefaultMenuHost::GetOptionsMenu()
{
	return Game.GetOptionsMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetGameOptionsMenu()
{
	return Game.GetGameOptionsMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetVideoMenu()
{
	return Game.GetVideoMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetAudioMenu()
{
	return Game.GetAudioMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetAccessibilityMenu()
{
	return Game.GetAccessibilityMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetBrightnessMenu()
{
	return Game.GetBrightnessMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetAboutMenu()
{
	return Game.GetAboutMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetTopLevelControlsMenu()
{
	return Game.GetTopLevelControlsMenu();
}

NGameMenu* NBaseGameDefaultMenuHost::GetLanguageMenu()
{
	return Game.GetLanguageMenu();
}

NDefaultConfirmationMenu* NBaseGameDefaultMenuHost::GetConfirmationMenu(bool hasCancel)
{
	return Game.GetConfirmationMenu(hasCancel);
}

void NBaseGameDefaultMenuHost::ResetGame(bool flag)
{
	Game.ResetGame(flag);
}

void NBaseGameDefaultMenuHost::TerminateGameInProgress()
{
	Game.TerminateGameInProgress();
}

void NBaseGameDefaultMenuHost::QuitGame()
{
	Game.QuitGame();
}

void NBaseGameDefaultMenuHost::OnTitleScreenOpened(NGameMenu* menu)
{
	Game.OnTitleScreenOpened(menu);
}

void NBaseGameDefaultMenuHost::OpenURL(const NString& address)
{
	Game.OpenURL(address);
}

// The game's answer is handed back here, while NBaseGameSplashHost::OnNewGameStart drops it. Both
// reach the same game method, so a change there affects both hosts.
bool NBaseGameDefaultMenuHost::OnNewGameStart()
{
	return Game.OnNewGameStart();
}

NString NBaseGameDefaultMenuHost::GetAdditionalDataForReset()
{
	return Game.GetAdditionalDataForReset();
}

const char* NBaseGameDefaultMenuHost::GetProjectName()
{
	return Game.GetProjectName();
}

bool NBaseGameDefaultMenuHost::DrawTexturalTitle()
{
	return Game.DrawTexturalTitle();
}

bool NBaseGameDefaultMenuHost::DrawTextualTitle()
{
	return Game.DrawTextualTitle();
}

bool NBaseGameDefaultMenuHost::CanAdjustPostEffects()
{
	return Game.HACK_CanAdjustPostEffects();
}

float NBaseGameDefaultMenuHost::GetFrameDelta()
{
	return Game.FrameDelta;
}

// Appends in the game's order without clearing the list first. Entries the caller already had stay
// in front, so an index matches ScreenResolutions only when the list came in empty.
void NBaseGameDefaultMenuHost::GetAvailableResolutions(NUtilVector<NMenuResolution>& list)
{
	for (uint32_t i = 0; i < Game.ScreenResolutions.Count; ++i)
	{
		NMenuResolution entry;
		entry.Width = (int32_t)Game.ScreenResolutions.Data[i].Width;
		entry.Height = (int32_t)Game.ScreenResolutions.Data[i].Height;
		list.push(entry);
	}
}

// Reads the stored settings rather than the window or the renderer, so the size can differ from
// the one in use until the settings are applied.
void NBaseGameDefaultMenuHost::GetConfiguredResolution(int32_t& width, int32_t& height)
{
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString video("Video");
	const bool fullscreen = config->GetVariableValue_Bool(video, NHashedString("Fullscreen"));
	// One flag picks the key for both numbers, so width and height cannot come from different
	// modes. With Fullscreen on and 1920 and 1080 stored in the fullscreen pair, the result is
	// 1920 by 1080 whatever the windowed pair holds.
	width = config->GetVariableValue_Int(video, NHashedString(fullscreen ? "WidthFullscreen" : "WidthWindowed"));
	height = config->GetVariableValue_Int(video, NHashedString(fullscreen ? "HeightFullscreen" : "HeightWindowed"));
}

void NBaseGameDefaultMenuHost::SetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen,
                                                  int32_t fxaa, int32_t tate)
{
	Game.SetAllVideoOptions(width, height, vsync, fullscreen, fxaa, tate);
}

NFont* NBaseGameSubroutineHost::GetDefaultMenuFont()
{
	return Game.GetDefaultMenuFont();
}

NRenderableInterface* NBaseGameDepthBackdropHost::GetNewDepthBackdropRenderable()
{
	return Game.GetNewDepthBackdropRenderable();
}

NMaterialInterface* NBaseGameDepthBackdropHost::GetNewDepthBackdropMaterial()
{
	return Game.GetNewDepthBackdropMaterial();
}

NHashedString NBaseGameDepthBackdropHost::GetDefaultBackdropGroupName()
{
	return Game.GetDefaultBackdropGroupName();
}

NSubroutine* NBaseGameSplashHost::GetNextSplashCinematic()
{
	return Game.GetNextSplashCinematic();
}

int NBaseGameSplashHost::QuickStart()
{
	return Game.QuickStart();
}

void NBaseGameSplashHost::OnNewGameStart()
{
	Game.OnNewGameStart();
}

NGameMenu* NBaseGameSplashHost::GetTitleScreenMenu(bool flag)
{
	return Game.GetTitleScreenMenu(flag);
}

void NBaseGameActorHost::GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint)
{
	Game.GameDoCheckpoint(checkpoint, other, hint);
}

NEntity* NBaseGameActorHost::FindNamedEntity(const NHashedString& name)
{
	// The map's operator[] would leave a null entry behind.
	NEntity* const* found = Game.PersistentEntities(name);
	// The lookup yields a pointer to the map's slot, hence the extra dereference. A missing name
	// and a name stored with a null entity both come back as null.
	return found != nullptr ? *found : nullptr;
}

uint32_t NBaseGameActorHost::GetFixedTimeSeed()
{
	return Game.GetFixedTimeSeed();
}

NString NBaseGameActorHost::ResolveSource(const NString& source)
{
	return Game.ResolveSource(source);
}

NCamera* NBaseGameComponentHost::GetDefaultCameraForComponents()
{
	return Game.GetDefaultCameraForComponents();
}

// Duplicates are not checked for: an entity added twice is listed twice and needs two calls to
// RemoveDynamicEntity.
void NBaseGameComponentHost::AddDynamicEntity(NEntity* entity)
{
	Game.DynamicEntities.push(entity);
}

// Searches from the front by pointer value, without touching the entity itself. An entity that is
// not listed leaves the list unchanged.
void NBaseGameComponentHost::RemoveDynamicEntity(NEntity* entity)
{
	for (uint32_t i = 0; i < Game.DynamicEntities.Count; ++i)
	{
		if (Game.DynamicEntities.Data[i] == entity)
		{
			// The loop ends right after the erase, because its index and Count no longer describe
			// the same list. With entries A, B, A, removing A takes out index 0 and the later A
			// stays.
			Game.DynamicEntities.erase(i, 1);
			return;
		}
	}
}

NFont* NBaseGameComponentHost::GetDefaultInGameFont()
{
	return Game.GetDefaultInGameFont();
}

// The game reports validity and step length together; only the validity matters here and the
// length is dropped. Starting from false means a call that leaves the flag untouched counts as no
// fixed step.
bool NBaseGameComponentHost::IsFixedGameStep()
{
	bool valid = false;
	float delta = 0.0f;
	Game.GetEffFixedGameDeltaTime(valid, delta);
	return valid;
}

// The renderer must already exist, since its pointer is used directly. The viewport is the one set
// at the moment of the call, so it may cover a different area than the full surface.
void NBaseGameComponentHost::GetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight)
{
	const NRenderer* renderer = NRenderer::GetInstance();
	width = static_cast<float>(renderer->RenderWidth);
	height = static_cast<float>(renderer->RenderHeight);
	viewportWidth = renderer->CurrentViewport.Width;
	viewportHeight = renderer->CurrentViewport.Height;
}

NHandle NBaseGameLogicHost::GetPlayerHandle()
{
	return Game.GetPlayerHandle();
}

NHandle NBaseGameLogicHost::GetPlayerProxyHandle()
{
	return Game.GetPlayerProxyHandle();
}

NHandle NBaseGameLogicHost::GetWorldHandle()
{
	return Game.GetWorldHandle();
}

void NBaseGameLogicHost::CheckAchievements(const NString& text)
{
	Game.CheckAchievements(text);
}

void NBaseGameLogicHost::UnlockAchievement(NHashedString name)
{
	Game.UnlockAchievement(name);
}

// The name is passed by reference for the handler to replace in place. Without a handler it keeps
// the caller's value.
void NBaseGameGlyphSetHost::OverrideInputGlyphSetName(NHashedString& name)
{
	if (NInputHandler::Instance != nullptr)
		NInputHandler::Instance->OverrideGlyphSetName(name);
}
