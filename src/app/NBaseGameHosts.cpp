#include "app/NBaseGameHosts.h"

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "render/NFont.h"
#include "ui/NDefaultFont.h"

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
