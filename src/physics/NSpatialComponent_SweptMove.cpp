/*
 * Sweeps an entity's active primitive from one point to another and works through what it touched,
 * in a fixed order. The contact callbacks and basing come first, then the new position, then the
 * velocity response, so Land and HitWall already see the entity placed and its velocity changed.
 * The collision delegates come last, together with the queuing of pushes, which Integrate carries
 * out later. Callbacks may delete objects or start further sweeps, so contacts hold handles that
 * are resolved again in each pass.
 */
#include <cmath>

#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPusherComponent.h"
#include "physics/NSpatialComponent.h"
#include "physics/NWorkListPool.h"

namespace
{
// Null once the handle no longer leads to a primitive; the loops below test for it, since an
// earlier callback may have deleted the object.
NCollisionInterface* PrimitiveOf(const NCollisionResult& contact)
{
	return Cast<NCollisionInterface>(contact.HitPrimitive.Get());
}

NVec3 ProjectOnto(const NVec3& a, const NVec3& b)
{
	return Projection(a, b);
}
} // namespace

// Splits the velocity into upward and sideways parts and blends each between sliding along the
// surface (alpha 0) and the unchanged velocity (alpha 1). On a level floor with 10 sideways and -6
// upward, the sideways part stays 10 and the upward part becomes 0 with vertical alpha 0, or -3
// with 0.5.
void NSpatialComponent::ApplySlide(NVec3& velocity, const NVec3& normal, NCollisionInterface* primitive)
{
	const NVec3& up = NPhysicsGlobals::WorldUp;
	const NVec3 along = velocity - ProjectOnto(velocity, normal);
	const NVec3 alongUp = ProjectOnto(along, up);
	const NVec3 alongSide = along - alongUp;
	const NVec3 velocityUp = ProjectOnto(velocity, up);
	const NVec3 velocitySide = velocity - velocityUp;
	float horizontal = NPhysicsGlobals::SlideAlphaHorizontal;
	float vertical = NPhysicsGlobals::SlideAlphaVertical;
	if (NCollisionInterfaceController* controller = primitive->GetController())
		controller->OverrideSlideAlphas(horizontal, vertical, true);
	velocity = alongUp + (velocityUp - alongUp) * vertical + alongSide + (velocitySide - alongSide) * horizontal;
}

