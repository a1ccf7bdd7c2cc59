#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionResult;
class NEntity;

// The side of a surface a crawler clings to, named after the sequence that shows it. 0 and 5 occur
// only between turns and wrap to Left and Up.
enum ECrawlSide : int32_t
{
	ECrawlSide_Up = 1,    // on top of a surface (the surface lies in +y)
	ECrawlSide_Right = 2, // on a surface's right side (the surface lies in -x)
	ECrawlSide_Down = 3,  // under a surface (the surface lies in -y)
	ECrawlSide_Left = 4,  // on a surface's left side (the surface lies in +x)
};

// The way round a surface, as seen on screen (y growing downward).
enum ECrawlDirection : int32_t
{
	ECrawlDirection_Clockwise = 0,
	ECrawlDirection_Counterclockwise = 1,
};

// Moves a wall crawler round the outline of solid tiles and objects at 32 units a second, turning at
// inner corners (it runs into a wall) and outer corners (its surface ends). While it crawls its
// platformer physics is suppressed; when it loses its surface it falls back to that physics. The game's
// base entity drives it in place of the physics while the entity has no physics component or one whose
// physics is suppressed: PrepareMove in its calculate pass, Integrate in its commit pass. Saves its four
// fields. Fixed-step thread only: the probes share two scratch result lists.
class CrawlComponent : public NSerialComponent
{
	NRTTI_DECLARE(CrawlComponent, NSerialComponent)

public:
	explicit CrawlComponent(EEnforcement);
	~CrawlComponent() override = default;

	// Starts crawling (when not crawling: no inner turns this step, motion zeroed, physics suppressed);
	// with bFindSide tries Up, Right, Down, Left and keeps the first that holds (none: Up once more);
	// with bResetSide then takes Up.
	virtual void StartCrawling(bool bResetSide, bool bFindSide);
	// Takes side, plays its sequence and probes for the surface (back 4, reach 12).
	void SetSide(ECrawlSide side);
	void SetDirection(ECrawlDirection dir) { MyDirection = dir; }
	// Before every commit pass of the fixed step: the crawl velocity of the side and direction, and the
	// outer-corner test below the crawler.
	virtual void PrepareMove(float dt);
	// The swept move of the step (dt 0 while health suppresses motion); nothing without a spatial
	// component or while hard-attached to a base.
	virtual void Integrate(float dt);
	// The only function of the owner's spatial collision delegate once PostLoad ran: hands the contact
	// to the entity's crawl component.
	static void OnCollision(NEntity* entity, const NCollisionResult& result);
	// An inner turn on solid surfaces, a reversal on NoClimb and VoidSolid; nothing while inner turns
	// are suppressed.
	void DoCollision(const NCollisionResult& result);
	void DoInnerTurn();
	void DoOuterTurn();
	// Turns the velocity a quarter turn the crawl's way and takes side (0 wraps to Left, 5 to Up).
	void ReconcileTurn(int side);
	// Moves back from the surface, then sweeps toward it by reach: a hit snaps the crawler on (and starts
	// crawling); none puts it back and, while crawling, ungrounds it.
	void TryGround(float back, float reach);
	// When crawling: crawling off, side Up, every sequence stopped, the physics no longer suppressed.
	void OnUngrounded();
	// The spatial velocity, or the previous step's when the current one is all but still in x and y.
	NVec3 GetBestVelocity();
	// The best velocity's direction turned a quarter clockwise or counterclockwise.
	NVec3 GetClockwiseTurnDir();
	NVec3 GetCounterclockwiseTurnDir();
	// Inner: toward the surface ahead; outer: round the edge behind.
	NVec3 GetInnerTurnDir();
	NVec3 GetOuterTurnDir();

	// The base, "Direction" ("clockwise" or "counterclockwise" in any case; other words leave it), then
	// the saved fields present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base; then the spatial collision delegate holds OnCollision alone, the "OuterTest" point is
	// added, the physics is suppressed while crawling, and SetSide(MySide) finds the surface.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Crawl".
	NHashedString GetSerialDataTag() override;
	// "bCrawling", "MySide", "MyDirection", "bSuppressInnerTurnsThisTick".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The crawl speed, in units per second.
	static constexpr float Speed = 32.0f;

	bool bCrawling = true;
	int MySide = ECrawlSide_Up;
	int MyDirection = ECrawlDirection_Clockwise;
	bool bSuppressInnerTurnsThisTick = false;

	// The definition tag "Crawl".
	static const NComponentTableRow CreationRow;

private:
	// The unit vector toward the surface of side.
	static NVec3 SideVector(int side);
	// The clockwise crawl velocity of side before scaling.
	static NVec3 ClockwiseVelocity(int side);
	bool Clockwise() const { return MyDirection != ECrawlDirection_Counterclockwise; }
	// Step 1 of StartCrawling.
	void BeginCrawling();
};
