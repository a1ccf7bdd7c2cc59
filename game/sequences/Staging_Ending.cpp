/*
 * Plays the closing pages and end card of a won run, then does the bookkeeping that ends it. The
 * constructor fixes the timeline from the pages, and Init builds the card, shows the first picture
 * through a zero-length Update and starts the tune. Update maps the base's clock through PlaceAt
 * to a page or the end card, then sets fade, card visibility and text from it; the clock and
 * currentPage decide what is on screen. Deinit saves the win where it counts, and only afterwards
 * returns to the title and releases the card, tune and texture.
 */
#include "sequences/Staging_Ending.h"

#include <algorithm>

#include "app/NBaseGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "objects/NewGamePlusComponent.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NRenderer.h"
#include "sequences/IntroCard.h"
#include "sequences/RunEnd.h"
#include "sequences/StagingFrame.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"
#include "world/WorldComponent.h"

Staging_Ending::Staging_Ending()
{
	updateMask = 4;
	blocksInput = false;
	skipDelay = LeadInSeconds;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
	IntroScene::ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString(PageFile, false)), pages);
	// With pages of 10 and 8 s, PagesEnd is 1.5 + 10 + 8 = 19.5 and the time limit 19.5 + 2.8 =
	// 22.3. Without pages the end card follows the lead-in directly, from 1.5 to 4.3 s.
	float end = LeadInSeconds;
	for (uint32_t i = 0; i < pages.Count; ++i)
		end += pages.Data[i].Duration;
	PagesEnd = end;
	timeLimit = end + EndCardSeconds;
}

void Staging_Ending::Init()
{
	NTimedSubroutine::Init();
	StagingFrame::SetFade(1.0f);
	StagingFrame::HideScene();
	const NUtilVector<NHashedString> none;
	NEntity* built =
	    NEntityFactory::BuildEntity(none, NHashedString("IntroCard", false), NHandle(), NGUIDComponent::NoGUID);
	// An entity of another type counts as no card: the handle stays empty, the visibility steps
	// are skipped, and fades and texts go on without it.
	card = built != nullptr && built->IsA(NHashedString("IntroCard", false)) ? built : nullptr;
	cardHandle = card != nullptr ? card->GetHandle() : NHandle();
	Update(0.0f, 0.0f);
	StagingHost* game = StagingHost::Installed();
	GameHost* shared = GameHost::Installed();
	if (game != nullptr && shared != nullptr && !game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		shared->PlayTune(NString(TuneFile), NHashedString(TuneName, false), 1);
}

Staging_Ending::Place Staging_Ending::PlaceAt(float e) const
{
	const IntroScene::Place page = IntroScene::PlaceAt(pages, LeadInSeconds, e);
	Place place;
	place.Page = page.Page;
	place.Local = page.Local;
	// The comparison is strict, so e = 1.5 exactly still belongs to the lead-in.
	place.Length = page.Length;
	// Outside every page: the lead-in, or the end card once the lead-in is over.
	place.EndCard = !page.Inside && e > LeadInSeconds;
	return place;
}

float Staging_Ending::EndCardFade(float x)
{
	// x counts from PagesEnd. The fade-out begins at 2.15 and lasts 0.65 s, so black is reached at
	// 2.8, just as the time limit ends the sequence; x = 2.475 gives 0.5.
	if (x <= StagingFrame::FadeSeconds)
		return StagingFrame::FadeIn(x);
	if (x >= EndCardFadeOutStart)
		return StagingFrame::FadeOut(x, EndCardFadeOutStart);
	return 0.0f;
}

void Staging_Ending::ShowPicture(int32_t index)
{
	// Recorded before the checks: without a renderer the page still becomes current, so Update
	// does not ask for it again on each frame.
	currentPage = index;
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || index < 0 || static_cast<uint32_t>(index) >= pages.Count)
		return;
	// Textures are counted by name: the old picture must go before the new one takes the name.
	const NHashedString name(IntroCardMaterial::TextureName, false);
	IntroCardMaterial::ReleasePicture();
	renderer->unloadTexture(name);
	renderer->makeTexture(pages.Data[index].Picture, name, nullptr);
}

