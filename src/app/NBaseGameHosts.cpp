#include "app/NBaseGameHosts.h"

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"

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
