#include "app/NBaseGame.h"

#include "render/NFont.h"
#include "ui/NDefaultFont.h"
#include "ui/NDialogHooks.h"
#include "ui/NDialogVerbs.h"

namespace
{
NFont* InGameFontHook()
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->GetDefaultInGameFont() : nullptr;
}

NFont* DefaultFontHook()
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->GetDefaultFont() : nullptr;
}

NString ResolveLocSourceHook(const char* name, NHashedString section, NHashedString key)
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->ResolveLocSource(name, section, key) : NString("");
}

void PlayDialogAudioHook(int32_t cue)
{
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->PlayDialogAudio(cue);
}

void TimeDilationHook(NHashedString name, float factor)
{
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->TimeDilationFactors[name] = factor;
}

NEntity* NamedEntityHook(NHashedString name)
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game == nullptr || !game->PersistentEntities.exists(name))
		return nullptr;
	return game->PersistentEntities[name];
}

float FrameTimeHook()
{
	const NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->FrameDelta : 0.0f;
}

void ScreenSizeHook(int32_t& width, int32_t& height)
{
	if (const NBaseGame* game = NBaseGame::GetInstance())
	{
		width = game->RenderWidth;
		height = game->RenderHeight;
	}
}
} // namespace

void NBaseGame::InstallDialogHooks()
{
	NDialogHooks::GetDefaultInGameFont = InGameFontHook;
	NDialogHooks::GetDefaultFont = DefaultFontHook;
	NDialogHooks::ResolveLocSource = ResolveLocSourceHook;
	NDialogHooks::PlayDialogAudio = PlayDialogAudioHook;
	NDialogHooks::SetTimeDilationFactor = TimeDilationHook;
	NDialogHooks::GetNamedEntity = NamedEntityHook;
	NDialogHooks::GetEngineFrameTime = FrameTimeHook;
	NDialogHooks::GetScreenSize = ScreenSizeHook;
	NDialogVerbs::Install();
}

void NBaseGame::RemoveDialogHooks()
{
	NDialogHooks::Reset();
}
