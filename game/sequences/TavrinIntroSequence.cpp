#include "sequences/TavrinIntroSequence.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "core/NLog.h"
#include "data/NDefMgr.h"
#include "presentation/NGameView.h"
#include "presentation/NSubPalMgr.h"
#include "render/NRenderer.h"
#include "sequences/IntroCard.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"

TavrinIntroSequence::TavrinIntroSequence(bool fadeInOpening) : FadeInOpening(fadeInOpening)
{
	defaultName = NHashedString(Name, false);
	updateMask = 4;
	blocksInput = true;
	skipDelay = LeadInSeconds;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	IntroScene::ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString(PageFile, false)), Pages);
	float limit = LeadInSeconds;
	for (uint32_t i = 0; i < Pages.Count; ++i)
		limit += Pages.Data[i].Duration;
	timeLimit = limit;
}

void TavrinIntroSequence::Init()
{
	NDefaultSplashCinematic::Init();
	StagingHost* game = StagingHost::Installed();
	if (game != nullptr)
		game->PostIntro();
	const NUtilVector<NHashedString> none;
	NEntity* built =
	    NEntityFactory::BuildEntity(none, NHashedString("IntroCard", false), NHandle(), NGUIDComponent::NoGUID);
	Card = built != nullptr && built->IsA(NHashedString("IntroCard", false)) ? built : nullptr;
	CardHandle = Card != nullptr ? Card->GetHandle() : NHandle();
	Update(0.0f, 0.0f);
	GameHost* shared = GameHost::Installed();
	if (game != nullptr && shared != nullptr && !game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		shared->PlayTune(NString(TuneFile), NHashedString(TuneName, false), 1);
}

float TavrinIntroSequence::OpeningFade(float x)
{
	if (x <= 0.0f)
		return 0.0f;
	if (x >= 1.0f)
		return 1.0f;
	return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
}

void TavrinIntroSequence::ShowPicture(int32_t index)
{
	CurrentPage = index;
	NLogf("Intro page %d", index + 1);
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr)
		return;
	// Textures are counted by name: the old picture must go before the new one takes the name.
	const NHashedString name(IntroCardMaterial::TextureName, false);
	IntroCardMaterial::ReleasePicture();
	renderer->unloadTexture(name);
	renderer->makeTexture(Pages.Data[index].Picture, name, nullptr);
}

bool TavrinIntroSequence::Update(float time, float dt)
{
	// The page and its local time come from the clock before this update's advance.
	const IntroScene::Place place = IntroScene::PlaceAt(Pages, LeadInSeconds, elapsedTime);
	// Without pages nothing is touched: no page, no texture, a dark screen until the chain moves on.
	if (place.Page >= 0 && place.Page != CurrentPage)
		ShowPicture(place.Page);
	const bool running = NDefaultSplashCinematic::Update(time, dt);
	const float after = elapsedTime;
	NGameView::Get().SetSceneFade(FadeInOpening ? OpeningFade(after / LeadInSeconds) : 1.0f);
	NSubPalMgr* palette = NSubPalMgr::GetInstance();
	palette->SetFadePct(after < LeadInSeconds || place.Page < 0 ? 1.0f
	                                                            : IntroScene::PageFade(place.Local, place.Length));
	// The text stays hidden while the page is mostly dark (a fade of 0.8 or more).
	if (place.Page >= 0 && palette->GetFadeShift() < 4)
		Pages.Data[place.Page].DrawTypedText(place.Local);
	return running;
}

void TavrinIntroSequence::Deinit(bool endedFromOutside)
{
	NDefaultSplashCinematic::Deinit(endedFromOutside);
	StagingHost* game = StagingHost::Installed();
	GameHost* shared = GameHost::Installed();
	if (game != nullptr && shared != nullptr && game->IsSynthTunePlaying(NHashedString(TuneName, false)))
		shared->StopSynthTune(NHashedString(TuneName, false));
	if (NEntity* built = Resolve<NEntity>(CardHandle.Get()))
		NEntityFactory::DestroyEntity(built);
	Card = nullptr;
	CardHandle = NHandle();
	if (NRenderer* renderer = NRenderer::Instance)
	{
		IntroCardMaterial::ReleasePicture();
		renderer->unloadTexture(NHashedString(IntroCardMaterial::TextureName, false));
	}
	CurrentPage = -1;
	NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	// An end during the opening fade would leave the whole picture dimmed for what follows.
	NGameView::Get().SetSceneFade(1.0f);
}
