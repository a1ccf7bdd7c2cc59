/*
 * Advances an entity's transform in fixed steps and blends the last two states for drawing.
 * Integrate works out a target from velocity and acceleration, lets DoSweptMove settle how far the
 * entity gets, then carries out queued pushes and takes the riders along by the distance really
 * covered. A move forced on another entity is noted in its CarriedDeltas, which that entity's own
 * Integrate takes out of Game_Prev. Interpolate reads the game states and writes the Render ones,
 * from which the world matrices are built.
 */
#include "physics/NSpatialComponent.h"

#include <cmath>

#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPusherComponent.h"

const NComponentTableRow NSpatialComponent::CreationRow{&NComponentTableRow::Handle<NSpatialComponent>,
                                                        {"Space", "Spatial"}};

NDelegate<VOID_TYPE, NEntity*, NEntity*> NSpatialComponent::OnGlobalCollision;

NSpatialComponent::NSpatialComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NSpatialComponent::Init()
{
	// With previous and current equal, the next Integrate finds no turn to hand to riders and
	// averages the current acceleration with itself.
	Game_Prev = Game_Curr;
	Render_Prev = Game_Curr;
	Render_Curr = Game_Curr;
}

void NSpatialComponent::Integrate(float dt)
{
	// Turn and old acceleration must be read before Game_Prev is overwritten: afterwards the turn
	// would be none and the previous step's acceleration lost.
	const NQuat turn = Game_Curr.Rotation * Game_Prev.Rotation.getInverse();
	const NVec3 oldAcceleration = Game_Prev.Acceleration;
	Game_Prev = Game_Curr;
	// The position uses the velocity from before this step and the old acceleration; the velocity
	// then uses the mean of old and new. With velocity 10, both accelerations -20 and dt 0.1, the
	// displacement is 1 - 0.1 = 0.9 and the velocity becomes 8.
	const NVec3 displacement = Game_Curr.Velocity * dt + oldAcceleration * dt * dt * 0.5f;
	Game_Curr.Position += displacement;
	Game_Curr.Velocity += (oldAcceleration + Game_Curr.Acceleration) * dt * 0.5f;

	// A displacement below the float spacing of the position leaves the entity where it was, and it
	// is no move: an empty sweep would find no ground under a body that stands still (a very short
	// step's fall under gravity far from the origin), unground it and leave its base.
	if (displacement.lengthSquared() > 0.0f && Game_Curr.Position != Game_Prev.Position)
	{
		if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this))
		{
			// PreMove and PostMove enclose just the entity's own sweep; the sweeps of pushed
			// targets and riders below run without them.
			physics->PreMove();
			DoSweptMove(Game_Prev.Position, Game_Curr.Position);
			physics->PostMove();
		}
		else
			DoSweptMove(Game_Prev.Position, Game_Curr.Position);

		if (Owner != nullptr)
		{
			// The sweep above may just have queued these. Pushes queued while another entity was
			// moving this one also wait here, until a step in which this entity itself moves.
			if (NPusherComponent* pusher = Owner->GetComponent<NPusherComponent>())
			{
				// The count is read again: a push may queue more on this entity.
				for (uint32_t i = 0; i < pusher->PushAttempts.Count; ++i)
				{
					// Copied, because the sweep below may queue onto this same list, and a
					// reference into it could dangle when the list grows.
					const PushAttempt attempt = pusher->PushAttempts.Data[i];
					NSpatialComponent* target = Resolve<NSpatialComponent>(attempt.Target.Get());
					if (target == nullptr)
						continue;
					const NVec3 start = target->Game_Curr.Position;
					target->DoSweptMove(start, start + attempt.Offset);
					// Records what the sweep achieved, not what was asked: an offset of 4 stopped
					// by a wall after 1.5 is noted as 1.5.
					target->CarriedDeltas.push(target->Game_Curr.Position - start);
				}
				pusher->PushAttempts.setSize(0);
			}
			if (NBasingComponent* basing = Owner->GetComponent<NBasingComponent>())
			{
				for (uint32_t i = 0; i < basing->Children.Count; ++i)
				{
					NEntity* rider = basing->Children.Data[i];
					if (rider == nullptr)
						continue;
					NSpatialComponent* riderSpatial = rider->GetComponent<NSpatialComponent>();
					if (riderSpatial == nullptr)
						continue;
					NBasingComponent* riderBasing = rider->GetComponent<NBasingComponent>();
					// A hard-attached rider gets no carrying sweep here, only the turn below. A
					// rider without a basing component is carried like a loose one.
					if (riderBasing == nullptr || !riderBasing->bHardAttached)
					{
						// Measured after the base's own sweep, so a base that was blocked halfway
						// carries its riders just as far as it came itself.
						const NVec3 carry = Game_Curr.Position - Game_Prev.Position;
						if (carry.lengthSquared() > 0.0f)
						{
							const NVec3 start = riderSpatial->Game_Curr.Position;
							riderSpatial->DoSweptMove(start, start + carry);
							riderSpatial->CarriedDeltas.push(riderSpatial->Game_Curr.Position - start);
							if (riderBasing != nullptr)
								riderBasing->PostBaseMoved();
						}
					}
					riderSpatial->Game_Curr.Rotation = riderSpatial->Game_Curr.Rotation * turn;
				}
			}
		}
	}

	// Done outside the move test, so an entity that stands still settles its carried moves too.
	// Example: an entity at 10 is pushed by 2 and then, in its own step, moves 1. Game_Prev was
	// set to 12 and becomes 10 again, Game_Curr is 13, and drawing blends over both moves instead
	// of starting at 12.
	NVec3 carried;
	for (uint32_t i = 0; i < CarriedDeltas.Count; ++i)
		carried += CarriedDeltas.Data[i];
	Game_Prev.Position -= carried;
	CarriedDeltas.clear();
}

