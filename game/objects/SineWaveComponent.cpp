/*
 * Drives an entity along a horizontal sine path by writing its velocity and acceleration each
 * fixed step, with WaveTime as the clock of the wave. PostLoad sets that clock, and for a spawned
 * entity also picks the side and start position, then runs one step of zero length so the first
 * velocities fit the start. The sign of XSpeed follows the facing component whenever there is one,
 * so facing and speed must be set together. Position is written only at the spawn.
 */
#include "objects/SineWaveComponent.h"

#include <cmath>

#include "base/PlayerRoomContext.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "base/GameHost.h"
#include "world/WorldComponent.h"

const NComponentTableRow SineWaveComponent::CreationRow{&NComponentTableRow::Handle<SineWaveComponent>, {"SineWave"}};

namespace
{
// Top, bottom, left, right.
struct Bounds
{
	float Top = 0.0f;
	float Bottom = 0.0f;
	float Left = 0.0f;
	float Right = 0.0f;
};
} // namespace

SineWaveComponent::SineWaveComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	SetPriority(TickPriority);
}

// Radians per second, from the time one wave length takes at the current speed. With the defaults,
// 96 units at 64 units per second take 1.5 s, so omega is about 4.19.
float SineWaveComponent::AngularSpeed() const
{
	// A wave length of 0 would make the speed infinite and the motion not a number: it stands still.
	const float omega = (FullTurn / WaveFreq) * std::fabs(XSpeed);
	// A WaveFreq and XSpeed of 0 together give infinity times 0, which is not a number and is
	// caught here too.
	return std::isfinite(omega) ? omega : 0.0f;
}

void SineWaveComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	static const NHashedString XSpeedKey("XSpeed", false);
	static const NHashedString WaveMagKey("WaveMag", false);
	static const NHashedString WaveFreqKey("WaveFreq", false);
	static const NHashedString WavePhaseKey("WavePhase", false);
	static const NHashedString NearKey("StartNearPlayerY", false);
	static const NHashedString RangeKey("NearPlayerYRange", false);
	static const NHashedString OffsetKey("NearPlayerYOffset", false);
	static const NHashedString CameraKey("UseCameraBounds", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)node.ReadKey(XSpeedKey, XSpeed);
	(void)node.ReadKey(WaveMagKey, WaveMag);
	(void)node.ReadKey(WaveFreqKey, WaveFreq);
	(void)node.ReadKey(WavePhaseKey, WavePhase);
	(void)node.ReadKey(NearKey, StartNearPlayerY);
	(void)node.ReadKey(RangeKey, NearPlayerYRange);
	(void)node.ReadKey(OffsetKey, NearPlayerYOffset);
	(void)node.ReadKey(CameraKey, UseCameraBounds);
}

NHashedString SineWaveComponent::GetSerialDataTag()
{
	static const NHashedString tag("SineWave", false);
	return tag;
}

// WaveTime needs no saving because PostLoad sets it again on each of its paths.
void SineWaveComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void SineWaveComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	NHealthComponent* health = Resolve<NHealthComponent>(Owner);
	if (health != nullptr)
		health = health->ResolveHealth(nullptr);
	// An entity without health, or whose health resolves to null, is never stunned.
	const bool stunned = health != nullptr && health->RemStunTime > 0.0f;
	if (!stunned)
		WaveTime += dt;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial == nullptr)
		return;
	// Only the sign changes. Turning the entity in flight reverses its travel but not its wave,
	// since AngularSpeed uses the magnitude.
	if (const NFacingComponent* facing = Resolve<NFacingComponent>(Owner))
		XSpeed = facing->Facing == NFacingComponent::Facing_Left ? -std::fabs(XSpeed) : std::fabs(XSpeed);
	const double A = Amplitude();
	const double omega = AngularSpeed();
	const double angle = omega * static_cast<double>(WaveTime);
	NSpatialState& s = spatial->Game_Curr;
	s.Velocity.x = XSpeed;
	s.Acceleration.x = 0.0f;
	// First derivative of A * sin(omega * t), and the next line is the second. With the defaults A
	// is 40, so the vertical speed peaks near 168 at t = 0, and the acceleration reaches about
	// -702 at t = 0.375 s, a quarter wave.
	s.Velocity.y = static_cast<float>(A * omega * std::cos(angle));
	s.Acceleration.y = static_cast<float>(-A * omega * omega * std::sin(angle));
	if (stunned)
	{
		// The velocity must be overwritten, not just left alone, or the last one would keep moving
		// the entity. Acceleration.x is already 0 from above.
		s.Velocity = NVec3();
		s.Acceleration.y = 0.0f;
		s.Acceleration.z = 0.0f;
	}
}

void SineWaveComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	NRTTIBase* parent = handle.Get();
	NSpawnComponent* spawner = parent != nullptr ? Resolve<NSpawnComponent>(parent) : nullptr;
	const float omega = AngularSpeed();
	if (spawner == nullptr)
	{
		// Turns the phase into the time at which omega * WaveTime equals that many turns: 0.25
		// with the defaults gives 0.375 s. An omega of 0 has no such time, so the clock starts at
		// 0.
		WaveTime = omega != 0.0f ? FullTurn * WavePhase / omega : 0.0f;
		return;
	}
	NRNGComponent* rng = Resolve<NRNGComponent>(spawner);
	const NHashedString stream = spawner->RNG;
	bool side = false;
	WaveTime = 0.0f;
	if (rng != nullptr)
	{
		// Draws leave the stream in the order side, wave time, height. The side is drawn even if
		// the player's place overrides it below, so the later draws do not shift. Without a
		// generator the entity enters from the left at time 0.
		side = rng->GetInt(2, 0, stream) != 0;
		WaveTime = rng->GetFloat_1Exc(stream) * FullTurn;
	}
	GameHost* game = GameHost::Installed();
	Bounds b;
	if (UseCameraBounds)
	{
		if (NCamera* camera = game != nullptr ? game->GetSpriteCamera() : nullptr)
			camera->GetOrthoBounds(b.Top, b.Bottom, b.Left, b.Right);
	}
	else
	{
		PlayerRoomContext room;
		(void)WorldComponent::GetPlayerRoom(room);
		b.Top = room.Top;
		b.Bottom = room.Bottom;
		b.Left = room.Left;
		b.Right = room.Right;
	}
	NEntity* playerEntity = game != nullptr ? game->GetPlayer() : nullptr;
	const NSpatialComponent* player = playerEntity != nullptr ? Resolve<NSpatialComponent>(playerEntity) : nullptr;
	if (player != nullptr)
	{
		// True means entering from the right edge. In a room from 0 to 640, a player at x = 40
		// gives side true, a start at x = 656 and flight to the left. If both margins cover the
		// player, the left edge wins.
		if (player->Game_Curr.Position.x < b.Left + EdgeMargin)
			side = true;
		else if (player->Game_Curr.Position.x > b.Right - EdgeMargin)
			side = false;
	}
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (spatial != nullptr && facing != nullptr)
	{
		if (side)
		{
			// Facing has to agree with XSpeed, because the next step derives the sign from it
			// again.
			facing->Facing = NFacingComponent::Facing_Left;
			XSpeed = -std::fabs(XSpeed);
			StartPos.x = b.Right + StartOutside;
		}
		else
		{
			facing->Facing = NFacingComponent::Facing_Right;
			XSpeed = std::fabs(XSpeed);
			StartPos.x = b.Left - StartOutside;
		}
		spatial->Game_Curr.Velocity.z = 0.0f;
		const float u = rng != nullptr ? rng->GetFloat_1Inc(stream) : 0.5f;
		float lo = b.Top;
		float hi = b.Bottom;
		if (StartNearPlayerY)
		{
			const float c = player != nullptr ? player->Game_Curr.Position.y : (b.Top + b.Bottom) / 2.0f;
			// A band of NearPlayerYRange around the centre, shifted by the offset: centre 200,
			// range 100 and offset -20 give 130 to 230.
			lo = c - NearPlayerYRange / 2.0f + NearPlayerYOffset;
			hi = c + NearPlayerYRange / 2.0f + NearPlayerYOffset;
		}
		const float A = Amplitude();
		// Holds the start height at least one amplitude inside the top and bottom. In a space
		// lower than WaveMag lo ends up beyond hi, and the blend below still gives a point between
		// the two.
		lo = std::fmax(lo, b.Top + A);
		hi = std::fmin(hi, b.Bottom - A);
		StartPos.y = lo + u * (hi - lo);
		spatial->Game_Curr.Position = NVec3(StartPos.x, StartPos.y, spatial->Game_Curr.Position.z);
	}
	// A dt of 0 leaves WaveTime alone and only writes the velocity and acceleration for the start.
	// Init comes after it, so that it sees the finished state.
	Tick_CalcUpdate(0.0f, ETickGroup_GameFixed);
	Tick_CommitUpdate(0.0f, ETickGroup_GameFixed);
	if (spatial != nullptr)
		spatial->Init();
}
