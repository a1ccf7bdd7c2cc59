/*
 * Forwards the requests of the GameHost interface to the one TavrinGame the host refers to and
 * keeps no other state. GetWorld, GetDynamicEntities and GetStartList return addresses of the
 * game's own members, so a caller sees later changes and must not keep them past the game's life.
 * The two tune methods first look for the streaming synth and do nothing without it.
 */
#include "app/TavrinGameHost.h"

#include "app/TavrinGame.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudio_NMS.h"
#include "core/NLog.h"

namespace
{

// Null when the game has no multiSynth or its synth is of another type, so both callers test the
// result.
NStreamingAudio_NMS* Synth(TavrinGame& game)
{
	return dynamic_cast<NStreamingAudio_NMS*>(game.multiSynth);
}

} // namespace

TavrinWorld* TavrinGameHost::GetWorld()
{
	return &Game.world;
}

WorldComponent* TavrinGameHost::GetWorldComponent()
{
	return Game.GetWorldComponent();
}

NEntity* TavrinGameHost::GetPlayer()
{
	return Game.playerEntity;
}

float TavrinGameHost::GetGameTime()
{
	return Game.GameTime;
}

float TavrinGameHost::GetTimeDilation()
{
	// The qualified name calls the base class's version directly, even if a derived class
	// overrides it.
	return Game.NBaseGame::GetTimeDilation();
}

NCamera* TavrinGameHost::GetSpriteCamera()
{
	return Game.spriteCamera;
}

NCamera* TavrinGameHost::GetWorldCamera()
{
	return Game.worldCamera;
}

const NUtilVector<NEntity*>* TavrinGameHost::GetDynamicEntities()
{
	return &Game.DynamicEntities;
}

void TavrinGameHost::AddDynamicEntity(NEntity* entity)
{
	if (entity != nullptr)
		Game.DynamicEntities.push(entity);
}

void TavrinGameHost::ClearDynamicEntities()
{
	Game.ClearDynamicEntities(false);
}

NUtilVector<NHandle>* TavrinGameHost::GetStartList()
{
	return &Game.rooms.debugStarts;
}

void TavrinGameHost::PlayTune(const NString& file, NHashedString name, int32_t usage)
{
	NStreamingAudio_NMS* synth = Synth(Game);
	if (synth == nullptr || file.IsEmpty())
		return;
	const NM2Tune tune(file.getString());
	synth->PlayTune(tune, name, static_cast<NMSTuneUsage>(usage));
	// Music only: the effects' tunes come with every splash and would bury the log.
	if (usage == NMSTuneUsage_Music)
		NLogf("Music started: %s as %s", file.getString(), name.getString() != nullptr ? name.getString() : "");
}

void TavrinGameHost::StopSynthTune(NHashedString name)
{
	NStreamingAudio_NMS* synth = Synth(Game);
	if (synth == nullptr)
		return;
	// Read before StopTune, so the log names only a tune that was playing when the stop came.
	const bool playing = synth->IsTunePlaying(name);
	synth->StopTune(name);
	if (playing)
		NLogf("Tune stopped: %s", name.getString() != nullptr ? name.getString() : "");
}

NString TavrinGameHost::ResolveSource(const NString& name)
{
	return Game.ResolveSource(name);
}

NString TavrinGameHost::ResolveLocSource(const char* file, NHashedString section, NHashedString key)
{
	return Game.ResolveLocSource(file, section, key);
}
