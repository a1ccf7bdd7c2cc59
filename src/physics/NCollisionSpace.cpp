#include "physics/NCollisionSpace.h"

#include <cassert>

#include "core/NEntity.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "physics/NSurfaceOverrideComponent.h"
#include "physics/NWorkListPool.h"

NCollisionSpace* NCollisionSpace::Instance = nullptr;

namespace
{
// The first question of every query: boxes that only touch still overlap; z is never compared.
bool BoxesApart(const NAABB& box, const NAABB& area)
{
	return box.Min.x > area.Max.x || box.Min.y > area.Max.y || area.Min.x > box.Max.x || area.Min.y > box.Max.y;
}
} // namespace

NCollisionSpace::~NCollisionSpace()
{
	Primitives.free();
	KeptBoxes.free();
}

NCollisionSpace* NCollisionSpace::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NCollisionSpace();
	return Instance;
}

void NCollisionSpace::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NCollisionSpace::AddCollision(NCollisionInterface* primitive)
{
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		if (Primitives.Data[i] == primitive)
			return;
	}
	Primitives.push(primitive);
}

void NCollisionSpace::RemoveCollision(NCollisionInterface* primitive)
{
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		if (Primitives.Data[i] != primitive)
			continue;
		if (WalkDepth > 0)
		{
			// A walk reads the list by index: an erase would shift the next primitive under it.
			Primitives.Data[i] = nullptr;
			bHasEmptySlots = true;
		}
		else
		{
			Primitives.erase(i, 1);
			if (i < KeptCount)
			{
				--KeptCount;
				for (uint32_t k = i; k < KeptCount; ++k)
					KeptBoxes.Data[k] = KeptBoxes.Data[k + 1];
			}
		}
		return;
	}
}

uint32_t NCollisionSpace::GetPrimitiveCount() const
{
	uint32_t count = 0;
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		if (Primitives.Data[i] != nullptr)
			++count;
	}
	return count;
}

void NCollisionSpace::EndWalk()
{
	--WalkDepth;
	if (WalkDepth > 0 || !bHasEmptySlots)
		return;
	bHasEmptySlots = false;
	uint32_t kept = 0;
	uint32_t keptBoxes = 0;
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		if (Primitives.Data[i] == nullptr)
			continue;
		if (i < KeptCount)
			KeptBoxes.Data[keptBoxes++] = KeptBoxes.Data[i];
		Primitives.Data[kept++] = Primitives.Data[i];
	}
	Primitives.setSize(kept);
	if (KeptCount > 0)
		KeptCount = keptBoxes;
}

NCollisionSpace::KeptBoxScope::KeptBoxScope(NCollisionSpace& space) : Space(space)
{
	++Space.KeepDepth;
}

NCollisionSpace::KeptBoxScope::~KeptBoxScope()
{
	Space.EndKeptBoxes();
}

const NAABB* NCollisionSpace::KeptBoxesOfScope(uint32_t& count)
{
	if (KeepDepth == 0)
		return nullptr;
	if (!bBoxesTaken)
	{
		bBoxesTaken = true;
		KeptCount = Primitives.Count;
		// The storage is kept from one scope to the next, only ever grown.
		if (KeptBoxes.Count < KeptCount)
		{
			KeptBoxes.setNoShrink(true);
			KeptBoxes.setSize(KeptCount);
		}
		for (uint32_t i = 0; i < KeptCount; ++i)
		{
			if (NCollisionInterface* other = Primitives.Data[i])
				KeptBoxes.Data[i] = other->GetStandardRestingAABB();
		}
	}
	count = KeptCount;
	return KeptBoxes.Data;
}

void NCollisionSpace::EndKeptBoxes()
{
	if (--KeepDepth > 0)
		return;
#ifndef NDEBUG
	// The holder's promise: nothing moved while the boxes were kept.
	for (uint32_t i = 0; bBoxesTaken && i < KeptCount; ++i)
	{
		if (NCollisionInterface* other = Primitives.Data[i])
		{
			const NAABB now = other->GetStandardRestingAABB();
			assert(now.Min == KeptBoxes.Data[i].Min && now.Max == KeptBoxes.Data[i].Max);
		}
	}
#endif
	bBoxesTaken = false;
	KeptCount = 0;
}

