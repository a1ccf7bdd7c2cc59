#include "player/CrawlComponent.h"

#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow CrawlComponent::CreationRow{&NComponentTableRow::Handle<CrawlComponent>, {"Crawl"}};

CrawlComponent::CrawlComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void CrawlComponent::PrepareMove(float) {}

void CrawlComponent::Integrate(float dt)
{
	if (NHealthComponent::SuppressMotionOf(Owner))
		return;
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
		spatial->Integrate(dt);
}

NHashedString CrawlComponent::GetSerialDataTag()
{
	static const NHashedString tag("Crawl", false);
	return tag;
}

void CrawlComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