void NSpatialComponent::Interpolate(float alpha)
{
	Render_Prev = Render_Curr;
	// Alpha 0 gives the previous step and 1 the current one, so the drawn state trails the
	// simulation: from 10 to 13 with alpha 0.25 it is 10.75.
	Render_Curr.Position = Game_Prev.Position + (Game_Curr.Position - Game_Prev.Position) * alpha;
	Render_Curr.Velocity = Game_Prev.Velocity + (Game_Curr.Velocity - Game_Prev.Velocity) * alpha;
	Render_Curr.Acceleration = Game_Prev.Acceleration + (Game_Curr.Acceleration - Game_Prev.Acceleration) * alpha;
	Render_Curr.Scale = Game_Prev.Scale + (Game_Curr.Scale - Game_Prev.Scale) * alpha;
	Render_Curr.Rotation = Slerp(Game_Prev.Rotation, Game_Curr.Rotation, alpha);
}

void NSpatialComponent::Tick_CalcUpdate(float, unsigned char) {}

void NSpatialComponent::Tick_CommitUpdate(float, unsigned char group)
{
	if ((group & ETickGroup_Render) != 0)
		Interpolate(NPhysicsClock::InterpolationFraction());
}

NMat4 NSpatialComponent::GetWorldMatrix()
{
	return CreateScaleMatrix(Render_Curr.Scale) * Render_Curr.Rotation.toMatrix(true) *
	       CreateTranslationMatrix(Render_Curr.Position);
}

NMat4 NSpatialComponent::GetWorldMatrixRotInj(NMat4 m)
{
	return CreateScaleMatrix(Render_Curr.Scale) * Render_Curr.Rotation.toMatrix(true) * m *
	       CreateTranslationMatrix(Render_Curr.Position);
}

