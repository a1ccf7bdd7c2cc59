#include "physics/NCollisionSpace.h"

#include <bit>
#include <cassert>
#include <cstring>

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
bool BoxesApart(const NAABB& box, const NAABB& area)
{
	return NKeptBoxIndex::Apart(box, area);
}

// Zero exactly when a and b have the same bits; x and y are compared as one 64-bit word.
uint64_t BitsApart(const NVec3& a, const NVec3& b)
{
	uint64_t axy;
	uint64_t bxy;
	std::memcpy(&axy, &a, sizeof(axy));
	std::memcpy(&bxy, &b, sizeof(bxy));
	return (axy ^ bxy) | (std::bit_cast<uint32_t>(a.z) ^ std::bit_cast<uint32_t>(b.z));
}

bool SameBox(const NAABB& a, const NAABB& b)
{
	return a.Min == b.Min && a.Max == b.Max;
}

// The places a query visits in order: the near ones given, then every place from Tail on (primitives
// made since the boxes were kept, and all of them when no places are given). The list's count is read
// again at every step, so primitives made by callbacks are visited too.
struct PlaceWalk
{
	const uint32_t* Near = nullptr;
	uint32_t NearCount = 0;
	uint32_t Next = 0;
	uint32_t Tail = 0;

	bool Step(uint32_t count, uint32_t& place)
	{
		if (Next < NearCount)
		{
			place = Near[Next++];
			return true;
		}
		if (Tail < count)
		{
			place = Tail++;
			return true;
		}
		return false;
	}
};
} // namespace

NCollisionSpace::~NCollisionSpace()
{
	Primitives.free();
	KeptBoxes.free();
	Inputs.free();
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
	bListChanged = true;
}

