/*
 * Passes the front end's menu requests on to the game object. Choices made in the menus are stored
 * in the game's own fields, so they outlast the menu that made them, while resets, save checks and
 * the run start go to the game or its parts. The two stop requests share one helper, which acts
 * only on a tune that is playing.
 */
#include "app/TavrinFrontEndHost.h"

#include "app/TavrinGame.h"
#include "audio/NStreamingAudio_NMS.h"
#include "render/NMesh.h"

namespace
{

// Stops the tune of that name on the game's multi-synth when it plays; answers whether it did.
bool StopPlayingTune(TavrinGame& game, NHashedString name)
{
	// A missing synth and an audio interface of another kind both give null here, and both count
	// as nothing playing.
	NStreamingAudio_NMS* synth = dynamic_cast<NStreamingAudio_NMS*>(game.multiSynth);
	if (synth == nullptr || !synth->IsTunePlaying(name))
		return false;
	synth->StopTune(name);
	return true;
}

} // namespace

void TavrinFrontEndHost::ResetGame(bool full)
{
	Game.ResetGame(full);
}

bool TavrinFrontEndHost::OnNewGameStart()
{
	return Game.OnNewGameStart();
}

void TavrinFrontEndHost::PreSelectZeroContent()
{
	Game.PreSelectZeroContent();
}

NGameMenu* TavrinFrontEndHost::GetTitleScreenMenu(bool pressStart)
{
	return Game.GetTitleScreenMenu(pressStart);
}

NString TavrinFrontEndHost::GetCampaignFile()
{
	return Game.campaignFile;
}

void TavrinFrontEndHost::SetCampaignFile(const NString& file)
{
	Game.campaignFile = file;
}

void TavrinFrontEndHost::SetSelectedMap(const NString& map)
{
	Game.selectedMap = map;
}

void TavrinFrontEndHost::SetPlayerDefinitions(const NString& definition, const NString& mapDefinition)
{
	Game.playerKernelFile = definition;
	Game.mapPlayerKernelFile = mapDefinition;
}

void TavrinFrontEndHost::SetPlayerDefinition(const NString& definition)
{
	// Unlike SetPlayerDefinitions, this leaves mapPlayerKernelFile at its earlier value.
	Game.playerKernelFile = definition;
}

NHashedString TavrinFrontEndHost::GetSaveProfile()
{
	return Game.saveProfile;
}

void TavrinFrontEndHost::SetSaveProfile(const NHashedString& profile)
{
	Game.saveProfile = profile;
}

void TavrinFrontEndHost::SetThreeSlotScreen(NSubroutine* screen)
{
	Game.saves.threeSlotScreen = screen;
}

void TavrinFrontEndHost::ValidatePersistentSet(NSerialDataSet& set)
{
	Game.saves.ValidatePersistentMetadata(set);
}

void TavrinFrontEndHost::StartRunFromSlot(bool hadSave)
{
	Game.runStart.StartRunFromSlot(hadSave);
}

void TavrinFrontEndHost::PlayTitleTheme()
{
	Game.PlayTitleTheme();
}

void TavrinFrontEndHost::StopTitleTheme()
{
	StopPlayingTune(Game, NHashedString("TitleThemeTune"));
}

void TavrinFrontEndHost::StopCutsceneTune()
{
	// The hold ends only if the tune was really stopped; while it is set, the menu volume rule and
	// the title screen leave the music alone.
	if (StopPlayingTune(Game, NHashedString("CutsceneTune")))
		Game.endingMusicHeld = false;
}

void TavrinFrontEndHost::SetTunerQuadsVisible(bool visible)
{
	// Stored before the mesh checks, so the choice is kept even while the quads do not exist.
	Game.tunerShown = visible;
	if (Game.assets.tunerBackMesh != nullptr)
		Game.assets.tunerBackMesh->bVisible = visible;
	if (Game.assets.tunerBallMesh != nullptr)
		Game.assets.tunerBallMesh->bVisible = visible;
}