namespace
{
// The value within one half of position whose fractional part is the reference's.
float PhaseLock(float position, float reference)
{
	float wholePosition = 0.0f;
	const float fractionPosition = std::modf(position, &wholePosition);
	float wholeReference = 0.0f;
	const float fractionReference = std::modf(reference, &wholeReference);
	// When the fractions lie more than one half apart, the nearer match is in the neighbouring
	// whole unit. Position 10.9 with reference 3.1 gives 11 + 0.1 = 11.1, not 10.1; position 10.1
	// with reference 3.9 gives 9 + 0.9 = 9.9, not 10.9.
	if (std::fabs(fractionReference - fractionPosition) > 0.5f)
		wholePosition += fractionReference > fractionPosition ? -1.0f : 1.0f;
	return wholePosition + fractionReference;
}
} // namespace

NMat4 NSpatialComponent::GetWorldMatrixQuantized(bool phaseLocked, NVec3 reference)
{
	NVec3 p = Render_Curr.Position;
	// Sharing the reference's fraction makes both round the same way, so the two do not shift by a
	// unit against each other. With reference 3.5, which rounds to 4, a position of 10.4999
	// becomes 10.5 and rounds to 11; unlocked it would round to 10.
	if (phaseLocked)
	{
		p.x = PhaseLock(p.x, reference.x);
		p.y = PhaseLock(p.y, reference.y);
	}
	p.x = std::floor(p.x + 0.5f);
	p.y = std::floor(p.y + 0.5f);
	return CreateScaleMatrix(Render_Curr.Scale) * Render_Curr.Rotation.toMatrix(true) * CreateTranslationMatrix(p);
}

void NSpatialComponent::HACK_RoundToInteger()
{
	const NVec3& p = Game_Curr.Position;
	// Riders get this same delta rather than a rounding of their own, which keeps their offset
	// from the base. At x 3.5 the delta is 0.5, at -2.5 it is also 0.5, giving -2; z is left
	// alone.
	HACK_ApplyRoundingDelta(NVec3(std::floor(p.x + 0.5f) - p.x, std::floor(p.y + 0.5f) - p.y, 0.0f));
}

void NSpatialComponent::HACK_ApplyRoundingDelta(const NVec3& delta)
{
	NUtilVector<NEntity*> visited;
	ApplyRoundingDelta(delta, visited);
}

void NSpatialComponent::ApplyRoundingDelta(const NVec3& delta, NUtilVector<NEntity*>& visited)
{
	// Each entity moves once, even if the rider lists were written into a cycle.
	for (uint32_t i = 0; i < visited.Count; ++i)
	{
		if (visited.Data[i] == Owner && Owner != nullptr)
			return;
	}
	visited.push(Owner);
	// Written directly, without a sweep or an entry in CarriedDeltas, so no contact is looked for
	// and no collision callback runs.
	Game_Curr.Position += delta;
	if (Owner == nullptr)
		return;
	NBasingComponent* basing = Owner->GetComponent<NBasingComponent>();
	if (basing == nullptr)
		return;
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		NEntity* rider = basing->Children.Data[i];
		NSpatialComponent* riderSpatial = rider != nullptr ? rider->GetComponent<NSpatialComponent>() : nullptr;
		if (riderSpatial != nullptr)
			riderSpatial->ApplyRoundingDelta(delta, visited);
	}
}

void NSpatialComponent::OverrideCollisionResult(NCollisionResult& result)
{
	if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this))
		physics->OverrideCollisionResult(result);
}

void NSpatialComponent::OverrideSlideAlphas(float& horizontal, float& vertical, bool velocityPass)
{
	// Without a physics component the alphas keep the values the caller passed in, which for
	// ApplySlide are the global ones.
	if (NPhysicsComponent* physics = Resolve<NPhysicsComponent>(this))
		physics->OverrideSlideAlphas(horizontal, vertical, velocityPass);
}

void NSpatialComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	static const NHashedString PositionName("Position", false);
	static const NHashedString VelocityName("Velocity", false);
	static const NHashedString AccelerationName("Acceleration", false);
	static const NHashedString ScaleName("Scale", false);
	static const NHashedString RotationName("Rotation", false);
	static const NHashedString VectorName("Vector", false);
	static const NHashedString SavedPosition("Game_Curr.Position", false);
	static const NHashedString SavedVelocity("Game_Curr.Velocity", false);
	static const NHashedString SavedAcceleration("Game_Curr.Acceleration", false);
	static const NHashedString SavedScale("Game_Curr.Scale", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	struct VectorEntry
	{
		const NHashedString& Name;
		NVec3& Target;
	};
	// Each entry refers to the live field, so a block that is absent leaves that part of the state
	// untouched.
	const VectorEntry vectors[] = {{PositionName, Game_Curr.Position},
	                               {VelocityName, Game_Curr.Velocity},
	                               {AccelerationName, Game_Curr.Acceleration},
	                               {ScaleName, Game_Curr.Scale}};
	const char* file = DefinitionFileName();
	// A number no step may take would put the entity at no place from its first step: it is left out as a
	// missing key is.
	for (const VectorEntry& entry : vectors)
	{
		const NDefFileNode& child = node.GetChildByName(entry.Name);
		if (child.IsDummy)
			continue;
		const NDefFileNode& vector = child.GetChildByName(VectorName);
		if (!vector.IsDummy)
			NDefinedComponent::AppendMotionVector(vector, entry.Target,
			                                      Text("\"%s\": the spatial %s", file, entry.Name.getString()));
	}
	const NDefFileNode& rotation = node.GetChildByName(RotationName);
	if (!rotation.IsDummy)
	{
		const NDefFileNode& vector = rotation.GetChildByName(VectorName);
		if (!vector.IsDummy)
			Game_Curr.Rotation = NDefinedComponent::GetQuaternion(vector);
	}
	// Applied after the authored blocks, so a saved value wins over the one in the definition.
	const VectorEntry saved[] = {{SavedPosition, Game_Curr.Position},
	                             {SavedVelocity, Game_Curr.Velocity},
	                             {SavedAcceleration, Game_Curr.Acceleration},
	                             {SavedScale, Game_Curr.Scale}};
	for (const VectorEntry& entry : saved)
	{
		NVec3 value;
		if (!DoEZLoad(node, entry.Name, value))
			continue;
		if (IsMotionNumber(value.x) && IsMotionNumber(value.y) && IsMotionNumber(value.z))
			entry.Target = value;
		else
			NLogDevErrorf("\"%s\": the saved spatial %s (%g %g %g) is not finite or lies beyond %g, more than any "
			              "step may take; it is left out.",
			              file, entry.Name.getString(), static_cast<double>(value.x), static_cast<double>(value.y),
			              static_cast<double>(value.z), static_cast<double>(MaxMotionMagnitude));
	}
	// Without this the first drawn frames would blend from the state before the definition, and
	// the first Integrate would use its acceleration.
	Init();
}

NHashedString NSpatialComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spatial", false);
	return tag;
}

void NSpatialComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	// These names must stay equal to the saved names in ApplyDefinitionData, or a load would not
	// find the entries.
	DoEZSave(block, NHashedString("Game_Curr.Position", false), Game_Curr.Position);
	DoEZSave(block, NHashedString("Game_Curr.Velocity", false), Game_Curr.Velocity);
	DoEZSave(block, NHashedString("Game_Curr.Acceleration", false), Game_Curr.Acceleration);
	DoEZSave(block, NHashedString("Game_Curr.Scale", false), Game_Curr.Scale);
}

namespace
{
// "zeromovement": self stops where it stands: no velocity, no acceleration, and the previous and drawn
// states placed on the current one so nothing blends from the old motion.
void Act_ZeroMovement(const NUtilVector<NString>&, NHandle self, NHandle)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(self.Get());
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	// Integrate takes its displacement from Game_Prev.Acceleration, so clearing Game_Curr alone
	// would let the old acceleration move the entity for one more step.
	spatial->Init();
}
} // namespace

void NSpatialComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("zeromovement", Act_ZeroMovement);
}
