#include "sequences/Staging_Ending.h"

#include <algorithm>
#include <cmath>

#include "app/NBaseGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NHealthComponent.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "objects/NewGamePlusComponent.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "render/NRenderer.h"
#include "sequences/IntroCard.h"
#include "sequences/RunEnd.h"
#include "sequences/StagingFrame.h"
#include "world/TavrinGameServices.h"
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
	card = built != nullptr && built->IsA(NHashedString("IntroCard", false)) ? built : nullptr;
	cardHandle = card != nullptr ? card->GetHandle() : NHandle();
	Update(0.0f, 0.0f);
	TavrinGameServices* game = TavrinGameServices::Get();
	if (game != nullptr && !game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		game->PlayTune(NString(TuneFile), NHashedString(TuneName, false), 1);
}

Staging_Ending::Place Staging_Ending::PlaceAt(float e) const
{
	Place place;
	float start = LeadInSeconds;
	for (uint32_t i = 0; i < pages.Count; ++i)
	{
		const float length = pages.Data[i].Duration;
		if (start <= e && e <= start + length)
		{
			place.Page = static_cast<int32_t>(i);
			place.Local = e - start;
			place.Length = length;
			return place;
		}
		start += length;
	}
	// Outside every page: the lead-in, or the end card once the lead-in is over. Without pages there is
	// no page 0 to name.
	place.Page = pages.Count > 0 ? 0 : -1;
	place.EndCard = e > LeadInSeconds;
	return place;
}

float Staging_Ending::PageFade(float l, float d)
{
	const float dark = d - PageDarkSeconds;
	if (l < PageFadeSeconds)
		return 1.0f - l / PageFadeSeconds;
	if (dark - PageFadeSeconds < l && l <= dark)
		return (l - (dark - PageFadeSeconds)) / PageFadeSeconds;
	if (l > dark)
		return 1.0f;
	return 0.0f;
}

float Staging_Ending::EndCardFade(float x)
{
	if (x <= StagingFrame::FadeSeconds)
		return StagingFrame::FadeIn(x);
	if (x >= EndCardFadeOutStart)
		return StagingFrame::FadeOut(x, EndCardFadeOutStart);
	return 0.0f;
}

void Staging_Ending::ShowPicture(int32_t index)
{
	currentPage = index;
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || index < 0 || static_cast<uint32_t>(index) >= pages.Count)
		return;
	// Textures are counted by name: the old picture must go before the new one takes the name.
	const NHashedString name(IntroCardMaterial::TextureName, false);
	renderer->unloadTexture(name);
	renderer->makeTexture(pages.Data[index].Picture, name, nullptr);
}

void Staging_Ending::DrawPageText(const IntroScene& page, float l) const
{
	NBaseGame* game = NBaseGame::GetInstance();
	NFont* font = game != nullptr ? game->GetDefaultInGameFont() : nullptr;
	const char* text = page.Text.getString();
	if (font == nullptr || text == nullptr)
		return;
	const int32_t typed =
	    std::clamp(static_cast<int32_t>(std::floor(IntroScene::TypingRate * l)), 0, page.Text.GetPercLength());
	const int bytes = page.Text.PercToRealLen(typed);
	if (bytes <= 0)
		return;
	const NColor8 colour(StagingFrame::TextShade, StagingFrame::TextShade, StagingFrame::TextShade, 255);
	font->DrawText_Legacy(text, bytes, PageTextX, PageTextY, 1.0f, 1.0f, colour, colour, false,
	                      IntroScene::TextBoxWidth, IntroScene::TextBoxHeight, IntroScene::TextLineSpacing, false);
}

bool Staging_Ending::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	const float e = elapsedTime;
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->RefreshCameraEffects();
	const Place place = PlaceAt(e);
	if (place.Page >= 0 && place.Page != currentPage)
		ShowPicture(place.Page);
	NRenderableComponent* cardRenderables = Resolve<NRenderableComponent>(cardHandle.Get());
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
	const float fade = e < LeadInSeconds ? 1.0f : PageFade(place.Local, place.Length);
	StagingFrame::SetFade(fade);
	if (place.Page >= 0 && NSubPalMgr::GetInstance()->GetFadeShift() < 4)
		DrawPageText(pages.Data[place.Page], place.Local);
	return running;
}

void Staging_Ending::OverrideFilmicScalar(float& amount) const
{
	amount = std::clamp(elapsedTime / FilmicRampSeconds, 0.0f, 1.0f);
}

void Staging_Ending::Deinit(bool aborted)
{
	NTimedSubroutine::Deinit(aborted);
	StagingFrame::ShowScene();
	StagingFrame::SetFade(1.0f);
	TavrinGameServices* game = TavrinGameServices::Get();
	if (!aborted)
	{
		NEntity* player = StagingFrame::GetPlayer();
		if (Player* side = Cast<Player>(player))
			side->OnInitialLevelLoad(false, -1.0f, false);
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
			world->DestRec.clear();
			world->bAddRoomChangeFlagToNextCommit = true;
		}
		if (worldEntity != nullptr)
			NEntityFactory::ForceSaveEntity(worldEntity);
		RunEnd::RecordResult(true);
		RunEnd::KeepPersistentPackageAndSave();
	}
	RunEnd::ReturnToTitle();
	if (game != nullptr && game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		game->StopSynthTune(NHashedString(TuneName, false));
	if (game != nullptr)
		game->HoldEndingMusic();
	if (NEntity* built = Resolve<NEntity>(cardHandle.Get()))
		NEntityFactory::DestroyEntity(built);
	card = nullptr;
	cardHandle = NHandle();
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadTexture(NHashedString(IntroCardMaterial::TextureName, false));
}
