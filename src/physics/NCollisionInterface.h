#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NQuat.h"
#include "core/NRTTIBase.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "physics/NCollisionResult.h"

class NCollisionInterface;
class NEntity;

// What places a primitive: in practice the spatial component of the owning entity.
class NCollisionInterfaceController
{
public:
	virtual ~NCollisionInterfaceController() = default;
	// The owner's current position, rotation and scale.
	virtual NVec3 GetPosition() const = 0;
	virtual NQuat GetRotation() const = 0;
	virtual NVec3 GetScale() const = 0;
	// The object owning the primitive; Resolve<T> on a primitive goes through it.
	virtual NRTTIBase* GetCollisionOwner() = 0;
	// Called by a sweep for each contact it has just accepted; may change its Normal.
	virtual void OverrideCollisionResult(NCollisionResult& result) = 0;
	// May change the two slide blends; velocityPass is false for a sweep, true for a velocity.
	virtual void OverrideSlideAlphas(float& horizontal, float& vertical, bool velocityPass) = 0;
};

// The interface of every collision primitive. Construction adds the primitive to the collision
// space (once), destruction takes it out; the space considers it in every query meanwhile.
class NCollisionInterface : public NRTTIBase
{
	NRTTI_DECLARE(NCollisionInterface, NRTTIBase)

public:
	explicit NCollisionInterface(EEnforcement);
	~NCollisionInterface() override;

	// Appends this primitive's features, expanded by mover's shape, to out (Type/shape rules per
	// class). False only where a shape says so (a point asked by a point).
	virtual bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results,
	                                    NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover,
	                                    NCollisionInterface* moverAgain, const NAABB& area) = 0;
	// True when mask shares a bit with the filter type and collision is on; flags are not read.
	virtual bool PassesFilters(const uint32_t& flags, const uint32_t& mask) = 0;
	// Appends one result per overlap of mover (at position, offset included) with this primitive.
	virtual bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                        NUtilVector<NCollisionResult>& out) = 0;
	// The bounding box relative to the reference point.
	virtual NAABB GetBoundingAABB() = 0;
	// GetBoundingAABB, plus the standard offset with flag 2, grown by the skin width with flag 1.
	virtual NAABB GetStandardBoundingAABB(uint32_t flags);
	// The standard bounding box swept from `from` to `to`.
	virtual NAABB GetStandardTraversalAABB(const NVec3& from, const NVec3& to, uint32_t flags);
	// The box a query tests before anything else: GetStandardTraversalAABB(p, p, 1) at
	// p = GetStandardPosition(), equal to it in value (a zero's sign may differ), so it only serves
	// comparisons.
	virtual NAABB GetStandardRestingAABB();
	virtual bool IsTracePrimitive() = 0;
	virtual bool PingsOther(NCollisionInterface* other, NCollisionResult* result) = 0;
	virtual bool BlocksOther(NCollisionInterface* other, NCollisionResult* result) = 0;
	virtual bool BlocksOtherResult(NCollisionInterface* other, const NCollisionResult& result) = 0;
	virtual bool IHitOther(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) = 0;
	virtual bool OtherHitMe(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) = 0;
	virtual bool IBlockOther(NCollisionInterface* a, NCollisionInterface* b) = 0;
	virtual bool IBlockOtherResult(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) = 0;
	virtual bool IRespondTo(NCollisionInterface* a, NCollisionInterface* b) = 0;
	virtual void SetController(NCollisionInterfaceController* controller) = 0;
	virtual NCollisionInterfaceController* GetController() = 0;
	virtual void SetDefaultCollisionResponseType(CollisionResponse response) = 0;
	virtual CollisionResponse GetDefaultCollisionResponseType() = 0;
	virtual void SetCollisionResponseType(CollisionResponse response) = 0;
	virtual CollisionResponse GetCollisionResponseType() = 0;
	virtual void SetCollisionFilterType(uint32_t filter) = 0;
	virtual uint32_t GetCollisionFilterType() = 0;
	virtual void SetCollision(bool on) = 0;
	virtual bool GetCollision() = 0;
	virtual void SetPrimary(bool primary) = 0;
	virtual bool GetPrimary() = 0;
	virtual NVec3 GetLocalOffset() = 0;
	virtual void SetLocalOffset(const NVec3& offset) = 0;
	// The local offset mirrored by the owner's facing scalar.
	virtual NVec3 GetStandardOffset() = 0;
	// The controller's position plus the standard offset.
	virtual NVec3 GetStandardPosition() = 0;
	// Whether a sweep tests this primitive again after it gave a non-blocking contact.
	virtual bool RetestNonBlocking(const NCollisionResult& result) = 0;

	// The facing scalar of the entity owning object (a component, entity or primitive), as the
	// facing components answer it (NFacingHost): (-1, 1, 1) while it faces opposite its art's source
	// direction, else (1, 1, 1), and (1, 1, 1) without an entity or a host.
	static NVec3 FacingScalarOf(NRTTIBase* object);
};

