#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionInterface.h"
#include "physics/NDeathHost.h"
#include "physics/NFacingHost.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsHealthHost.h"

class NSpatialComponent;
class NCollisionComponent;

namespace physicstest
{

// A clock with values the test sets.
class TestClock : public NPhysicsClock
{
public:
	float GetGameTime() const override { return Time; }
	float GetStepLength() const override { return Step; }
	float GetInterpolationFraction() const override { return Fraction; }

	float Time = 0.0f;
	float Step = 1.0f / 60.0f;
	float Fraction = 1.0f;
};

// Puts the physics globals back to the engine's defaults, removes the facing and death hosts a
// component of the layer above installed, and installs Clock for the test; the tick manager starts
// empty.
class PhysicsTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	TestClock Clock;
};

// Stand-ins for the hosts the layer above installs, each installed for its own lifetime (removed
// when it goes): every answer is the test's function, or the answer without a host while it sets
// none.
class FakeFacingHost final : public NFacingHost
{
public:
	explicit FakeFacingHost(std::function<NVec3(NEntity*)> scalar = {}) : Scalar(std::move(scalar)) { Install(this); }
	~FakeFacingHost() override { Remove(this); }
	FakeFacingHost(const FakeFacingHost&) = delete;
	FakeFacingHost& operator=(const FakeFacingHost&) = delete;

	NVec3 FacingScalar(NEntity* entity) override { return Scalar ? Scalar(entity) : NVec3(1.0f, 1.0f, 1.0f); }

	std::function<NVec3(NEntity*)> Scalar;
};

class FakeDeathHost final : public NDeathHost
{
public:
	explicit FakeDeathHost(std::function<bool(NEntity*)> dead = {}) : Dead(std::move(dead)) { Install(this); }
	~FakeDeathHost() override { Remove(this); }
	FakeDeathHost(const FakeDeathHost&) = delete;
	FakeDeathHost& operator=(const FakeDeathHost&) = delete;

	bool IsDead(NEntity* entity) override { return Dead && Dead(entity); }

	std::function<bool(NEntity*)> Dead;
};

class FakePhysicsHealthHost final : public NPhysicsHealthHost
{
public:
	FakePhysicsHealthHost() { Install(this); }
	~FakePhysicsHealthHost() override { Remove(this); }
	FakePhysicsHealthHost(const FakePhysicsHealthHost&) = delete;
	FakePhysicsHealthHost& operator=(const FakePhysicsHealthHost&) = delete;

	bool SuppressesMotion(NEntity* entity) override { return Suppresses && Suppresses(entity); }
	void KillKnockback(NEntity* entity, const NCollisionResult& contact) override
	{
		if (Knockback)
			Knockback(entity, contact);
	}

	std::function<bool(NEntity*)> Suppresses;
	std::function<void(NEntity*, const NCollisionResult&)> Knockback;
};

// The children a definition block of these components is made of.
NDefFileNode Vector(float x, float y, float z);
// A "Spatial" block placing the entity at position.
NDefFileNode SpatialBlock(const NVec3& position);
// A "Primitive" block of a box: name, half extents, then further keys.
NDefFileNode BoxPrimitive(const char* name, const NVec3& extents,
                          std::initializer_list<std::pair<const char*, const char*>> keys = {});
// A "Collision" block with keys and primitive children.
NDefFileNode CollisionBlock(std::initializer_list<std::pair<const char*, const char*>> keys,
                            std::initializer_list<NDefFileNode> primitives);

// Builds an entity from blocks as the factory does: every block's component first ("Spatial",
// "Collision", "Pusher", "Basing", "SurfaceOverride", "Attachment", "Physics"), then each block
// applied in order.
std::unique_ptr<NEntity> BuildEntity(std::initializer_list<NDefFileNode> blocks);
// The same on an entity made elsewhere (an entity class of a later layer).
void ApplyBlocks(NEntity* entity, const std::vector<NDefFileNode>& blocks);
std::unique_ptr<NEntity> BuildEntity(const std::vector<NDefFileNode>& blocks);
// A blocking box entity ("Blocker" True) of the given half extents at position.
std::unique_ptr<NEntity> BlockerBox(const NVec3& position, const NVec3& extents);
// A mover box entity (not a blocker) of the given half extents at position.
std::unique_ptr<NEntity> MoverBox(const NVec3& position, const NVec3& extents,
                                  std::initializer_list<NDefFileNode> moreBlocks = {});

NSpatialComponent* Spatial(const std::unique_ptr<NEntity>& entity);
NCollisionComponent* Collision(const std::unique_ptr<NEntity>& entity);

// A controller that stays where the test puts it.
class FixedController : public NCollisionInterfaceController
{
public:
	NVec3 GetPosition() const override { return Position; }
	NQuat GetRotation() const override { return NQuat(1.0f, NVec3()); }
	NVec3 GetScale() const override { return Scale; }
	NRTTIBase* GetCollisionOwner() override { return nullptr; }
	void OverrideCollisionResult(NCollisionResult&) override {}
	void OverrideSlideAlphas(float&, float&, bool) override {}

	NVec3 Position;
	NVec3 Scale = NVec3(1.0f, 1.0f, 1.0f);
};

// A primitive offering one line feature (with Surface) whatever the mover, placed at the origin by
// its own controller: for walls at angles the engine's boxes do not make.
class LinePrimitive : public NCollisionInstance
{
	NRTTI_DECLARE(LinePrimitive, NCollisionInstance)

public:
	LinePrimitive(const NVec3& start, const NVec3& end);
	bool GatherExpandedGeometry(const NUtilVector<NCollisionResult>& results, NUtilVector<NExpandedCollision>& out,
	                            NCollisionInterface* mover, NCollisionInterface* moverAgain,
	                            const NAABB& area) override;
	bool Intersects(NCollisionInterface* mover, const NVec3& position, NCollisionInterface* moverAgain,
	                NUtilVector<NCollisionResult>& out) override;
	NAABB GetBoundingAABB() override;
	bool RetestNonBlocking(const NCollisionResult&) override { return bRetest; }

	FixedController Place;
	NVec3 Start;
	NVec3 End;
	NHashedString Surface;
	bool bRetest = false;
};

// Delegate entries for primitives made in tests.
bool AnswerTrue(NCollisionInterface*, NCollisionInterface*);
bool AnswerFalse(NCollisionInterface*, NCollisionInterface*);
// A primitive that blocks every mover (dIBlockOther answers true, pings too).
void MakeBlocking(NCollisionInstance& primitive);
// A primitive that only pings (dIRespondTo true, dIBlockOther false).
void MakePingOnly(NCollisionInstance& primitive);

} // namespace physicstest
