/*
 * Carries an entity round the outline of solid geometry by keeping one side, MySide, and deriving
 * the directions from it. PrepareMove sets the velocity from side and direction and looks for the
 * end of the surface; Integrate then moves the entity, and contacts arrive through OnCollision at
 * DoCollision. Both kinds of turn shift the box, turn the velocity in ReconcileTurn and end in
 * SetSide, whose TryGround sweep decides whether the crawl goes on. bCrawling and the physics
 * component's bSuppressPhysics are switched as a pair in BeginCrawling and OnUngrounded.
 */
#include "player/CrawlComponent.h"

#include "components/NAnimComponent.h"
#include "components/NHealthComponent.h"
#include "core/NAscii.h"
#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "world/TavrinPhysMats.h"

#include <cmath>
#include <limits>

const NComponentTableRow CrawlComponent::CreationRow{&NComponentTableRow::Handle<CrawlComponent>, {"Crawl"}};

namespace
{
const NHashedString& OuterTestName()
{
	static const NHashedString name("OuterTest", false);
	return name;
}

// The two scratch lists of the whole run: the surface probe's and the outer-corner sweep's. Never
// shrunk, emptied before each use; shared by every crawler, so not reentrant.
NUtilVector<NCollisionResult>& ProbeResults()
{
	static NUtilVector<NCollisionResult> results;
	return results;
}
// Kept apart from the probe's list because PrepareMove's outer sweep can lead through DoOuterTurn
// to TryGround, which clears that one.
NUtilVector<NCollisionResult>& OuterResults()
{
	static NUtilVector<NCollisionResult> results;
	return results;
}

float Dot(const NVec3& a, const NVec3& b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

// v / |v|, zero for a zero (or too short to invert) vector.
NVec3 Normalised(const NVec3& v)
{
	const float length = std::sqrt(Dot(v, v));
	const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
	return v * (inverse <= std::numeric_limits<float>::max() ? inverse : 0.0f);
}

// The active primitive when it is a box, else null.
NCollisionBox* ActiveBox(NCollisionComponent* collision)
{
	NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	return active != nullptr && active->IsA(NCollisionBox::StaticGetClassName()) ? static_cast<NCollisionBox*>(active)
	                                                                             : nullptr;
}

// The order follows ECrawlSide and side must be 1 to 4; SetSide checks this before it calls.
const NHashedString& SideSequence(int side)
{
	static const NHashedString names[] = {NHashedString("Up", false), NHashedString("Right", false),
	                                      NHashedString("Down", false), NHashedString("Left", false)};
	return names[side - 1];
}

// This key and the three below serve both ApplyDefinitionData and CollateSerialData, so a field is
// read back under the name it was saved with.
const NHashedString& CrawlingKey()
{
	static const NHashedString key("bCrawling", false);
	return key;
}
const NHashedString& SideKey()
{
	static const NHashedString key("MySide", false);
	return key;
}
const NHashedString& DirectionKey()
{
	static const NHashedString key("MyDirection", false);
	return key;
}
const NHashedString& SuppressKey()
{
	static const NHashedString key("bSuppressInnerTurnsThisTick", false);
	return key;
}
} // namespace

CrawlComponent::CrawlComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NVec3 CrawlComponent::SideVector(int side)
{
	switch (side)
	{
	case ECrawlSide_Up:
		return NVec3(0.0f, 1.0f, 0.0f);
	case ECrawlSide_Right:
		return NVec3(-1.0f, 0.0f, 0.0f);
	case ECrawlSide_Down:
		return NVec3(0.0f, -1.0f, 0.0f);
	case ECrawlSide_Left:
		return NVec3(1.0f, 0.0f, 0.0f);
	default:
		return -NPhysicsGlobals::WorldUp;
	}
}

// The side vector (x, y) turned to (y, -x): Up's (0, 1) gives (1, 0), Right's (-1, 0) gives (0,
// 1). The two tables must change together. Any other side number moves as Up does.
NVec3 CrawlComponent::ClockwiseVelocity(int side)
{
	switch (side)
	{
	case ECrawlSide_Right:
		return NVec3(0.0f, 1.0f, 0.0f);
	case ECrawlSide_Down:
		return NVec3(-1.0f, 0.0f, 0.0f);
	case ECrawlSide_Left:
		return NVec3(0.0f, -1.0f, 0.0f);
	default:
		return NVec3(1.0f, 0.0f, 0.0f);
	}
}

void CrawlComponent::BeginCrawling()
{
	// Holds until the next PrepareMove clears it, so a contact reported in between cannot turn a
	// crawler that has only just taken hold.
	bSuppressInnerTurnsThisTick = true;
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

void CrawlComponent::StartCrawling(bool bResetSide, bool bFindSide)
{
	if (!bCrawling)
		BeginCrawling();
	bool found = false;
	if (bFindSide)
	{
		// Each miss puts the entity back, so the next side is tried from the same place. The first
		// miss clears bCrawling, and a later hit sets it again through BeginCrawling, which is why
		// bCrawling tells whether the side held.
		for (int side = ECrawlSide_Up; side <= ECrawlSide_Left && !found; ++side)
		{
			SetSide(static_cast<ECrawlSide>(side));
			found = bCrawling;
		}
		// A miss while not crawling leaves MySide and the sequence as SetSide put them, so after
		// four misses they would stay on Left without this.
		if (!found)
			SetSide(ECrawlSide_Up);
	}
	if ((found || !bFindSide) && bResetSide)
		SetSide(ECrawlSide_Up);
}

void CrawlComponent::SetSide(ECrawlSide side)
{
	MySide = side;
	if (NAnimComponent* anim = Resolve<NAnimComponent>(Owner); anim != nullptr && side >= 1 && side <= 4)
	{
		// Played before the probe, so that a crawler losing its surface has the new sequence
		// stopped again by OnUngrounded.
		anim->StopAll(true);
		anim->Play(SideSequence(side), false, -1.0f);
	}
	TryGround(4.0f, 12.0f);
}

// Ends with the entity either on the surface or back where it was. With back 4 and reach 12 on
// side Up, an entity at y 100 is swept from 96 to 108, so a surface up to 8 units beyond its
// present place is still caught. Without an active primitive it counts as a miss.
void CrawlComponent::TryGround(float back, float reach)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	if (spatial == nullptr || collision == nullptr)
	{
		if (bCrawling)
			OnUngrounded();
		return;
	}
	const NVec3 s = SideVector(MySide);
	spatial->Game_Curr.Position = spatial->Game_Curr.Position - s * back;
	NUtilVector<NCollisionResult>& results = ProbeResults();
	results.clear();
	bool hit = false;
	if (NCollisionInterface* active = collision->GetActivePrimitive())
	{
		const NVec3 from = spatial->Game_Curr.Position;
		hit = !NCollisionSpace::GetInstance()->Sweep(results, active, from, from + s * reach, 0u, 2u) &&
		      results.Count > 0;
	}
	if (hit)
	{
		spatial->Game_Curr.Position = results.Data[0].Position;
		spatial->Init();
		// Zeroes the motion only when a crawl begins. During a turn bCrawling is already set, so
		// the velocity ReconcileTurn has just turned survives.
		if (!bCrawling)
			BeginCrawling();
		return;
	}
	spatial->Game_Curr.Position = spatial->Game_Curr.Position + s * back;
	spatial->Init();
	if (bCrawling)
		OnUngrounded();
}

void CrawlComponent::OnUngrounded()
{
	if (!bCrawling)
		return;
	bCrawling = false;
	// Set directly, since SetSide would probe again and could restart the crawl that is being
	// ended.
	MySide = ECrawlSide_Up;
	if (NAnimComponent* anim = Resolve<NAnimComponent>(Owner))
		anim->StopAll(true);
	if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner))
		physics->bSuppressPhysics = false;
}

