/*
 * Plays a recorded demo over a clean game. Init tears down the current session, loads the save and
 * the input recording, and starts playback. Update takes the base's elapsedTime and derives from
 * it the fade, the delayed entity build, the end time and the blinking prompt. Deinit goes back to
 * the title screen unless the demo was ended from outside. The end is not known in advance:
 * timeLimit stays negative until Update sees the recording run out.
 */
#include "sequences/AttractMode.h"

#include <algorithm>

#include "components/NComponentGameHost.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NMathUtil.h"
#include "data/NLocMgr.h"
#include "entity/NSerialResource.h"
#include "input/NInputRecorder.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "ui/NMenuMgr.h"
#include "world/DynEntRecComponent.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{
// 256 / 2 pi: radians to sine-table steps.
constexpr float TableStepsPerRadian = 40.743664f;
// cos(pi / 4): the prompt hides while the blink's cosine is at least this.
constexpr float PromptHideAbove = 0.707107f;

// The world entity: the owner of the game's world component.
NEntity* WorldEntityOf(WorldComponent* world)
{
	return world != nullptr ? world->Owner : nullptr;
}
} // namespace

AttractMode::AttractMode(const NString& recordingName) : RecordingName(recordingName)
{
	defaultName = NHashedString(Name, false);
	defaultPriority = 0;
	updateMask = 4;
	blocksInput = false;
	skipDelay = FadeTime;
	skipConfirmTime = 0.0f;
	// Negative stands for no limit yet: FadeAt then skips its fade-out branch, and Update is still
	// free to set the real end.
	timeLimit = -1.0f;
	bEntitiesPending = true;
}

float AttractMode::FadeAt(float e, float t)
{
	// The fade-in is tested first, so it wins if the two fades would overlap. With t = 10, both e
	// = 0.325 and e = 9.675 give 0.5.
	if (e < FadeTime)
		return std::clamp(1.0f - e / FadeTime, 0.0f, 1.0f);
	if (t > 0.0f && e >= t - FadeTime)
		return std::clamp(1.0f - (t - e) / FadeTime, 0.0f, 1.0f);
	return 0.0f;
}

bool AttractMode::PromptShownAt(float e)
{
	// The sine table read a quarter turn on, with linear interpolation: the cosine of 4e.
	const float g = (4.0f * e + 1.5707964f) * TableStepsPerRadian;
	// The cast rounds down because g is positive for elapsed times from 0 up. At e = 0, g is about
	// 64, a quarter of the 256 steps, where the sine peaks. The masks below wrap the index, so
	// step 255 blends into step 0.
	const int i = static_cast<int>(g);
	const float f = g - static_cast<float>(i);
	const float s = gSineTable256[i & 255] * (1.0f - f) + gSineTable256[(i + 1) & 255] * f;
	// The cosine of 4e repeats about every 1.57 s and is at or above the threshold for a quarter
	// of that, so the prompt is hidden for about 0.39 s and shown for about 1.18 s. It starts
	// hidden and first appears at about 0.2 s.
	return s < PromptHideAbove;
}

void AttractMode::Init()
{
	NTimedSubroutine::Init();
	StagingHost* game = StagingHost::Installed();
	if (game != nullptr)
		game->PreSelectZeroContent();
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Forward);
	if (game != nullptr)
		game->ResetGame(false);
	NSerialResource::GetInstance()->ClearMemory();
	if (game != nullptr)
		game->OnNewGameStart();
	NInputRecorder::GetInstance()->LoadFromPackage(RecordingName + ".nir");
	GameHost* shared = GameHost::Installed();
	WorldComponent* world = shared != nullptr ? shared->GetWorldComponent() : nullptr;
	if (shared != nullptr)
		shared->ClearDynamicEntities();
	if (game != nullptr)
	{
		if (NEntity* owner = WorldEntityOf(world))
			if (DynEntRecComponent* records = owner->GetComponent<DynEntRecComponent>())
				records->ClearAllRecords();
		if (TavrinWorld* tiles = shared != nullptr ? shared->GetWorld() : nullptr)
			tiles->ClearMapData();
		game->DestroyPlayer();
		game->DestroySessionEntities();
		if (world != nullptr)
			world->Clear();
	}
	// Must follow the ClearMemory call and the world clearing above, which would otherwise act on
	// the demo's own data.
	NSerialResource::GetInstance()->LoadFromPackage(RecordingName + ".nsd", nullptr);
	if (game != nullptr)
		game->PlanAttractSession();
	if (NEntity* owner = WorldEntityOf(world))
		NEntityFactory::PostBuildEntity(owner, NUtilVector<NHashedString>(), NHandle());
	// Playback starts after the save is loaded and the world entity post-built, so the recorded
	// input plays against the state it belongs to.
	NInputRecorder::GetInstance()->TogglePlayback();
	SetPressStartText(false);
	bEntitiesPending = true;
}