// The state shared by the engine's primitives.
class NCollisionInstance : public NCollisionInterface
{
	NRTTI_DECLARE(NCollisionInstance, NCollisionInterface)

public:
	explicit NCollisionInstance(EEnforcement);
	~NCollisionInstance() override = default;

	bool PassesFilters(const uint32_t& flags, const uint32_t& mask) override;
	// True when Controller is null: such a primitive is never hit, only swept.
	bool IsTracePrimitive() override;
	// dIRespondTo (this, other); false when empty. The result is not passed on.
	bool PingsOther(NCollisionInterface* other, NCollisionResult* result) override;
	// dIBlockOther (this, other); false when empty. The result is not passed on.
	bool BlocksOther(NCollisionInterface* other, NCollisionResult* result) override;
	// False unless BlocksOther(other, null); then dIBlockOtherResult, or true when it is empty.
	bool BlocksOtherResult(NCollisionInterface* other, const NCollisionResult& result) override;
	// Each calls its delegate list and returns its result (false when empty).
	bool IHitOther(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) override;
	bool OtherHitMe(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) override;
	bool IBlockOther(NCollisionInterface* a, NCollisionInterface* b) override;
	bool IBlockOtherResult(NCollisionInterface* a, NCollisionInterface* b, const NCollisionResult& result) override;
	bool IRespondTo(NCollisionInterface* a, NCollisionInterface* b) override;
	void SetController(NCollisionInterfaceController* controller) override { Controller = controller; }
	NCollisionInterfaceController* GetController() override { return Controller; }
	// Stores the default, then sets the current response through the virtual setter.
	void SetDefaultCollisionResponseType(CollisionResponse response) override;
	CollisionResponse GetDefaultCollisionResponseType() override { return DefaultCollisionResponseType; }
	void SetCollisionResponseType(CollisionResponse response) override { CollisionResponseType = response; }
	CollisionResponse GetCollisionResponseType() override { return CollisionResponseType; }
	void SetCollisionFilterType(uint32_t filter) override { CollisionFilterType = filter; }
	uint32_t GetCollisionFilterType() override { return CollisionFilterType; }
	void SetCollision(bool on) override { Collision = on; }
	bool GetCollision() override { return Collision; }
	void SetPrimary(bool primary) override { Primary = primary; }
	bool GetPrimary() override { return Primary; }
	NVec3 GetLocalOffset() override { return LocalOffset; }
	void SetLocalOffset(const NVec3& offset) override { LocalOffset = offset; }
	NVec3 GetStandardOffset() override;
	NVec3 GetStandardPosition() override;
	// Without looking up the owner's facing when the local offset has no x to mirror. Not overridden:
	// the collision space tells from a box's fields whether the box it kept is still this one.
	NAABB GetStandardRestingAABB() final;
	// False.
	bool RetestNonBlocking(const NCollisionResult& result) override;

