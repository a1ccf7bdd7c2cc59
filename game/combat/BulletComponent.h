#pragma once

#include <cstdint>

#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NSpatialComponent;

// One fire stream of a turret: when its countdown runs out it fires, and then every Rate seconds.
struct BulletStream
{
	// Seconds until the next shot; starts at Phase.
	float Countdown = 0.0f;
	// Seconds between shots.
	float Rate = 0.0f;
	float Phase = 0.0f;
	// Launch speed, world units per second.
	float Speed = 0.0f;
	// Degrees: 0 along +x, 90 straight up (-y).
	float Angle = 0.0f;
	// The y acceleration each bullet gets.
	float Gravity = 0.0f;
	// Written into each bullet's data value "Bounces".
	int32_t Bounces = 0;
};

// Makes its entity a turret: each fixed step every stream of its "Bullet" block counts down and,
// when due, builds a bullet from "Bullet.ndd" at the emitter's position, launches it and hands it to
// the game's dynamic entities. What a bullet does then is its definition's. Saves nothing: a loaded
// emitter starts its streams again at their phases.
class BulletComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(BulletComponent, NSerialComponent)

public:
	explicit BulletComponent(EEnforcement);
	~BulletComponent() override = default;

	// Events, then one stream appended per "Stream" child ("Rate", "Phase", "Speed", "Angle",
	// "Gravity", "Bounces"; each 0 when missing), after the streams already there.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Bullet".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only, with a spatial component on the owner: every stream counts dt down and fires
	// while its countdown is at or below 0, adding Rate per shot. At most MaxShotsPerStep shots of a
	// stream per step (its countdown then restarts at Rate); a stream whose Rate is not positive
	// fires at most once a step.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// Builds one bullet of the stream at the emitter; null when the factory builds none.
	static NEntity* Fire(const BulletStream& stream, const NSpatialComponent& emitter);

	NUtilVector<BulletStream> Streams;

	// A stream's shots in one fixed step at most.
	static constexpr uint32_t MaxShotsPerStep = 64;

	// The definition tag "Bullet".
	static const NComponentTableRow CreationRow;
};
