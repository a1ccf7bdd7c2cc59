/*
 * Turns the stream blocks of a definition into timed shots. ApplyDefinitionData fills Streams, and
 * on the fixed step Tick_CalcUpdate counts each stream down and calls Fire for every shot due.
 * Fire uses no state of the component: it works from a stream and the emitter's spatial component,
 * and hands the finished bullet to the game host. Building a bullet may reach back to this entity,
 * so the tick uses no stream reference after a Fire call.
 */
#include "combat/BulletComponent.h"

#include <cmath>

#include "components/NAnimServices.h"
#include "components/NComponentGameHost.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow BulletComponent::CreationRow{&NComponentTableRow::Handle<BulletComponent>, {"Bullet"}};

BulletComponent::BulletComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void BulletComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString StreamBlock("Stream", false);
	static const NHashedString RateKey("Rate", false);
	static const NHashedString PhaseKey("Phase", false);
	static const NHashedString SpeedKey("Speed", false);
	static const NHashedString AngleKey("Angle", false);
	static const NHashedString GravityKey("Gravity", false);
	static const NHashedString BouncesKey("Bounces", false);

	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(StreamBlock); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		BulletStream stream;
		(void)block.ReadKey(RateKey, stream.Rate);
		(void)block.ReadKey(PhaseKey, stream.Phase);
		(void)block.ReadKey(SpeedKey, stream.Speed);
		(void)block.ReadKey(AngleKey, stream.Angle);
		(void)block.ReadKey(GravityKey, stream.Gravity);
		(void)block.ReadKey(BouncesKey, stream.Bounces);
		// The first shot waits for Phase instead of Rate, so streams of equal rate can be
		// staggered: Phase 0 fires on the first fixed step, Phase 1 about a second later.
		stream.Countdown = stream.Phase;
		Streams.push(stream);
	}
}

NHashedString BulletComponent::GetSerialDataTag()
{
	static const NHashedString tag("Bullet", false);
	return tag;
}

void BulletComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void BulletComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	const NSpatialComponent* emitter = Resolve<NSpatialComponent>(Owner);
	if (emitter == nullptr)
		return;
	// Indexed afresh on every pass: a bullet's build runs its definition's logic, which may reach
	// this entity.
	for (uint32_t s = 0; s < Streams.Count; ++s)
	{
		Streams.Data[s].Countdown -= dt;
		uint32_t shots = 0;
		while (s < Streams.Count && Streams.Data[s].Countdown <= 0.0f)
		{
			BulletStream& stream = Streams.Data[s];
			// Without a positive period the countdown could never rise above 0 again, and a tiny one
			// would build thousands of bullets: both are bounded per step.
			if (stream.Rate <= 0.0f)
			{
				if (shots > 0)
				{
					// One shot is out for this step. From 0 the next step's dt takes the countdown
					// below 0 again, which gives one shot per step.
					stream.Countdown = 0.0f;
					break;
				}
			}
			else if (shots == MaxShotsPerStep)
			{
				// Shots still owed beyond the limit are dropped, not carried over to the next
				// step.
				stream.Countdown = stream.Rate;
				break;
			}
			// Adding the period instead of resetting to it carries the overshoot along. With Rate
			// 0.25, a countdown of 0.1 and a dt of 0.5, the countdown runs -0.4, -0.15, 0.1: two
			// shots.
			stream.Countdown += stream.Rate;
			++shots;
			// Fire gets a copy, since the build may change or move Streams. The countdown is
			// advanced before the call for the same reason.
			const BulletStream fired = stream;
			(void)Fire(fired, *emitter);
		}
	}
}

NEntity* BulletComponent::Fire(const BulletStream& stream, const NSpatialComponent& emitter)
{
	static const NHashedString BulletFile("Bullet.ndd", false);
	static const NHashedString BouncesValue("Bounces", false);

	static const NHashedString ClassBlock("Class", false);
	static const NHashedString NameKey("Name", false);

	NUtilVector<NHashedString> definitions;
	definitions.push(BulletFile);
	// The class its last "Class" block names, else a plain entity. The factory comes with the renderer:
	// the headless build makes no bullet.
	NHashedString className = NEntity::StaticGetClassName();
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(BulletFile);
	for (NDefFileNodeIterator it = root.IterBegin(ClassBlock); it; it.Advance())
		(void)it.Get().ReadKey(NameKey, className);
	NEntity* bullet = NAnimServices::Build(definitions, className);
	if (bullet == nullptr)
		return nullptr;

	NSpatialComponent* spatial = bullet->AddComponent<NSpatialComponent>();
	NDataComponent* data = bullet->AddComponent<NDataComponent>();
	data->CreateMappedValue(BouncesValue);
	GenericData bounces;
	bounces.Type = GenDataType_Int;
	bounces.Data.Int = stream.Bounces;
	(void)data->SetValue(BouncesValue, bounces);

	// Degrees to radians. The sine is negated below because up is -y: Angle 90 with Speed 200
	// gives about 0 in x and -200 in y.
	const float theta = stream.Angle * 0.017453292f;
	spatial->Game_Curr.Position.x = emitter.Game_Curr.Position.x;
	spatial->Game_Curr.Position.y = emitter.Game_Curr.Position.y;
	NVec3& velocity = spatial->Game_Curr.Velocity;
	velocity = NVec3(std::cos(theta) * stream.Speed, -std::sin(theta) * stream.Speed, velocity.z * stream.Speed);
	spatial->Game_Curr.Acceleration.y = stream.Gravity;
	// Follows the writes to position, velocity and acceleration; the game receives the bullet only
	// after this.
	spatial->Init();

	NComponentGameHost::CallAddDynamicEntity(bullet);
	return bullet;
}