void CrawlComponent::PrepareMove(float)
{
	bSuppressInnerTurnsThisTick = false;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	const NVec3 u = ClockwiseVelocity(MySide);
	// Must come before the outer test, because DoOuterTurn takes its directions from this
	// velocity. On side Up it is (32, 0, 0) clockwise and (-32, 0, 0) counterclockwise.
	if (spatial != nullptr)
		spatial->Game_Curr.Velocity = (Clockwise() ? u : -u) * Speed;
	if (spatial == nullptr || collision == nullptr)
		return;
	NCollisionBox* box = ActiveBox(collision);
	NCollisionInterface* outer = collision->GetPrimitiveByName(OuterTestName());
	if (box == nullptr || outer == nullptr)
		return;
	const NVec3 s = SideVector(MySide);
	// The box's half extent toward the surface: the probe reaches as far again beyond the box's edge.
	const float o = std::fabs(Dot(box->HalfExtents, s));
	NUtilVector<NCollisionResult>& results = OuterResults();
	results.clear();
	const NVec3 from = spatial->Game_Curr.Position;
	// Sweeps a point from the centre: with a half extent of 8 it goes 16 units, 8 of them past the
	// box's edge. A true return means nothing was met, so the surface has ended beneath the
	// centre, not merely beneath the leading edge.
	const bool missed = NCollisionSpace::GetInstance()->Sweep(results, outer, from, from + s * (2.0f * o), 0u, 2u);
	if (missed)
	{
		DoOuterTurn();
		return;
	}
	// Blocked, but with no contact to read a surface from: the crawler keeps its side.
	if (results.Count == 0)
		return;
	const NHashedString& surface = results.Data[0].Feature.Surface;
	// These two surfaces count as the end of the face even though the point met something.
	if (surface == PM_XTT_HintEdge || surface == PM_XTT_HintWall)
		DoOuterTurn();
}

