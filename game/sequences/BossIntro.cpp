#include "sequences/BossIntro.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

BossIntro::BossIntro(NHandle boss, float captionOffset) : Boss(boss), CaptionOffset(captionOffset)
{
	defaultName = NHashedString(Name, false);
	defaultPriority = 0;
	timeLimit = Duration;
}

void BossIntro::Init()
{
	NTimedSubroutine::Init();
	NEntity* intro =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString("BossIntro.ndd", false), Boss, NGUIDComponent::NoGUID);
	if (intro == nullptr)
		return;
	IntroEntity = intro->GetHandle();
	if (NSpatialComponent* spatial = intro->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position = NVec3(IntroX, IntroY + CaptionOffset, 0.0f);
		spatial->Init();
	}
}

void BossIntro::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	if (NEntity* intro = Cast<NEntity>(IntroEntity.Get()))
		NEntityFactory::DestroyEntity(intro);
	IntroEntity = NHandle();
}
