/*
 * Places collision primitives in the world and answers a query's questions about them: whether one
 * passes the filters, where its box lies, what it overlaps, which expanded outline a mover meets
 * and whether a contact blocks. A primitive enters the shared collision space as it is constructed
 * and leaves it in its destructor. Its position is read from the controller at each call and its x
 * offset is mirrored by the owner's facing, so no placement is cached here. Shape tests depend on
 * the pair: the target inspects the mover's class and may hand the question back with the roles
 * swapped. Blocking and hit answers come from delegate lists that the owner fills.
 */
#include "physics/NCollisionInterface.h"

#include <cmath>

#include "core/NCollisionOwnerHost.h"
#include "core/NEntity.h"
#include "core/NMat4.h"
#include "physics/NFacingHost.h"
#include "physics/NCollisionSpace.h"

namespace
{
// The core's way from a primitive to its owner, installed with the first primitive.
class PrimitiveOwnerHost : public NCollisionOwnerHost
{
public:
	// The cast is unchecked and the pointer is used at once, so the argument must be a non-null
	// NCollisionInterface. A primitive without a controller has no owner and gives null.
	NRTTIBase* CollisionOwnerOf(NRTTIBase* primitive) override
	{
		NCollisionInterfaceController* controller = static_cast<NCollisionInterface*>(primitive)->GetController();
		return controller != nullptr ? controller->GetCollisionOwner() : nullptr;
	}
};

// At file scope, so the address passed to Install stays valid while primitives come and go.
PrimitiveOwnerHost OwnerHost;

NVec3 Abs(const NVec3& v)
{
	return NVec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Works per component, so the result can be a corner that is neither input: (0, 5, 1) and (3, 2,
// 1) give (0, 2, 1).
NVec3 Min3(const NVec3& a, const NVec3& b)
{
	return NVec3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

NVec3 Max3(const NVec3& a, const NVec3& b)
{
	return NVec3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

float SmallestOf(const NVec3& v)
{
	float smallest = v.x < v.y ? v.x : v.y;
	return smallest < v.z ? smallest : v.z;
}

// Smallest by signed value, not by magnitude: a scale of (2, -3, 1) gives -3. Callers that need a
// size must take the absolute value.
float SmallestScaleOf(NCollisionInterface* primitive)
{
	NCollisionInterfaceController* controller = primitive->GetController();
	return controller != nullptr ? SmallestOf(controller->GetScale()) : 1.0f;
}
} // namespace

NCollisionInterface::NCollisionInterface(EEnforcement) : NRTTIBase(EEnforcement_None)
{
	NCollisionOwnerHost::Install(&OwnerHost);
	// Runs while only the base part of the object exists, so a virtual call made on the primitive
	// from here would not reach a derived class. The destructor is under the same limit, as the
	// derived parts are gone by then.
	NCollisionSpace::GetInstance()->AddCollision(this);
}

NCollisionInterface::~NCollisionInterface()
{
	NCollisionSpace::GetInstance()->RemoveCollision(this);
}

NVec3 NCollisionInterface::FacingScalarOf(NRTTIBase* object)
{
	return NFacingHost::CallFacingScalar(Resolve<NEntity>(object));
}

// The two flag bits are independent. With a half extent of 1, an x offset of 3 and a skin of 0.1,
// flags 3 give x from 1.9 to 4.1, flags 1 give -1.1 to 1.1.
NAABB NCollisionInterface::GetStandardBoundingAABB(uint32_t flags)
{
	NAABB box = GetBoundingAABB();
	if ((flags & 2u) != 0)
	{
		const NVec3 offset = GetStandardOffset();
		box.Min += offset;
		box.Max += offset;
	}
	if ((flags & 1u) != 0)
	{
		// The absolute value keeps a negative skin width from shrinking the box.
		const float skin = std::fabs(NCollisionSpace::GetInstance()->SkinWidth);
		const NVec3 grow(skin, skin, skin);
		box.Min -= grow;
		box.Max += grow;
	}
	return box;
}

// Covers the whole path by adding the lower corner of both end points to Min and the upper one to
// Max: a box of -1 to 1 moved from x 0 to 5 gives -1 to 6. If the end points already hold the
// standard offset, flag 2 must stay off or the offset counts twice.
NAABB NCollisionInterface::GetStandardTraversalAABB(const NVec3& from, const NVec3& to, uint32_t flags)
{
	NAABB box = GetStandardBoundingAABB(flags);
	box.Min += Min3(from, to);
	box.Max += Max3(from, to);
	return box;
}

NAABB NCollisionInterface::GetStandardRestingAABB()
{
	const NVec3 position = GetStandardPosition();
	// Flag 1 alone, because the position already contains the offset.
	return GetStandardTraversalAABB(position, position, 1);
}

NCollisionInstance::NCollisionInstance(EEnforcement) : NCollisionInterface(EEnforcement_None) {}

bool NCollisionInstance::PassesFilters(const uint32_t&, const uint32_t& mask)
{
	// One shared bit is enough: filter type 2 passes mask 6 but not mask 1, and a filter type of 0
	// passes no mask.
	return (mask & CollisionFilterType) != 0 && Collision;
}

bool NCollisionInstance::IsTracePrimitive()
{
	return Controller == nullptr;
}

bool NCollisionInstance::PingsOther(NCollisionInterface* other, NCollisionResult*)
{
	if (dIRespondTo.Functions.Count == 0)
		return false;
	return dIRespondTo(this, other);
}

bool NCollisionInstance::BlocksOther(NCollisionInterface* other, NCollisionResult*)
{
	if (dIBlockOther.Functions.Count == 0)
		return false;
	return dIBlockOther(this, other);
}

// Two stages: the pair must block at all before the single contact is judged. A ledge can thus
// agree to block in general and still let a contact through because of its normal.
bool NCollisionInstance::BlocksOtherResult(NCollisionInterface* other, const NCollisionResult& result)
{
	if (!BlocksOther(other, nullptr))
		return false;
	// An empty list means no objection to this contact, so the answer for the pair stands. Calling
	// the empty list instead would return false and turn the block off.
	if (dIBlockOtherResult.Functions.Count == 0)
		return true;
	return dIBlockOtherResult(this, other, result);
}

// Unlike PingsOther and BlocksOther, this and the four forwarders after it pass a and b on as
// given and do not put this primitive first, so the caller decides the order the handlers see.
bool NCollisionInstance::IHitOther(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result)
{
	return dIHitOther(a, b, result);
}

bool NCollisionInstance::OtherHitMe(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result)
{
	return dOtherHitMe(a, b, result);
}

bool NCollisionInstance::IBlockOther(NCollisionInterface* a, NCollisionInterface* b)
{
	return dIBlockOther(a, b);
}

bool NCollisionInstance::IBlockOtherResult(NCollisionInterface* a, NCollisionInterface* b,
                                           const NCollisionResult& result)
{
	return dIBlockOtherResult(a, b, result);
}

bool NCollisionInstance::IRespondTo(NCollisionInterface* a, NCollisionInterface* b)
{
	return dIRespondTo(a, b);
}

// Also discards a response set earlier through SetCollisionResponseType, so a temporary response
// has to be set after this call.
void NCollisionInstance::SetDefaultCollisionResponseType(CollisionResponse response)
{
	DefaultCollisionResponseType = response;
	SetCollisionResponseType(response);
}

NVec3 NCollisionInstance::GetStandardOffset()
{
	if (Controller == nullptr)
		return LocalOffset;
	return LocalOffset * FacingScalarOf(Controller->GetCollisionOwner());
}

NVec3 NCollisionInstance::GetStandardPosition()
{
	const NVec3 offset = GetStandardOffset();
	// Without a controller the offset itself is the world position, so such a primitive is placed
	// through SetLocalOffset.
	return Controller != nullptr ? Controller->GetPosition() + offset : offset;
}

// Repeats the arithmetic of the base versions inline, so a change to the skin or to the traversal
// box there has to be made here as well.
NAABB NCollisionInstance::GetStandardRestingAABB()
{
	// The facing scalar is (+-1, 1, 1): it mirrors x and leaves y and z as they are. An offset whose x
	// is zero therefore comes out the same but for the sign of that zero, which no comparison sees, and
	// the look-up of the owner's facing (a component search) is skipped. Sums run in the order of
	// GetStandardPosition and GetStandardTraversalAABB, so the box is the same to the bit otherwise.
	const NVec3 offset = LocalOffset.x == 0.0f ? LocalOffset : GetStandardOffset();
	const NVec3 position = Controller != nullptr ? Controller->GetPosition() + offset : offset;
	NAABB box = GetBoundingAABB();
	const float skin = std::fabs(NCollisionSpace::GetInstance()->SkinWidth);
	const NVec3 grow(skin, skin, skin);
	box.Min -= grow;
	box.Max += grow;
	box.Min += position;
	box.Max += position;
	return box;
}

bool NCollisionInstance::RetestNonBlocking(const NCollisionResult&)
{
	return false;
}

float NCollisionInstance::SmallestScale()
{
	return SmallestScaleOf(this);
}

// Points

NCollisionPoint::NCollisionPoint(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

bool NCollisionPoint::GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results,
                                             NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover,
                                             NCollisionInterface* moverAgain, const NAABB& area)
{
	// Swapping roles below would send two points back and forth without end, so that pair stops
	// here.
	if (mover == nullptr || mover->IsA(NCollisionPoint::StaticGetClassName()))
		return false;
	return mover->GatherExpandedGeometry(results, out, this, moverAgain, area);
}

bool NCollisionPoint::Intersects(NCollisionInterface*, const NVec3&, NCollisionInterface*,
                                 NUtilVector<NCollisionResult>&)
{
	return false;
}

NAABB NCollisionPoint::GetBoundingAABB()
{
	return NAABB();
}

// Boxes

NCollisionBox::NCollisionBox(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

// Grows this box by the mover's extents so that the mover can be treated as its centre point. With
// half extents of 2 and 0.5 in x, the outline lies 2.5 from the centre, just where the two faces
// touch. Null and other movers add nothing, yet the answer is still true.
bool NCollisionBox::GatherExpandedGeometry(const NUtilVector<NCollisionResult>&, NUtilVector<NExpandedCollision>& out,
                                           NCollisionInterface* mover, NCollisionInterface*, const NAABB&)
{
	if (mover == nullptr)
		return true;
	const NVec3 c = GetStandardPosition();
	float ex = 0.0f;
	float ey = 0.0f;
	float z = 0.0f;
	if (mover->IsA(NCollisionBox::StaticGetClassName()))
	{
		const NVec3& other = static_cast<NCollisionBox*>(mover)->HalfExtents;
		ex = HalfExtents.x + other.x;
		ey = HalfExtents.y + other.y;
		z = c.z + HalfExtents.z + other.z;
	}
	else if (mover->IsA(NCollisionPoint::StaticGetClassName()))
	{
		ex = HalfExtents.x;
		ey = HalfExtents.y;
		z = c.z + HalfExtents.z;
	}
	else
		return true;
	// The corners run counter-clockwise with x to the right and y up, which leaves the outside on
	// the right of each line. Keep this order, since the lines are meant to face outward.
	const NVec3 c0(c.x - ex, c.y - ey, z);
	const NVec3 c1(c.x + ex, c.y - ey, z);
	const NVec3 c2(c.x + ex, c.y + ey, z);
	const NVec3 c3(c.x - ex, c.y + ey, z);
	out.push(NExpandedCollision::MakeLine(c0, c1));
	out.push(NExpandedCollision::MakeLine(c1, c2));
	out.push(NExpandedCollision::MakeLine(c2, c3));
	out.push(NExpandedCollision::MakeLine(c3, c0));
	return true;
}

// The given position is taken as the mover's centre, offset included; its own standard position is
// not consulted. Height is not compared, so boxes far apart in z still overlap.
bool NCollisionBox::Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface*,
                               NUtilVector<NCollisionResult>& out)
{
	if (mover == nullptr)
		return false;
	const NVec3 c = GetStandardPosition();
	const NVec3& h = HalfExtents;
	bool overlap = false;
	if (mover->IsA(NCollisionBox::StaticGetClassName()))
	{
		const NVec3& g = static_cast<NCollisionBox*>(mover)->HalfExtents;
		// Inclusive comparisons make touching count: half extents 1 and 0.5 with centres 1.5 apart
		// in x compare 1 with 1 and overlap.
		overlap = c.x - h.x <= position.x + g.x && c.y - h.y <= position.y + g.y && c.x + h.x >= position.x - g.x &&
		          c.y + h.y >= position.y - g.y;
	}
	else if (mover->IsA(NCollisionPoint::StaticGetClassName()))
	{
		overlap =
		    c.x - h.x <= position.x && position.x <= c.x + h.x && c.y - h.y <= position.y && position.y <= c.y + h.y;
	}
	if (!overlap)
		return false;
	NCollisionResult result;
	// Just the handle is filled in; the other fields keep their constructed values, so an overlap
	// result describes no contact point or normal.
	result.HitPrimitive = GetHandle();
	out.push(result);
	return true;
}

NAABB NCollisionBox::GetBoundingAABB()
{
	NAABB box;
	// Keeps Min at or below Max for negative extents: an x of -2 still gives -2 to 2.
	box.Max = Abs(HalfExtents);
	box.Min = -box.Max;
	return box;
}

// Spheres

NCollisionSphere::NCollisionSphere(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

bool NCollisionSphere::GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results,
                                              NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover,
                                              NCollisionInterface* moverAgain, const NAABB& area)
{
	if (mover == nullptr)
		return true;
	const NVec3 centre = Controller != nullptr ? Controller->GetPosition() : NVec3();
	if (mover->IsA(NCollisionBox::StaticGetClassName()))
		return mover->GatherExpandedGeometry(results, out, this, moverAgain, area);
	if (mover->IsA(NCollisionSphere::StaticGetClassName()))
	{
		// Each radius is scaled by its own controller before they are added, which reduces the
		// mover to its centre. Radius 2 at scale (1, 3, 2) and a mover of radius 0.5 at scale 1
		// give a sphere of 2.5.
		const float moverRadius = SmallestScaleOf(mover) * static_cast<NCollisionSphere*>(mover)->Radius;
		out.push(NExpandedCollision::MakeSphere(centre, SmallestScale() * Radius + moverRadius));
	}
	return true;
}

bool NCollisionSphere::Intersects(NCollisionInterface*, const NVec3&, NCollisionInterface*,
                                  NUtilVector<NCollisionResult>&)
{
	return false;
}

NAABB NCollisionSphere::GetBoundingAABB()
{
	// A negative scale would otherwise swap Min and Max: radius 2 with a smallest scale of -0.5
	// gives r = 1.
	const float r = std::fabs(Radius * SmallestScale());
	NAABB box;
	box.Min = NVec3(-r, -r, -r);
	box.Max = NVec3(r, r, r);
	return box;
}

// Quads

NCollisionQuad::NCollisionQuad(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

bool NCollisionQuad::GatherExpandedGeometry(const NUtilVector<NCollisionResult>&, NUtilVector<NExpandedCollision>& out,
                                            NCollisionInterface* mover, NCollisionInterface*, const NAABB&)
{
	if (mover != nullptr && mover->IsA(NCollisionSphere::StaticGetClassName()))
	{
		// A fixed ground triangle facing +z at the mover's stored radius.
		const float r = static_cast<NCollisionSphere*>(mover)->Radius;
		// Raising the triangle by the radius lets the sphere be tested as its centre: at radius
		// 0.5 it rests with its centre at z 0.5, touching the ground at 0. The corners run
		// counter-clockwise seen from above, which gives the +z facing. The quad's own controller
		// and offset play no part.
		out.push(NExpandedCollision::MakeTriangle(NVec3(6.0f, 0.0f, r), NVec3(-6.0f, 6.0f, r), NVec3(-6.0f, -6.0f, r)));
	}
	return true;
}

bool NCollisionQuad::Intersects(NCollisionInterface*, const NVec3&, NCollisionInterface*,
                                NUtilVector<NCollisionResult>&)
{
	return false;
}

NAABB NCollisionQuad::GetBoundingAABB()
{
	return NAABB();
}
