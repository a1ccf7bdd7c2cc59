// The game's per-step and per-frame work, the title theme and the dialog text tune.
#include "app/TavrinGame.h"

#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "app/NFinalPassFold.h"
#include "audio/NM2Tune.h"
#include "audio/NStreamingAudio_NMS.h"
#include "core/NLog.h"
#include "crt/ChainMaterials.h"
#include "crt/TavrinCRTMaterials.h"
#include "render/NMesh.h"
#include "data/NConfigFile.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"

namespace
{

// Seconds between two looks at the menu backdrop.
constexpr float VolumeUpdateInterval = 0.1f;
// How far a fully shown menu lowers the music.
constexpr float MenuVolumeDip = 0.65f;

NStreamingAudio_NMS* Synth(NAudioInterface* sound)
{
	return dynamic_cast<NStreamingAudio_NMS*>(sound);
}

} // namespace

void TavrinGame::update_game()
{
	replays.SeedAttractStep();
	NBaseGame::update_game();
	worldHost.BuildPendingBlockEffects();
	NLogicCore::RunDeferredActions();
	world.Update(FixedStep);
	replays.WatchAttractRun();
	if (GamePaused())
		return;
	// The group "GameUtil" is not registered, so these answer false in play; both may act in one step,
	// the save first.
	if (NControlConfig* controls = NControlConfig::GetInstance())
	{
		if (controls->IsDownEdge(NHashedString("GameUtil"), NHashedString("QuickSave"), 0.5f))
			DoQuickSave();
		if (controls->IsDownEdge(NHashedString("GameUtil"), NHashedString("QuickLoad"), 0.5f))
			DoQuickLoad();
	}
}

void TavrinGame::update_engine()
{
	PrepareFramePicture();
	// Before the pause key is read: a "Cancel" the dialog keeps opens no pause menu.
	playerHost.ReadDialogTapsAtFrameEnd(playerEntity);
	NBaseGame::update_engine();
	dailies.PumpDailiesReplies();
	CheckPlayTimeToggle();
	overlays.DrawDemoOverlay();
	UpdateWandering(false);
	// Music is lowered under a menu that covers play; the title's own theme plays at its level under the
	// title, which is a menu too (with its backdrop it would always sound at a third).
	NMenuMgr* menus = NMenuMgr::GetInstance();
	NGameMenu* top = menus != nullptr ? menus->TopMenu() : nullptr;
	const float covered = top != nullptr && !top->IsTitleScreenMenu() ? menus->GetOpacityForBackdrop(false) : 0.0f;
	float volume = 0.0f;
	if (StepMenuVolume(FrameDelta, covered, volume))
		multiSynth->SetVolume(volume);
	overlays.DrawPlayTimeOverlay();
	replays.StartIdleAttract();
}

void TavrinGame::PrepareFramePicture()
{
	AlternateCompositeFrames();
	// The look's strength follows the menus' opacity and the running sequences, not only its settings:
	// a pass left shown after the look ended draws a full-size picture nothing reads, and one left
	// hidden after it began leaves the pre-HUD pass and the bloom reading a buffer never drawn.
	ConfigCallback_CameraEffects();
	// "Fade Frame" is shown through the plain picture or the screen from the intro on, and read by the
	// CRT chain's NTSC pass whenever that runs: before both, the fade would draw a picture nothing
	// reads. It is drawn whole every frame it runs, so a frame that skips it leaves nothing stale.
	if (NRenderer* renderer = NRenderer::Instance)
		if (NRenderPassInterface* fade =
		        renderer->GetRenderPass<NRenderPassInterface>(NHashedString("Fade Frame Setter")))
			fade->bVisible = introFinished || UseCRTSim();
	// The final pass folded into the window or put back; render decides again after the frame's input.
	NFinalPassFold::Update();
}

