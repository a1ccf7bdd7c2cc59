#include "player/CrawlComponent.h"

#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NPhysicsComponent.h"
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

void CrawlComponent::StartCrawling(bool upSide, bool findSurface)
{
	if (!bCrawling)
	{
		bCrawling = true;
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
		{
			spatial->Game_Curr.Velocity = NVec3();
			spatial->Game_Curr.Acceleration = NVec3();
			spatial->Init();
		}
		if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner))
			physics->bSuppressPhysics = true;
	}
	// No side reports contact before the surface following exists, so the search ends on Up.
	if (findSurface)
		CrawlSide = 1;
	if (upSide)
		CrawlSide = 1;
}

NHashedString CrawlComponent::GetSerialDataTag()
{
	static const NHashedString tag("Crawl", false);
	return tag;
}

void CrawlComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