void NSpatialComponent::DoSweptMove(const NVec3& from, const NVec3& to)
{
	// Every call has its own lists: a callback below may start another swept move.
	NWorkListPool<NCollisionResult>::Lease results;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(this);
	if (collision == nullptr)
		return;
	// With nothing to sweep the function ends early. Integrate has already put its own entity at
	// the target, but a push or carry relies on this function for the move and then has no effect.
	NCollisionInterface* primitive = collision->GetActivePrimitive();
	if (primitive == nullptr)
		return;
	const bool clear = NCollisionSpace::GetInstance()->Sweep(*results, primitive, from, to, 0, collision->SweepFilter);
	NEntity* owner = Owner;
	const uint32_t n = results->Count;

	if (clear)
	{
		// Integrate passes Game_Curr.Position itself as the target, so this may assign it to
		// itself; for pushes and riders it makes the move.
		Game_Curr.Position = to;
		OnSetPosition(owner, Game_Curr.Position, false);
	}
	else
	{
		NBasingComponent* moverBasing = Resolve<NBasingComponent>(primitive);
		// The last entry is the end of the sweep, not a contact: with three entries the contacts
		// are 0 and 1, and entry 2 gives the final position.
		for (uint32_t i = 0; i + 1 < n; ++i)
		{
			const NCollisionResult contact = results->Data[i];
			NCollisionInterface* other = PrimitiveOf(contact);
			if (other == nullptr)
				continue;
			primitive->IHitOther(primitive, other, contact);
			other->OtherHitMe(other, primitive, contact);
			NBasingComponent* otherBasing = Resolve<NBasingComponent>(other);
			if (moverBasing == nullptr || otherBasing == nullptr)
				continue;
			NPhysicsComponent* otherPhysics = Resolve<NPhysicsComponent>(other);
			// The touched entity's physics component may refuse the basing; without one it goes
			// ahead.
			if (otherPhysics == nullptr || otherPhysics->AllowBasingCollision(moverBasing, otherBasing, contact))
				NBasingComponent::ResolveBasingCollision(moverBasing, otherBasing, contact);
		}
		if (bApplySweepPosition)
		{
			Game_Curr.Position = results->Data[n - 1].Position;
			OnSetPosition(owner, Game_Curr.Position, true);
		}
		if (bApplySweepResponse)
		{
			for (uint32_t i = 0; i + 1 < n; ++i)
			{
				const NCollisionResult& contact = results->Data[i];
				NCollisionInterface* other = PrimitiveOf(contact);
				if (other == nullptr || !other->BlocksOtherResult(primitive, contact))
					continue;
				// Contacts act in list order, each on the velocity the one before left behind.
				NVec3& velocity = Game_Curr.Velocity;
				switch (primitive->GetCollisionResponseType())
				{
				case CollisionResponse_Stop:
					velocity = NVec3();
					break;
				case CollisionResponse_Slide:
				case CollisionResponse_Redirect:
					ApplySlide(velocity, contact.Normal, primitive);
					break;
				case CollisionResponse_Bounce:
				{
					velocity = velocity - ProjectOnto(velocity, contact.Normal) * 2.0f;
					NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this);
					// A positive count drops by one with each damped bounce; a negative one is
					// never reduced, so the damping goes on without limit.
					if (physics != nullptr && physics->BouncesRemaining != 0)
					{
						if (physics->BouncesRemaining > 0)
							--physics->BouncesRemaining;
						velocity = velocity * physics->BounceDampening;
					}
					break;
				}
				default:
					break;
				}
			}
		}
	}

	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this);
	if (physics != nullptr && !physics->bSuppressPhysics)
	{
		// Every upward blocking contact lands first, then every near-vertical one hits a wall.
		for (int pass = 0; pass < 2; ++pass)
		{
			for (uint32_t i = 0; i < results->Count; ++i)
			{
				const NCollisionResult contact = results->Data[i];
				NCollisionInterface* other = PrimitiveOf(contact);
				if (other == nullptr || !other->BlocksOtherResult(primitive, contact))
					continue;
				// A steep slope can pass both tests: upness 0.1 goes to Land in the first pass and
				// to HitWall in the second. A ceiling at -1 goes to neither.
				const float upness = NPhysicsGlobals::WorldUp.dot(contact.RawNormal);
				if (pass == 0 && upness > 0.0f)
					physics->Land(contact);
				else if (pass == 1 && std::fabs(upness) < 0.258819f)
					physics->HitWall(contact);
			}
		}
	}

	if (results->Count > 1)
	{
		NWorkListPool<NHandle>::Lease fixups;
		fixups->setSize(results->Count);
		for (uint32_t i = 0; i + 1 < results->Count; ++i)
		{
			// A handle of each entry's object as that object carries it now, null once it has gone;
			// the callbacks below cannot change what later contacts see.
			for (uint32_t j = 0; j < results->Count && j < fixups->Count; ++j)
				fixups->Data[j] = ::GetHandle(results->Data[j].HitPrimitive.Get());
			const NCollisionResult contact = results->Data[i];
			OnCollision(owner, contact);
			// Resolved after the callbacks: they may have deleted what this contact touched.
			NCollisionInterface* other = PrimitiveOf(contact);
			NEntity* otherEntity = Resolve<NEntity>(other);
			if (other != nullptr && other->PingsOther(primitive, nullptr) && otherEntity != nullptr && owner != nullptr)
			{
				NPusherComponent* moverPusher = owner->GetComponent<NPusherComponent>();
				NPusherComponent* otherPusher = otherEntity->GetComponent<NPusherComponent>();
				if (moverPusher != nullptr && otherPusher != nullptr && moverPusher->bCanPush &&
				    otherPusher->bCanBePushed)
				{
					const float speed = Game_Curr.Velocity.length();
					// The push is the distance the mover would still have covered in this step,
					// against the contact normal. With contact time 0.25, a step of 0.02 and speed
					// 100 it is 0.75 * 0.02 * 100 = 1.5. The speed is read after the response, so
					// a mover that was stopped queues nothing.
					const NVec3 push = -contact.Normal * ((1.0f - contact.Time) * NPhysicsClock::StepLength() * speed);
					if (push.lengthSquared() > 0.0f)
						moverPusher->QueuePushAttempt(otherEntity->GetHandle(), push);
				}
			}
			for (uint32_t j = 0; j < results->Count && j < fixups->Count; ++j)
				results->Data[j].HitPrimitive = fixups->Data[j];
			// Looked up anew through the restored handle: if OnCollision deleted the object, the
			// global delegate is not called for it.
			other = PrimitiveOf(results->Data[i]);
			if (NEntity* touched = Resolve<NEntity>(other))
				OnGlobalCollision(owner, touched);
		}
	}
}