	NDelegate<bool, NCollisionInterface*, NCollisionInterface*, const NCollisionResult&> dIHitOther;
	NDelegate<bool, NCollisionInterface*, NCollisionInterface*, const NCollisionResult&> dOtherHitMe;
	NDelegate<bool, NCollisionInterface*, NCollisionInterface*> dIBlockOther;
	NDelegate<bool, NCollisionInterface*, NCollisionInterface*, const NCollisionResult&> dIBlockOtherResult;
	NDelegate<bool, NCollisionInterface*, NCollisionInterface*> dIRespondTo;
	// Not owned; kept valid by the owner for the primitive's lifetime.
	NCollisionInterfaceController* Controller = nullptr;
	CollisionResponse CollisionResponseType = CollisionResponse_Slide;
	CollisionResponse DefaultCollisionResponseType = CollisionResponse_Slide;
	uint32_t CollisionFilterType = 1;
	bool Collision = true;
	NVec3 LocalOffset;
	bool Primary = false;

protected:
	// The smallest component of the controller's scale, 1 without a controller.
	float SmallestScale();
};

// A point: an empty bounding box at the reference point.
class NCollisionPoint : public NCollisionInstance
{
	NRTTI_DECLARE(NCollisionPoint, NCollisionInstance)

public:
	explicit NCollisionPoint(EEnforcement);
	// A point asked by a point: false, nothing added. Otherwise the mover expands with this
	// point in its place.
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	NAABB GetBoundingAABB() override;
};

// An axis-aligned box centred on the standard position (rotation and scale are not applied).
class NCollisionBox : public NCollisionInstance
{
	NRTTI_DECLARE(NCollisionBox, NCollisionInstance)

public:
	explicit NCollisionBox(EEnforcement);
	// Four outward lines around the centre: extents summed for a box mover, this box's own for a
	// point mover; nothing for other movers.
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	// The x-y overlap with a box or point mover (touching counts); one result with this handle.
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	// HalfExtents made positive, about the origin. Not overridden, like the resting box.
	NAABB GetBoundingAABB() final;

	NVec3 HalfExtents;
};

// A sphere of Radius times the smallest component of the controller's scale.
class NCollisionSphere : public NCollisionInstance
{
	NRTTI_DECLARE(NCollisionSphere, NCollisionInstance)

public:
	explicit NCollisionSphere(EEnforcement);
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	NAABB GetBoundingAABB() override;

	float Radius = 0.0f;
};

// A fixed ground triangle offered to sphere movers only.
class NCollisionQuad : public NCollisionInstance
{
	NRTTI_DECLARE(NCollisionQuad, NCollisionInstance)

public:
	explicit NCollisionQuad(EEnforcement);
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	NAABB GetBoundingAABB() override;
};

// A triangle mesh loaded from an M3D file, placed by its controller (rotate, scale, translate).
class NCollisionTriMesh : public NCollisionInstance
{
	NRTTI_DECLARE(NCollisionTriMesh, NCollisionInstance)

public:
	explicit NCollisionTriMesh(EEnforcement);
	~NCollisionTriMesh() override;

	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	NAABB GetBoundingAABB() override;

	// Loads positions (times scale) and indices from an M3D file through the stream sources (packs
	// and folders). A null path or a missing file leaves the mesh empty and its box untouched. The
	// counts are bounded by the file's size; an index size other than 2 gives an empty mesh and
	// one log line. Indices are kept as the file gives them: the expansion leaves out triangles
	// naming no vertex and a partial last triangle.
	void LoadM3D(const char* path, float scale);
	// Recomputes BoundingBox from the vertices (placed by the controller when transformed).
	void MakeAABB(bool transformed);

	NVec3* Vertices = nullptr;
	uint16_t* Indices = nullptr;
	int32_t VertexCount = 0;
	int32_t IndexCount = 0;
	NAABB BoundingBox;
	bool bAABBTransformed = false;

private:
	void FreeArrays();
	// Vertex i placed by the controller.
	NVec3 PlaceVertex(const NVec3& v, const NVec3& position, const NVec3& scale, const NMat4& rotation) const;
};