bool NCollisionSpace::Sweep(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover, const NVec3& from,
                            const NVec3& to, const uint32_t& flags, const uint32_t& mask)
{
	NWorkListPool<NExpandedCollision>::Lease scratch;
	NWorkListPool<NAABB>::Lease own;
	BeginWalk();
	// Each primitive's box is taken once for the whole sweep and kept side by side, so the passes after
	// the first walk a short array instead of asking every primitive and its owner again. Nothing run
	// during a sweep moves a primitive (the responses move only the mover's own segment; pushes and
	// riders are settled after it), so a kept box is the box the pass would compute. A box that misses
	// the pass's area answers the first question of SweepInner_1_CanEarlyOut, whose other questions only
	// add reasons to skip; primitives made during the sweep lie past the kept ones and are asked in full.
	// Within a KeptBoxScope the scope's boxes serve.
	uint32_t keptCount = 0;
	const NAABB* kept = KeptBoxesOfScope(keptCount);
	if (kept == nullptr)
	{
		keptCount = Primitives.Count;
		own->setSize(keptCount);
		for (uint32_t i = 0; i < keptCount; ++i)
		{
			if (NCollisionInterface* other = Primitives.Data[i])
				own->Data[i] = other->GetStandardRestingAABB();
		}
		kept = own->Data;
	}
	const NVec3 offset = mover->GetStandardOffset();
	NVec3 start = from + offset;
	NVec3 end = to + offset;
	int iterations = 0;
	bool done = false;
	const uint32_t passLimit = Primitives.Count + ExtraSweepPasses;
	uint32_t passes = 0;
	while (!done)
	{
		NCollisionResult best;
		const NAABB area = mover->GetStandardTraversalAABB(start, end, 1);
		// The count is read again at every step: primitives made by callbacks are tested too.
		for (uint32_t i = 0; i < Primitives.Count; ++i)
		{
			NCollisionInterface* other = Primitives.Data[i];
			if (other == nullptr || (i < keptCount && BoxesApart(kept[i], area)))
				continue;
			if (!SweepInner_1_CanEarlyOut(results, mover, other, area, from, to, flags, mask))
				SweepInner_2_TestPrimitive(results, mover, other, area, best, start, end, *scratch, flags, mask);
		}
		if (best.Time <= 1.0f)
			SweepInner_3_ResolveResults(results, mover, iterations, best, start, end, done, flags, mask);
		else
			done = true;
		if (++passes >= passLimit)
			done = true;
	}
	NCollisionResult last;
	last.Position = end;
	results.push(last);
	const NVec3 finalOffset = mover->GetStandardOffset();
	for (uint32_t i = 0; i < results.Count; ++i)
		results.Data[i].Position -= finalOffset;
	EndWalk();
	return results.Count == 1;
}

bool NCollisionSpace::SweepInner_1_CanEarlyOut(const NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
                                               NCollisionInterface* other, const NAABB& area, const NVec3&,
                                               const NVec3&, const uint32_t& flags, const uint32_t& mask)
{
	if (other == mover || other->IsTracePrimitive() || !other->PassesFilters(flags, mask))
		return true;
	// The box test comes before the look-ups of owners and components below: it answers for most of
	// the primitives of a room, and the questions after it only ever add reasons to skip (they ask,
	// they change nothing), so the answer is the same whichever is asked first.
	if (BoxesApart(other->GetStandardRestingAABB(), area))
		return true;
	if (mover != nullptr && mover->GetController() != nullptr && other->GetController() != nullptr)
	{
		NSpatialComponent* moverOwner = Cast<NSpatialComponent>(mover->GetController()->GetCollisionOwner());
		NSpatialComponent* otherOwner = Cast<NSpatialComponent>(other->GetController()->GetCollisionOwner());
		NEntity* otherEntity = otherOwner != nullptr ? otherOwner->Owner : nullptr;
		if ((flags & 4u) != 0 && otherEntity != nullptr &&
		    otherEntity->GetComponent<NCollisionComponent>() != nullptr && !other->BlocksOther(mover, nullptr))
			return true;
		NEntity* moverEntity = moverOwner != nullptr ? moverOwner->Owner : nullptr;
		if (moverEntity != nullptr && otherEntity != nullptr)
		{
			if (moverOwner == otherOwner || moverEntity == otherEntity)
				return true;
			NBasingComponent* moverBasing = moverEntity->GetComponent<NBasingComponent>();
			NBasingComponent* otherBasing = otherEntity->GetComponent<NBasingComponent>();
			if (moverBasing != nullptr && otherBasing != nullptr)
			{
				if (otherBasing->Base == moverEntity)
					return true;
				if (moverBasing->Base == otherEntity)
				{
					NAttachmentComponent* attachment = moverEntity->GetComponent<NAttachmentComponent>();
					if (attachment != nullptr && attachment->GetParent() == otherEntity)
						return true;
				}
			}
		}
	}
	for (uint32_t i = 0; i < results.Count; ++i)
	{
		const NCollisionResult& earlier = results.Data[i];
		// The questions take a non-const result but never change it; the cheap one goes first, since
		// most earlier contacts were with other primitives.
		if (earlier.HitPrimitive.Get() == other &&
		    !other->BlocksOther(mover, const_cast<NCollisionResult*>(&earlier)) && !other->RetestNonBlocking(earlier))
			return true;
	}
	return false;
}