void NCollisionSpace::RemoveCollision(NCollisionInterface* primitive)
{
	for (uint32_t i = 0; i < Primitives.Count; ++i)
	{
		if (Primitives.Data[i] != primitive)
			continue;
		bListChanged = true;
		if (WalkDepth > 0)
		{
			// A walk reads the list by index: an erase would shift the next primitive under it.
			Primitives.Data[i] = nullptr;
			bHasEmptySlots = true;
		}
		else
		{
			Primitives.erase(i, 1);
			bIndexServes = false;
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
	bIndexServes = false;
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
		SettleKeptBoxes();
	}
	count = KeptCount;
	return KeptBoxes.Data;
}

inline bool NCollisionSpace::Unchanged(const KeptInputs& k)
{
	// Another controller first: the position field belongs to the one kept, which may be gone.
	if (!k.bQuick || k.Box->Controller != k.Controller)
		return false;
	// Compared bit for bit, without branches: the same bits make the same box, and a zero that changed
	// its sign or a number that is no number only costs the box asked again.
	const NCollisionBox& box = *k.Box;
	return (BitsApart(box.LocalOffset, k.Offset) | BitsApart(box.HalfExtents, k.Extents) |
	        BitsApart(*k.PositionField, k.Position)) == 0;
}

void NCollisionSpace::NoteInputs(KeptInputs& k, NCollisionInterface* other, bool whole)
{
	if (whole)
	{
		k = KeptInputs();
		if (other->IsA(NCollisionBox::StaticGetClassName()))
			k.Box = static_cast<NCollisionBox*>(other);
	}
	k.bQuick = false;
	if (k.Box == nullptr)
		return;
	NCollisionBox& box = *k.Box;
	if (whole || box.Controller != k.Controller)
	{
		// NSpatialComponent::GetPosition is final and answers Game_Curr.Position: the field is the
		// position the box is placed at.
		k.Controller = box.Controller;
		NSpatialComponent* spatial =
		    k.Controller != nullptr ? Cast<NSpatialComponent>(k.Controller->GetCollisionOwner()) : nullptr;
		const bool placesIt =
		    spatial != nullptr && static_cast<NCollisionInterfaceController*>(spatial) == k.Controller;
		k.PositionField = placesIt ? &spatial->Game_Curr.Position : nullptr;
	}
	if (k.PositionField == nullptr)
		return;
	k.Position = *k.PositionField;
	k.Offset = box.LocalOffset;
	k.Extents = box.HalfExtents;
	// An offset with an x is mirrored by the owner's facing, which is not kept: such a box is asked again.
	k.bQuick = k.Offset.x == 0.0f;
}

void NCollisionSpace::SettleKeptBoxes()
{
	KeptCount = Primitives.Count;
	// The storage is kept from one scope to the next, only ever grown.
	KeptBoxes.setNoShrink(true);
	Inputs.setNoShrink(true);
	if (KeptBoxes.Count < KeptCount)
		KeptBoxes.setSize(KeptCount);
	if (Inputs.Count < KeptCount)
		Inputs.setSize(KeptCount);
	// The boxes read the skin width of the space everyone uses.
	const float skin = GetInstance()->SkinWidth;
	const bool whole = bListChanged || PersistedCount != KeptCount || !(PersistedSkinWidth == skin);
	if (whole)
	{
		for (uint32_t i = 0; i < KeptCount; ++i)
		{
			NCollisionInterface* other = Primitives.Data[i];
			if (other == nullptr)
			{
				// An empty slot stays empty until the list changes again: its check always fails.
				Inputs.Data[i] = KeptInputs();
				continue;
			}
			KeptBoxes.Data[i] = other->GetStandardRestingAABB();
			NoteInputs(Inputs.Data[i], other, true);
		}
		IndexKeptBoxes();
	}
	else
	{
		// The check of every kept box is the one part of a weapon test that grows with the space: the loop
		// does nothing else, and a box whose check fails is taken again out of line.
		bool reindex = false;
		const KeptInputs* const inputs = Inputs.Data;
		const uint32_t count = KeptCount;
		for (uint32_t i = 0; i < count; ++i)
		{
			if (!Unchanged(inputs[i])) [[unlikely]]
				TakeBoxAgain(i, reindex);
		}
		if (reindex)
			IndexKeptBoxes();
	}
	Index.Settle();
	bListChanged = false;
	PersistedCount = KeptCount;
	PersistedSkinWidth = skin;
	bIndexServes = true;
}

void NCollisionSpace::TakeBoxAgain(uint32_t i, bool& reindex)
{
	NCollisionInterface* other = Primitives.Data[i];
	if (other == nullptr)
		return;
	const NAABB box = other->GetStandardRestingAABB();
	NoteInputs(Inputs.Data[i], other, false);
	if (!SameBox(box, KeptBoxes.Data[i]))
	{
		// Boxes equal in value (a zero's sign aside) answer every comparison alike: the old one stays.
		KeptBoxes.Data[i] = box;
		if (!reindex && !Index.Move(i, box))
			reindex = true;
	}
}

void NCollisionSpace::IndexKeptBoxes()
{
	Index.Reset(KeptCount);
	for (uint32_t i = 0; i < KeptCount; ++i)
	{
		if (Primitives.Data[i] != nullptr)
			Index.Add(i, KeptBoxes.Data[i]);
	}
}

bool NCollisionSpace::NearPlaces(const NAABB& area, uint32_t keptCount, NUtilVector<uint32_t>& near) const
{
	return keptCount > 0 && bIndexServes && Index.Near(area, near);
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
	// Within a KeptBoxScope the scope's boxes serve, and their index.
	uint32_t keptCount = 0;
	const NAABB* kept = KeptBoxesOfScope(keptCount);
	const bool indexed = kept != nullptr;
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
	NWorkListPool<uint32_t>::Lease near;
	while (!done)
	{
		NCollisionResult best;
		const NAABB area = mover->GetStandardTraversalAABB(start, end, 1);
		// Within a KeptBoxScope the index names the kept primitives whose boxes meet the area, in the
		// list's order; the others would be skipped by their boxes below.
		near->setSize(0);
		PlaceWalk walk;
		if (indexed && NearPlaces(area, keptCount, *near))
		{
			walk.Near = near->Data;
			walk.NearCount = near->Count;
			walk.Tail = keptCount;
		}
		for (uint32_t i = 0; walk.Step(Primitives.Count, i);)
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
	NWorkListPool<uint32_t>::Lease near;
	PlaceWalk walk;
	if (kept != nullptr && NearPlaces(area, keptCount, *near))
	{
		walk.Near = near->Data;
		walk.NearCount = near->Count;
		walk.Tail = keptCount;
	}
	for (uint32_t i = 0; walk.Step(Primitives.Count, i);)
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
