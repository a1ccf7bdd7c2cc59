#include "app/NBaseGameHosts.h"

#include "app/NBaseGame.h"
#include "app/QeskTextInput.h"
#include "data/NConfigFile.h"
#include "render/NFont.h"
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

int NBaseGameInputHost::DemoModeDevice()
{
	NConfigFile* config = NConfigFile::GetInstance();
	if (!config->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode")))
		return 0;
	const int device = config->GetVariableValue_Int(gNullStr, NHashedString("DemoModeHLD"));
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

void NBaseGameDialogHost::SetTimeDilationFactor(NHashedString name, float factor)
{
	Game.TimeDilationFactors[name] = factor;
}

NEntity* NBaseGameDialogHost::GetNamedEntity(NHashedString name)
{
	return Game.PersistentEntities.exists(name) ? Game.PersistentEntities[name] : nullptr;
}

float NBaseGameDialogHost::GetEngineFrameTime()
{
	return Game.FrameDelta;
}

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