void CrawlComponent::Integrate(float dt)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial == nullptr)
		return;
	if (NBasingComponent* basing = Resolve<NBasingComponent>(Owner);
	    basing != nullptr && basing->Base != nullptr && basing->bHardAttached)
		return;
	// Suppressed motion zeroes dt instead of returning, so the spatial step still runs, unlike the
	// hard-attached case above.
	if (NHealthComponent* own = Resolve<NHealthComponent>(Owner))
		if (NHealthComponent* health = own->ResolveHealth(nullptr); health != nullptr && health->SuppressMotion())
			dt = 0.0f;
	spatial->Integrate(dt);
}

// Static because the delegate is given a plain function pointer with no object; the component is
// looked up from the entity, and an entity without one is ignored.
void CrawlComponent::OnCollision(NEntity* entity, const NCollisionResult& result)
{
	if (CrawlComponent* crawl = Resolve<CrawlComponent>(entity))
		crawl->DoCollision(result);
}

void CrawlComponent::DoCollision(const NCollisionResult& result)
{
	if (bSuppressInnerTurnsThisTick)
		return;
	const NHashedString& surface = result.Feature.Surface;
	if (surface == PM_XTT_Solid || surface == PM_XTT_Ice || surface == PM_XTT_NoEffects || surface == PM_XTT_Soft ||
	    surface == PM_XTT_Hard)
		DoInnerTurn();
	else if (surface == PM_XTT_NoClimb || surface == PM_XTT_VoidSolid)
	{
		// Swaps 0 and 1. The velocity is negated as well, since PrepareMove will not derive it
		// from the new direction until the next step.
		MyDirection = (MyDirection + 1) % 2;
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
			spatial->Game_Curr.Velocity = -spatial->Game_Curr.Velocity;
	}
}

// Clockwise on Up, running in +x into a wall, the side goes from 1 to 0 and wraps to Left. With
// half extents 10 by 6, d is 10, e is 6 and the shift is (4, -4); a square box does not shift. The
// shift must precede ReconcileTurn, which turns the velocity that n and t come from and probes
// from the new position.
void CrawlComponent::DoInnerTurn()
{
	const int side = Clockwise() ? MySide - 1 : MySide + 1;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionBox* box = ActiveBox(Resolve<NCollisionComponent>(Owner));
	if (spatial != nullptr && box != nullptr)
	{
		const NVec3 n = Normalised(GetBestVelocity());
		const NVec3 t = GetInnerTurnDir();
		const float d = std::fabs(Dot(box->HalfExtents, n));
		const float e = std::fabs(Dot(box->HalfExtents, t));
		// A box longer along the old way than the new one steps back by the difference.
		spatial->Game_Curr.Position = spatial->Game_Curr.Position + (n + t) * (d - e);
		spatial->Init();
	}
	ReconcileTurn(side);
}

// Clockwise on Up with half extents of 8, n is (1, 0) and t is (0, 1): the box moves by (8, 8),
// then two skins further down, and takes Right. Without a spatial component or an active box
// nothing is shifted, but the side still changes.
void CrawlComponent::DoOuterTurn()
{
	const int side = Clockwise() ? MySide + 1 : MySide - 1;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NCollisionBox* box = ActiveBox(Resolve<NCollisionComponent>(Owner));
	if (spatial != nullptr && box != nullptr)
	{
		const NVec3 n = Normalised(GetBestVelocity());
		const NVec3 t = GetOuterTurnDir();
		const float e = std::fabs(Dot(box->HalfExtents, t));
		// Round the corner, then two skins on, so the probe that follows meets the new face.
		spatial->Game_Curr.Position = spatial->Game_Curr.Position + (n + t) * e;
		spatial->Game_Curr.Position =
		    spatial->Game_Curr.Position + t * (2.0f * NCollisionSpace::GetInstance()->SkinWidth);
		spatial->Init();
	}
	ReconcileTurn(side);
}

