#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Moves a wall crawler around the outline of solid tiles. The game's base entity drives it in place
// of the platformer physics while the entity has no physics component or one whose physics is
// suppressed: PrepareMove in its calculate pass, Integrate in its commit pass. The surface following
// itself is not here yet: PrepareMove keeps the velocity as it is.
class CrawlComponent : public NSerialComponent
{
	NRTTI_DECLARE(CrawlComponent, NSerialComponent)

public:
	explicit CrawlComponent(EEnforcement);
	~CrawlComponent() override = default;

	// The crawl step's preparation, before every commit pass of the fixed step.
	virtual void PrepareMove(float dt);
	// The crawl step's integration: the spatial component's, unless the entity's health suppresses
	// motion. Nothing without a spatial component.
	virtual void Integrate(float dt);

	// ---- Start of crawling (the script verb "crawl") ----
	// When the entity is not crawling yet: marks it crawling, zeroes its spatial component's velocity
	// and acceleration (then Init) and suppresses its physics component's ordinary physics. Then, with
	// findSurface, the side that holds to a surface (Up until the surface following can tell one), and
	// with upSide the Up side.
	virtual void StartCrawling(bool upSide, bool findSurface);
	// Whether the entity crawls.
	bool bCrawling = false;
	// The side the entity crawls on: 1 Up, 2 Left, 3 Down, 4 Right.
	int32_t CrawlSide = 1;
	// ---- End of the start of crawling ----

	// "Crawl".
	NHashedString GetSerialDataTag() override;
	// Nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Crawl".
	static const NComponentTableRow CreationRow;
};
