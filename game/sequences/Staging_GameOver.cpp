/*
 * Shows the text that closes a lost run and then sends the player back to the title. Each Update
 * advances the base's clock, derives the fade from it and draws the text anew, so the clock is the
 * only state carried between frames. Deinit does the saving, in a fixed order.
 */
#include "sequences/Staging_GameOver.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "player/Player.h"
#include "sequences/RunEnd.h"
#include "sequences/StagingFrame.h"
#include "sequences/StagingHost.h"

Staging_GameOver::Staging_GameOver()
{
	updateMask = 4;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
}

void Staging_GameOver::Init()
{
	StagingFrame::SetFade(1.0f);
	StagingFrame::HideScene();
}

float Staging_GameOver::FadeAt(float t)
{
	// Both ramps meet the hold at 0: t = 0.325 gives 0.5, 0.65 to 2.15 gives 0, and 2.8, the
	// card's full length, gives 1.
	if (t <= StagingFrame::FadeSeconds)
		return StagingFrame::FadeIn(t);
	if (t >= FadeOutStart)
		return StagingFrame::FadeOut(t, FadeOutStart);
	return 0.0f;
}

bool Staging_GameOver::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	if (StagingHost* game = StagingHost::Installed())
		game->RefreshCameraEffects();
	StagingFrame::SetFade(FadeAt(elapsedTime));
	const NString text = NString::ResolveMarkup(NLocMgr::GetInstance()->GetString(
	    NHashedString("TavrinGame", false), NHashedString("GameOver", false), NHashedString("GameOver", false)));
	StagingFrame::DrawCentredLine(text, TextY);
	return running;
}

void Staging_GameOver::OverrideFilmicScalar(float& scalar) const
{
	if (elapsedTime >= FadeOutStart)
		scalar = StagingFrame::FadeOut(elapsedTime, FadeOutStart);
}

void Staging_GameOver::Deinit(bool aborted)
{
	// The flag goes to the base alone; a forced end records the loss too.
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::ShowScene();
	StagingFrame::SetFade(1.0f);
	if (NEntity* player = StagingFrame::GetPlayer())
	{
		if (Player* side = Cast<Player>(player))
			side->OnInitialLevelLoad(true, -1.0f, false);
		if (NScriptComponent* script = player->GetComponent<NScriptComponent>())
			script->RunFunction(NString("OnSessionCompleted"), player->GetHandle(), NHandle());
	}
	// Saved after the player's reset and script call, so their effects are included, and before
	// the packages are reduced to the persistent one.
	NEntityFactory::ForceSaveAllEntities();
	RunEnd::RecordResult(false);
	RunEnd::KeepPersistentPackageAndSave();
	RunEnd::ReturnToTitle();
}
