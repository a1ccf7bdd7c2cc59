#pragma once

#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Whether its entity swims, from two sources: the line-def source (water surface tiles touched, or the
// tile under the entity when a room loads) and the region source (the compiled room lies in a
// swimming region). While either says so the entity swims: its physics takes the water constants
// (FootSpeed halved, JumpTime doubled), it splashes on crossing the surface, and toxic water hurts it
// every fixed step. Reads nothing, saves nothing: room loading and compilation rebuild the state.
// Ticked each fixed step and rendered frame (mask 6, priority 0). Main thread only.
class SwimComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(SwimComponent, NSerialComponent)

public:
	explicit SwimComponent(EEnforcement);
	~SwimComponent() override = default;

	// The line-def source: in water (toxic only while in water); swims when in water, else when the
	// region says so. Splashes (entering or leaving) when asked and swimming changed.
	void SetSwimmingLineDef(bool bInWater, bool bToxic, bool bSplash, bool bEntering);
	// The region source (toxic only while in the region); swims when either source says so; no splash.
	void SetSwimmingRegion(bool bInRegion, bool bToxic);
	// Re-evaluates swimming from both sources.
	void SetSwimming(bool bSplash, bool bEntering);
	// The line-def source from the tile under the entity's position (Water or Toxic), no splash. Nothing
	// without a spatial component or the game's world and WorldComponent.
	void InitUnderwater();
	// Clears both sources only: swimming and the constants stay until the next update.
	void Reset();
	// Applies the water or the dry constants (the definition set) to the physics component, keeping the
	// vertical speed's proportion to the terminal velocity. Nothing without a spatial or physics
	// component.
	void SetSwimmingProps();
	// Plays "splash.nm2" when entering, else "splashup.nm2", as "SplashAudio".
	void PlaySplashEffects(bool bEntering);
	// One "Toxic" hit of 1.0 from the game's world entity when swimming in toxic water and the owner has
	// a health component; a hit that lands is logged.
	void TryToxicDamage();
	// Whether the entity swims in toxic water: what TryToxicDamage hurts.
	bool InToxicWater() const { return bSwimming && (bLineDefToxic || bRegionToxic); }

	// Nothing.
	void Tick_CalcUpdate(float, unsigned char) override {}
	// In the fixed step (bit 2) with dt > 0: TryToxicDamage.
	void Tick_CommitUpdate(float dt, unsigned char groups) override;

	// "Swim".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	bool bSwimming = false;
	bool bLineDefWater = false;
	bool bRegionWater = false;
	bool bLineDefToxic = false;
	bool bRegionToxic = false;

	// The definition tag "Swim".
	static const NComponentTableRow CreationRow;

private:
	// Swimming becomes w: the constants, the splash asked for, one toxic hit; nothing when unchanged.
	void CommonUpdate(bool w, bool bSplash, bool bEntering);
};