bool AttractMode::Update(float time, float dt)
{
	// The base runs before timeLimit can change below, so a limit set in this call is first tested
	// by the base in the next one.
	const bool running = NTimedSubroutine::Update(time, dt);
	const float e = elapsedTime;
	NSubPalMgr::GetInstance()->SetFadePct(FadeAt(e, timeLimit));
	StagingHost* game = StagingHost::Installed();
	if (e >= FadeTime && bEntitiesPending)
	{
		bEntitiesPending = false;
		if (game != nullptr)
			game->CreatePendingEntities(false);
	}
	if (game != nullptr)
		game->SuppressPauseMenuThisFrame();
	const NInputRecorder* recorder = NInputRecorder::GetInstance();
	// A recorder in any mode other than playing counts as run out, so the demo cannot wait forever
	// on playback that is not running. While playing, both the lead-in and the pending events must
	// be used up.
	const bool runOut =
	    recorder->Mode != NInputRecorder::Mode_Playing || (recorder->LeadIn <= 0 && !recorder->bEventsPending);
	// The check on timeLimit lets this happen once; without it the end would move away every
	// frame. Running out at e = 30 sets 30.65, so the fade-out begins at 0 right now and reaches 1
	// at the end.
	if (runOut && timeLimit <= 0.0f)
		timeLimit = e + FadeTime;
	// Checked every frame because the best input for the control can change while the demo runs.
	SetPressStartText(false);
	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	if (font != nullptr && PromptShownAt(e))
	{
		NFontParams params;
		params.Text = PromptText;
		params.TopColor = NColor8(248, 248, 248, 255);
		params.BottomColor = params.TopColor;
		params.ShadowOffsetX = 1.0f;
		params.ShadowOffsetY = 1.0f;
		float width = 0.0f;
		float height = 0.0f;
		font->MeasureText(params, width, height);
		params.X = (256.0f - width) / 2.0f;
		params.Y = PromptY;
		font->DrawText(params);
	}
	return running;
}

void AttractMode::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	if (endedFromOutside)
		return;
	NLogf("Attract demo ends: %s", RecordingName.getString());
	NInputRecorder::GetInstance()->TogglePlayback();
	StagingHost* game = StagingHost::Installed();
	if (game != nullptr)
		game->ResetGame(true);
	NMenuMgr* menus = NMenuMgr::GetInstance();
	menus->CloseAll(MenuNav_Back);
	if (NGameMenu* title = game != nullptr ? game->GetTitleScreenMenu(false) : nullptr)
		menus->OpenMenu(title, MenuNav_Forward);
}

void AttractMode::SetPressStartText(bool force)
{
	PromptControl.group = NHashedString("VisOnly");
	PromptControl.control = NHashedString("PressStart");
	bool changed = false;
	// This call has to come before the early return, since it is what fills in changed.
	const NString* prompt = PromptControl.GetString(&changed);
	if (!changed && !force)
		return;
	const NString format = NLocMgr::GetInstance()->GetString(
	    NHashedString("TavrinMenus"), NHashedString("TavrinTitleMenu"), NHashedString("PressStart"));
	// Every "%s" becomes the control's prompt.
	const NString text = format.Replace(NString("%s"), prompt != nullptr ? *prompt : NString(""));
	PromptText = text;
}
