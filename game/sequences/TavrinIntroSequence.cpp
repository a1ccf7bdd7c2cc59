#include "sequences/TavrinIntroSequence.h"

#include "core/NHashedString.h"
#include "data/NDefMgr.h"
#include "world/TavrinGameServices.h"

TavrinIntroSequence::TavrinIntroSequence(bool)
{
	IntroScene::ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Intro.ndd")), Pages);
	float limit = LeadInSeconds;
	for (uint32_t i = 0; i < Pages.Count; ++i)
		limit += Pages.Data[i].Duration;
	timeLimit = limit;
}

void TavrinIntroSequence::Init()
{
	NDefaultSplashCinematic::Init();
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->PostIntro();
}