void CrawlComponent::ReconcileTurn(int side)
{
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
	{
		const NVec3 b = GetBestVelocity();
		// After an outer turn this is already the new side's crawl velocity: (32, 0) clockwise
		// becomes (0, 32), as for Right. The step under way needs it, because PrepareMove set the
		// velocity before turning.
		spatial->Game_Curr.Velocity = Clockwise() ? NVec3(-b.y, b.x, b.z) : NVec3(b.y, -b.x, b.z);
	}
	if (side == 0)
		side = ECrawlSide_Left;
	else if (side == 5)
		side = ECrawlSide_Up;
	SetSide(static_cast<ECrawlSide>(side));
}

NVec3 CrawlComponent::GetBestVelocity()
{
	// The limit is on the squared speed, so it lies near 0.03 units a second. If the previous
	// velocity is zero too, the turn directions are zero and a turn changes the side without
	// shifting the box.
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial == nullptr)
		return NVec3();
	const NVec3 v = spatial->Game_Curr.Velocity;
	// An all but still crawler (it has just been stopped by a corner) goes on the way it went.
	if (v.x * v.x + v.y * v.y <= 0.001f)
		return spatial->Game_Prev.Velocity;
	return v;
}

NVec3 CrawlComponent::GetClockwiseTurnDir()
{
	if (Resolve<NSpatialComponent>(Owner) == nullptr)
		return NVec3();
	const NVec3 n = Normalised(GetBestVelocity());
	return NVec3(-n.y, n.x, n.z);
}

NVec3 CrawlComponent::GetCounterclockwiseTurnDir()
{
	if (Resolve<NSpatialComponent>(Owner) == nullptr)
		return NVec3();
	const NVec3 n = Normalised(GetBestVelocity());
	return NVec3(n.y, -n.x, n.z);
}

NVec3 CrawlComponent::GetInnerTurnDir()
{
	// An inner turn goes against the crawl's sense: a clockwise crawler moving along (1, 0) climbs
	// the wall along (0, -1), y growing downward. An outer turn goes with it, along (0, 1).
	return Clockwise() ? GetCounterclockwiseTurnDir() : GetClockwiseTurnDir();
}

NVec3 CrawlComponent::GetOuterTurnDir()
{
	return Clockwise() ? GetClockwiseTurnDir() : GetCounterclockwiseTurnDir();
}

void CrawlComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	static const NHashedString directionKey("Direction", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Read before the saved fields, so a saved MyDirection wins and a crawler that had reversed
	// keeps its reversed way.
	if (const char* direction = node.GetKeyValue(directionKey).getString(); direction != nullptr)
	{
		if (NAsciiEqualNoCase(direction, "clockwise"))
			MyDirection = ECrawlDirection_Clockwise;
		else if (NAsciiEqualNoCase(direction, "counterclockwise"))
			MyDirection = ECrawlDirection_Counterclockwise;
	}
	(void)DoEZLoad(node, CrawlingKey(), bCrawling);
	(void)DoEZLoad(node, SideKey(), MySide);
	(void)DoEZLoad(node, DirectionKey(), MyDirection);
	(void)DoEZLoad(node, SuppressKey(), bSuppressInnerTurnsThisTick);
}

void CrawlComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial != nullptr)
	{
		// The crawler's contacts are its own: any callback registered before is dropped.
		spatial->OnCollision.Functions.clear();
		spatial->OnCollision.Functions.push(&CrawlComponent::OnCollision);
	}
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner))
	{
		// The point PrepareMove sweeps by name; without it there is no outer-corner test. The zero
		// offset makes it start at the entity's position.
		NCollisionPoint* point = new NCollisionPoint(EEnforcement_None);
		point->SetCollisionFilterType(0);
		point->SetCollision(true);
		point->SetDefaultCollisionResponseType(CollisionResponse_Slide);
		point->SetLocalOffset(NVec3());
		point->SetPrimary(false);
		point->SetController(spatial);
		collision->AddPrimitive(point, OuterTestName());
	}
	if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner))
		physics->bSuppressPhysics = bCrawling;
	// Comes last because the probe may change both bCrawling and the physics suppression set
	// above. A crawler loaded with bCrawling false starts crawling here if the probe meets a
	// surface.
	SetSide(static_cast<ECrawlSide>(MySide));
}

NHashedString CrawlComponent::GetSerialDataTag()
{
	static const NHashedString tag("Crawl", false);
	return tag;
}

void CrawlComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, CrawlingKey(), bCrawling);
	DoEZSave(block, SideKey(), MySide);
	DoEZSave(block, DirectionKey(), MyDirection);
	DoEZSave(block, SuppressKey(), bSuppressInnerTurnsThisTick);
}