void NCollisionSpace::SweepInner_2_TestPrimitive(const NUtilVector<NCollisionResult>& results,
                                                 NCollisionInterface* mover, NCollisionInterface* other,
                                                 const NAABB& area, NCollisionResult& best, NVec3& start, NVec3& end,
                                                 NUtilVector<NExpandedCollision>& scratch, const uint32_t& flags,
                                                 const uint32_t&)
{
	NCollisionResult candidate;
	scratch.setNoShrink(true);
	scratch.setSize(0);
	if (other->GatherExpandedGeometry(results, scratch, mover, mover, area) && scratch.Count > 0)
	{
		for (uint32_t i = 0; i < scratch.Count; ++i)
		{
			const NExpandedCollision& feature = scratch.Data[i];
			if (feature.Sweep(candidate, start, end, flags))
				continue;
			candidate.RawNormal = candidate.Normal;
			// Strictly earlier: of equal times the first found stays.
			if (!(candidate.Time < best.Time))
				continue;
			candidate.HitPrimitive = other->GetHandle();
			candidate.Feature = feature;
			if (NSurfaceOverrideComponent* surfaces = Resolve<NSurfaceOverrideComponent>(mover))
				surfaces->OverrideSurface(candidate.Feature.Surface);
			const bool accepted = (other->PingsOther(mover, &candidate) && !other->BlocksOther(mover, &candidate)) ||
			                      other->BlocksOtherResult(mover, candidate);
			if (!accepted)
				continue;
			best = candidate;
			if (NCollisionInterfaceController* controller = mover->GetController())
				controller->OverrideCollisionResult(best);
		}
	}
	scratch.setSize(0);
}

void NCollisionSpace::SweepInner_3_ResolveResults(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
                                                  int& iterations, NCollisionResult& best, NVec3& start, NVec3& end,
                                                  bool& done, const uint32_t& flags, const uint32_t&)
{
	results.push(best);
	NCollisionInterface* other = Cast<NCollisionInterface>(best.HitPrimitive.Get());
	if (other != nullptr)
	{
		if (other->BlocksOtherResult(mover, best))
			++iterations;
		else if (other->BlocksOther(mover, nullptr))
			(void)other->BlocksOtherResult(mover, best);
	}
	// The fifth blocking contact ends the sweep: four responses at most are applied.
	if (iterations > 4)
		done = true;
	const NVec3 d = end - start;
	const float t = best.Time;
	const NVec3 moved = d * t;
	const NVec3 rest = d - moved;
	if (done)
	{
		end = start + moved;
		return;
	}
	if (other == nullptr || !other->BlocksOtherResult(mover, best))
		return;
	const NVec3 n = best.RawNormal;
	const NVec3 p = Projection(rest, n);
	NVec3 w;
	NVec3 newStart = start + moved;
	switch (mover->GetCollisionResponseType())
	{
	case CollisionResponse_Slide:
	case CollisionResponse_Redirect:
	{
		const NVec3 tangent = rest - p;
		const NVec3 redirected = Normalize(tangent) * rest.length();
		const NVec3& up = NPhysicsGlobals::WorldUp;
		const NVec3 tangentUp = Projection(tangent, up);
		const NVec3 tangentSide = tangent - tangentUp;
		const NVec3 redirectedUp = Projection(redirected, up);
		const NVec3 redirectedSide = redirected - redirectedUp;
		float horizontal = NPhysicsGlobals::SlideAlphaHorizontal;
		float vertical = NPhysicsGlobals::SlideAlphaVertical;
		if (NCollisionInterfaceController* controller = mover->GetController())
			controller->OverrideSlideAlphas(horizontal, vertical, false);
		w = tangentUp + (redirectedUp - tangentUp) * vertical + tangentSide +
		    (redirectedSide - tangentSide) * horizontal;
		w -= Projection(w, n);
		break;
	}
	case CollisionResponse_Bounce:
		w = rest - p * 2.0f;
		break;
	case CollisionResponse_Penetrate:
		newStart = start + moved + Normalize(d) * (2.0f * SkinWidth);
		w = end - newStart;
		break;
	default:
		break;
	}
	start = newStart;
	if ((flags & 1u) != 0)
		w = NVec3();
	end = start + w;
}

bool NCollisionSpace::Intersects(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover,
                                 const NVec3& position, const uint32_t& flags, const uint32_t& mask)
{
	BeginWalk();
	const NVec3 p = position + mover->GetStandardOffset();
	const NAABB area = mover->GetStandardTraversalAABB(p, p, 1);
	// Within a KeptBoxScope a kept box that misses the area answers the first question of
	// SweepInner_1_CanEarlyOut without asking the primitive (its other questions only add reasons).
	uint32_t keptCount = 0;
	const NAABB* kept = KeptBoxesOfScope(keptCount);
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		NCollisionInterface* other = Primitives.Data[i];
		if (other == nullptr || (i < keptCount && BoxesApart(kept[i], area)))
			continue;
		if (!SweepInner_1_CanEarlyOut(results, mover, other, area, p, p, flags, mask))
			IntersectionInner_2_TestPrimitive(results, mover, other, p, flags, mask);
	}
	EndWalk();
	return results.Count > 0;
}

void NCollisionSpace::IntersectionInner_2_TestPrimitive(NUtilVector<NCollisionResult>& results,
                                                        NCollisionInterface* mover, NCollisionInterface* other,
                                                        const NVec3& position, const uint32_t&, const uint32_t&)
{
	NWorkListPool<NCollisionResult>::Lease local;
	if (!other->Intersects(mover, position, mover, *local))
		return;
	for (uint32_t i = 0; i < local->Count; ++i)
		results.push(local->Data[i]);
}