bool Staging_Ending::Update(float time, float dt)
{
	// The base goes first because it moves elapsedTime, from which everything below is computed.
	// Its answer is held back so that the last frame is still drawn.
	const bool running = NTimedSubroutine::Update(time, dt);
	const float e = elapsedTime;
	if (StagingHost* game = StagingHost::Installed())
		game->RefreshCameraEffects();
	const Place place = PlaceAt(e);
	if (place.Page >= 0 && place.Page != currentPage)
		ShowPicture(place.Page);
	NRenderableComponent* cardRenderables = Resolve<NRenderableComponent>(cardHandle.Get());
	// The end card has no picture of its own: the intro card is hidden and the text stands alone.
	// The return keeps the page steps below from setting the fade again.
	if (place.EndCard)
	{
		if (cardRenderables != nullptr)
			cardRenderables->SetVisibility(false);
		StagingFrame::SetFade(EndCardFade(e - PagesEnd));
		const NString text = NString::ResolveMarkup(NLocMgr::GetInstance()->GetString(
		    NHashedString("TavrinGame", false), NHashedString("TheEnd", false), NHashedString("TheEnd", false)));
		StagingFrame::DrawCentredLine(text, EndTextY);
		return running;
	}
	// Without pages the lead-in stays dark: no picture to show.
	if (cardRenderables != nullptr)
		cardRenderables->SetVisibility(place.Page >= 0);
	// PlaceAt can already name page 0 during the lead-in, so its picture is loaded early, and the
	// fixed fade of 1 keeps it dark until the page's own fade takes over.
	const float fade = e < LeadInSeconds ? 1.0f : IntroScene::PageFade(place.Local, place.Length);
	StagingFrame::SetFade(fade);
	if (place.Page >= 0 && NSubPalMgr::GetInstance()->GetFadeShift() < 4)
		pages.Data[place.Page].DrawTypedText(place.Local);
	return running;
}

void Staging_Ending::OverrideFilmicScalar(float& amount) const
{
	// Replaces the incoming amount instead of scaling it: 0.3125 s gives 0.5, and from 0.625 s on
	// it stays 1.
	amount = std::clamp(elapsedTime / FilmicRampSeconds, 0.0f, 1.0f);
}

void Staging_Ending::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::ShowScene();
	StagingFrame::SetFade(1.0f);
	StagingHost* game = StagingHost::Installed();
	// A skip that arrives with aborted false takes this branch like a natural end. A forced end
	// passes it by unless recordsWinWhenForced was set beforehand.
	if (!aborted || recordsWinWhenForced)
	{
		NEntity* player = StagingFrame::GetPlayer();
		if (Player* side = Cast<Player>(player))
			side->OnInitialLevelLoad(false, -1.0f, false);
		// The clear comes before the player's and the world's changes, so the states force-saved
		// below are written after it and not lost to it.
		NSerialResource::GetInstance()->HACK_TAVRIN_ClearMemoryForNewGamePlus();
		if (player != nullptr)
		{
			if (NewGamePlusComponent* level = player->GetComponent<NewGamePlusComponent>())
				level->CommitLevel();
			if (NHealthComponent* health = player->GetComponent<NHealthComponent>())
				health->ResetHealth(NHandle());
			if (NScriptComponent* script = player->GetComponent<NScriptComponent>())
				script->RunFunction(NString("OnSessionCompleted"), player->GetHandle(), NHandle());
			NEntityFactory::ForceSaveEntity(player);
		}
		NBaseGame* base = NBaseGame::GetInstance();
		NEntity* worldEntity = base != nullptr ? Resolve<NEntity>(base->GetWorldHandle().Get()) : nullptr;
		if (WorldComponent* world = Resolve<WorldComponent>(worldEntity))
		{
			// Emptied before the world entity is saved, so the saved state carries no destruction
			// records of the finished run.
			world->DestRec.clear();
			world->bAddRoomChangeFlagToNextCommit = true;
		}
		if (worldEntity != nullptr)
			NEntityFactory::ForceSaveEntity(worldEntity);
		// The result is recorded first and saved second; recorded after the write, it would be
		// missing from this save.
		RunEnd::RecordResult(true);
		RunEnd::KeepPersistentPackageAndSave();
	}
	RunEnd::ReturnToTitle();
	GameHost* shared = GameHost::Installed();
	// The tune is stopped by name, so one that was already playing under this name when Init ran
	// is stopped as well.
	if (game != nullptr && shared != nullptr && game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		shared->StopSynthTune(NHashedString(TuneName, false));
	if (game != nullptr)
		game->HoldEndingMusic();
	// Resolved again instead of using the card pointer, which would dangle if the return to the
	// title had already destroyed the entity.
	if (NEntity* built = Resolve<NEntity>(cardHandle.Get()))
		NEntityFactory::DestroyEntity(built);
	card = nullptr;
	cardHandle = NHandle();
	if (NRenderer* renderer = NRenderer::Instance)
	{
		IntroCardMaterial::ReleasePicture();
		renderer->unloadTexture(NHashedString(IntroCardMaterial::TextureName, false));
	}
}