void TavrinGame::AlternateCompositeFrames()
{
	NRenderer* renderer = NRenderer::GetInstance();
	NTexMgr* textures = NTexMgr::GetInstance();
	if (renderer != nullptr && textures != nullptr)
	{
		NTexture* frame = textures->get(NHashedString(compositeParity ? "Composite Frame 2" : "Composite Frame 1"));
		// "Composite Pass" switches the pass on and off; its target is set by the setter inside it.
		NRenderPass_SetTarget* pass =
		    renderer->GetRenderPass<NRenderPass_SetTarget>(NHashedString("Composite Frame Setter"));
		if (pass == nullptr)
			pass = renderer->GetRenderPass<NRenderPass_SetTarget>(NHashedString("Composite Pass"));
		if (pass != nullptr && frame != nullptr && frame->Target != nullptr)
			pass->Target = frame->Target;
	}
	// The composite material writes, and the screen and monitor show, the frame of this parity.
	if (renderer != nullptr)
		if (NRenderableInterface* quad = renderer->ExpectSingleItemInGroup(NHashedString("Composite Group")))
			if (CompositeMaterial* composite = Cast<CompositeMaterial>(quad->GetMaterial()))
				composite->bSecondCompositeFrame = compositeParity;
	for (NMesh* mesh : {assets.screenMesh, monitorMesh})
		if (mesh != nullptr)
			if (CRTBaseMaterial* display = Cast<CRTBaseMaterial>(mesh->Material))
				display->bSecondCompositeFrame = compositeParity;
	compositeParity = !compositeParity;
}

bool TavrinGame::StepMenuVolume(float frameTime, float backdropOpacity, float& newVolume)
{
	nextVolumeUpdate -= frameTime;
	if (nextVolumeUpdate > 0.0f)
		return false;
	nextVolumeUpdate = VolumeUpdateInterval;
	if (multiSynth == nullptr || endingMusicHeld)
		return false;
	const float volume = 1.0f - MenuVolumeDip * backdropOpacity;
	const bool changed = volume != previousVolume || std::isnan(volume) || std::isnan(previousVolume);
	previousVolume = volume;
	newVolume = volume;
	return changed;
}

void TavrinGame::CheckPlayTimeToggle()
{
	NInputHandler* input = NInputHandler::GetInstance();
	if (input == nullptr)
		return;
	const uint8_t* keys = input->CurrentState.Keys;
	const bool ctrl = keys[SDL_SCANCODE_LCTRL] != 0 || keys[SDL_SCANCODE_RCTRL] != 0;
	if (!ctrl || !input->KeyPressed(SDL_SCANCODE_T))
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	const bool shown = config->GetVariableValue_Bool(gNullStr, NHashedString("ShowPlayTime"));
	if (ConfigVariable* variable = config->Access(gNullStr, NHashedString("ShowPlayTime")))
		variable->Value.Bool = !shown;
	ResaveConfig();
}

int TavrinGame::FormatPlayTime(char* buffer, int size, const char* caption, float seconds)
{
	if (buffer == nullptr || size <= 0)
		return 0;
	const int written = std::snprintf(buffer, static_cast<size_t>(size), "%s: %.2f", caption != nullptr ? caption : "",
	                                  static_cast<double>(seconds));
	// A cut text draws what the buffer holds, never past it.
	if (written < 0)
		return 0;
	return written < size ? written : size - 1;
}

void TavrinGame::PlayTitleTheme()
{
	NStreamingAudio_NMS* synth = Synth(multiSynth);
	if (synth == nullptr || synth->IsTunePlaying(NHashedString("TitleThemeTune")))
		return;
	const NM2Tune theme("theme.nm2");
	synth->PlayTune(theme, NHashedString("TitleThemeTune"), NMSTuneUsage_Music);
}

bool TavrinGame::IsSynthTunePlaying(NHashedString name)
{
	NStreamingAudio_NMS* synth = Synth(multiSynth);
	return synth != nullptr && synth->IsTunePlaying(name);
}

void TavrinGame::PlayDialogAudio(int32_t cue)
{
	NStreamingAudio_NMS* synth = Synth(multiSynth);
	if (synth != nullptr && (cue == 1 || cue == 6))
		synth->StopTune(NHashedString("DialogText"));
}

NHashedString TavrinGame::GetDialogLocFilename()
{
	const NString name = campaignPrefix + "Strings";
	return NHashedString(name.getString() != nullptr ? name.getString() : "Strings");
}
