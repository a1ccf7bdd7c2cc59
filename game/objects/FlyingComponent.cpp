/*
 * Drives an entity toward the player along x while it bobs in y. The phase, the active switch and
 * a one-time init flag pass through both the save and the load. When the flag is set, PostLoad has
 * a random phase drawn and y shifted to match it. From then on each fixed tick steers x by
 * acceleration and writes y's velocity and acceleration from that stored phase and the game clock,
 * so the two steps must share one formula.
 */
#include "objects/FlyingComponent.h"

#include <cmath>

#include "components/NFacingComponent.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"

const NComponentTableRow FlyingComponent::CreationRow{&NComponentTableRow::Handle<FlyingComponent>, {"Flying"}};

namespace
{
const NHashedString& NeedsInitKey()
{
	static const NHashedString key("bNeedsPhaseShiftInit", false);
	return key;
}
const NHashedString& PhaseKey()
{
	static const NHashedString key("PhaseShift", false);
	return key;
}
const NHashedString& ActiveKey()
{
	static const NHashedString key("bActive", false);
	return key;
}

// Answers 0 without an installed game, which leaves the bob angle at the bare phase.
double GameTime()
{
	GameHost* game = GameHost::Installed();
	return game != nullptr ? static_cast<double>(game->GetGameTime()) : 0.0;
}
} // namespace

FlyingComponent::FlyingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void FlyingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString RNGKey("RNG", false);
	static const NHashedString AccRateKey("AccRate", false);
	static const NHashedString VelCapKey("VelCap", false);
	static const NHashedString MinDistKey("MinDist", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (node.HasKey(RNGKey))
		RNGName = NHashedString(node.GetKeyValue(RNGKey).getString(), false);
	(void)node.ReadKey(AccRateKey, AccRate);
	(void)node.ReadKey(VelCapKey, VelCap);
	(void)node.ReadKey(MinDistKey, MinDist);
	(void)DoEZLoad(node, NeedsInitKey(), bNeedsPhaseShiftInit);
	(void)DoEZLoad(node, PhaseKey(), PhaseShift);
	(void)DoEZLoad(node, ActiveKey(), bActive);
}

void FlyingComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (!bNeedsPhaseShiftInit)
		return;
	// Cleared before the draw and saved that way, so loading a saved flyer does not add the y
	// offset a second time.
	bNeedsPhaseShiftInit = false;
	DoPhaseShiftInit();
}

NHashedString FlyingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Flying", false);
	return tag;
}

void FlyingComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, NeedsInitKey(), bNeedsPhaseShiftInit);
	DoEZSave(block, PhaseKey(), PhaseShift);
	DoEZSave(block, ActiveKey(), bActive);
}

void FlyingComponent::DoPhaseShiftInit()
{
	NRNGComponent* rng = Resolve<NRNGComponent>(Owner);
	if (rng == nullptr)
		return;
	// The draw lies below 1, so the phase stays short of a full turn.
	PhaseShift = rng->GetFloat_1Exc(RNGName) * FullTurn;
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner))
	{
		const double t = GameTime();
		// Added to the present y, not set, so each further call shifts the entity again.
		spatial->Game_Curr.Position.y += static_cast<float>(
		    static_cast<double>(BobAmplitude) * std::sin(static_cast<double>(PhaseShift) + BobFrequency * t));
	}
}

void FlyingComponent::Tick_CalcUpdate(float, unsigned char mask)
{
	static const NHashedString FacingEvent("OnSetFacing", false);
	if ((mask & ETickGroup_GameFixed) == 0 || !bActive)
		return;
	NSpatialComponent* self = Resolve<NSpatialComponent>(Owner);
	GameHost* game = GameHost::Installed();
	NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
	NSpatialComponent* target = player != nullptr ? Resolve<NSpatialComponent>(player) : nullptr;
	if (self == nullptr || target == nullptr)
		return;
	NSpatialState& s = self->Game_Curr;
	const float dx = target->Game_Curr.Position.x - s.Position.x;
	// Within MinDist the acceleration is left as it was, so the flyer glides past the player
	// before it turns.
	if (std::fabs(dx) > MinDist)
		s.Acceleration.x = dx > 0.0f ? AccRate : -AccRate;
	if (std::fabs(s.Velocity.x) > VelCap)
		s.Velocity.x = s.Velocity.x > 0.0f ? VelCap : -VelCap;
	if (NFacingComponent* facing = Resolve<NFacingComponent>(Owner))
	{
		// A velocity of exactly 0 counts as left. The event runs only when the facing changes, not
		// on each tick.
		const int32_t wanted = s.Velocity.x > 0.0f ? NFacingComponent::Facing_Right : NFacingComponent::Facing_Left;
		if (facing->Facing != wanted)
		{
			facing->Facing = wanted;
			RunEvent(FacingEvent, GetHandle(), NHandle());
		}
	}
	// Velocity and acceleration are the first and second derivatives of amplitude x sin(angle).
	// With amplitude 12 and frequency 3, angle 0 gives velocity 36 and acceleration 0, and a
	// quarter turn gives 0 and -108.
	const double angle = BobFrequency * GameTime() + static_cast<double>(PhaseShift);
	s.Velocity.y = static_cast<float>(static_cast<double>(BobAmplitude * BobFrequency) * std::cos(angle));
	s.Acceleration.y =
	    static_cast<float>(-static_cast<double>(BobAmplitude * BobFrequency * BobFrequency) * std::sin(angle));
}
